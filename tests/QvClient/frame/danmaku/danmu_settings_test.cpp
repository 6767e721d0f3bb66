// The danmaku settings pop-up: how slider values become levels, and the filter words.

#include "QvClient/frame/danmaku/danmu_settings_window.h"
#include "QvClient/frame/danmaku/danmu_window.h"
#include "QvClient/model/settings_model.h"
#include "platform/kit/controls.h"
#include "tests/QvClient/frame/player/cover/cover_test.h"

using namespace local_service::demo;
using namespace test;

namespace {

// Without the window the count is 0, so a test that expects ten words also fails when the window
// cannot be found.
std::size_t DanmuWindowFilterWords() {
  const auto* window = dynamic_cast<CPlayerDanmuWindow*>(FindWindow(EditionName("PlayerDanmuUI")));
  return window ? window->filter_words().size() : 0;
}

TEST(DanmuSettingsLevels, SliderValuesSnapToLevels) {
  // The pairs sit on both sides of each switch: 16 is still level 1 and 16.5 is level 2, 49.9 is 2
  // and 50 is 3, 82 is 3 and 83 is 4.
  const std::pair<double, int> areas[] = {{0, 1},  {16, 1}, {16.5, 2}, {49.9, 2},
                                          {50, 3}, {82, 3}, {83, 4},   {99, 4}};
  for (const auto& [value, level] : areas) {
    EXPECT_EQ(CDanmuSettingsWindow::DisplayAreaLevelOf(value), level) << value;
  }
  const std::pair<double, int> steps[] = {{12, 1}, {12.5, 2}, {36.9, 2}, {37, 3},
                                          {62, 4}, {86.9, 4}, {87, 5},   {100, 5}};
  for (const auto& [value, level] : steps) {
    EXPECT_EQ(CDanmuSettingsWindow::StepLevelOf(value), level) << value;
  }
  // Opacity stays a percentage instead of becoming a level. Values under 40 are raised to 40, so
  // 30 and 39.4 give the same result, and 60.5 becomes 61.
  const std::pair<double, int> opacities[] = {{30, 40}, {39.4, 40}, {60.5, 61}, {100, 100}};
  for (const auto& [value, percent] : opacities) {
    EXPECT_EQ(CDanmuSettingsWindow::OpacityOf(value), percent) << value;
  }
}

class DanmuSettingsTest : public ClientTest {
 protected:
  // A failed ASSERT in here leaves this helper but not the test that called it.
  void OpenSettings() {
    Click("danmu_setting");
    ASSERT_TRUE(WaitForControl("filter_words_edit"));
  }

  // Enter submits the word. Settle comes last so that callers can read the labels and the stored
  // list straight away.
  void AddWord(const WString& word) {
    Click("filter_words_edit");
    Type(word);
    PressKey(VK_RETURN);
    Settle();
  }

  static std::vector<std::string> StoredWords() {
    return CSettingsModel::GetInstance().Get().danmu.fitler_words;
  }
};

TEST_F(DanmuSettingsTest, ShowsTheStoredValuesClampedAndSavesWhatChanges) {
  Start();
  CSettingsModel::GetInstance().Change([](env::ClientSettingsStruct& settings) {
    // All four values lie outside the levels of the sliders, so the labels below show what the
    // window falls back to: font size 9 shows as the largest, speed 0 as the normal one.
    settings.danmu = {.display_area = 0, .transparency = 0, .ttl_level = 0, .font_size = 9};
  });
  ASSERT_TRUE(WatchPaused());
  OpenSettings();
  EXPECT_EQ(TextOf("display_area"), "25%");
  EXPECT_EQ(TextOf("transparency"), "20%");
  EXPECT_EQ(TextOf("danmu_speed"), "正常");
  EXPECT_EQ(TextOf("font_size"), "特大");
  // The mark of the current level gives way to the thumb.
  EXPECT_FALSE(Find("danmu_speed_level3"));
  EXPECT_TRUE(Find("danmu_speed_level2"));
  ScreenshotPlayer("danmu-settings");

  Click("danmu_speed_slider");  // The middle of the track.
  EXPECT_EQ(TextOf("danmu_speed"), "正常");
  // The label read the same before the click, while the stored level was still 0, so it is the
  // stored 3 that proves the click was saved.
  EXPECT_EQ(CSettingsModel::GetInstance().Get().danmu.ttl_level, 3);
}

TEST_F(DanmuSettingsTest, TakesTenFilterWordsAndSurvivesARestart) {
  Start();
  ASSERT_TRUE(WatchPaused());
  OpenSettings();
  // The ten words differ from one another, because a word that is already stored is refused.
  for (int i = 0; i < 10; ++i) AddWord(u"词" + nbase::Utf8ToWide(std::to_string(i)));
  EXPECT_EQ(TextOf("available_words"), "(10/10)");
  EXPECT_EQ(StoredWords().size(), 10u);
  // The danmaku window has the words too, without a restart or a reload asked for by the test.
  EXPECT_EQ(DanmuWindowFilterWords(), 10u);

  AddWord(u"第十一");
  EXPECT_EQ(TextOf("filter_words_tip"), "屏蔽词已达上限");
  EXPECT_EQ(StoredWords().size(), 10u);

  Restart();
  EXPECT_EQ(StoredWords().size(), 10u);
}

TEST_F(DanmuSettingsTest, RefusesAStoredWordAndRemovesOneByItsChip) {
  Start();
  CSettingsModel::GetInstance().Change(
      [](env::ClientSettingsStruct& settings) { settings.danmu.fitler_words = {"剧透"}; });
  ASSERT_TRUE(WatchPaused());
  OpenSettings();
  EXPECT_EQ(TextOf("available_words"), "(1/10)");
  AddWord(u"剧透");
  // The refused word stays in the input, and the list below does not get it twice.
  EXPECT_EQ(Find<ui::RichEdit>("filter_words_edit")->GetText(), u"剧透");
  EXPECT_EQ(StoredWords().size(), 1u);

  // The chips are nested: the parent box holds rows, a row holds chips, and the second child of a
  // chip is its close button, whose data ID is the word to remove.
  const auto* rows = Find<ui::Box>("filter_words_parent_box");
  const auto* row = dynamic_cast<const ui::Box*>(rows->GetItemAt(0));
  ASSERT_TRUE(row);
  const auto* chip = dynamic_cast<const ui::Box*>(row->GetItemAt(0));
  ASSERT_TRUE(chip);
  ui::Control* close = chip->GetItemAt(1);
  ASSERT_EQ(close->GetDataID(), "剧透");
  Click(close);
  ASSERT_TRUE(WaitFor([] { return StoredWords().empty(); }));
  ASSERT_TRUE(WaitFor([] { return TextOf("available_words") == "(0/10)"; }));
}

}  // namespace
