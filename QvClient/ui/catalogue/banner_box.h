#pragma once

#include "QvClient/data/channel/page.h"
#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/catalogue/interface_banner.h"
#include "QvClient/ui/catalogue/poster_request.h"
#include "platform/base/delayed_task.h"
#include "platform/kit/button.h"

class CHBannerAlbumCardBox;

// The carousel at the head of a channel page. It takes two of them to show one:
//
//   kPageBanner   is the first item of the page's list. It only reserves the room, keeps the video
//                 and the top bar's window over it, and starts the current item's video.
//   kCoverBanner  fills the top bar's window with the poster, the title and the thumbnails, and
//                 posts UWM_BANNER_SELECTED there for each new item.
//
// UI thread only.
class CBannerBox : public CCustomBaseBox, public CInterfaceBanner {
 public:
  explicit CBannerBox(BoxType type) : CCustomBaseBox(type) {}

  // No item is current until the first step. An empty list changes nothing.
  virtual void SetBannerData(const channel::BannerListStruct& list);
  virtual void ShowNextBanner();
  void OnBannerSelected(const channel::BannerAlbumStruct& banner) override;
  // Whether the pointer is among the thumbnails.
  bool IsHeld() const;

  // The item's video follows after a moment, if `with_video` and nothing else was chosen meanwhile.
  void SetCurrentBanner(const channel::BannerAlbumStruct& banner, bool with_video);
  void CancelBannerVideo() { video_start_.Cancel(); }
  // The poster gives way, if that is the current item's video.
  void OnBannerVideoPlaying(const std::string& url);
  void RestoreBannerPoster();
  // Shows the poster again if it was showing, and leaves the room to a video otherwise.
  void RefreshBannerPoster();
  // The thumbnails give the video the whole banner.
  void SetVideoMode(bool on) { ShowBannerList(!on); }
  void ShowBannerList(bool show);

  int GetContentHeight(int width) const override;
  void SetPos(const ui::Rect& rect) override;
  void ClearItems() override;
  void Reset() override;

 protected:
  bool InitBox() override;
  bool BindEvents() override;

  const channel::BannerAlbumStruct& current() const { return current_; }
  // Logs an empty list.
  static bool HasBanners(const channel::BannerListStruct& list, std::string_view caller);

  ui::VBox* background_ = nullptr;
  ui::ButtonBox* button_ = nullptr;

 private:
  std::string GetSkinFile() const override { return "ctx/BannerUI.xml"; }

  void ShowTexts();
  void PlayBannerVideo();
  void OnBannerClicked();

  CHBannerAlbumCardBox* strip_ = nullptr;
  // Edition A has neither.
  ui::Button* play_ = nullptr;
  ui::Label* title_ = nullptr;

  channel::BannerAlbumStruct current_;
  CPosterRequest poster_request_;
  nbase::DelayedTask video_start_;
};

// For a window's CreateControl: makes the skin elements "BannerListBox" and "VIPInfoCard", and
// answers null for any other.
std::unique_ptr<ui::Control> CreateBannerPart(std::string_view element);
