#pragma once

#include <memory>

#include "platform/kit/list_box.h"
#include "platform/kit/window.h"

class CBannerBox;
class CBannerPlayer;
class CBannerPlayerCoverWindow;
class CTopBar;
class CVIPBannerBox;
namespace channel {
struct BannerListStruct;
struct ChannelNavigatorStruct;
}  // namespace channel

// The main window's side of the banners. It heads the channel list with one, beneath the top bar
// and the navigator, keeps the banner's windows on it while the list scrolls, and lets carousel and
// video run only while they can be seen. UI thread only.
class CChannelBanner : public ui::IUIMessageFilter {
 public:
  // All three are the main window's, and outlive this.
  CChannelBanner(ui::ListBox& list, CTopBar& main_bar, const ui::Control& navigator_box);
  ~CChannelBanner() override;

  // The list has just been emptied. Without banners it starts below the top bar.
  void Load(const channel::ChannelNavigatorStruct& entry, const channel::BannerListStruct& banners);
  // Call it when the list was shown or hidden.
  void Update();

  void OnPopupShown(HWND popup);
  // Null when it could not be made, or is gone.
  CBannerPlayerCoverWindow* cover() const { return cover_.get(); }

 private:
  std::optional<LRESULT> FilterMessage(const ui::Message& message) override;

  void AddToList(CBannerBox& banner, const std::string& channel_name);
  void PlaceCover(bool in_view, int scrolled);
  void SetRunning(CBannerBox* banner);

  ui::Window& main_window_;
  ui::ListBox& list_;
  CTopBar& main_bar_;
  const std::unique_ptr<CBannerBox> page_banner_;
  const std::unique_ptr<CVIPBannerBox> vip_banner_;
  nbase::WeakPtr<CBannerPlayerCoverWindow> cover_;
  std::unique_ptr<CBannerPlayer> player_;  // Null without both of its windows.

  // Each is one of the two banners, or null.
  CBannerBox* listed_ = nullptr;
  CBannerBox* running_ = nullptr;
};
