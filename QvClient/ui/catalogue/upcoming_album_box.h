#pragma once

#include "QvClient/data/channel/schedule.h"
#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/catalogue/favorite_toggle.h"
#include "QvClient/ui/catalogue/poster_request.h"
#include "platform/kit/label.h"

// The card of an upcoming drama, an item of a list. Its poster is also where the page's one preview
// player shows the drama's video. It is filled once. UI thread only.
class CUpComingAlbumBox : public CCustomBaseBox {
 public:
  enum DisplayMode { kWide = 1, kNarrow = 2 };

  // Names the card with the drama's id.
  void SetUpcomingAlbum(const channel::UpcomingAlbumStruct& album);
  void SetScheduleInfo(const channel::UpcomingScheduleStruct& schedule);
  // Shows the next landscape picture, unless the drama has a preview.
  void RotatePoster();
  void OpenDrama();

  bool HasPreview() const { return !album_.previewInfo.url.empty(); }
  // Makes this the player's current card and, if it has a preview, scrolls that into view.
  void StartPreview();
  bool IsScrollingIntoView() const { return scrolling_into_view_; }

  // For the player, on its current card.

  // The first picture is there.
  void ShowPreviewVideo();
  // Keeps the video and its cover on the poster. Nothing unless the video is showing.
  void AttachPreviewPlayer();
  // Whether the video is showing, and far enough in view for its cover.
  bool CanShowCover() const;
  // Gives the video and the cover back, and shows the poster again.
  void StopPreview();

  void SetDisplayMode(int mode) override;
  void SetPos(const ui::Rect& rect) override;

 private:
  std::string GetSkinFile() const override { return "ctx/UpcomingAlbumUI.xml"; }
  bool InitBox() override;
  bool BindEvents() override;

  const std::string& GetFirstPoster() const;
  void LoadPoster(const std::string& url);
  void ShowPlayMark(bool show);
  // In the window, after scrolling.
  ui::Rect GetPreviewRect() const;
  void ScrollPreviewIntoView();
  void OnPreviewAreaMouseEnter();
  void OnContentClick();

  CWindowTransCoverBox* preview_area_ = nullptr;
  ui::Control* poster_box_ = nullptr;
  ui::Control* top_gap_ = nullptr;
  ui::Label* title_ = nullptr;
  ui::Label* tags_ = nullptr;
  ui::Label* desc_ = nullptr;
  ui::Label* release_ = nullptr;
  ui::Label* reservations_ = nullptr;
  ui::Label* duration_ = nullptr;
  ui::Control* reserve_ = nullptr;
  ui::Control* cancel_ = nullptr;

  channel::UpcomingAlbumStruct album_;
  CFavoriteToggle reservation_;
  CPosterRequest poster_request_;
  std::size_t rotation_index_ = 0;
  bool poster_applied_ = false;

  bool video_showing_ = false;
  bool cover_was_shown_ = false;
  bool scrolling_into_view_ = false;
  // The video went from under the pointer, so the next entry into the poster is not the user's.
  bool uncovered_ = false;
};
