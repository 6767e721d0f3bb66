#pragma once

#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/banner_player_interface.h"
#include "QvClient/playback/play_state.h"
#include "QvClient/ui/video/clip_player.h"

class CBannerBox;
class CBannerPlayerCoverWindow;
namespace channel {
struct BannerAlbumStruct;
}

// The banner's video, and the changes between it and the poster. It is the registered banner player
// while it lives. UI thread only.
class CBannerPlayer : public CBannerPlayerInterface,
                      private CClipPlayer::Delegate,
                      public virtual nbase::SupportWeakCallback {
 public:
  // `page_banner` keeps `surface` and `cover` over itself. It and `navigator_box` outlive this.
  CBannerPlayer(ui::Window& surface, CBannerPlayerCoverWindow& cover, CBannerBox& page_banner,
                const ui::Control& navigator_box);

  void Play(const std::string& url) override { clip_.Play(url); }
  // Also drops a video that was about to start.
  void Stop() override;
  bool IsBusy() const override { return clip_.IsBusy(); }
  bool CanPlay() const override { return !ui::IsWindowVisible(popup_); }
  void SetMute(bool mute) override { clip_.SetMute(mute); }
  bool HitTest(ui::Point screen_point) const override;

  void OnBannerSelected(const channel::BannerAlbumStruct& banner);
  void OnPopupShown(HWND popup);

 private:
  // CClipPlayer::Delegate
  void OnClipPicture(const std::string& url) override;
  void OnClipProgress(int position_ms, int length_ms) override;
  void OnClipEnded() override;

  bool IsVideoWelcome() const;
  void OnEpisodeState(PlayState state);

  const nbase::WeakPtr<CBannerPlayerCoverWindow> cover_;
  CBannerBox& page_banner_;
  const ui::Control& navigator_box_;
  CClipPlayer clip_;
  HWND popup_ = nullptr;
  CInterfaceRegistration registration_;
};
