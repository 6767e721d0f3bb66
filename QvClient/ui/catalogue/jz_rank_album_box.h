#pragma once

#include <string>
#include <string_view>

#include "QvClient/data/channel/top.h"
#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/catalogue/poster_request.h"
#include "platform/kit/label.h"

// One wide entry of edition B's rank page. A click anywhere on it plays the drama. UI thread only.
class CJzRankAlbumBox : public CCustomBaseBox {
 public:
  // Its display modes.
  enum WidthMode { kWide = 0, kMedium = 1, kNarrow = 2 };

  static WidthMode GetWidthMode(int page_width);
  static int GetWidthIn(int mode);
  // "13%" for "0.1256"; "0%" for what is no number, or an absurd one.
  static std::string FormatRise(std::string_view fraction);

  void SetRankNumber(int rank);
  // Set the play source first: its group, the list's name, tells what the entry's value means.
  void SetData(const channel::TopAlbumStruct& entry);

  void SetPos(const ui::Rect& rect) override;
  void OnEnterView() override;
  void Reset() override;
  int ApplyDisplayMode(int mode) override;

 private:
  std::string GetSkinFile() const override { return "ctx/JzRankAlbumUI.xml"; }
  bool InitBox() override;
  bool BindEvents() override;

  void ShowSpecialTags();
  void ShowRankKind();
  void ApplyPosterFile(const WString& path);
  void OnClicked();

  ui::Control* root_ = nullptr;
  ui::Control* poster_ = nullptr;
  ui::Control* corner_mark_ = nullptr;
  ui::Label* badge_ = nullptr;
  ui::Label* title_ = nullptr;
  ui::Label* tags_ = nullptr;
  ui::Label* desc_ = nullptr;
  ui::Label* mini_desc_ = nullptr;
  ui::HBox* special_tags_ = nullptr;
  ui::Control* rank_kind_box_ = nullptr;
  ui::Control* hot_icon_ = nullptr;
  ui::Label* hot_text_ = nullptr;
  ui::Label* hot_reason_ = nullptr;

  channel::TopAlbumStruct entry_;
  CPosterRequest poster_request_;
  bool poster_loaded_ = false;
};
