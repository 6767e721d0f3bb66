// The play's clock, which what moves with the picture follows between the engine's reports.

#include "QvClient/playback/play_clock.h"
#include "tests/support/player/player_test.h"

using namespace local_service::demo;
using namespace test;
using namespace std::chrono_literals;

namespace {

TEST(PlayClock, GuessesAheadWhileRunningAtItsRateAndStandsStillOtherwise) {
  // Every call on the clock is handed its time, so the test waits for nothing and all figures
  // count from this one moment.
  const auto t0 = nbase::Clock::now();
  PlayClock clock;
  clock.SetPosition(10'000, t0);
  EXPECT_EQ(clock.PositionAt(t0 + 500ms), 10'000);  // Not yet started.

  clock.SetRunning(true, t0);
  // Time since the reading, and the position expected. The guess is 10'000 plus the time gone by,
  // held between two bounds: a moment before the reading adds nothing, and one beyond
  // kLongestGuess adds no more than that limit, here 1'000 ms.
  const std::pair<nbase::Clock::duration, int> running[] = {
      {-100ms, 10'000},
      {0ms, 10'000},
      {400ms, 10'400},
      {PlayClock::kLongestGuess, 11'000},
      {5s, 11'000}};  // A stream that has gone quiet has stalled.
  for (const auto& [after, position] : running) {
    EXPECT_EQ(clock.PositionAt(t0 + after), position) << (after / 1ms);
  }

  // A faster rate goes on from where the old one had come.
  clock.SetRate(2, t0 + 400ms);
  // The change of rate takes a new reading at 10'400. The 200 ms after it count double and give
  // 10'800; without the new reading the first 400 ms would be doubled too.
  EXPECT_EQ(clock.read_at(), t0 + 400ms);
  EXPECT_EQ(clock.PositionAt(t0 + 600ms), 10'800);

  clock.SetRunning(false, t0 + 600ms);
  // Stopping stores the guess as the position, so nothing jumps back to the last reading.
  EXPECT_EQ(clock.position_ms(), 10'800);
  EXPECT_EQ(clock.PositionAt(t0 + 2s), 10'800);

  // A reading wins over the guess.
  clock.SetRunning(true, t0 + 1s);
  clock.SetPosition(10'700, t0 + 1100ms);
  // The guess alone would have reached 11'000 at 1100 ms. The reading sets it back to 10'700, and
  // 100 ms at double rate add 200.
  EXPECT_EQ(clock.PositionAt(t0 + 1200ms), 10'900);
}

using ClockTest = ClientTest;

// Hands out a copy, so a clock kept in a variable stays as it was while the model's moves on.
PlayClock Clock() {
  return Model().clock();
}

TEST_F(ClockTest, TheSessionClockFollowsThePlayItsRateAndItsSeeks) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  ASSERT_TRUE(WaitForPosition(1000));
  EXPECT_TRUE(Clock().running());
  EXPECT_EQ(Clock().position_ms(), Model().position_ms());
  // Asking relative to the clock's own reading keeps real time out of the sum, however slowly the
  // test runs.
  EXPECT_EQ(Clock().PositionAt(Clock().read_at() + 300ms), Model().position_ms() + 300);

  Play().SetRate(1.5);
  EXPECT_EQ(Clock().rate(), 1.5);
  const auto before_seek = nbase::Clock::now();
  Play().SetTime(60'000);
  // Checked without a wait: the seek itself moves the clock, before the engine has reported
  // anything.
  EXPECT_EQ(Clock().position_ms(), 60'000);
  EXPECT_GE(Clock().read_at(), before_seek);
  ASSERT_TRUE(WaitForPosition(61'000));
  // 200 ms at a rate of 1.5 are 300 ms of film.
  EXPECT_EQ(Clock().PositionAt(Clock().read_at() + 200ms), Model().position_ms() + 300);

  Play().Pause(PlayState::kPaused);
  const PlayClock paused = Clock();
  EXPECT_FALSE(paused.running());
  // Ten seconds ahead would add the longest guess if the clock were still running.
  EXPECT_EQ(paused.PositionAt(nbase::Clock::now() + 10s), paused.position_ms());
  EXPECT_GE(paused.position_ms(), 61'000);

  Play().Start();
  EXPECT_TRUE(Clock().running());
  EXPECT_TRUE(WaitFor([] { return Clock().position_ms() > 62'000; }));
}

}  // namespace
