// Streams that stall, fail or cannot be reached.

#include <cstdlib>
#include <fstream>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/frame/player/player_views.h"
#include "QvClient/playback/vod_url.h"
#include "platform/os/acceleration.h"
#include "tests/support/player/player_test.h"

using namespace local_service::demo;
using namespace test;
using local_service::Fault;
using testing::HasSubstr;
using namespace std::chrono_literals;

namespace {

// Faults are matched by a part of the address, and this part occurs in the addresses of the video
// streams.
constexpr char kStream[] = "?episode=";
constexpr char kPlayData[] = "/app/drama/play";
constexpr char16_t kNetworkError[] = u"网络错误，请检查网络设置";

// Stands in for the acceleration as long as it lives. It marks each stream address with "&peers",
// so that a fault can hit the accelerated stream and spare the original one.
class FakeAccelerator : public os::Accelerator {
 public:
  FakeAccelerator() { os::SetAccelerator(this); }
  ~FakeAccelerator() override { os::SetAccelerator(nullptr); }

  bool Start(const std::string&, const std::string&) override { return true; }
  void Stop() override {}
  std::optional<std::string> GetVodUrl(const std::string& url) override { return url + "&peers"; }
  // No address: downloads are not accelerated here.
  std::optional<std::string> GetDownloadUrl(const std::string&) override { return {}; }
};

using RecoveryInEditionsTest = EditionsTest;
FOR_BOTH_EDITIONS(RecoveryInEditionsTest);
using RecoveryTest = ClientTest;

// The longest that the stall check waits, after a stream has opened.
constexpr auto kStallCheckWait = 5s;
// How long the check for a picture waits.
constexpr auto kOutputCheckWait = 2s;

// Lets the stall check come round without the wait. Twice in a row, it finds a stall.
void RunStallCheck() {
  AdvanceClock(kStallCheckWait);
}

// The first check may already find a stall, if an earlier one has prepared it. A replay then has
// another uuid or state, and a second check would strike the new play instead of the stalled one.
void ForceStall() {
  const std::string uuid = Episode().play_uuid;
  RunStallCheck();
  if (Model().state() == PlayState::kPlaying && Episode().play_uuid == uuid) RunStallCheck();
}

TEST_F(RecoveryTest, AStreamThatStallsIsReplayedWithoutAcceleration) {
  FakeAccelerator accelerator;
  Start();
  service().Inject("&peers", Fault::Stall(150'000));
  ASSERT_TRUE(Watch(kFreeDrama));
  EXPECT_THAT(Episode().play_url, HasSubstr("&peers"));
  // The fault applies to the marked address alone, so the replay from the original one can run.
  EXPECT_TRUE(WaitFor([] { return Episode().play_url == Episode().origin_url; }));
  service().ClearFaults();
  EXPECT_TRUE(WaitForPosition(Model().position_ms + 500));
  // The accelerator is a local object and goes before the fixture is torn down, so the client has
  // to be stopped while it still exists.
  Stop();
}

TEST_P(RecoveryInEditionsTest, StallsAreReplayedThenRefetchedThenGivenUp) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  Play().SetTime(50'000);
  ASSERT_TRUE(WaitForPosition(50'000));
  // Keeps each replay from opening, so that one stall leads to the next until the client gives up.
  service().Inject(kStream, Fault::Hold());
  ForceStall();
  EXPECT_EQ(Model().state(), PlayState::kOpening);
  // The first answer to a stall is to open the same stream again, without asking the service for a
  // new address.
  EXPECT_THAT(service().Requests(kPlayData), testing::IsEmpty());

  bool proposed_lower_quality = false;
  ASSERT_TRUE(WaitFor([&] {
    RunStallCheck();
    Settle();
    // Gathers over all rounds, because the proposal may be gone again by the time the error shows.
    proposed_lower_quality |= VisibleText().find("标清") != std::string::npos;
    return FindText(kNetworkError) != nullptr;
  }));
  EXPECT_TRUE(proposed_lower_quality);
  EXPECT_EQ(TextOf("media_title"), service().DramaTitle(kLongDrama));
  EXPECT_THAT(Log(), HasSubstr("the replays are used up.play failed: play_url="));
  // Exactly two fetches of play data come before giving up, the first of them already with the
  // retry flag.
  ASSERT_THAT(service().Requests(kPlayData), testing::SizeIs(2));
  EXPECT_EQ(service().Requests(kPlayData)[0].Param("retryFlag"), "1");

  service().ClearFaults();
  ClickInPlayer("retry");
  ASSERT_TRUE(WaitForPlaying());
  EXPECT_NEAR(Model().position_ms, 50'000, 10'000);
  EXPECT_FALSE(FindText(kNetworkError));
}

// Three stalls within a minute propose a lower quality; spread over more, they propose nothing.
TEST_F(RecoveryTest, OnlyStallsThatComeOftenProposeALowerQuality) {
  // A guest's try-watch tip would keep the proposal back.
  StartSignedIn(kVipPhone);
  ASSERT_TRUE(Watch(kLongDrama));
  // The gap comes before the second and the third stall. Two gaps of 31 s make 62 s, more than the
  // minute; without them the three stalls fall well within it.
  for (const std::chrono::seconds gap : {0s, 31s}) {
    SCOPED_TRACE(gap.count());
    bool proposed = false;
    for (int stall = 0; stall < 3; ++stall) {
      // No stall check runs during a pause. The tip of the round before hides after 10 s.
      Play().Pause(PlayState::kPaused);
      AdvanceClock(stall == 0 ? 11s : gap);
      Play().Start();
      ASSERT_TRUE(WaitForPlaying());
      ForceStall();
      Settle();
      // Overwritten by each stall, so what counts after the loop is the state after the third.
      proposed = VisibleText().find("标清") != std::string::npos;
      ASSERT_TRUE(WaitForPlaying());
    }
    EXPECT_EQ(proposed, gap == 0s);
  }
}

TEST_F(RecoveryTest, TheThirdStallSwitchesNetworksForTheDay) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  EXPECT_EQ(service().Requests("/app/drama/page").back().Param("retryFlag"), "");
  for (int stall = 0; stall < 3; ++stall) {
    ForceStall();
    ASSERT_TRUE(WaitForPlaying());
  }
  // The choice has to outlast the run of the client, so it is looked for in the first request
  // after a restart.
  Restart();
  ASSERT_TRUE(Watch(kFreeDrama));
  EXPECT_EQ(service().Requests("/app/drama/page").back().Param("retryFlag"), "1");

  auto& env = CQvClientEnvManager::GetInstance();
  // 25 hours on is another day at whatever time the test runs.
  env.SetServerTimestamp(env.GetServerNow() + 25 * 3'600'000);
  EXPECT_FALSE(IsCdnRetryDay());
}

TEST_F(RecoveryTest, AnErrorIsRetriedOnceAndThenLeftToTheUser) {
  Start();
  // One stream that can't be fetched and one that arrives but holds no video: both have to end in
  // the same way.
  for (const Fault& fault : {Fault::Fail(404), Fault::Reply("This is no film.")}) {
    const std::size_t fetched = service().Requests(kPlayData).size();
    const int drama = fault.status == 404 ? kFreeDrama : kLongDrama;
    service().Inject(kStream, fault);
    OpenDrama(drama);
    ASSERT_TRUE(WaitForText(u"加载失败"));
    EXPECT_EQ(Model().state(), PlayState::kError);
    // Requests add up over the rounds. One more than before means a single automatic retry.
    EXPECT_THAT(service().Requests(kPlayData), testing::SizeIs(fetched + 1));
    ScreenshotPlayer("failed");

    service().ClearFaults();
    ClickInPlayer("retry");
    ASSERT_TRUE(WaitForPlaying());
    EXPECT_EQ(Episode().episode_id, EpisodeSid(drama, 1));
  }
  EXPECT_TRUE(WaitFor([&] { return Log().find("http status:404") != std::string::npos; }));
}

// Sound without a picture.
std::string AudioOnlyClip() {
  const std::filesystem::path file = Home() / "audio.m4a";
  // Thirty seconds of silence, made with the ffmpeg found on the machine. The faststart flag puts
  // the index at the front, so that playing can begin before the whole file is there.
  const std::string command =
      "ffmpeg -nostdin -v error -y -f lavfi -i anullsrc=r=8000:cl=mono:d=30 "
      "-c:a aac -movflags +faststart '" +
      file.string() + "'";
  // An empty clip reports the failure, and the test asserts that it got one.
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(RecoveryTest, APictureThatNeverCameIsLookedForAgainAfterAPause) {
  const std::string clip = AudioOnlyClip();
  ASSERT_FALSE(clip.empty());
  Start();
  service().Inject(kStream, Fault::Reply(clip));
  ASSERT_TRUE(Watch(kFreeDrama));
  const std::size_t streams = service().Requests(kStream).size();
  Play().Pause(PlayState::kPaused);
  // Three times the wait for a picture passes in the pause, and the check must neither change the
  // state nor fetch the stream again.
  AdvanceClock(kOutputCheckWait * 3);
  EXPECT_EQ(Model().state(), PlayState::kPaused);
  EXPECT_EQ(service().Requests(kStream).size(), streams);

  Play().Start();
  // Once the play goes on, the check is due again, finds no picture and opens the stream anew.
  AdvanceClock(kOutputCheckWait);
  EXPECT_TRUE(WaitForRequest(kStream, streams + 1));
}

TEST_F(RecoveryTest, WithoutANetworkTheOverlayComesAtOnce) {
  Start();
  {
    // Ends with the block, so that the retry after it finds a network again.
    const os::ScopedNetworkState offline(os::NetworkState::Offline());
    service().Inject("/app/drama/", Fault::HangUp());
    OpenDrama(kLongDrama);
    ASSERT_TRUE(WaitForText(kNetworkError));
  }
  service().ClearFaults();
  ClickInPlayer("retry");
  ASSERT_TRUE(WaitForPlaying());

  const os::ScopedNetworkState offline(os::NetworkState::Offline());
  ForceStall();
  // Looked for without waiting: the overlay has to be there as soon as the stall has been found.
  EXPECT_TRUE(FindText(kNetworkError));
  EXPECT_THAT(Log(), HasSubstr("because network invalid.play failed: play_url="));
  // Nothing is tried any more.
  const std::size_t plays = service().Requests(kPlayData).size();
  AdvanceClock(kStallCheckWait * 2);
  EXPECT_TRUE(FindText(kNetworkError));
  EXPECT_EQ(service().Requests(kPlayData).size(), plays);
}

}  // namespace
