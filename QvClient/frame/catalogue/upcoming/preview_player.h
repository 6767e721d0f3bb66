#pragma once

#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/upcoming_player_interface.h"
#include "QvClient/ui/video/clip_player.h"
#include "platform/kit/list_box.h"

class CUpComingAlbumBox;
class CUpcomingPlayerCoverWindow;

// The upcoming page's one preview player. It plays the video of the list's current card in a loop,
// and passes from card to card as the list scrolls. UI thread only.
class CUpcomingPreviewPlayer : public CUpcomingPlayerInterface, private CClipPlayer::Delegate {
 public:
  // Its two windows become children of the list's. Null when they cannot be made.
  static std::unique_ptr<CUpcomingPreviewPlayer> Create(ui::ListBox& list);

  CUpcomingPreviewPlayer(ui::ListBox& list, ui::Window& video, CUpcomingPlayerCoverWindow& cover);

  // After the list or its window has moved.
  void FollowList();
  void OnVideoMouseEnter();
  void ShowCover(bool show);

  bool PlayPreview(const std::string& drama_id, const std::string& url,
                   const std::string& duration) override;
  bool SelectWithoutPreview(const std::string& drama_id) override;
  bool OpenCurrentDrama() override;
  void Stop() override;
  std::string GetPlayingDramaId() const override;
  void SetMute(bool mute) override { clip_.SetMute(mute); }
  void ChangeVolumeBy(int delta) override { SetVolume(GetVolume() + delta); }
  int GetVolume() const override { return clip_.GetVolume(); }
  void SetVolume(int volume) override { clip_.SetVolume(volume); }
  HWND GetPlayerWindowHandle() const override { return video_; }
  HWND GetCoverWindowHandle() const override;

 private:
  void OnClipPicture(const std::string& url) override;
  void OnClipProgress(int /*position_ms*/, int /*length_ms*/) override {}
  void OnClipEnded() override;
  void OnClipFailed() override { Stop(); }

  void StartEngine();
  bool IsOnScreen() const { return list_.GetWindow()->IsOnScreen(); }
  // Null when no card is to preview.
  CUpComingAlbumBox* ChooseCard() const;

  ui::ListBox& list_;
  const HWND video_;
  const nbase::WeakPtr<CUpcomingPlayerCoverWindow> cover_;
  nbase::WeakPtr<CUpComingAlbumBox> current_;  // Stays when its preview stops.
  CClipPlayer clip_;
  CInterfaceRegistration registration_;
};
