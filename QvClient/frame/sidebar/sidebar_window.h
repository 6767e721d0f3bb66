#pragma once

#include <string>

#include "QvClient/data/channel/drama.h"
#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/main/interfaces/play_state.h"
#include "platform/kit/window.h"

enum class SidebarPage { kSelector = 0, kTrailers = 1 };

// The panel beside the video, about the drama that is playing. The player window creates it, hosts
// it and feeds it. So far it shows the drama's heading and introduction; it has no episode
// selector, buttons or comments, and the operations on those do nothing. UI thread only.
class CPlayerSidebarWindow : public ui::WindowImplBase, public CancelableClient {
 public:
  std::string GetWindowClassName() const override { return "PlayerSidebarWindow"; }

  void SetDisplayMode(DisplayMode mode) { display_mode_ = mode; }
  bool ShowPage(SidebarPage page);

  // For each new drama or episode the player calls these six, in this order.
  void ClearSelectors() {}
  void SetDramaDetail(const channel::DramaDetailStruct& detail, const std::string& episode_sid);
  void RefreshSelectors();
  void EnableDownloadButton(bool /*enabled*/) {}
  void EnableFavoriteButton(bool /*enabled*/) {}
  void SetPlayingEpisode(const std::string& episode_sid);

  // For each new drama.
  void OnEpisodeChanged(const std::string& /*drama_id*/) {}
  void OnDramaDetailLoaded();
  void SetDramaDescription(const channel::DramaDescStruct& desc);

 private:
  std::string GetSkinFolder() const override { return "player"; }
  std::string GetSkinFile() const override { return "PlayerSidebarUI.xml"; }
  LRESULT HandleMessage(const ui::Message& message) override;
  HitCode HitTest(ui::Point point) override;

  void SetLabel(std::string_view name, const WString& text);

  channel::DramaDetailStruct detail_;
  DisplayMode display_mode_ = DisplayMode::kNormal;
};
