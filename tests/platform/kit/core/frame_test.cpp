#include <algorithm>

#include "tests/platform/kit/core/kit_test.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

using Frames = std::vector<nbase::Clock::time_point>;

// Notes the time of each frame, and asks for another while `more` is above 0.
class FrameWindow : public TestWindow {
 public:
  FrameWindow(std::string skin, Frames& frames) : TestWindow(std::move(skin)), frames(frames) {}

  Frames& frames;
  int more = 0;

 private:
  void OnFrame(nbase::Clock::time_point time) override {
    frames.push_back(time);
    if (more-- > 0) RequestFrame();
  }
};

class FrameTest : public KitTest {
 protected:
  FrameWindow* OpenFrameWindow(Frames& frames) {
    auto* window = Window::Create(
        std::make_unique<FrameWindow>(WriteSkin("<Window size='200,100'><Box/></Window>"), frames),
        {});
    window->Show();
    test::Settle();
    return window;
  }

  Frames first_;
  Frames second_;
};

TEST_F(FrameTest, FramesComeOneAtATimeWithGrowingTimesForAsLongAsTheyAreAskedFor) {
  FrameWindow* window = OpenFrameWindow(first_);
  const auto asked_at = nbase::Clock::now();
  window->more = 4;
  window->RequestFrame();
  window->RequestFrame();  // Still one frame.
  test::AdvanceClock(1s);
  ASSERT_EQ(first_.size(), 5u);
  EXPECT_GE(first_.front(), asked_at);
  EXPECT_EQ(std::ranges::adjacent_find(first_, std::greater_equal()), first_.end());
  // At the pace of the screen, which the offscreen platform gives as 60 Hz.
  EXPECT_GE(first_.back() - first_.front(), 4 * 16ms);

  // Another window's requests do not bring this one frames.
  FrameWindow* other = OpenFrameWindow(second_);
  other->RequestFrame();
  ASSERT_TRUE(test::WaitFor([&] { return second_.size() == 1; }));
  EXPECT_GT(second_.front(), first_.back());
  EXPECT_EQ(first_.size(), 5u);
}

TEST_F(FrameTest, AWindowOffScreenWaitsForItsFrameAndADestroyedOneGetsNone) {
  FrameWindow* window = OpenFrameWindow(first_);
  window->Hide();
  window->RequestFrame();
  test::AdvanceClock(1s);
  EXPECT_TRUE(first_.empty());
  window->Show();
  EXPECT_TRUE(test::WaitFor([&] { return first_.size() == 1; }));

  FrameWindow* gone = OpenFrameWindow(second_);
  gone->RequestFrame();
  gone->Destroy();
  window->RequestFrame();
  EXPECT_TRUE(test::WaitFor([&] { return first_.size() == 2; }));
  EXPECT_TRUE(second_.empty());
}

}  // namespace
}  // namespace ui
