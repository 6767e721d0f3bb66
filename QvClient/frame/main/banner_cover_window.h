#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "QvClient/frame/main/top_bar.h"
#include "platform/kit/window.h"

class CBannerBox;
namespace channel {
struct BannerListStruct;
}

// The transparent window over the banner video: the poster and thumbnails, the sound buttons and a
// top bar of its own. It steps the carousel, and passes on to its owner, the main window, whatever
// is not about the banner. UI thread only.
class CBannerPlayerCoverWindow : public ui::WindowImplBase {
 public:
  std::string GetWindowClassName() const override;

  // Replaces the banner. Its first item shows right afterwards, if the window is visible by then.
  void LoadBannerData(const std::string& channel_name, const channel::BannerListStruct& banners);

  // The next step comes after `period`, and those that follow at the carousel's own pace.
  void SetCarouselTimer(bool on, std::chrono::milliseconds period = {});
  // Only a forced step cuts a video short.
  void StepCarousel(bool forced);

  void OnBannerVideoPlaying(const std::string& url);
  // Also sets the carousel going again.
  void RestoreBannerPoster();
  void RefreshBannerPoster();
  // While a video plays, the thumbnails show only as long as the pointer is on the banner.
  void SetVideoMode(bool on);
  void UpdateVolumeButtons(bool show, bool muted);

  CTopBar& top_bar() const { return *top_bar_; }

 private:
  std::string GetSkinFolder() const override { return "player"; }
  std::string GetSkinFile() const override { return "BannerPlayerCoverUI.xml"; }
  void InitWindow() override;
  std::unique_ptr<ui::Control> CreateControl(std::string_view element) override;
  LRESULT HandleMessage(const ui::Message& message) override;
  void OnTimer(WPARAM id) override;

  bool PassClickToMainWindow(const ui::Message& click) const;
  void SetMute(bool mute);
  void SetPointerInside(bool inside);
  void UpdateBannerList();

  std::unique_ptr<CTopBar> top_bar_;
  ui::VBox* content_ = nullptr;
  CBannerBox* banner_ = nullptr;
  ui::Control* volume_button_ = nullptr;
  ui::Control* mute_button_ = nullptr;
  bool video_mode_ = false;
  bool pointer_inside_ = false;
};
