// The lanes: where a new item goes, how items move and keep their gap, and when they leave.

#include "QvClient/frame/danmaku/danmu_lanes.h"

#include <gtest/gtest.h>

#include "QvClient/frame/danmaku/danmu_window.h"
#include "utility/file_system.h"

namespace {

constexpr int kRight = 1000;
constexpr int kWidth = 100;
// The test's own distances; the window takes the theme's.
constexpr DanmuLanes::Spacing kSpacing{
    .gap = 80, .entry_room = 100, .exit_room = 40, .reserved_height = 52, .lane_spacing = 4};

// Every item measures kWidth by 30 at once.
std::optional<ui::Size> FixedSize(DanmuDisplayItem&) {
  return ui::Size{kWidth, 30};
}

DanmuDisplayItem Item(const char16_t* text, bool own = false) {
  DanmuDisplayItem item;
  item.text = text;
  item.own = own;
  return item;
}

class DanmuLanesTest : public testing::Test {
 protected:
  DanmuLanesTest() {
    lanes_.SetBoxRect({0, 0, kRight, 400});
    lanes_.SetLanes(3, 44, 0);
    lanes_.SetSpeed(0.1, 0);  // 100 px a second.
  }

  void AdvanceTo(double ms) { lanes_.Advance(ms, FixedSize); }
  const DanmuDisplayItem& At(int lane, int index = 0) const { return lanes_.lanes()[lane][index]; }

  DanmuLanes lanes_{kSpacing};
};

TEST_F(DanmuLanesTest, AnItemEntersAtTheRightEdgeAndMovesByTheTimePassed) {
  ASSERT_TRUE(lanes_.AddDanmu(Item(u"一")));
  EXPECT_FALSE(At(0).IsPlaced());
  AdvanceTo(1000);
  EXPECT_EQ(At(0).x, kRight);
  EXPECT_EQ(At(0).width, kWidth);
  // However few frames came in between.
  AdvanceTo(3500);
  EXPECT_EQ(At(0).x, kRight - 250);
  // A clock that goes back never moves it right.
  AdvanceTo(3000);
  EXPECT_EQ(At(0).x, kRight - 250);
  // Gone once its right edge is 40 px past the left edge.
  AdvanceTo(1000 + (kRight + kWidth + 40) * 10);
  EXPECT_EQ(lanes_.lanes()[0].size(), 1u);
  AdvanceTo(1000 + (kRight + kWidth + 41) * 10);
  EXPECT_TRUE(lanes_.IsEmpty());
}

TEST_F(DanmuLanesTest, ALaneTakesANewItemOnlyOnceItsLastIsWellInside) {
  const struct {
    int last_x;
    int lane;
  } cases[] = {
      {kRight - kWidth - 50, 1},   // 50 px inside the edge: the next lane.
      {kRight - kWidth - 100, 1},  // Exactly 100: still not.
      {kRight - kWidth - 101, 0},  // 101: this lane again.
      {0, 0},                      // At the left edge, however wide.
  };
  for (const auto& c : cases) {
    lanes_.Clear();
    lanes_.AddDanmu(Item(u"一"));
    AdvanceTo(0);
    AdvanceTo((kRight - c.last_x) * 10.0);
    ASSERT_EQ(At(0).x, c.last_x);
    EXPECT_EQ(lanes_.FindFreeLane(), c.lane) << c.last_x;
  }
}

TEST_F(DanmuLanesTest, ItemsWithoutAFreeLaneAreDroppedAndTheUsersOwnQueueBehind) {
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(lanes_.AddDanmu(Item(u"满")));
  EXPECT_FALSE(lanes_.AddDanmu(Item(u"多余")));
  AdvanceTo(0);
  // The user's own always goes to the first lane, ahead of what waits there.
  ASSERT_TRUE(lanes_.AddDanmu(Item(u"我的", true)));
  ASSERT_EQ(lanes_.lanes()[0].size(), 2u);
  AdvanceTo(100);
  // Behind the one on screen, with the gap between them, and not drawn before it has room.
  EXPECT_EQ(At(0, 1).x, At(0, 0).x + kWidth + kSpacing.gap);
  EXPECT_FALSE(At(0, 1).shown);
  AdvanceTo(100 + (kWidth + kSpacing.gap) * 10);
  EXPECT_LE(At(0, 1).x, kRight);
  EXPECT_TRUE(At(0, 1).shown);
}

TEST_F(DanmuLanesTest, StoppingFreezesAndAChangeOfSpeedGoesOnFromWhereItemsAre) {
  lanes_.AddDanmu(Item(u"一"));
  AdvanceTo(0);
  AdvanceTo(2000);
  ASSERT_EQ(At(0).x, kRight - 200);
  // Speeds that agree in thousandths change nothing.
  lanes_.SetSpeed(0.1004, 2000);
  EXPECT_EQ(lanes_.speed(), 0.1);
  lanes_.SetSpeed(0.2, 2000);
  AdvanceTo(3000);
  EXPECT_EQ(At(0).x, kRight - 400);
  // A pause of the play clock: the item resumes where it stood.
  lanes_.ResumeMotion(10'000);
  AdvanceTo(10'000);
  EXPECT_EQ(At(0).x, kRight - 400);
}

TEST_F(DanmuLanesTest, TheReservationCoversTheTopFiftyTwoPixels) {
  const struct {
    int lane_height;
    int scale;
    int reserved;
  } cases[] = {{32, 100, 2}, {38, 100, 2}, {44, 100, 1}, {50, 100, 1}, {56, 100, 1}, {66, 150, 1}};
  for (const auto& c : cases) {
    DanmuLanes lanes(kSpacing);
    lanes.SetLanes(5, c.lane_height, 0, c.scale);
    lanes.ReserveTopLanes();
    EXPECT_EQ(lanes.reserved_lanes(), c.reserved) << c.lane_height;
    lanes.ClearReservedLanes();
    EXPECT_EQ(lanes.reserved_lanes(), 0);
  }
  lanes_.ReserveTopLanes();
  lanes_.AddDanmu(Item(u"一"));
  EXPECT_EQ(At(1).text, u"一");
  // A resize that adds lanes counts again, for the new height.
  lanes_.SetLanes(6, 32, 0);
  EXPECT_EQ(lanes_.reserved_lanes(), 2);
}

TEST_F(DanmuLanesTest, FewerLanesAreUsedButNoneIsRemoved) {
  lanes_.SetLanes(10, 44, 0);
  for (int i = 0; i < 10; ++i) lanes_.AddDanmu(Item(u"一"));
  AdvanceTo(0);
  lanes_.SetLanes(3, 44, 0);
  EXPECT_EQ(lanes_.lanes_held(), 10);
  EXPECT_EQ(lanes_.FindFreeLane(), -1);
  // Those beyond the lanes in use still move, and leave.
  AdvanceTo(500);
  EXPECT_EQ(At(9).x, kRight - 50);
  AdvanceTo(20'000);
  EXPECT_TRUE(lanes_.IsEmpty());
}

TEST_F(DanmuLanesTest, AnItemWaitingForItsPictureInALaneThatGoesOutOfUseLeaves) {
  lanes_.SetLanes(10, 44, 0);
  for (int i = 0; i < 10; ++i) lanes_.AddDanmu(Item(u"等图"));
  const auto no_picture_yet = [](DanmuDisplayItem&) { return std::optional<ui::Size>(); };
  lanes_.Advance(0, no_picture_yet);
  lanes_.SetLanes(3, 44, 0);
  lanes_.Advance(20, no_picture_yet);
  for (int lane = 3; lane < 10; ++lane) EXPECT_TRUE(lanes_.lanes()[lane].empty()) << lane;
  // Those in the lanes still in use enter once their pictures come, and leave as usual.
  AdvanceTo(40);
  EXPECT_EQ(At(2).x, kRight);
  AdvanceTo(20'000);
  EXPECT_TRUE(lanes_.IsEmpty());
}

TEST_F(DanmuLanesTest, BlankItemsAndThoseThatCannotBeMeasuredYetDoNotEnter) {
  lanes_.AddDanmu(Item(u" \u3000"));
  lanes_.AddDanmu(Item(u"等图"));
  lanes_.Advance(0, [](DanmuDisplayItem&) { return std::optional<ui::Size>(); });
  EXPECT_EQ(lanes_.lanes()[0].size(), 0u);
  ASSERT_EQ(lanes_.lanes()[1].size(), 1u);
  EXPECT_FALSE(At(1).IsPlaced());
  // Its lane takes nothing more until it has entered.
  EXPECT_EQ(lanes_.FindFreeLane(), 0);
  AdvanceTo(700);
  EXPECT_EQ(At(1).x, kRight);
}

}  // namespace

namespace {

TEST(DanmuCacheTest, AnEpisodeIdNamesAFileInTheCacheFolderOnly) {
  EXPECT_EQ(CachePathOf(DanmuMode::kAll, "101301"),
            utility::fs::FileSystem::get_danmu_cache_dir() + u"101301");
  EXPECT_EQ(CachePathOf(DanmuMode::kSelected, "101301"),
            utility::fs::FileSystem::get_simplified_danmu_cache_dir() + u"101301");
  for (const char* episode : {"", ".", "..", "../settings.json", "a/b", "a\\b"}) {
    EXPECT_TRUE(CachePathOf(DanmuMode::kAll, episode).empty()) << episode;
  }
  EXPECT_TRUE(CachePathOf(DanmuMode::kAll, std::string("a\0b", 3)).empty());
  EXPECT_TRUE(CachePathOf(DanmuMode::kOff, "101301").empty());
}

}  // namespace
