// The danmaku window inside the whole client, against the local service's danmaku.

#include "QvClient/frame/danmaku/danmu_window.h"
#include "QvClient/frame/danmaku/danmu_box.h"
#include "QvClient/model/settings_model.h"
#include "QvClient/ui/player/player_ctrl_box.h"
#include "platform/kit/controls.h"
#include "tests/support/player/player_test.h"
#include "tools/local_service/site/danmu.h"

using namespace local_service::demo;
using namespace test;

namespace {

CPlayerDanmuWindow* DanmuWindow() {
  return dynamic_cast<CPlayerDanmuWindow*>(FindWindow(EditionName("PlayerDanmuUI")));
}

// Dereferences the window, so it must exist by then. WatchWithDanmaku checks for it first.
const DanmuLanes& Lanes() {
  return DanmuWindow()->box()->lanes();
}

// The texts of the items on screen, top lane first.
std::vector<WString> Shown() {
  std::vector<WString> texts;
  for (const auto& lane : Lanes().lanes()) {
    for (const DanmuDisplayItem& item : lane) {
      if (item.shown) texts.push_back(item.text);
    }
  }
  return texts;
}

int LeftmostX() {
  // kUnplaced is where the minimum starts, and so also the result when no item is shown.
  int x = DanmuDisplayItem::kUnplaced;
  for (const auto& lane : Lanes().lanes()) {
    for (const DanmuDisplayItem& item : lane) {
      if (item.shown) x = std::min(x, item.x);
    }
  }
  return x;
}

// Where a seek to that second of the long drama's episode goes.
float SecondAt(int second) {
  // Progress is a fraction of the length, and the extra 0.001 lands a little past the second. With
  // a length of 1000, second 100 would become 0.1 + 0.001 = 0.101, which is second 101.
  return static_cast<float>(second) / static_cast<float>(kLongLength.count()) + 0.001f;
}

class DanmuWindowTest : public ClientTest {
 protected:
  // Playing the long drama, with items on screen.
  [[nodiscard]] bool WatchWithDanmaku() {
    // The window is tested before Shown is called, which would otherwise go through a null
    // pointer.
    return Watch(kLongDrama) && WaitFor([] { return DanmuWindow() && !Shown().empty(); });
  }
};

TEST_F(DanmuWindowTest, ItemsFlyWhilePlayingStandWhilePausedAndGoWithASeek) {
  Start();
  ASSERT_TRUE(WatchWithDanmaku());
  EXPECT_TRUE(DanmuWindow()->UsesRenderer());
  EXPECT_GT(Lanes().lane_count(), 0);
  // The episode's file came through the cache folder, and the real-time list was asked for.
  EXPECT_TRUE(WaitForRequest("/v1/produce/danmu/EPISODE/" + EpisodeSid(kLongDrama, 1)));
  EXPECT_TRUE(WaitForRequest("/danmu/5.1-version/realTimeList"));

  const int before = LeftmostX();
  // Items fly to the left, so the smallest x has to drop, here by more than 20.
  ASSERT_TRUE(WaitFor([before] { return LeftmostX() < before - 20; }));

  Play().Pause(PlayState::kPaused);
  ASSERT_TRUE(WaitFor([] { return !Play().IsPlaying(); }));
  // What was already under way when the pause took hold is let through before the position is
  // noted.
  Settle();
  const int paused_at = LeftmostX();
  AdvanceClock(std::chrono::milliseconds(600));
  EXPECT_EQ(LeftmostX(), paused_at);
  EXPECT_FALSE(DanmuWindow()->IsRunning());

  // A seek while paused clears the lanes and leaves the animation stopped.
  ASSERT_TRUE(Play().SeekToProgress(SecondAt(100)));
  ASSERT_TRUE(WaitFor([] { return Lanes().IsEmpty(); }));
  EXPECT_FALSE(DanmuWindow()->IsRunning());
  Play().Start();
  ASSERT_TRUE(WaitFor([] { return !Shown().empty(); }));
}

TEST_F(DanmuWindowTest, TheCrowdedSecondFillsTheLanesAndNoMore) {
  Start();
  ASSERT_TRUE(WatchWithDanmaku());
  ASSERT_TRUE(Controls().SetDanmuDisplayArea(4));
  ASSERT_TRUE(WaitFor([] { return Lanes().lane_count() > 4; }));
  // Starts one second ahead and waits until 1.5 seconds after the crowded second began, so that it
  // has been played in full. Were it second 60, the seek would go to 59 and the wait would end
  // past 61500 ms.
  ASSERT_TRUE(Play().SeekToProgress(SecondAt(local_service::danmu::kCrowdedSecond - 1)));
  ASSERT_TRUE(WaitFor(
      [] { return Model().position_ms() > local_service::danmu::kCrowdedSecond * 1000 + 1500; }));
  int crowded = 0;
  for (const auto& lane : Lanes().lanes()) {
    // The items to count carry " #" in their text. The comparison adds 1 for an item that has it
    // and 0 for one that does not.
    for (const DanmuDisplayItem& item : lane) crowded += item.text.find(u" #") != WString::npos;
  }
  // Without this lower bound, lanes that stayed empty would pass the next check.
  EXPECT_GT(crowded, 0);
  EXPECT_LE(crowded, Lanes().lane_count());
}

TEST_F(DanmuWindowTest, SettingsApplyAtOnceAndFilterWordsKeepItemsOut) {
  Start();
  ASSERT_TRUE(WatchWithDanmaku());
  CPlayerDanmuWindow& window = *DanmuWindow();

  // The first two digits of the colour are the opacity as a share of 255, rounded down: 61 percent
  // is 155.55, so 155 or 9B, and 60 percent is 153 or 99. The outline is there at 61 and gone at
  // 60.
  const struct {
    int percent;
    const char16_t* color;
    bool outlined;
  } opacities[] = {{100, u"#FFFFFFFF", true},
                   {61, u"#9BFFFFFF", true},
                   {60, u"#99FFFFFF", false},
                   {40, u"#66FFFFFF", false}};
  for (const auto& c : opacities) {
    ASSERT_TRUE(Controls().SetDanmuTransparency(c.percent));
    EXPECT_EQ(window.text_color(), c.color);
    EXPECT_EQ(window.outline_color().empty(), !c.outlined);
  }
  // Levels 0 and 9 are outside the range and give 24, the size to fall back on, instead of the
  // nearest end.
  for (const auto& [level, size] : {std::pair{0, 24}, {1, 12}, {5, 36}, {9, 24}}) {
    ASSERT_TRUE(Controls().SetDanmuFontSize(level));
    EXPECT_EQ(window.font_size(), size);
  }
  // The time to cross is counted in ticks, so the normal count depends on the tick length in use.
  // With a base of 750, the slowest level takes 1150 ticks and the fastest 350.
  const int base = window.tick_ms() == CPlayerDanmuWindow::kTickMs ? 750 : 1000;
  for (const auto& [level, ticks] : {std::pair{1, base + 400}, {3, base}, {5, base - 400}}) {
    ASSERT_TRUE(Controls().SetDanmuSpeedLevel(level));
    EXPECT_EQ(window.crossing_ticks(), ticks);
  }
  Controls().SetDanmuSpeedLevel(3);
  Play().SetRate(2);
  // Twice the playing rate halves the ticks, 750 to 375. The rate reaches the window through the
  // player, so this is waited for.
  ASSERT_TRUE(WaitFor([&] { return window.crossing_ticks() == base / 2; }));

  CSettingsModel::GetInstance().Change([](env::ClientSettingsStruct& settings) {
    settings.danmu.fitler_words = {"前方", "实时"};
  });
  // The words were written straight to the settings, so the window has to be told to read them.
  // The seek that follows clears the lanes of items that were let in before.
  ASSERT_TRUE(Controls().ReloadDanmuFilterWords());
  ASSERT_TRUE(Play().SeekToProgress(SecondAt(30)));
  // At least four items must be on screen, or the loop below could pass with nothing to look at.
  ASSERT_TRUE(WaitFor([] { return Shown().size() >= 4; }));
  for (const WString& text : Shown()) {
    EXPECT_EQ(text.find(u"前方"), WString::npos);
    EXPECT_EQ(text.find(u"实时"), WString::npos);
  }
}

TEST_F(DanmuWindowTest, TheUsersOwnShowsAtOnceAndIsUploaded) {
  StartSignedIn();
  ASSERT_TRUE(WatchWithDanmaku());
  // The text holds a space, which is to be taken out, and a character that needs two UTF-16 units,
  // which must come through whole both on screen and in the upload.
  const WString text = u"好看𠮷 Ok";
  ASSERT_TRUE(Controls().SendDanmu(text, nullptr));
  // The user's own items go to the first lane after the reserved ones, whose index equals the
  // number of reserved lanes.
  const auto& first = Lanes().lanes()[Lanes().reserved_lanes()];
  EXPECT_TRUE(std::ranges::any_of(
      first, [](const DanmuDisplayItem& item) { return item.own && item.text == u"好看𠮷Ok"; }));
  ScreenshotPlayer("danmu-own");
  ASSERT_TRUE(WaitForRequest("/danmu/add"));
  const auto upload = service().Requests("/danmu/add").back();
  EXPECT_EQ(upload.Param("content"), "好看𠮷Ok");
  EXPECT_EQ(upload.Param("type"), "EPISODE");
  EXPECT_EQ(upload.Param("typeId"), EpisodeSid(kLongDrama, 1));
  EXPECT_EQ(upload.Param("codeColor"), "0");

  // Too long, or too short: refused with a tip, and nothing is sent; what is sent next comes next.
  EXPECT_FALSE(Controls().SendDanmu(WString(26, u'长'), nullptr));
  EXPECT_FALSE(Controls().SendDanmu(u"短", nullptr));
  ASSERT_TRUE(Controls().SendDanmu(u"第二条", nullptr));
  ASSERT_TRUE(WaitForRequest("/danmu/add", 2));
  EXPECT_EQ(service().Requests("/danmu/add").back().Param("content"), "第二条");
}

TEST_F(DanmuWindowTest, OneThatTheServiceDoesNotTakeSaysSoAndComesBackToTheInput) {
  StartSignedIn();
  ASSERT_TRUE(WatchWithDanmaku());
  // The input belongs to the player's cover window, so it is looked up through that window's
  // handle.
  auto* edit = dynamic_cast<ui::RichEdit*>(
      ui::Window::FromHandle(Player().GetCoverWindowHandle())->Find("player_danmu_edit"));
  ASSERT_NE(edit, nullptr);
  const auto own = [](const WString& text) {
    return std::ranges::count_if(
        Lanes().lanes()[Lanes().reserved_lanes()],
        [&](const DanmuDisplayItem& item) { return item.own && item.text == text; });
  };
  // It flies at once, before the service has answered.
  service().Inject("/danmu/add", local_service::Fault::Hold(), 1);
  edit->SetText(u"先飞起来");
  Settle();
  ClickInPlayer("danmu_send_btn");
  ASSERT_TRUE(WaitForRequest("/danmu/add", 1));
  EXPECT_EQ(own(u"先飞起来"), 1);
  EXPECT_EQ(edit->GetText(), u"");
  service().Release();
  // Three ways to fail: the connection drops, the service refuses, or the reply is not what the
  // client can read. In all three the bubble goes, the text returns to the input and a tip is
  // shown.
  for (const auto& fault : {local_service::Fault::HangUp(), local_service::Fault::Refuse(),
                            local_service::Fault::Reply("<html>")}) {
    service().Inject("/danmu/add", fault, 1);
    edit->SetText(u"没发出去");
    Settle();
    ClickInPlayer("danmu_send_btn");
    ASSERT_TRUE(WaitFor([&] { return edit->GetText() == u"没发出去"; }));
    EXPECT_EQ(own(u"没发出去"), 0);
    EXPECT_TRUE(FindText(u"弹幕发送失败"));
  }
  // One that the service took keeps its bubble, and the input stays free for the next.
  edit->SetText(u"发出去了");
  Settle();
  ClickInPlayer("danmu_send_btn");
  // The item is in its lane before the service answers, so the wait is for its upload number to
  // become 0.
  EXPECT_TRUE(WaitFor([] {
    return std::ranges::any_of(Lanes().lanes()[Lanes().reserved_lanes()], [](const auto& item) {
      return item.own && item.upload == 0 && item.text == u"发出去了";
    });
  }));
  EXPECT_EQ(edit->GetText(), u"");
}

TEST_F(DanmuWindowTest, NobodySignedInSendsNothing) {
  Start();
  ASSERT_TRUE(WatchWithDanmaku());
  EXPECT_FALSE(Controls().SendDanmu(u"没有登录的人", nullptr));
  // The first upload is the one sent once signed in.
  SignIn();
  ASSERT_TRUE(Controls().SendDanmu(u"登录以后", nullptr));
  ASSERT_TRUE(WaitForRequest("/danmu/add"));
  EXPECT_EQ(service().Requests("/danmu/add").front().Param("content"), "登录以后");
}

TEST_F(DanmuWindowTest, TheKitsOwnPaintingHasTwoLanes) {
  Start();
  CSettingsModel::GetInstance().Change(
      [](env::ClientSettingsStruct& settings) { settings.app.disable_gpu_danmu = 1; });
  // The change is followed by a restart, so that the danmaku window is created with the setting in
  // place.
  Restart();
  ASSERT_TRUE(WatchWithDanmaku());
  EXPECT_FALSE(DanmuWindow()->UsesRenderer());
  EXPECT_EQ(Lanes().lane_count(), CPlayerDanmuWindow::kPlainLanes);

  // The outline goes with the smallest font or faint text, and comes back with either undone.
  const struct {
    int font_level;  // 0: unchanged.
    int percent;     // 0: unchanged.
    bool outlined;
  } steps[] = {{1, 0, false}, {3, 0, true}, {0, 30, false}, {2, 0, false}, {0, 40, true}};
  // The steps build on each other. At the fourth, font level 2 would allow the outline but the
  // opacity is still 30, so there is none. The fifth raises the opacity to 40 and the outline
  // returns at that same font level.
  for (const auto& step : steps) {
    if (step.font_level) {
      ASSERT_TRUE(Controls().SetDanmuFontSize(step.font_level));
    }
    if (step.percent) {
      ASSERT_TRUE(Controls().SetDanmuTransparency(step.percent));
    }
    const CDanmuBox::PlainLook& look = DanmuWindow()->box()->plain_look();
    EXPECT_EQ(look.outline_width, step.outlined ? 1 : 0) << step.font_level << " " << step.percent;
    EXPECT_EQ(look.outline_color != 0, step.outlined);
  }
}

TEST_F(DanmuWindowTest, TheSelectedModeLoadsItsOwnFileAndOffClears) {
  Start();
  ASSERT_TRUE(WatchWithDanmaku());
  const std::string episode = EpisodeSid(kLongDrama, 1);
  WakeControls();
  Click("danmu_switch");
  // The first click moves to the mode with a file of its own, under choice, and the real-time list
  // is then asked for with choiceDanmu=1. The second click turns danmaku off.
  ASSERT_TRUE(WaitForRequest("/v1/produce/danmu/choice/EPISODE/" + episode));
  ASSERT_TRUE(WaitFor([this] {
    const auto lists = service().Requests("/danmu/5.1-version/realTimeList");
    return !lists.empty() && lists.back().Param("choiceDanmu") == "1";
  }));
  ASSERT_TRUE(WaitFor([] { return !Shown().empty(); }));
  // Hidden while off, so it is no longer found.
  const CPlayerDanmuWindow* window = DanmuWindow();
  WakeControls();
  Click("danmu_switch");
  ASSERT_TRUE(WaitFor([window] { return window->box()->lanes().IsEmpty(); }));
  // Gives items that might still be on their way the time to turn up in the cleared lanes.
  AdvanceClock(std::chrono::milliseconds(1500));
  EXPECT_TRUE(window->box()->lanes().IsEmpty());
  EXPECT_FALSE(window->IsRunning());
}

TEST_F(DanmuWindowTest, TrailersAndTheModeOffShowNone) {
  Start();
  // Danmaku has to be flying first, so that the window exists for the checks below and has
  // something to lose when the trailer replaces the drama.
  ASSERT_TRUE(WatchWithDanmaku());
  ASSERT_TRUE(Watch(kTrailerOnlyDrama));
  AdvanceClock(std::chrono::milliseconds(2500));
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(DanmuWindow()->IsRunning());
}

class NoDanmuTest : public ClientTest {
 protected:
  NoDanmuTest() : ClientTest(kEditionB) {}
};

TEST_F(NoDanmuTest, EditionBHasNoDanmakuWindow) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  // Lets the episode play for a while, so that a request for danmaku would have been made by now.
  AdvanceClock(std::chrono::milliseconds(1500));
  EXPECT_EQ(DanmuWindow(), nullptr);
  EXPECT_TRUE(service().Requests("/danmu/").empty());
}

}  // namespace
