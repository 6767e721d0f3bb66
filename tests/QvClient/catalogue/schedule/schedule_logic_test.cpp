/*
 * Tests the calendar's and the upcoming page's rules without a window: paging, the choice of the
 * card whose preview plays, and the list of days. The pager is given a request function that only
 * stores its completions, so a test decides when, in what order and with what body each page is
 * answered. The day list runs under a fixed time zone, because its dates are local ones.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "QvClient/data/http/pager.h"
#include "QvClient/frame/catalogue/calendar/date_list.h"
#include "QvClient/frame/catalogue/upcoming/preview_rules.h"

namespace {

constexpr char kAccepted[] = R"({"code":"0000"})";
constexpr char kRefused[] = R"({"code":"9999"})";
// Accepted, but what the receiver reads of it is not a page.
constexpr char kUnreadable[] = R"({"code":"0000","data":"40"})";

// What a request hands its completion: nothing for an empty text, as when no answer came.
void Answer(const CPager::Completion& done, const std::string& body) {
  done(body.empty() ? api::Answer() : api::Answer{true, body});
}

// asked_ and answer_ grow together, so answer_[i] completes the request for page asked_[i]. The
// pager comes last, after the vectors its callbacks write to.
class PagerTest : public testing::Test {
 protected:
  std::vector<int> asked_;
  std::vector<CPager::Completion> answer_;
  std::vector<int> received_;  // Negative for a failed page.
  CPager pager_{[this](int page, CPager::Completion done) {
                  asked_.push_back(page);
                  answer_.push_back(std::move(done));
                  return TaskToken{0};
                },
                [this](const CPager::Page& page) {
                  received_.push_back(page.failed ? -page.number : page.number);
                  // AskAgain only marks the page as still wanted; the request goes out with the
                  // next LoadMore.
                  if (page.body == kUnreadable) pager_.AskAgain();
                }};
};

TEST_F(PagerTest, AsksForOnePageAtATimeAndRepeatsAFailedOne) {
  EXPECT_FALSE(pager_.LoadMore());
  pager_.Reload();
  // LoadMore refuses while a request is out. A missing answer, another code and a body that is not
  // JSON all fail the page, so the same number is asked for next.
  for (const char* body : {"", kAccepted, kRefused, "<html>", kAccepted}) {
    EXPECT_FALSE(pager_.LoadMore());
    Answer(answer_.back(), body);
    EXPECT_TRUE(pager_.LoadMore());
  }
  EXPECT_EQ(asked_, (std::vector{1, 1, 2, 2, 2, 3}));
  EXPECT_EQ(received_, (std::vector{-1, 1, -2, -2, 2}));
}

TEST_F(PagerTest, APageThatDoesNotReadIsAskedForAgain) {
  pager_.Reload();
  for (const char* body : {kUnreadable, kAccepted, kUnreadable, kAccepted}) {
    Answer(answer_.back(), body);
    EXPECT_TRUE(pager_.LoadMore());
  }
  EXPECT_EQ(asked_, (std::vector{1, 1, 2, 2, 3}));
}

TEST_F(PagerTest, ReloadDropsEarlierAnswersAndForgetsTheEnd) {
  pager_.Reload();
  Answer(answer_[0], kAccepted);
  pager_.LoadMore();
  pager_.Reload();
  // Request 2 belongs to the second Reload and counts; request 1, for page 2 of the earlier run,
  // is dropped although it was accepted.
  Answer(answer_[2], kAccepted);
  Answer(answer_[1], kAccepted);
  EXPECT_EQ(received_, (std::vector{1, 1}));

  pager_.MarkEnd();
  EXPECT_FALSE(pager_.LoadMore());
  pager_.Reload();
  Answer(answer_[3], kAccepted);
  EXPECT_TRUE(pager_.LoadMore());
  EXPECT_EQ(asked_, (std::vector{1, 2, 1, 1, 2}));
}

// A card counts with up to 50 pixels hidden above and 40 below. In a view of 600 the third card
// ends at 3 * 280 - 200 = 640 and stays; one pixel less scrolling makes it 641, and the second
// card takes over.
TEST(PreviewRulesTest, ThePreviewFollowsTheView) {
  constexpr int kCardHeight = 280;
  const struct {
    std::string_view cards;  // 'v' has a video.
    int view_height;
    int scroll;
    std::size_t current;
    std::optional<std::size_t> expected;
  } cases[] = {
      {"vvv", 600, 50, 0, 0},
      {"vvv", 600, 51, 0, 1},
      {"vvvvvv", 600, 900, 0, 4},  // A jump starts no card on the way.
      {"vv", 100, 331, 1, std::nullopt},
      {"vvv", 600, 200, 2, 2},
      {"vvv", 600, 199, 2, 1},
      {"vvvvvv", 600, 0, 5, 1},
      {"vv", 200, 0, 0, std::nullopt},
      {"v-v", 600, 0, 2, 0},
      {"v-v", 600, 1, 2, 1},
      {"v-v", 600, 0, 1, 0},
      {"v-v", 600, 1, 1, 1},
  };
  for (const auto& c : cases) {
    std::vector<PreviewCandidate> cards;
    for (int top = -c.scroll; char kind : c.cards) {
      cards.push_back({top, top + kCardHeight, kind == 'v'});
      top += kCardHeight;
    }
    EXPECT_EQ(ChoosePreviewCard(cards, c.current, c.view_height, {.above = 50, .below = 40}),
              c.expected)
        << c.cards << " at " << c.scroll << " from " << c.current;
  }
}

class DateListTest : public testing::Test {
 protected:
  // Central European rules: in 2026 the clocks change on 29 March and 25 October.
  DateListTest() {
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    // The C library takes up a changed TZ through this call, both here and after the variable is
    // removed.
    tzset();
  }
  ~DateListTest() override {
    unsetenv("TZ");
    tzset();
  }
};

TEST_F(DateListTest, RunsFromAWeekAgoToAWeekAheadInLocalDays) {
  const auto days = BuildDateList(1772321400000);  // 2026-03-01 00:30, still February in UTC.
  ASSERT_EQ(days.size(), 15u);
  EXPECT_EQ(days[0].label + days[0].weekday, u"02-22周日");
  EXPECT_EQ(days[13].label + days[13].weekday, u"03-07周六");
  EXPECT_EQ(days[7].date, "2026-03-01");
  // Compares addresses, so exactly the eighth day may be marked as today.
  for (const PlayDateItem& day : days) EXPECT_EQ(day.today, &day == &days[7]);
  EXPECT_TRUE(BuildDateList(0).empty());
}

// 25 October lasts 25 hours here, so a step of 24 hours from its midnight would give that date
// twice. The 15 days must run from the 16th to the 30th without a repeat.
TEST_F(DateListTest, AChangeOfTheClocksRepeatsNoDate) {
  const auto days = BuildDateList(1792749600000);  // 2026-10-23 12:00.
  ASSERT_EQ(days.size(), 15u);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(days[i].date, "2026-10-" + std::to_string(16 + i));
}

}  // namespace
