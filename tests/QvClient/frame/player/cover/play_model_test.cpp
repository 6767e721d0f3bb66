// What a window that follows the play's model hears, and what the bar shows when it does.

#include "tests/QvClient/frame/player/cover/cover_test.h"

using namespace local_service::demo;
using namespace test;

namespace {

using PlayModelTest = ClientTest;

// What a follower saw of the model at one change.
struct Heard {
  PlayChange change;
  PlayState state;
  int volume;
  float rate;
  int position_ms;
  std::string speed_text;
};

TEST_F(PlayModelTest, TellsItsFollowersOfEachFactWithTheValueAlreadyInPlace) {
  StartSignedIn();
  ASSERT_TRUE(WatchPaused());
  const int volume = Model().volume;
  const int position = Model().position_ms;

  std::vector<Heard> heard;
  const nbase::WeakCallbackFlag following;
  Model().Subscribe(following.ToWeakCallback([&](PlayChange change) {
    heard.push_back({change, Model().state(), Model().volume, Model().rate(), Model().position_ms,
                     TextOf("xspeed_ctrl")});
  }));
  const auto last = [&](unsigned fact) -> const Heard* {
    const auto found = std::ranges::find_if(heard.rbegin(), heard.rend(),
                                            [&](const Heard& h) { return h.change.Has(fact); });
    return found == heard.rend() ? nullptr : &*found;
  };

  PressKey(VK_UP);
  ASSERT_TRUE(last(PlayChange::kVolume));
  EXPECT_EQ(last(PlayChange::kVolume)->volume, std::min(volume + 10, 100));
  EXPECT_FALSE(last(PlayChange::kState));

  PressKey(VK_RIGHT);
  ASSERT_TRUE(last(PlayChange::kSeek));
  EXPECT_TRUE(last(PlayChange::kSeek)->change.Has(PlayChange::kProgress));
  EXPECT_NEAR(last(PlayChange::kSeek)->position_ms, position + 5000, 1000);

  // The bar has followed the speed before any later follower hears of it.
  Play().SetRate(1.5);
  KeyDown(VK_RIGHT);
  KeyDown(VK_RIGHT, true);
  ASSERT_TRUE(last(PlayChange::kRate));
  EXPECT_EQ(last(PlayChange::kRate)->rate, 3);
  EXPECT_EQ(last(PlayChange::kRate)->speed_text, "倍速");
  KeyUp(VK_RIGHT);
  EXPECT_EQ(last(PlayChange::kRate)->rate, 1.5);
  EXPECT_EQ(last(PlayChange::kRate)->speed_text, "1.5X");

  PressKey(VK_SPACE);
  ASSERT_TRUE(last(PlayChange::kState));
  EXPECT_EQ(last(PlayChange::kState)->state, PlayState::kPlaying);
}

}  // namespace
