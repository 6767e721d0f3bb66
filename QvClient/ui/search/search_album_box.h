#pragma once

#include <string>

#include "QvClient/data/channel/drama.h"
#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/search/search.h"
#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/catalogue/poster_request.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// The wide card of one search hit: poster, title, a line of facts, the introduction and a play
// button. A click plays the drama, or resumes it where the user left it. In edition B it asks for
// the drama's introduction once. UI thread only.
class CSearchAlbumBox : public CCustomBaseBox {
 public:
  enum class Kind { kPrecise = 0, kListEntry = 1 };

  explicit CSearchAlbumBox(Kind kind) : kind_(kind) {}

  // Once the card has joined its list.
  void SetAlbumData(const search::SearchAlbumStruct& hit);
  const search::SearchAlbumStruct& GetAlbumData() const { return hit_; }
  // Sent with the card's usage events.
  void SetSearchKeyword(const std::string& keyword, const std::string& keyword_type);

  void SetPos(const ui::Rect& rect) override;
  void OnEnterView() override;
  void Reset() override;
  // 2 is narrow, anything else wide.
  void SetDisplayMode(int mode) override;
  int ApplyDisplayMode(int mode) override;
  TrackParams GetExtraTrackParams() const override;

 private:
  std::string GetSkinFile() const override { return "ctx/SearchAlbumUI.xml"; }
  bool InitBox() override;
  bool BindEvents() override;

  int GetHeight(bool narrow) const;
  void ShowRecommendation();
  void ShowSpecialTags();
  void LoadPoster();
  void RequestIntro();
  void OnIntroLoaded(const api::Reply<channel::DramaDescStruct>& answer);
  void OnPlayClick();

  const Kind kind_;
  search::SearchAlbumStruct hit_;
  WString title_text_;  // Without the service's marks.
  std::string keyword_;
  std::string keyword_type_;
  bool intro_loaded_ = false;
  bool intro_pending_ = false;
  bool poster_applied_ = false;
  CPosterRequest poster_request_;
  CancelableClient intro_request_;

  ui::Button* poster_ = nullptr;
  ui::Control* poster_box_ = nullptr;
  ui::Button* title_ = nullptr;
  ui::Label* tags_ = nullptr;
  ui::Label* desc_ = nullptr;
  ui::Label* mini_desc_ = nullptr;
  ui::Button* play_ = nullptr;
  ui::Control* width_box_ = nullptr;
  ui::Control* content_ = nullptr;  // The row, where a click anywhere in it plays.
  ui::Label* corner_mark_ = nullptr;
  ui::Box* special_tags_ = nullptr;
  ui::Control* bottom_gap_ = nullptr;
  ui::Control* play_box_ = nullptr;
};
