#pragma once

#include <QFont>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/kit/internal/single.h"
#include "platform/kit/theme.h"

namespace ui {

using AttributeList = std::vector<std::pair<std::string, std::string>>;

// An element of a skin file.
struct SkinNode {
  // Empty when absent.
  std::string_view Get(std::string_view name) const;

  std::string element;
  int line = 0;
  AttributeList attributes;
  std::vector<SkinNode> children;
};

struct Font {
  QFont font;
  int size = 0;
  int line_height = 0;
};

// The theme's files, colours, classes and fonts, each read once. GUI thread.
class ThemeStore : public Single<ThemeStore> {
 public:
  ThemeStore(std::filesystem::path folder, std::string edition);

  std::filesystem::path Resolve(std::string_view name) const;
  std::optional<Color> FindColor(std::string_view name) const;
  const AttributeList* FindClass(std::string_view name) const;
  const Font& GetFont(std::string_view id);

  // The file's <Window>, with its classes written out and the other edition's elements left out.
  // Null, and logged, when it is missing or malformed.
  const SkinNode* LoadSkin(std::string_view name);

 private:
  template <typename T>
  using Table = std::map<std::string, T, std::less<>>;

  std::optional<SkinNode> Parse(const std::filesystem::path& file) const;
  void LoadGlobals(const std::filesystem::path& file);
  void AddClass(const SkinNode& node, Table<AttributeList>& classes) const;
  AttributeList Expand(const SkinNode& node, const Table<AttributeList>& classes) const;
  std::string Substitute(std::string_view value, const Table<AttributeList>& classes,
                         int line) const;
  void ExpandTree(SkinNode& node, const Table<AttributeList>& classes) const;

  const std::string edition_;
  std::vector<std::filesystem::path> folders_;  // The edition's first.
  QString font_family_;
  Table<Color> colors_;
  Table<AttributeList> classes_;
  Table<Font> fonts_;
  Table<SkinNode> skins_;
};

}  // namespace ui
