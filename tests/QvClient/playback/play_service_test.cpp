#include "QvClient/playback/play_service.h"

#include <gtest/gtest.h>

#include <vector>

#include "QvClient/playback/attached_play.h"
#include "QvClient/playback/play_episode_info.h"

namespace {

// A view that shows nothing, and keeps the notices that it was asked to show.
class BlankView final : public CPlayPipeline::View {
 public:
  std::vector<WString> notices;

  void ShowNotice(const WString& text) override { notices.push_back(text); }
  bool IsOpen() const override { return true; }
  bool IsSmallWindow() const override { return false; }
  bool CanSignIn() const override { return false; }
  bool IsTipVisible(PlayerTip) const override { return false; }

  void Clear() override {}
  void ShowDramaLoading() override {}
  void ShowSidePanel(bool) override {}
  void SetTitle(const WString&) override {}
  void ShowDramaPage() override {}
  void ShowNoResource() override {}
  void ShowNoResourceNotice() override {}
  void ProposeQuality(const channel::QualityStruct&) override {}
  void ShowPictureArrived() override {}
  void HideAll() override {}
  void ShowPlayerWindow() override {}
  void SetOnlineFeatures(bool) override {}
  void ShowResumeTip(int) override {}
  void HideTips(bool) override {}
  void ShowStreamOpening() override {}
  void HideControlBar() override {}
  void ExitFullScreen() override {}
  void ShowOverlay(PlayerOverlay) override {}
  void ShowTip(PlayerTip, const WString&, bool) override {}
  void HideTip(PlayerTip) override {}
  void ShowPreRollCountdown(std::optional<int>) override {}
  void ReportExposure(const std::string&, const std::string&) override {}
  void ShowSubtitleButton() override {}
  void DrawSubtitles(SubtitleCues) override {}
  void HideSubtitles() override {}
};

// The shell may ask for a local file and may quit before the player's window is made: nothing
// plays, nothing breaks, and the client can still end. Everything else needs the attached play,
// which there is none of without a view.
TEST(PlayServiceTest, WithoutAViewNothingPlaysAndQuittingWaitsForNoEngine) {
  int quits = 0;
  CPlayService play({.quit = [&] { ++quits; }});

  EXPECT_FALSE(play.PlayLocalEpisode(u"/tmp/film.mp4"));

  const CPlayModel& model = play.GetPlayModel();
  EXPECT_EQ(model.state(), PlayState::kIdle);
  EXPECT_FALSE(model.engine_started());
  EXPECT_EQ(model.position_ms(), 0);
  EXPECT_EQ(model.volume(), 0);
  EXPECT_TRUE(model.episode().episode_id.empty());

  play.StopAndQuit();
  EXPECT_EQ(quits, 1);
}

// What the shell asks reaches the view for exactly as long as the view is attached; after that the
// service is back to playing nothing, and quitting waits for no engine.
TEST(PlayServiceTest, TheAttachedPlayLastsAsLongAsItsView) {
  int quits = 0;
  CPlayService service({.quit = [&] { ++quits; }});
  BlankView view;
  const CAttachedPlay& play = service.AttachView(view);

  EXPECT_TRUE(service.PlayLocalEpisode(u"/nonexistent/film.mp4"));
  EXPECT_EQ(play.GetPlayModel().state(), PlayState::kNoResource);
  EXPECT_EQ(view.notices, std::vector<WString>{u"文件不存在"});

  service.DetachView();
  EXPECT_FALSE(service.PlayLocalEpisode(u"/nonexistent/film.mp4"));
  EXPECT_EQ(view.notices.size(), 1u);
  service.StopAndQuit();
  EXPECT_EQ(quits, 1);
}

}  // namespace
