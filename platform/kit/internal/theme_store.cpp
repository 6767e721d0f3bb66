/*
 * Reads the theme's global file and its skins, and answers for colours, classes, fonts and file
 * paths. The constructor loads the globals; skins and fonts are made when first asked for and then
 * kept in maps, so pointers and references to them stay valid as more are added. A skin passes
 * through Parse, which leaves out other editions' elements, then through AddClass for its own
 * classes, and finally through ExpandTree, which replaces class names by their attributes. In the
 * expanded lists a later entry outranks an earlier one of the same name.
 */
#include "platform/kit/internal/theme_store.h"

#include <QFile>
#include <QXmlStreamReader>
#include <charconv>
#include <ranges>

#include "platform/kit/internal/attributes.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

constexpr int kDefaultFontSize = 14;

// The reader stands on the element's start tag.
SkinNode ReadElement(QXmlStreamReader& reader, const std::string& edition) {
  // The line is taken now, because the reader moves on while the children are read.
  SkinNode node{reader.name().toString().toStdString(), static_cast<int>(reader.lineNumber())};
  for (const QXmlStreamAttribute& attribute : reader.attributes()) {
    // The parent's loop has already decided by this attribute whether to keep the element, so it
    // is not passed on.
    if (attribute.name() == u"edition") continue;
    node.attributes.emplace_back(attribute.name().toString().toStdString(),
                                 attribute.value().toString().toStdString());
  }
  while (reader.readNextStartElement()) {
    const std::string only_in = reader.attributes().value("edition").toString().toStdString();
    if (only_in.empty() || only_in == edition) {
      node.children.push_back(ReadElement(reader, edition));
    } else {
      // Moves to the element's end tag, so that the loop goes on with its next sibling and not
      // with its children.
      reader.skipCurrentElement();
    }
  }
  return node;
}

std::optional<unsigned> ReadNumber(std::string_view text, int base) {
  unsigned number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
  // The number must fill the whole text: "12x", an empty text and a value too big for unsigned are
  // all refused.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

std::optional<Color> ReadHexColor(std::string_view digits) {
  if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
  const auto color = ReadNumber(digits, 16);
  // Six digits mean an opaque colour, so "FF8000" becomes 0xFFFF8000. With eight, the first two
  // are the alpha.
  return color && digits.size() == 6 ? *color | 0xFF000000 : color;
}

// Reads a name with an optional opacity in percent: "white50" gives (50 * 255 + 50) / 100 = 128,
// thus 0x80FFFFFF, and plain "white" is opaque. Anything else after the name yields nothing, so a
// theme colour may begin with the same word.
std::optional<Color> ReadShade(std::string_view text, std::string_view name, Color rgb) {
  if (!text.starts_with(name)) return std::nullopt;
  const auto percent = text == name ? 100 : ReadNumber(text.substr(name.size()), 10);
  if (!percent || *percent > 100) return std::nullopt;
  return (*percent * 255 + 50) / 100 << 24 | rgb;
}

std::optional<Color> ReadColor(std::string_view text) {
  if (text.starts_with('#')) return ReadHexColor(text.substr(1));
  if (text.starts_with("0x")) return ReadHexColor(text.substr(2));
  if (const auto white = ReadShade(text, "white", 0xFFFFFF)) return white;
  if (const auto black = ReadShade(text, "black", 0)) return black;
  return ThemeStore::Get().FindColor(text);
}

}  // namespace

Color ParseColor(std::string_view text) {
  // No text means transparent, without a warning; an unknown colour gives the same 0 but is
  // logged.
  if (text.empty()) return 0;
  const auto color = ReadColor(text);
  LOG_IF(WARNING, !color) << "unknown colour " << text;
  return color.value_or(0);
}

fs::path ResolveThemeFile(std::string_view name) {
  return ThemeStore::Get().Resolve(name);
}

// Sees the global classes only, not those that a skin defines for itself. The view points into the
// store, whose global classes do not change after construction.
std::string_view GetClassAttribute(std::string_view class_name, std::string_view attribute) {
  if (const AttributeList* attributes = ThemeStore::Get().FindClass(class_name)) {
    // Like a control, the class's last word on it counts.
    for (const auto& [name, value] : *attributes | std::views::reverse) {
      if (name == attribute) return value;
    }
  }
  LOG(WARNING) << "class " << class_name << " gives no " << attribute;
  return {};
}

double GetClassNumber(std::string_view class_name, std::string_view attribute) {
  const std::string_view text = GetClassAttribute(class_name, attribute);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc() && end == text.data() + text.size()) return value;
  // An absent attribute comes back empty and was already logged by GetClassAttribute.
  LOG_IF(WARNING, !text.empty()) << "class " << class_name << " gives no number for " << attribute;
  return 0;
}

int GetClassFigure(std::string_view class_name, std::string_view attribute) {
  // Cuts the fraction off: 7.9 gives 7.
  return static_cast<int>(GetClassNumber(class_name, attribute));
}

std::string_view SkinNode::Get(std::string_view name) const {
  // Takes the first entry of that name. An element as read has each name once, but after
  // ExpandTree a class's value can stand before the element's own.
  const auto found = std::ranges::find(attributes, name, &AttributeList::value_type::first);
  return found == attributes.end() ? std::string_view() : found->second;
}

ThemeStore::ThemeStore(fs::path folder, std::string edition) : edition_(std::move(edition)) {
  // Must come before the last line, which moves `folder` away. The shared folder goes in last, and
  // Resolve relies on finding it at the back.
  LoadGlobals(folder / "global.xml");
  if (!edition_.empty()) folders_.push_back(folder / "editions" / edition_);
  folders_.push_back(std::move(folder));
}

fs::path ThemeStore::Resolve(std::string_view name) const {
  if (name.starts_with('/')) return name;
  // Skins are shared, and mark what differs with `edition`; only pictures have an edition's own.
  if (name.ends_with(".xml")) return folders_.back() / name;
  // Only these names may be answered with an SVG drawing in place of the picture asked for.
  const bool may_be_drawn = name.ends_with(".png") || name.ends_with(".gif");
  std::error_code ignored;
  // For "a.png" each folder is tried for "a.png.svg", "a.svg" and "a.png", in that order, so any
  // form in the edition's folder beats all forms in the shared one.
  for (const fs::path& folder : folders_) {
    // Where a still picture and a moving one share a stem, the whole name tells them apart.
    const fs::path own_drawing = folder / (std::string(name) + ".svg");
    const fs::path drawing = (folder / name).replace_extension(".svg");
    if (may_be_drawn && fs::exists(own_drawing, ignored)) return own_drawing;
    if (may_be_drawn && fs::exists(drawing, ignored)) return drawing;
    if (fs::exists(folder / name, ignored)) return folder / name;
  }
  // A file found nowhere still gets a path, and the failure shows when it is opened.
  return folders_.back() / name;
}

std::optional<Color> ThemeStore::FindColor(std::string_view name) const {
  const auto found = colors_.find(name);
  return found == colors_.end() ? std::nullopt : std::optional(found->second);
}

const AttributeList* ThemeStore::FindClass(std::string_view name) const {
  const auto found = classes_.find(name);
  return found == classes_.end() ? nullptr : &found->second;
}

const Font& ThemeStore::GetFont(std::string_view id) {
  if (const auto found = fonts_.find(id); found != fonts_.end()) return found->second;
  // Takes the digits after the last underscore, 16 in "system_bold_16". Without an underscore,
  // rfind gives npos, which wraps to 0 here, and the whole id is read.
  int size = ParseInt(id.substr(id.rfind('_') + 1));
  if (size <= 0) {
    LOG(WARNING) << "unknown font " << id;
    size = kDefaultFontSize;
  }
  QFont font(font_family_);
  font.setPixelSize(size);
  font.setBold(id.starts_with("system_bold_"));
  // Full hinting distorts Chinese strokes, and colour fringes show on translucent layers.
  font.setHintingPreference(QFont::PreferVerticalHinting);
  font.setStyleStrategy(QFont::NoSubpixelAntialias);
  // The line height is 1.4 times the size, rounded up: 14 gives 205 / 10 = 20. An unknown id is
  // stored too, so it is logged only once.
  return fonts_.emplace(id, Font{font, size, (size * 14 + 9) / 10}).first->second;
}

const SkinNode* ThemeStore::LoadSkin(std::string_view name) {
  if (const auto found = skins_.find(name); found != skins_.end()) return &found->second;
  std::optional<SkinNode> root = Parse(Resolve(name));
  // A failure is not remembered, so the next call reads the file again.
  if (!root) return nullptr;

  Table<AttributeList> classes;
  const auto is_class = [](const SkinNode& node) { return node.element == "Class"; };
  // Classes are added in the order of the file, so one can build only on those above it or on
  // global ones. They must be complete before the tree is expanded.
  for (const SkinNode& node : root->children) {
    if (is_class(node)) AddClass(node, classes);
  }
  // What is left after the classes must be the single box.
  std::erase_if(root->children, is_class);
  if (root->children.size() != 1) {
    LOG(ERROR) << name << ":" << root->line << ": a skin holds exactly one box";
    return nullptr;
  }
  ExpandTree(*root, classes);
  return &skins_.emplace(name, std::move(*root)).first->second;
}

std::optional<SkinNode> ThemeStore::Parse(const fs::path& path) const {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    LOG(ERROR) << path.string() << ": " << file.errorString().toStdString();
    return std::nullopt;
  }
  QXmlStreamReader reader(&file);
  SkinNode root;
  if (reader.readNextStartElement()) root = ReadElement(reader, edition_);
  // An error also ends the reading loops early, so only this check tells a whole tree from a
  // broken one.
  if (!reader.hasError()) return root;
  LOG(ERROR) << path.string() << ":" << reader.lineNumber() << ": "
             << reader.errorString().toStdString();
  return std::nullopt;
}

void ThemeStore::LoadGlobals(const fs::path& file) {
  const std::optional<SkinNode> root = Parse(file);
  // Without a readable global file the tables stay empty, and lookups fall back to their defaults.
  if (!root) return;
  for (const SkinNode& node : root->children) {
    if (node.element == "Font") {
      font_family_ = QString::fromStdString(std::string(node.Get("family")));
    } else if (node.element == "Color") {
      // A value may itself be a colour's name, which is looked up among those stored so far; the
      // named colour therefore has to stand above. This lookup goes through Get() while the
      // constructor is still running.
      colors_[std::string(node.Get("name"))] = ParseColor(node.Get("value"));
    } else if (node.element == "Class") {
      AddClass(node, classes_);
    }
  }
}

void ThemeStore::AddClass(const SkinNode& node, Table<AttributeList>& classes) const {
  AttributeList attributes = Expand(node, classes);
  // The name belongs to the class; left in, it would pass to each element that uses the class.
  std::erase_if(attributes, [](const auto& attribute) { return attribute.first == "name"; });
  classes[std::string(node.Get("name"))] = std::move(attributes);
}

// Lists the attributes of the classes in the order named, then the node's own. If "a b" give
// widths 10 and 20 and the node says 30, the list holds 10, 20, 30, and the last one counts.
AttributeList ThemeStore::Expand(const SkinNode& node, const Table<AttributeList>& classes) const {
  AttributeList all;
  for (const std::string_view name : SplitWords(node.Get("class"))) {
    const auto local = classes.find(name);
    // A skin's own class hides a global one of the same name.
    if (const AttributeList* found = local != classes.end() ? &local->second : FindClass(name)) {
      all.insert(all.end(), found->begin(), found->end());
    } else {
      LOG(WARNING) << "unknown class " << name << " in line " << node.line;
    }
  }
  for (const auto& [name, value] : node.attributes) {
    // Values taken from classes need no substitution, as AddClass has already expanded them.
    if (name != "class") all.emplace_back(name, Substitute(value, classes, node.line));
  }
  return all;
}

// "{navigator.width}" in a value stands for that attribute of that class, so that a margin or a
// padding can be as wide as a figure that code reads too. What cannot be found stays as it is.
std::string ThemeStore::Substitute(std::string_view value, const Table<AttributeList>& classes,
                                   int line) const {
  std::string text;
  for (std::size_t at = 0; at < value.size();) {
    const std::size_t open = value.find('{', at);
    const std::size_t close = open == std::string_view::npos ? open : value.find('}', open);
    const std::size_t dot = close == std::string_view::npos ? close : value.find('.', open);
    // Without a complete "{class.attribute}" ahead, the rest is copied as it is and the scan ends.
    // The npos of a failed search is handed down the three finds, so this one test covers them
    // all.
    if (dot == std::string_view::npos || dot > close) {
      text += value.substr(at);
      break;
    }
    text += value.substr(at, open - at);
    const std::string_view class_name = value.substr(open + 1, dot - open - 1);
    const std::string_view attribute = value.substr(dot + 1, close - dot - 1);
    const auto local = classes.find(class_name);
    const AttributeList* found = local != classes.end() ? &local->second : FindClass(class_name);
    const std::string* given = nullptr;
    // Like a control, the class's last word on it counts.
    if (found) {
      // Runs to the end on purpose, so that the last match wins.
      for (const auto& [name, figure] : *found) {
        if (name == attribute) given = &figure;
      }
    }
    if (given) {
      text += *given;
    } else {
      LOG(WARNING) << "class " << class_name << " gives no " << attribute << " in line " << line;
      text += value.substr(open, close + 1 - open);
    }
    // Goes on after the brace, so inserted text is not searched again. With a width of 200,
    // "4,{navigator.width},4" becomes "4,200,4".
    at = close + 1;
  }
  return text;
}

void ThemeStore::ExpandTree(SkinNode& node, const Table<AttributeList>& classes) const {
  // Replaces the list, "class" included, so it is run just once, before the skin is stored.
  node.attributes = Expand(node, classes);
  for (SkinNode& child : node.children) ExpandTree(child, classes);
}

}  // namespace ui
