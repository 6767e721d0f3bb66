// The comment pages of the panel beside the video, against the local service.

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "QvClient/data/channel/comment.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/local/local_data.h"
#include "QvClient/frame/sidebar/sidebar_window.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/model/account_model.h"
#include "QvClient/ui/comment/comment_detail_box.h"
#include "QvClient/ui/comment/comment_simplified_box.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/image_text.h"
#include "platform/kit/theme.h"
#include "tests/QvClient/frame/sidebar/panel.h"
#include "tests/support/api/body_keeper.h"
#include "tests/support/player/player_test.h"

using namespace local_service::demo;
using namespace test;
using local_service::Fault;

namespace {

// The list is looked up by name at each call instead of being kept, so that the many lambdas
// without captures that are handed to WaitFor can use it.
ui::ListBox* Reviews() {
  return InPanel<ui::ListBox>("simplified_drama_comment_list_box");
}
// In the control names and in the request paths alike, "drama_comment" or "/drama/comment" belongs
// to the reviews, while plain "comment" belongs to the discussions.
ui::ListBox* Discussions() {
  return InPanel<ui::ListBox>("simplified_comment_list_box");
}

// Counts comment rows, not the list's children: the list also holds boxes of other kinds, such as
// the "nothing yet" one at GetItemAt(1). An index into this vector is therefore not an index for
// GetItemAt.
std::vector<CCommentSimplifiedBox*> Items(ui::ListBox* list) {
  return list->GetItems<CCommentSimplifiedBox>();
}

// Pictures that come in may still lengthen the list under the pointer. Reaching the end and each
// notch are turns of their own: an answer that comes between them lets the next one ask again, so
// a test that counts what one call asks for holds the answers until it has returned.
void WheelAtEnd(ui::ListBox* list, int notches = -2) {
  // Each pass goes to the end as it is known now and lets pending work run. If the list has grown
  // meanwhile, the position is short of the new end and another pass follows. After five the wheel
  // turns anyway, so a list that keeps growing shows up as a failed wait in the test, not as a
  // hang here.
  for (int tries = 0; tries < 5; ++tries) {
    list->SetScrollPosY(list->GetScrollRange().y);
    Settle();
    if (list->GetScrollPos().y >= list->GetScrollRange().y) break;
  }
  // Negative notches turn towards the end of the list, positive ones towards its top.
  Wheel(list, notches);
}

// The first body that the request's completion is given.
template <typename Method, typename... Arguments>
std::string Ask(Method method, const Arguments&... arguments) {
  // No value means that no completion has come yet. An empty string is a completion too, so an
  // empty answer also ends the wait below.
  std::optional<std::string> body;
  (CDataCenter::GetInstance().*method)(arguments..., test::BodyKeeper(body));
  // EXPECT, since ASSERT cannot be used in a function that returns a value. After a timeout the
  // failure is on record and the caller goes on with an empty body.
  EXPECT_TRUE(WaitFor([&] { return body.has_value(); }));
  return body.value_or("");
}

// What the service made of a comment that was posted; an empty one where it made none.
channel::CommentStruct PostedOf(const std::string& body) {
  // An answer that reads but carries no record gives a default comment instead of a crash. Tests
  // that build on the posted comment check that its id is above zero.
  const auto posted = channel::comment_parser::ReadUploadedComment(body);
  return posted.record() ? *posted.record() : channel::CommentStruct();
}

// Read at each call, so a comment is posted by whoever is signed in at that moment. SignIn has to
// come before PostReview and PostReply.
std::string Token() {
  return CAccountModel::GetInstance().GetToken();
}

// Posts past the panel, straight through the data centre: neither the rule of five watched minutes
// nor the panel's own bookkeeping takes part. Tests call it before Watch, so that the panel meets
// the review as one that was there already. The score is out of ten.
channel::CommentStruct PostReview(int drama, int score) {
  return PostedOf(Ask(&CDataCenter::UploadDramaComment, Token(),
                      DramaCommentPost{.dramaId = drama, .score = score, .text = "自己的点评"}));
}

// The target depends on the level: a discussion (level 1) is aimed at the drama's id, a reply
// (level 2) at the discussion's id and a nested reply (level 3) at that reply's id.
channel::CommentStruct PostReply(const CommentReplyPost& post) {
  return PostedOf(Ask(&CDataCenter::UploadCommentReply, Token(), post));
}

// Five minutes of the signed-in user's play records of other episodes of the drama.
bool WatchedFiveMinutesOf(int drama) {
  channel::HistoryAlbumStruct earlier;
  // The record belongs to the user signed in now, so this has to follow SignIn.
  earlier.uid = std::to_string(CAccountModel::GetInstance().GetUser().id);
  earlier.seasonId = std::to_string(drama);
  earlier.episodeId = std::to_string(EpisodeId(drama, 99));  // One that the test does not play.
  // In milliseconds: 5 * 60 * 1000 = 300'000, just the five minutes that writing a review asks
  // for.
  earlier.realPlayTime = 300'000;
  return CLocalData::GetInstance().InsertPlayInfoIntoDB(earlier);
}

// A tip can outlast the step that raised it. A test that waits for the same words twice hides or
// clears the label in between, or the second wait would end on the first tip.
std::string LastTip() {
  return TextOf("sidebar_tip");
}

// As a box's menu button at `click` asks for it: the bottom centre of the button, in the window.
void OpenMenu(ui::Point click, const CommentActionParam& param) {
  // Sent straight to the panel, so a test can name a comment and an owner of its choice without a
  // row for them. The menu is up or refused once the call returns, which is why some tests look at
  // it without waiting.
  ui::SendMessage(Panel().GetHWND(),
                  {.id = UWM_COMMENT_MENU, .lparam = ui::PackPoint(click), .payload = param});
}
// For tests that do not care where the menu opens.
void OpenMenu(const CommentActionParam& param) {
  OpenMenu({100, 200}, param);
}

bool LoginWindowShows() {
  return FindWindow(EditionName("LoginUI")) != nullptr;
}

// Needs the window to be up, so wait for LoginWindowShows first. It waits until the window has
// gone, or the next wait for a login window would be met by this one.
void CloseLoginWindow() {
  FindWindow(EditionName("LoginUI"))->Close();
  ASSERT_TRUE(WaitFor([] { return !LoginWindowShows(); }));
}

// Runs edition A, the one with the two comment tabs. Nothing starts in the constructor: a test may
// inject faults before Start, so that they meet the panel's very first requests.
class CommentsTest : public ClientTest {
 protected:
  // A scenario passed in replaces this default as a whole, so a derived fixture has to repeat the
  // banner setting if it wants it.
  explicit CommentsTest(local_service::Scenario scenario = {.banner_videos = false})
      : ClientTest(kEditionA, std::move(scenario)) {}

  // The page changes within the click, so it is checked without a wait. The rows come later by a
  // request, and each test waits for those it needs. A failed ASSERT leaves only this helper; the
  // test itself goes on.
  void OpenReviews() {
    Click(InPanel("player_drama_comment_opt"));
    ASSERT_EQ(Panel().GetPage(), SidebarPage::kDramaComments);
  }
  void OpenDiscussions() {
    Click(InPanel("player_comment_opt"));
    ASSERT_EQ(Panel().GetPage(), SidebarPage::kComments);
  }
};

// The drama has 23 comments of each kind, which come in pages of 10, 10 and 3. The row counts 10,
// 20 and 23 below therefore tell which pages have arrived.
TEST_F(CommentsTest, BothTabsListTenMoreOnEachTurnOfTheWheelToTheEnd) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  OpenReviews();
  ASSERT_TRUE(WaitFor([] { return Items(Reviews()).size() == 10; }));
  EXPECT_FALSE(Reviews()->GetItemAt(1)->IsVisible());  // No "nothing yet" over reviews.
  EXPECT_EQ(TextOf("player_drama_comment_count"), "23");
  EXPECT_EQ(TextOf("comment_list_score_subtitle"), "23人评分");
  // The five bars are percentages of one whole, so they must add up to 100. The tolerance takes up
  // the rounding, since shares of 23 ratings are seldom whole numbers.
  double bars = 0;
  for (int bar = 1; bar <= 5; ++bar) {
    bars += InPanel<ui::Slider>("comment_score_" + std::to_string(bar) + "_slider")->GetValue();
  }
  EXPECT_NEAR(bars, 100, 0.01);
  ScreenshotPlayer("sidebar-reviews");

  // The floating write button comes once the header has scrolled away.
  for (const auto& [scroll, shown] : {std::pair{61, true}, {60, false}, {200, true}, {0, false}}) {
    // 60 and 61 lie on either side of the edge: the button is hidden at 60 and shown at 61. The
    // order makes each step a change, so a button stuck in one state fails.
    Reviews()->SetScrollPosY(scroll);
    EXPECT_EQ(Shows("i_want_comment"), shown) << scroll;
  }

  // Two turns before the page comes ask for it once.
  const std::size_t first_pages = service().Requests("/drama/comment/list").size();
  // The count of 1 gives the fault to the next matching request alone. A fault without a count
  // stays until ClearFaults.
  service().Inject("/drama/comment/list", Fault::Hold(), 1);
  WheelAtEnd(Reviews());
  WheelAtEnd(Reviews());
  // The held request must have reached the service before Release, otherwise there is nothing to
  // let go yet.
  ASSERT_TRUE(WaitForRequest("/drama/comment/list", first_pages + 1));
  service().Release();
  ASSERT_TRUE(WaitFor([] { return Items(Reviews()).size() == 20; }));
  // Counted only now that the rows are in, so a second request made by the extra turn would be
  // seen.
  EXPECT_EQ(service().Requests("/drama/comment/list").size(), first_pages + 1);
  WheelAtEnd(Reviews());
  ASSERT_TRUE(WaitFor([] { return Items(Reviews()).size() == 23; }));
  // Taken with all 23 rows in place. From here on a turn at the end may only bring up the end
  // mark, and the count has to stay as it is.
  const std::size_t asked = service().Requests("/drama/comment/list").size();
  WheelAtEnd(Reviews());
  EXPECT_TRUE(WaitFor([] { return Shows("no_more_drama_comments_box"); }));
  // One notch back up takes the mark away, though the list is still near its end.
  Wheel(Reviews(), 1);
  EXPECT_FALSE(Shows("no_more_drama_comments_box"));
  EXPECT_EQ(service().Requests("/drama/comment/list").size(), asked);
  // The end mark lines up with the rows, and goes once the list is back at its top.
  WheelAtEnd(Reviews());
  ASSERT_TRUE(WaitFor([] { return Shows("no_more_drama_comments_box"); }));
  EXPECT_EQ(InPanel<ui::Box>("no_more_drama_comments_box")->GetItemAt(0)->GetScreenRect().left,
            Items(Reviews()).back()->Find("head_img")->GetScreenRect().left);
  // The floating button leaves the last row's buttons free, and a picture's dim layer covers it.
  const ui::Rect floating = InPanel("i_want_comment")->GetScreenRect();
  // Makes sure that the button is on screen. Against a hidden one, the check that it leaves the
  // row's buttons free would prove nothing.
  ASSERT_TRUE(Shows("i_want_comment"));
  EXPECT_FALSE(Items(Reviews()).back()->Find("like")->GetScreenRect().Intersects(floating));
  const std::filesystem::path picture = Home() / "picture.png";
  // Text is enough here, because the picture page opens even for a file that does not decode, as
  // long as it exists. The temporary stream closes at the end of the statement, so the file is
  // written before the message goes out.
  std::ofstream(picture) << "not a picture";
  ui::SendMessage(Panel().GetHWND(),
                  {.id = UWM_COMMENT_SHOW_IMAGE, .payload = nbase::Utf8ToWide(picture.string())});
  ASSERT_EQ(Panel().GetPage(), SidebarPage::kCommentImage);
  Settle();
  // Asks which control a click at the button's centre would reach. The rectangle is in screen
  // coordinates and the lookup wants client ones, hence the conversion.
  EXPECT_NE(Panel().GetControlAt(Panel().ScreenToClient(floating.Center())),
            InPanel("i_want_comment"));
  Click(InPanel("player_comment_img_close"));
  Click(InPanel("player_details_opt"));
  OpenReviews();
  EXPECT_TRUE(WaitFor([] { return Reviews()->GetScrollPos().y == 0; }));
  EXPECT_FALSE(Shows("no_more_drama_comments_box"));

  OpenDiscussions();
  ASSERT_TRUE(WaitFor([] { return Items(Discussions()).size() == 10; }));
  EXPECT_FALSE(Shows("simplified_comment_empty_box"));
  EXPECT_EQ(TextOf("player_comment_count"), "23");
  ScreenshotPlayer("sidebar-discussions");
  // A refused page is asked for again by the next turn, not skipped. The turns of one call may
  // already ask again once the refusal came: that answer waits, so that the list still shows what
  // the refusal left.
  const std::size_t before_refusal = service().Requests("/comment/list").size();
  // The faults are used up in the order in which they are injected: the first request for page 2
  // is refused, and the next one, whichever turn makes it, is held.
  service().Inject("/comment/list", Fault::Refuse(), 1);
  service().Inject("/comment/list", Fault::Hold(), 1);
  WheelAtEnd(Discussions());
  // It says nothing of the list: the count stays.
  ASSERT_TRUE(WaitFor([&] { return Log().find("page 2 did not come") != std::string::npos; }));
  EXPECT_EQ(TextOf("player_comment_count"), "23");
  EXPECT_EQ(Items(Discussions()).size(), 10u);
  WheelAtEnd(Discussions());
  // Two more than before: the refused request and the held one. If the turns above have already
  // asked again, this turn adds none, as a request is on its way.
  ASSERT_TRUE(WaitForRequest("/comment/list", before_refusal + 2));
  service().Release();
  ASSERT_TRUE(WaitFor([] { return Items(Discussions()).size() == 20; }));
  const auto pages = service().Requests("/comment/list");
  ASSERT_EQ(pages.size(), before_refusal + 2);
  // Both requests name page 2, so a refusal does not move the page number on. Had it done so, the
  // list would have gone from page 1 to page 3 and lost ten rows.
  EXPECT_EQ(pages[pages.size() - 1].Param("page"), "2");
  EXPECT_EQ(pages[pages.size() - 2].Param("page"), "2");

  // Back to a tab of the same drama: at its top again, nothing asked for.
  Discussions()->SetScrollPosY(300);
  Click(InPanel("player_details_opt"));
  // Taken before the tab is shown again, so that a reload on opening would be counted.
  const std::size_t discussions_asked = service().Requests("/comment/list").size();
  OpenDiscussions();
  EXPECT_TRUE(WaitFor([] { return Discussions()->GetScrollPos().y == 0; }));
  EXPECT_EQ(Items(Discussions()).size(), 20u);
  EXPECT_EQ(service().Requests("/comment/list").size(), discussions_asked);
  // And the newest first, from the first page.
  Click(InPanel("comment_sort_new_opt"));
  // Falling from 20 rows to 10 shows that the new order replaced the list and was not added to it.
  ASSERT_TRUE(WaitFor([] { return Items(Discussions()).size() == 10; }));
  // The newest first is asked for as sort "id"; the order that the tab starts with is "likeCount".
  EXPECT_EQ(service().Requests("/comment/list").back().Param("sort"), "id");
}

// The drama's score, also while the reviews are hidden.
WString ScoreText() {
  // An empty text means that no score is known. The label is read directly because it has to be
  // compared even when it is not on show.
  return InPanel<ui::Label>("comment_list_score")->GetText();
}

// The failure view of a page of the panel, with its retry ready.
bool FailureShows(std::string_view page) {
  // Several pages have a button of this name, so it is looked up inside the page's own box. A page
  // without a failure view gives null, which counts as not showing.
  const ui::Control* retry = InPanel<ui::Box>(page)->Find("retry_btn");
  return retry && retry->IsShown() && retry->IsEnabled();
}

TEST_F(CommentsTest, AFirstPageThatDoesNotComeOrDoesNotReadIsAFailureWithARetry) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  OpenReviews();
  // The first visit succeeds on purpose: it leaves rows, a count and a score that could wrongly
  // survive into the failed second one.
  ASSERT_TRUE(WaitFor([] { return Items(Reviews()).size() == 10; }));
  ASSERT_NE(ScoreText(), u"");

  // Opened again, the drama's lists and its score do not come: nothing of them shows, not even
  // the word of an empty list.
  service().Inject("/comment/list", Fault::HangUp());
  // The fault on "/comment/list" also hits "/drama/comment/list", whose path contains it, so it
  // cuts off both lists. The score has a path of its own and needs its own fault.
  service().Inject("/drama/comment/qv", Fault::HangUp());
  ClickInPlayer("close_player_btn");
  ASSERT_TRUE(Watch(kLongDrama));
  OpenReviews();
  ASSERT_TRUE(WaitFor([] { return FailureShows("player_drama_comment_box"); }));
  EXPECT_FALSE(Shows("simplified_drama_comment_list_box"));
  EXPECT_FALSE(Shows("player_drama_comment_count"));
  EXPECT_EQ(ScoreText(), u"");
  OpenDiscussions();
  ASSERT_TRUE(WaitFor([] { return FailureShows("player_comment_box"); }));
  EXPECT_FALSE(Shows("simplified_comment_empty_box"));
  EXPECT_FALSE(Shows("simplified_comment_list_box"));
  EXPECT_FALSE(Shows("player_comment_count"));

  // Nor does an answer that does not read, which each retry asks for again.
  for (const char* body : {"<html>", R"({"code":"0000","data":{"total":23}})",
                           R"({"code":"0000","data":{"total":23,"content":{}}})",
                           R"({"code":"0000","data":{"total":"23","content":[]}})"}) {
    // Faults without a count stay, so the one from the last round has to go before the next answer
    // can take its place. This also lets the score's requests through again.
    service().ClearFaults();
    // The bodies are, in turn, no JSON at all, data without content, content that is an object
    // instead of an array, and a total given as text. The last three carry the code of a success,
    // so it is the shape of the data alone that must make them failures.
    service().Inject("/comment/list", Fault::Reply(body));
    const std::size_t asked = service().Requests("/comment/list").size();
    Click(InPanel<ui::Box>("player_comment_box")->Find("retry_btn"));
    // The failure view of the round before may still be up. Waiting for the request first ties the
    // wait that follows to this round's answer.
    ASSERT_TRUE(WaitForRequest("/comment/list", asked + 1)) << body;
    ASSERT_TRUE(WaitFor([] { return FailureShows("player_comment_box"); })) << body;
    EXPECT_FALSE(Shows("simplified_comment_empty_box")) << body;
    EXPECT_FALSE(Shows("player_comment_count")) << body;
  }

  // The reviews' retry asks for the score too.
  const std::size_t scores = service().Requests("/drama/comment/qv").size();
  OpenReviews();
  Click(InPanel<ui::Box>("player_drama_comment_box")->Find("retry_btn"));
  ASSERT_TRUE(WaitForRequest("/drama/comment/qv", scores + 1));
  // The score is answered by now, yet the page stays a failure as long as its list does not read.
  ASSERT_TRUE(WaitFor([] { return FailureShows("player_drama_comment_box"); }));

  // Shown again once the service answers, each tab asks again.
  service().ClearFaults();
  OpenDiscussions();
  ASSERT_TRUE(WaitFor([] { return Items(Discussions()).size() == 10; }));
  EXPECT_FALSE(FailureShows("player_comment_box"));
  EXPECT_EQ(TextOf("player_comment_count"), "23");
  OpenReviews();
  ASSERT_TRUE(WaitFor([] { return Items(Reviews()).size() == 10; }));
  EXPECT_TRUE(Shows("simplified_drama_comment_list_box"));
  EXPECT_FALSE(Reviews()->GetItemAt(1)->IsVisible());
  // Waited for apart from the rows, because the score comes by a request of its own.
  EXPECT_TRUE(WaitFor([] { return ScoreText() != u""; }));
}

TEST_F(CommentsTest, ATabOpenedAgainGoesToItsTopUnlessTheUserMovesItFirst) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  OpenReviews();
  ASSERT_TRUE(WaitFor([] { return Items(Reviews()).size() == 10; }));
  // Somewhere down the list, so that both a return to the top and a turn of the wheel would show
  // in the position.
  Reviews()->SetScrollPosY(300);
  Click(InPanel("player_details_opt"));
  OpenReviews();
  Wheel(Reviews(), -1);
  const int moved = Reviews()->GetScrollPos().y;
  // Beyond 300 means that the turn went on from the old place: the return to the top had not
  // happened yet when the wheel turned.
  ASSERT_GT(moved, 300);
  // Lets the delayed return fall due if it is still pending. The user's turn should have called it
  // off, so the position must not change.
  AdvanceClock(std::chrono::seconds(1));
  Settle();
  EXPECT_EQ(Reviews()->GetScrollPos().y, moved);
}

TEST_F(CommentsTest, AListAsksForOnePageAtATimeFromItsFirstAndAtItsEndHoweverItGotThere) {
  // The pages asked for of one list; the path of the reviews contains that of the discussions.
  const auto pages = [this](std::string_view path) {
    std::vector<std::string> asked;
    for (const auto& request : service().Requests(path)) {
      // Requests finds paths that contain the given text, so "/comment/list" brings the reviews'
      // requests too. The test on the start of the path keeps the two lists apart.
      if (request.path.starts_with(path)) asked.push_back(request.Param("page"));
    }
    return asked;
  };
  using Pages = std::vector<std::string>;
  Start();
  SignIn(kPlainPhone);
  const channel::CommentStruct own = PostReview(kLongDrama, 8);
  ASSERT_TRUE(Watch(kLongDrama));
  OpenReviews();
  ASSERT_TRUE(WaitFor([] { return Items(Reviews()).size() >= 10 && Shows("my_comment_box"); }));

  // Deleting the own review reloads the list; the wheel turns while its first page is on its way,
  // and it is that page that shows.
  service().Inject("/drama/comment/list", Fault::Slow(std::chrono::milliseconds(300)), 1);
  // The owner's id equals the signed-in user's, which is what makes the menu offer delete.
  OpenMenu({.commentId = own.id,
            .secondId = CAccountModel::GetInstance().GetUser().id,
            .actionKind = CommentActionParam::kMainDramaComment});
  Click(InPanel("comment_delete"));
  // Two requests are the first load and the reload after the delete. Only from here on does the
  // wheel turn against a reload in progress.
  ASSERT_TRUE(WaitFor([&] { return pages("/drama/comment/list").size() == 2; }));
  WheelAtEnd(Reviews());
  ASSERT_TRUE(WaitFor([] { return Items(Reviews()).size() == 10; }));
  Settle();
  // A "2" in this list would mean that the turn had counted on from the rows of the list being
  // replaced.
  EXPECT_EQ(pages("/drama/comment/list"), (Pages{"1", "1"}));

  // Dragging the scroll bar to the bottom asks for the next page, once.
  OpenDiscussions();
  ASSERT_TRUE(WaitFor([] { return Items(Discussions()).size() == 10; }));
  // The points are fractions of the list's size: 0.99 across is on the scroll bar at the right
  // edge, and 1.2 down is past the bottom, so the bar is pulled as far as it goes.
  Drag(PointIn(Discussions(), 0.99, 0.02), PointIn(Discussions(), 0.99, 1.2));
  ASSERT_TRUE(WaitFor([] { return Items(Discussions()).size() == 20; }));
  EXPECT_EQ(pages("/comment/list"), (Pages{"1", "2"}));
  ScreenshotPlayer("sidebar-discussions-second-page");
  // And so does End.
  Click(Items(Discussions())[0]->Find("time_area"));
  PressKey(VK_END);
  ASSERT_TRUE(WaitFor([] { return Items(Discussions()).size() == 23; }));
  // One request for each page, in order: neither the drag nor the key asked twice or skipped one.
  EXPECT_EQ(pages("/comment/list"), (Pages{"1", "2", "3"}));
}

// A new order comes as a first page, shorter than the list that the user had scrolled down: the
// list ends higher up, but the user has not scrolled to that end, so nothing more is asked for.
TEST_F(CommentsTest, AListShorterThanWhereItWasScrolledAsksForNoMore) {
  const auto pages = [this] {
    std::vector<std::string> asked;
    for (const auto& request : service().Requests("/comment/list")) {
      if (request.path.starts_with("/comment/list")) {
        // Order and page together, as in "id 1", since the same page numbers come up under both
        // orders.
        asked.push_back(request.Param("sort") + " " + request.Param("page"));
      }
    }
    return asked;
  };
  using Pages = std::vector<std::string>;
  // Moves the clock between two rounds of pending work, so that whatever waits on a timer runs as
  // well. A request made by mistake then has had its chance before the pages are compared.
  const auto settle = [] {
    Settle();
    AdvanceClock(std::chrono::seconds(1));
    Settle();
  };
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  OpenDiscussions();
  ASSERT_TRUE(WaitFor([] { return Items(Discussions()).size() == 10; }));
  // WheelAtEnd turns two notches. Were page 2 to arrive between them, the second notch could ask
  // for page 3, so the answer waits until the call has returned.
  service().Inject("/comment/list", Fault::Hold(), 1);
  WheelAtEnd(Discussions());
  ASSERT_TRUE(WaitFor([&] { return pages().size() == 2; }));
  service().Release();
  ASSERT_TRUE(WaitFor([] { return Items(Discussions()).size() == 20; }));
  settle();
  // Deep in the twenty rows but 100 short of their end, so this asks for nothing itself. Ten rows
  // end well above this place, which is the case under test.
  Discussions()->SetScrollPosY(Discussions()->GetScrollRange().y - 100);
  settle();
  ASSERT_EQ(pages(), (Pages{"likeCount 1", "likeCount 2"}));

  Click(InPanel("comment_sort_new_opt"));
  ASSERT_TRUE(WaitFor([&] { return pages().size() == 3; }));
  ASSERT_TRUE(WaitFor([] { return Items(Discussions()).size() == 10; }));
  settle();
  EXPECT_EQ(Items(Discussions()).size(), 10u);
  // "id 1" has to be the last entry. An "id 2" here would mean that being cut back to the new,
  // nearer end had been taken for the user's scrolling.
  EXPECT_EQ(pages(), (Pages{"likeCount 1", "likeCount 2", "id 1"}));

  // The user's own turn at its end asks for the next page.
  WheelAtEnd(Discussions());
  ASSERT_TRUE(WaitFor([] { return Items(Discussions()).size() == 20; }));
  // Only the fourth request is checked, because the second notch may already have asked for page 3
  // when page 2 came in quickly.
  EXPECT_EQ(pages().at(3), "id 2");
}

TEST_F(CommentsTest, SignedOutEveryActionAsksForTheLoginAndChangesNothing) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  OpenReviews();
  ASSERT_TRUE(WaitFor([] { return Items(Reviews()).size() == 10; }));

  // Two buttons start a review, and their names differ by one underscore: "iwant_comment" is in
  // the header, "i_want_comment" is the floating one.
  Click(InPanel("iwant_comment"));
  EXPECT_TRUE(WaitFor(LoginWindowShows));
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kDramaComments);
  CloseLoginWindow();

  CCommentSimplifiedBox* first = Items(Reviews())[0];
  // Kept from before the click, because a like shows on the row at once. The same number
  // afterwards means that the click changed nothing locally while the login was missing.
  const int likes = first->GetCommentData().likeCount;
  Click(first->Find("like"));
  EXPECT_TRUE(WaitFor(LoginWindowShows));
  EXPECT_EQ(first->GetCommentData().likeCount, likes);
  CloseLoginWindow();

  OpenMenu({.commentId = first->GetCommentData().id, .actionKind = 6});
  // There is nothing to wait for when a menu must stay away, so pending work gets its turn before
  // the check.
  Settle();
  EXPECT_FALSE(Shows("comment_operation_box"));
  EXPECT_TRUE(service().Requests("/client/like").empty());
  // The user's own review is looked up by this request, and without a user there must be none.
  EXPECT_TRUE(service().Requests("/drama/comment/author/detail").empty());
}

// Answers that carry no comments: what the header and the bars then show.
TEST_F(CommentsTest, AReviewWithoutAuthorIsNobodysAndEmptyCountsLeaveTheBarsEmpty) {
  // Set before Start, so that the first load meets it. The first entry names author 0 and a null
  // author, the second names neither. Nobody is signed in here, and the first must not be taken
  // for the user's own review.
  service().Inject(
      "/drama/comment/list",
      Fault::Reply(R"({"code":"0000","msg":"","data":{"total":2,"isEnd":true,"content":[)"
                   R"({"id":5,"authorId":0,"score":8,"content":"无名","author":null},)"
                   R"({"id":6,"score":8,"content":"读不出"}]}})"));
  // Both counts are zero, so there is no whole to take shares of. The bars have to stay at 0
  // instead of showing the result of a division by zero.
  service().Inject("/drama/comment/qv",
                   Fault::Reply(R"({"code":"0000","data":{"qvScore":"0.0","showScore":false,)"
                                R"("levelUserCountDtos":[{"level":10,"count":0},)"
                                R"({"level":2,"count":0}]}})"));
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  OpenReviews();
  ASSERT_TRUE(WaitFor([] { return Items(Reviews()).size() == 1; }));
  // The one that the parser could not read, for want of an author, is left out.
  Settle();
  // One row although the total says 2: the rows are what was read, not what was announced.
  ASSERT_EQ(Items(Reviews()).size(), 1u);
  EXPECT_EQ(Items(Reviews())[0]->GetCommentData().content, "无名");
  EXPECT_FALSE(Shows("my_comment_box"));
  EXPECT_TRUE(Shows("iwant_comment"));
  EXPECT_EQ(TextOf("comment_list_score"), "0.0");
  for (int bar = 1; bar <= 5; ++bar) {
    EXPECT_EQ(InPanel<ui::Slider>("comment_score_" + std::to_string(bar) + "_slider")->GetValue(),
              0);
  }
}

TEST_F(CommentsTest, TheOwnReviewShowsInTheHeaderForItsUserOnly) {
  Start();
  // The order matters: the review needs a signed-in user, and the panel has to open after the
  // review exists in order to find it.
  SignIn(kPlainPhone);
  const channel::CommentStruct own = PostReview(kLongDrama, 7);
  ASSERT_GT(own.id, 0);
  ASSERT_TRUE(Watch(kLongDrama));
  OpenReviews();
  // Not among the first ten by likes, but asked for by itself and kept out of sight.
  ASSERT_TRUE(WaitFor([] { return Shows("my_comment_box"); }));
  EXPECT_FALSE(Shows("iwant_comment"));
  EXPECT_EQ(InPanel<ui::Button>("i_want_comment")->GetText(), u"编辑评分");
  int lit = 0;
  for (ui::Control* star : InPanel<ui::Box>("my_score_star_box")->GetItems<ui::Control>()) {
    // A lit star is told by its picture's name. The comparison adds 1 for a match and 0 otherwise.
    lit += star->GetBkImage().find("star10hot") != std::string::npos;
  }
  // Each of the five stars stands for two points: 7 / 2 is three lit stars, and the odd point
  // lights no fourth.
  EXPECT_EQ(lit, 3);  // 7 of 10.
  ScreenshotPlayer("sidebar-own-review");

  // Another user's panel has nothing of it.
  SignIn(kVipPhone);
  EXPECT_TRUE(WaitFor([] { return !Shows("my_comment_box"); }));
  EXPECT_EQ(InPanel<ui::Button>("i_want_comment")->GetText(), u"我要评分");
  CInterfaceComponent::GetLoginInterface()->Logout();
  EXPECT_TRUE(WaitFor([] { return !CAccountModel::GetInstance().IsSignedIn(); }));
  EXPECT_FALSE(Shows("my_comment_box"));

  // The own review of a drama that no longer plays stays out of the next one.
  SignIn(kPlainPhone);
  // Keeps the answer about the own review back until another drama plays, so that it arrives for a
  // drama that is no longer on show.
  service().Inject("/drama/comment/author/detail", Fault::Hold(), 1);
  Click(InPanel("player_details_opt"));
  OpenReviews();
  ASSERT_TRUE(WaitForRequest("/drama/comment/author/detail", 2));
  ASSERT_TRUE(Watch(kFreeDrama));
  service().Release();
  // The service's requests go one after another: once a later one has answered, so has the late
  // one, and its answer has been handed to the panel.
  Ask(&CDataCenter::RequestCommentScore, Token(), std::int64_t{kFreeDrama});
  Settle();
  EXPECT_FALSE(Shows("my_comment_box"));
  EXPECT_EQ(InPanel<ui::Button>("i_want_comment")->GetText(), u"我要评分");
}

TEST_F(CommentsTest, TheOwnReviewStaysWithItsDramaAndIsNeverPublishedAsASecondOne) {
  // The text "/drama/comment" is also part of the paths of the lists and scores. Keeping POST
  // alone leaves the bodies of the published reviews, those from PostReview included.
  const auto posted = [this] {
    std::vector<std::string> bodies;
    for (const auto& request : service().Requests("/drama/comment")) {
      if (request.method == "POST") bodies.push_back(request.body);
    }
    return bodies;
  };
  // Counts the usage events that name the drama's detail page. It serves as a sign that a drama
  // has opened, for the case where the panel itself looks no different.
  const auto content_views = [this] {
    return std::ranges::count_if(service().UsageEvents(), [](const std::string& event) {
      return event.find("剧集详情页") != std::string::npos;
    });
  };
  Start();
  SignIn(kPlainPhone);
  const channel::CommentStruct own = PostReview(kLongDrama, 6);
  // Too new to be among the first reviews of the other drama.
  ASSERT_GT(PostReview(kFreeDrama, 4).id, 0);
  // Watched long enough to write.
  for (const int drama : {kLongDrama, kFreeDrama}) ASSERT_TRUE(WatchedFiveMinutesOf(drama));
  ASSERT_TRUE(Watch(kLongDrama));
  OpenReviews();
  ASSERT_TRUE(WaitFor([] { return Shows("my_comment_box"); }));

  // The drama plays again, and this time the service does not say which review is the user's:
  // the one it said before stays, and writing edits it.
  service().Inject("/drama/comment/author/detail", Fault::Refuse(), 1);
  const auto views = content_views();
  ASSERT_TRUE(Watch(kLongDrama));
  // The same drama plays again, so neither title nor rows tell the second opening from the first.
  // The further usage event does.
  ASSERT_TRUE(WaitFor([&] { return content_views() > views; }));
  OpenReviews();
  ASSERT_TRUE(WaitForRequest("/drama/comment/author/detail", 2));
  // The request has arrived, but its refusal may still have to be handled. Without this the header
  // could be checked too early and pass for the wrong reason.
  Settle();
  EXPECT_TRUE(Shows("my_comment_box"));
  EXPECT_EQ(InPanel<ui::Button>("i_want_comment")->GetText(), u"编辑评分");
  Click(InPanel("edit_my_comment"));
  ASSERT_EQ(Panel().GetPage(), SidebarPage::kCommentWriting);
  InPanel<ui::RichEdit>("comment_writing_edit")->SetText(u"第二遍看，节奏还是很好，演员也很用心");
  Click(InPanel("post_comment_writing"));
  ASSERT_TRUE(WaitForText(u"发布成功"));
  // Two reviews came from PostReview and one from the panel, so the edit is the third body, at
  // index 2.
  ASSERT_EQ(posted().size(), 3u);
  // The body carries the id of the existing review, which makes it an edit and not a second review
  // of the drama.
  EXPECT_THAT(posted()[2], testing::HasSubstr(R"("id":)" + std::to_string(own.id)));

  // Another drama, whose list does not show the own review and whose service does not say it:
  // publishing waits to learn it, and sends nothing while it cannot.
  service().Inject("/drama/comment/author/detail", Fault::Refuse(), 2);
  ASSERT_TRUE(Watch(kFreeDrama));
  OpenReviews();
  ASSERT_TRUE(WaitForRequest("/drama/comment/author/detail", 3));
  Settle();
  EXPECT_FALSE(Shows("my_comment_box"));
  Click(InPanel("iwant_comment"));
  ASSERT_EQ(Panel().GetPage(), SidebarPage::kCommentWriting);
  // A level is chosen so that a missing score cannot be what stops the publishing.
  Click(InPanel<ui::Box>("comment_writing_levels")->GetItems<ui::Option>().at(1));
  Click(InPanel("post_comment_writing"));
  ASSERT_TRUE(WaitForRequest("/drama/comment/author/detail", 4));
  EXPECT_TRUE(WaitFor([] { return LastTip() == "请稍后再试"; }));
  // Still the three from before: as long as it is unknown whether an own review exists, nothing
  // goes out that might become a second one.
  EXPECT_EQ(posted().size(), 3u);
}

TEST_F(CommentsTest, DeletingAndReportingSucceedOnlyWhenTheServiceSaysSo) {
  Start();
  SignIn(kPlainPhone);
  const channel::CommentStruct own = PostReview(kLongDrama, 8);
  ASSERT_TRUE(Watch(kLongDrama));
  OpenReviews();
  ASSERT_TRUE(WaitFor([] { return Shows("my_comment_box"); }));
  const std::int64_t user = CAccountModel::GetInstance().GetUser().id;

  // The menu offers delete for the own comment, report for the others'.
  OpenMenu({.commentId = own.id, .secondId = user, .firstText = "自己的点评", .actionKind = 6});
  EXPECT_TRUE(Shows("comment_operation_box"));
  EXPECT_TRUE(Shows("comment_delete"));
  EXPECT_FALSE(Shows("comment_report"));
  ScreenshotPlayer("sidebar-comment-menu");
  // Just under the button, where the list has scrolled it, and within the panel near its foot,
  // over the button then.
  ui::Control* menu = InPanel("comment_operation_box");
  // Opens the menu anew at the given point and returns its place once the layout has run. The
  // checks below differ only in that point and in how far the list is scrolled.
  const auto menu_at = [&](ui::Point click) {
    OpenMenu(click,
             {.commentId = own.id, .secondId = user, .firstText = "自己的点评", .actionKind = 6});
    Settle();
    return menu->GetPos();
  };
  // The left edge falls 42 to the left of the point (100 - 42 = 58), and the top lies at the point
  // itself.
  EXPECT_EQ(menu_at({100, 200}).TopLeft(), (ui::Point{58, 200}));
  Reviews()->SetScrollPosY(120);
  // The list has moved up by 120, and the menu goes with it: 200 - 120 = 80.
  EXPECT_EQ(menu_at({100, 200}).TopLeft(), (ui::Point{58, 80}));
  Reviews()->SetScrollPosY(0);
  // Only 10 above the panel's lower edge, too little room for a menu below the point.
  const int foot = Panel().GetRect().Height() - 10;
  const ui::Rect low = menu_at({100, foot});
  ScreenshotPlayer("sidebar-comment-menu-foot");
  // The point is the bottom of the button, so the menu ends 28 above it to leave the button clear.
  // In a panel 600 high the point is at 590 and the menu ends at 562.
  EXPECT_EQ(low.bottom, foot - 28);
  // A menu set about a point 5 from the right edge would stick out. It is moved back until its
  // edge meets the panel's.
  EXPECT_EQ(menu_at({Panel().GetRect().Width() - 5, 200}).right, Panel().GetRect().Width());
  // Each row takes the click, and nothing beneath shows through.
  EXPECT_EQ(ui::ParseColor(menu->GetBkColor()) >> 24, 0xFFu);
  const ui::Rect copy = InPanel("comment_copy")->GetPos();
  EXPECT_EQ(copy.Width(), menu->GetPos().Width());
  // The last call left the menu at the right edge, so it is opened again at the usual place.
  menu_at({100, 200});
  // Far to the right within the row, to show that the row takes clicks across its width and not on
  // its words alone.
  Click(PointIn(InPanel("comment_copy"), 0.9, 0.5));
  EXPECT_EQ(desktop().clipboard, u"自己的点评");
  EXPECT_FALSE(Shows("comment_operation_box"));

  struct Case {
    Fault answer;
    const char* tip;
  };
  // A plain refusal brings a tip of its own. A code without a message, an unreadable answer and an
  // empty one all end in the same general tip, so none of them can pass for a success.
  const Case refusals[] = {
      {Fault::Refuse(), "服务繁忙"},
      {Fault::Reply(R"({"code":"5000"})"), "请稍后再试"},
      {Fault::Reply("not json"), "请稍后再试"},
      {Fault::Empty(), "请稍后再试"},
  };
  for (const Case& refusal : refusals) {
    SCOPED_TRACE(refusal.tip);
    // Matches the paths of the lists too, but with nothing else on its way the delete is the next
    // request, and the count of 1 ends the fault with it.
    service().Inject("/drama/comment", refusal.answer, 1);
    OpenMenu({.commentId = own.id, .secondId = user, .actionKind = 6});
    const std::size_t asked = service().Requests("/drama/comment/list").size();
    Click(InPanel("comment_delete"));
    ASSERT_TRUE(WaitFor([&] { return LastTip() == refusal.tip; }));
    // Three cases in a row expect the same words, so the tip is put away or the next wait would
    // end on this one.
    InPanel("sidebar_tip")->SetVisible(false);
    EXPECT_EQ(Panel().GetPage(), SidebarPage::kDramaComments);
    // A failed delete must not reload the list; the review is still there and so is its header.
    EXPECT_EQ(service().Requests("/drama/comment/list").size(), asked);
    EXPECT_TRUE(Shows("my_comment_box"));
  }
  for (const Case& refusal : refusals) {
    SCOPED_TRACE(refusal.tip);
    service().Inject("/accuse/create", refusal.answer, 1);
    // The comment is the same as before and only the owner's id differs. That alone turns delete
    // into report, so the menu goes by the owner it is told, not by the comment.
    OpenMenu({.commentId = own.id, .secondId = user + 1, .actionKind = 6});
    EXPECT_TRUE(Shows("comment_report"));
    EXPECT_FALSE(Shows("comment_delete"));
    Click(InPanel("comment_report"));
    ASSERT_TRUE(WaitFor([&] { return LastTip() == refusal.tip; }));
    InPanel("sidebar_tip")->SetVisible(false);
  }
  // An answer that did not come is logged by the handler that waited for it.
  EXPECT_THAT(Log(),
              testing::HasSubstr("CPlayerSidebarWindow::OnDeleteDramaCommentResponse delete drama "
                                 "commment returns empty json.\n"));
  EXPECT_THAT(Log(), testing::HasSubstr("CPlayerSidebarWindow::OnReportACommentResponse report a "
                                        "commment returns empty json.\n"));
  // A review by somebody else, and no fault set any more, so this report reaches the service and
  // is accepted.
  OpenMenu({.commentId = Items(Reviews())[1]->GetCommentData().id,
            .secondId = user + 1,
            .actionKind = 7});
  Click(InPanel("comment_report"));
  ASSERT_TRUE(WaitFor([] { return LastTip() == "举报成功"; }));
  EXPECT_EQ(service().Requests("/accuse/create").back().Param("accuseType"), "DRAMA_COMMENT");

  // The successful delete comes last, as the cases above need the own review to be still there.
  OpenMenu({.commentId = own.id, .secondId = user, .actionKind = 6});
  Click(InPanel("comment_delete"));
  ASSERT_TRUE(WaitFor([] { return LastTip() == "删除成功"; }));
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kDramaComments);
  EXPECT_TRUE(WaitFor([] { return !Shows("my_comment_box"); }));
  EXPECT_EQ(InPanel<ui::Button>("i_want_comment")->GetText(), u"我要评分");
}

TEST_F(CommentsTest, WritingAReviewWaitsForFiveWatchedMinutesUnlessTheServiceAllowsIt) {
  // Supplies the reward text that the tip shows and a score of 8.0, which the test can wait for to
  // know that this answer has arrived.
  service().Inject("/drama/comment/qv",
                   Fault::Reply(R"({"code":"0000","data":{"qvScore":"8.0","showScore":false,)"
                                R"("rewardDesc":"评分赢积分","levelUserCountDtos":[]}})"));
  Start();
  SignIn(kPlainPhone);
  ASSERT_TRUE(Watch(kLongDrama));
  OpenReviews();
  ASSERT_TRUE(WaitFor([] { return TextOf("comment_list_score") == "8.0"; }));
  ASSERT_TRUE(WaitFor([] { return Items(Reviews()).size() == 10; }));
  // Only seconds of this episode so far.
  // From within the list, as a hand would come.
  Hover(InPanel("comment_list_score"));
  Hover(InPanel("iwant_comment"));
  EXPECT_TRUE(WaitFor([] { return Shows("iwant_comment_tip_box"); }));
  // Whole minutes are counted, so a few seconds of play read as 0 of 5.
  EXPECT_EQ(TextOf("comment_played_time_tip"), "0/5分钟");
  EXPECT_EQ(TextOf("iwant_comment_activity_tip"), "评分赢积分");
  ScreenshotPlayer("sidebar-write-tip");
  Click(InPanel("iwant_comment"));
  // The click does nothing while the minutes are missing; the tip is the only answer to it.
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kDramaComments);
  MoveMouseAway();
  EXPECT_FALSE(Shows("iwant_comment_tip_box"));

  // Five minutes of other episodes of the drama.
  ASSERT_TRUE(WatchedFiveMinutesOf(kLongDrama));
  // The record was added behind the panel's back, with no reload in between, so the panel has to
  // look the time up again when the button is used.
  Hover(InPanel("iwant_comment"));
  EXPECT_FALSE(Shows("iwant_comment_tip_box"));
  Click(InPanel("iwant_comment"));
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kCommentWriting);
  EXPECT_TRUE(InPanel("post_comment_writing")->IsEnabled());
}

// No comments are there from the start, so a review posted by the test is the drama's only one.
class UnreviewedDramaTest : public CommentsTest {
 protected:
  UnreviewedDramaTest() : CommentsTest({.banner_videos = false, .seeded_comments = 0}) {}
};

TEST_F(UnreviewedDramaTest, DeletingTheOnlyReviewLeavesNothingToEdit) {
  Start();
  SignIn(kPlainPhone);
  const channel::CommentStruct own = PostReview(kLongDrama, 6);
  ASSERT_TRUE(Watch(kLongDrama));
  OpenReviews();
  // The single row and the header are both waited for, as they may come by separate answers.
  ASSERT_TRUE(WaitFor([] { return Items(Reviews()).size() == 1 && Shows("my_comment_box"); }));
  OpenMenu({.commentId = own.id,
            .secondId = CAccountModel::GetInstance().GetUser().id,
            .actionKind = CommentActionParam::kMainDramaComment});
  Click(InPanel("comment_delete"));
  ASSERT_TRUE(WaitFor([] { return Items(Reviews()).empty(); }));
  // The counterpart of the check in the paging test: the "nothing yet" box shows once the last row
  // has gone.
  EXPECT_TRUE(Reviews()->GetItemAt(1)->IsVisible());
  EXPECT_FALSE(Shows("my_comment_box"));
  EXPECT_TRUE(Shows("iwant_comment"));
}

TEST_F(CommentsTest, ADiscussionOpensWithItsRepliesAndANestedReplyIsDeletedInPlace) {
  Start();
  SignIn(kPlainPhone);
  // Three levels, each aimed at the id that the service gave the one before. The order cannot be
  // changed.
  const channel::CommentStruct topic =
      PostReply({.targetId = kLongDrama, .level = 1, .type = "DRAMA", .text = "讨论"});
  const channel::CommentStruct reply =
      PostReply({.targetId = topic.id, .level = 2, .type = "DRAMA", .text = "回复"});
  const channel::CommentStruct nested =
      PostReply({.targetId = reply.id, .level = 3, .type = "DRAMA", .text = "楼中楼"});
  ASSERT_GT(nested.id, 0);
  ASSERT_TRUE(Watch(kLongDrama));
  OpenDiscussions();
  // A new discussion has no likes and would not be on the first page by likes. By age it is the
  // first row.
  Click(InPanel("comment_sort_new_opt"));
  ASSERT_TRUE(WaitFor([&] {
    // The list may be empty while the new order is on its way, so that is tested before the first
    // row is used.
    const auto items = Items(Discussions());
    return !items.empty() && items[0]->GetCommentData().id == topic.id;
  }));
  Click(Items(Discussions())[0]->Find("content"));
  ASSERT_TRUE(WaitFor([] { return Panel().GetPage() == SidebarPage::kCommentDetail; }));
  auto* detail = InPanel<CCommentDetailBox>("comment_detail_box");
  // One row although there are two comments below the discussion: the nested reply belongs to its
  // parent's row and is no row of its own.
  ASSERT_TRUE(WaitFor([&] { return detail->GetReplyRowCount() == 1; }));
  ScreenshotPlayer("sidebar-discussion");

  const std::size_t replies_asked = service().Requests("/comment/replies").size();
  const std::size_t lists_asked = service().Requests("/comment/list").size();
  OpenMenu({.commentId = nested.id,
            .secondId = CAccountModel::GetInstance().GetUser().id,
            .actionKind = CommentActionParam::kNestedReply});
  Click(InPanel("comment_delete"));
  ASSERT_TRUE(WaitFor([] { return LastTip() == "删除成功"; }));
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kCommentDetail);
  // The replies are fetched again while the page stays open, which is how the nested reply leaves
  // the row.
  EXPECT_TRUE(WaitForRequest("/comment/replies", replies_asked + 1));
  Click(InPanel("player_comment_detail_close"));
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kComments);
  // The list is fetched again only on the way back, as it was not on show when the reply was
  // deleted.
  EXPECT_TRUE(WaitForRequest("/comment/list", lists_asked + 1));
}

TEST_F(CommentsTest, AReviewOpensOnItsPageOrSaysItIsGone) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  OpenReviews();
  ASSERT_TRUE(WaitFor([] { return Items(Reviews()).size() == 10; }));
  // A copy, since the id is needed after the page has changed.
  const channel::CommentStruct first = Items(Reviews())[0]->GetCommentData();
  Click(Items(Reviews())[0]->Find("content"));
  ASSERT_TRUE(WaitFor([] { return Panel().GetPage() == SidebarPage::kDramaCommentDetail; }));
  auto* detail = InPanel<CCommentDetailBox>("drama_comment_detail_box");
  EXPECT_TRUE(WaitFor([&] { return detail->GetCommentData().id == first.id; }));
  EXPECT_TRUE(Shows("drama_comment_detail_box"));
  Click(InPanel("player_drama_comment_detail_close"));
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kDramaComments);

  const std::size_t asked = service().Requests("/drama/comment/detail").size();
  ui::SendMessage(Panel().GetHWND(),
                  {UWM_COMMENT_OPEN_DRAMA_DETAIL, static_cast<WPARAM>(first.id), 1});
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kDramaCommentDetail);
  EXPECT_TRUE(Shows("drama_comment_detail_empty_box"));
  EXPECT_FALSE(Shows("drama_comment_detail_box"));
  EXPECT_EQ(LastTip(), "影评已删除");
  EXPECT_EQ(service().Requests("/drama/comment/detail").size(), asked);
}

TEST_F(CommentsTest, AReviewThatDoesNotComeShowsNoOtherAndLeavesNothingToAnswer) {
  Start();
  SignIn(kPlainPhone);
  ASSERT_TRUE(Watch(kLongDrama));
  OpenReviews();
  ASSERT_TRUE(WaitFor([] { return Items(Reviews()).size() == 10; }));
  // One box serves for each review that is opened, so data of the last one stays in it unless the
  // page clears it. That is what this test watches.
  auto* detail = InPanel<CCommentDetailBox>("drama_comment_detail_box");
  const std::int64_t first = Items(Reviews())[0]->GetCommentData().id;
  Click(Items(Reviews())[0]->Find("content"));
  ASSERT_TRUE(WaitFor([&] { return detail->GetCommentData().id == first; }));

  // The service has stopped: the next review opens on the failure, without the first, for each
  // answer that does not come or does not read.
  auto* page = InPanel<ui::Box>("player_drama_comment_detail_box");
  // Looks within the page's box, because other pages have a retry button of the same name.
  const auto failure_shows = [page] {
    const ui::Control* retry = page->Find("retry_btn");
    return retry && retry->IsShown() && retry->IsEnabled();
  };
  const std::int64_t second = Items(Reviews())[1]->GetCommentData().id;
  // In turn: no answer, one that is not JSON, and one that has the right id but nothing else. A
  // matching id alone must not pass for a review.
  for (const Fault& fault :
       {Fault::HangUp(), Fault::Reply("<html>"),
        Fault::Reply(R"({"code":"0000","data":{"id":)" + std::to_string(second) + "}}")}) {
    Click(InPanel("player_drama_comment_detail_close"));
    service().Inject("/drama/comment/detail", fault, 1);
    Click(Items(Reviews())[1]->Find("content"));
    ASSERT_EQ(Panel().GetPage(), SidebarPage::kDramaCommentDetail);
    // Checked right after the click, before the answer is in: the first review must not show even
    // while the second is on its way.
    EXPECT_FALSE(Shows("drama_comment_detail_box"));
    ASSERT_TRUE(WaitFor(failure_shows));
    EXPECT_FALSE(Shows("drama_comment_detail_box"));
    EXPECT_FALSE(Shows("drama_comment_detail_gone"));
    // An id of 0 means that the page holds no review, so a reply has nothing to be aimed at.
    EXPECT_EQ(detail->GetCommentData().id, 0);
  }
  ScreenshotPlayer("sidebar-review-failed");
  EXPECT_FALSE(InPanel("detail_write_reply")->IsEnabled());
  Click(InPanel("detail_write_reply"));
  Settle();
  EXPECT_FALSE(Visible("player_reply_writing_box"));

  // The retry asks again, and fails again; shown again, the page asks by itself.
  const std::size_t asked = service().Requests("/drama/comment/detail").size();
  service().Inject("/drama/comment/detail", Fault::HangUp(), 1);
  Click(page->Find("retry_btn"));
  ASSERT_TRUE(WaitForRequest("/drama/comment/detail", asked + 1));
  ASSERT_TRUE(WaitFor(failure_shows));
  // Leaves the page and comes back without a click on a row, so the panel has to remember which
  // review it was asked for.
  ASSERT_TRUE(Panel().ShowPage(SidebarPage::kDramaComments));
  ASSERT_TRUE(Panel().ShowPage(SidebarPage::kDramaCommentDetail));
  ASSERT_TRUE(WaitFor([&] { return detail->GetCommentData().id == second; }));
  // Two more requests: one from the retry button and one from showing the page again.
  EXPECT_EQ(service().Requests("/drama/comment/detail").size(), asked + 2);
  EXPECT_TRUE(Shows("drama_comment_detail_box"));
  EXPECT_FALSE(failure_shows());
  EXPECT_TRUE(InPanel("detail_write_reply")->IsEnabled());

  // A refusal says that the review is gone, and offers no retry.
  Click(InPanel("player_drama_comment_detail_close"));
  // A refusal is an answer and means that the review does not exist, while the faults above left
  // that open. Hence the other text and no retry.
  service().Inject("/drama/comment/detail", Fault::Refuse(), 1);
  Click(Items(Reviews())[1]->Find("content"));
  ASSERT_TRUE(WaitFor([] { return Shows("drama_comment_detail_gone"); }));
  EXPECT_EQ(TextOf("drama_comment_detail_gone"), "影评已删除");
  EXPECT_FALSE(failure_shows());
  EXPECT_FALSE(Shows("drama_comment_detail_box"));
  EXPECT_FALSE(InPanel("detail_write_reply")->IsEnabled());

  // Nor does a deleted one leave the review before it to answer.
  Click(InPanel("player_drama_comment_detail_close"));
  ui::SendMessage(Panel().GetHWND(),
                  {UWM_COMMENT_OPEN_DRAMA_DETAIL, static_cast<WPARAM>(first), 1});
  EXPECT_EQ(detail->GetCommentData().id, 0);
  EXPECT_FALSE(InPanel("detail_write_reply")->IsEnabled());
  Click(InPanel("detail_write_reply"));
  Settle();
  EXPECT_FALSE(Visible("player_reply_writing_box"));
}

TEST_F(CommentsTest, ASortThatDoesNotComeKeepsTheListAndItsCount) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  OpenDiscussions();
  ASSERT_TRUE(WaitFor([] { return Items(Discussions()).size() == 10; }));
  // With the id of the first row, the test can tell the old rows from a new list of the same
  // length.
  const std::int64_t first = Items(Discussions())[0]->GetCommentData().id;
  // No answer and a refusal are treated alike here, unlike on a review's page: either way the old
  // list is better than none.
  for (const Fault& fault : {Fault::HangUp(), Fault::Refuse()}) {
    service().Inject("/comment/list", fault, 1);
    const std::size_t asked = service().Requests("/comment/list").size();
    Click(InPanel("comment_sort_new_opt"));
    ASSERT_TRUE(WaitForRequest("/comment/list", asked + 1));
    EXPECT_TRUE(WaitFor([] { return LastTip() == "加载失败，请稍后再试"; }));
    // The lit order is that of the rows.
    EXPECT_TRUE(InPanel<ui::Option>("comment_sort_hot_opt")->IsSelected());
    EXPECT_FALSE(InPanel<ui::Option>("comment_sort_new_opt")->IsSelected());
    ASSERT_EQ(Items(Discussions()).size(), 10u);
    EXPECT_EQ(Items(Discussions())[0]->GetCommentData().id, first);
    EXPECT_TRUE(Shows("simplified_comment_list_box"));
    EXPECT_FALSE(Shows("simplified_comment_empty_box"));
    EXPECT_EQ(TextOf("player_comment_count"), "23");
    // The next round expects the same words, and its wait must not end on this tip.
    InPanel<ui::Label>("sidebar_tip")->SetText(u"");
  }
  // The next turn at the end asks for the first page in the order on show, and only for it while it
  // is on its way.
  const std::size_t asked = service().Requests("/comment/list").size();
  service().Inject("/comment/list", Fault::Hold(), 1);
  WheelAtEnd(Discussions());
  ASSERT_TRUE(WaitForRequest("/comment/list", asked + 1));
  EXPECT_EQ(service().Requests("/comment/list").size(), asked + 1);
  // After a sort that failed the list starts over with page 1. Page 2 would add rows to a list
  // whose order had just been in question.
  EXPECT_EQ(service().Requests("/comment/list").back().Param("page"), "1");
  EXPECT_EQ(service().Requests("/comment/list").back().Param("sort"), "likeCount");
  service().Release();
  EXPECT_TRUE(WaitFor([] { return Items(Discussions()).size() == 10; }));
}

TEST_F(CommentsTest, AnotherAccountFetchesADiscussionOpenedFromALaterPageAgain) {
  Start();
  SignIn(kPlainPhone);
  ASSERT_TRUE(Watch(kLongDrama));
  OpenDiscussions();
  // All three pages; a turn while one is on its way asks for nothing.
  ASSERT_TRUE(WaitFor([] {
    if (Items(Discussions()).size() == 23) return true;
    WheelAtEnd(Discussions());
    return false;
  }));
  Discussions()->SetScrollPosY(Discussions()->GetScrollRange().y);
  Settle();
  // A row of the third page. The first page that the next account loads does not hold it, so the
  // open discussion cannot be refreshed from the list and has to be fetched by itself.
  CCommentSimplifiedBox* last = Items(Discussions()).back();
  const std::int64_t id = last->GetCommentData().id;
  ASSERT_FALSE(last->GetCommentData().liked);
  Click(last->Find("content"));
  auto* detail = InPanel<CCommentDetailBox>("comment_detail_box");
  ASSERT_TRUE(WaitFor([&] { return detail->GetCommentData().id == id; }));
  Click(detail->Find("like"));
  // The like shows within the click, before the service has answered.
  ASSERT_TRUE(detail->Find("unlike")->IsVisible());

  SignIn(kVipPhone);
  // The like was the first user's. For the second one the same discussion has to show as not
  // liked.
  EXPECT_TRUE(WaitFor([&] { return detail->Find("like")->IsVisible(); }));
  EXPECT_EQ(detail->GetCommentData().id, id);
  EXPECT_FALSE(detail->GetCommentData().liked);
  EXPECT_TRUE(Shows("comment_detail_box"));
}

TEST_F(CommentsTest, ALikeInADetailAndANewReviewShowInTheListAndItsHeader) {
  Start();
  SignIn(kPlainPhone);
  ASSERT_TRUE(WatchedFiveMinutesOf(kLongDrama));
  ASSERT_TRUE(Watch(kLongDrama));
  OpenReviews();
  ASSERT_TRUE(WaitFor([] { return Items(Reviews()).size() == 10; }));

  // The row is kept across the visit to the detail: coming back does not reload the list, so the
  // pointer stays good and the new count has to be written into this very row.
  CCommentSimplifiedBox* first = Items(Reviews())[0];
  const channel::CommentStruct before = first->GetCommentData();
  ASSERT_FALSE(before.liked);
  Click(first->Find("content"));
  auto* detail = InPanel<CCommentDetailBox>("drama_comment_detail_box");
  ASSERT_TRUE(WaitFor([&] { return detail->GetCommentData().id == before.id; }));
  Click(detail->Find("like"));
  Click(InPanel("player_drama_comment_detail_close"));
  EXPECT_EQ(first->GetCommentData().likeCount, before.likeCount + 1);
  EXPECT_TRUE(first->Find("unlike")->IsVisible());
  EXPECT_FALSE(first->Find("like")->IsVisible());

  const std::size_t scores = service().Requests("/drama/comment/qv").size();
  Click(InPanel("iwant_comment"));
  ASSERT_EQ(Panel().GetPage(), SidebarPage::kCommentWriting);
  // Level i stands for a score of 2 * (i + 1), so index 4 gives 10.
  Click(InPanel<ui::Box>("comment_writing_levels")->GetItems<ui::Option>().at(4));
  Click(InPanel("post_comment_writing"));
  ASSERT_TRUE(WaitFor([] { return LastTip() == "发布成功"; }));
  // The tab's count goes from 23 to 24 by itself, as soon as the review is accepted. The number of
  // ratings comes from the service and has to be waited for.
  EXPECT_EQ(TextOf("player_drama_comment_count"), "24");
  EXPECT_TRUE(WaitForRequest("/drama/comment/qv", scores + 1));
  EXPECT_TRUE(WaitFor([] { return TextOf("comment_list_score_subtitle") == "24人评分"; }));
}

TEST_F(CommentsTest, ANewEpisodeTakesTheTabsAndThePageBackToTheDetails) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  OpenReviews();
  ASSERT_TRUE(WaitFor([] { return Items(Reviews()).size() == 10; }));
  Click(Items(Reviews())[0]->Find("content"));
  ASSERT_TRUE(WaitFor([] { return Shows("drama_comment_detail_box"); }));

  // Another episode of the same drama, so the lists stay valid while the panel goes back to its
  // details.
  Play().PlayEpisodeWithInfo(kLongDrama, "id", EpisodeSid(kLongDrama, 2), 0, "", {}, {});
  ASSERT_TRUE(WaitFor([] { return Episode().episode_id == EpisodeSid(kLongDrama, 2); }));
  ASSERT_TRUE(WaitFor([] { return Panel().GetPage() == SidebarPage::kSelector; }));
  Settle();
  EXPECT_TRUE(InPanel<ui::Option>("player_details_opt")->IsSelected());
  EXPECT_FALSE(Shows("drama_comment_detail_box"));
  EXPECT_TRUE(Shows("sidebar_selector_card_parent"));

  // A click on a review or a discussion that comes after the flip leaves the panel where it is.
  const std::size_t details = service().Requests("/drama/comment/detail").size();
  // The rows are still there behind the details page, which is why a late click on one of them is
  // possible at all.
  const channel::CommentStruct review = Items(Reviews())[1]->GetCommentData();
  // Sent directly, as a click would be that was still on its way when the episode changed. The
  // last value, 0, says that the review is not deleted.
  ui::SendMessage(Panel().GetHWND(),
                  {UWM_COMMENT_OPEN_DRAMA_DETAIL, static_cast<WPARAM>(review.id), 0});
  ui::SendMessage(Panel().GetHWND(), {.id = UWM_COMMENT_OPEN_DETAIL, .payload = review});
  Settle();
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kSelector);
  ScreenshotPlayer("sidebar-detail-after-episode");
  EXPECT_TRUE(InPanel<ui::Option>("player_details_opt")->IsSelected());
  EXPECT_FALSE(InPanel<ui::Option>("player_drama_comment_opt")->IsSelected());
  EXPECT_FALSE(InPanel<ui::Option>("player_comment_opt")->IsSelected());
  EXPECT_TRUE(Shows("sidebar_selector_card_parent"));
  EXPECT_EQ(service().Requests("/drama/comment/detail").size(), details);
}

TEST_F(CommentsTest, APictureOpensAsLargeAsThePanelLetsIt) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  OpenReviews();
  const std::filesystem::path folder = DataFolder() / "pictures";
  std::filesystem::create_directories(folder);
  const std::filesystem::path wide = folder / "wide.png";
  {
    // A plain window of the wanted size, whose screenshot makes a real picture of known dimensions
    // without a file to ship.
    class Canvas : public ui::Window {
      std::string GetWindowClassName() const override { return "WidePicture"; }
    };
    auto* canvas =
        ui::Window::Create(std::make_unique<Canvas>(), {.kind = ui::WindowKind::kTopLevel});
    canvas->SetRect(ui::Rect::At({0, 0}, {2000, 1000}));
    canvas->Show();
    Settle();
    ASSERT_TRUE(SaveScreenshot(canvas->GetHWND(), wide));
    canvas->Destroy();
    // The sum further down rests on these dimensions, so the picture is checked before it is used.
    ASSERT_EQ(ui::GetImageSize(nbase::Utf8ToWide(wide.string())), (ui::Size{2000, 1000}));
  }
  const std::filesystem::path broken = folder / "broken.png";
  std::ofstream(broken) << "not a picture";

  // The spare room above and below; the page's heading takes 39 of the 600.
  Panel().Resize({318, 600});
  const auto show = [](const std::filesystem::path& path) {
    ui::SendMessage(Panel().GetHWND(),
                    {.id = UWM_COMMENT_SHOW_IMAGE, .payload = nbase::Utf8ToWide(path.string())});
  };
  show(wide);
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kCommentImage);
  // Scaled to the panel's width of 318, the 2000 by 1000 picture is 159 high. Below the heading
  // 600 - 39 = 561 are left, so (561 - 159) / 2 = 201 stay free above it, and it ends at 201 + 159
  // = 360.
  EXPECT_EQ(
      InPanel("player_comment_img")->GetBkImage(),
      ui::MakeImageText(nbase::Utf8ToWide(wide.string()), {.dest = ui::Rect{0, 201, 318, 360}}));
  Click(InPanel("player_comment_img"));
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kDramaComments);

  show(broken);
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kCommentImage);
  // A file that does not decode has no size to fit, so its path is used alone, without a target
  // rectangle.
  EXPECT_EQ(InPanel("player_comment_img")->GetBkImage(), broken.string());
  Click(InPanel("player_comment_img_close"));
  show(folder / "missing.png");
  // With no file there is nothing to open, and the panel stays on the page it was on.
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kDramaComments);
}

// The same service and settings under edition B, whose panel has no comment pages.
class EditionBCommentsTest : public ClientTest {
 protected:
  EditionBCommentsTest() : ClientTest(kEditionB, {.banner_videos = false}) {}
};

TEST_F(EditionBCommentsTest, HasNoCommentTabsAndAsksOnlyForTheScore) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  // Waiting for the score shows that the panel has begun to ask for the drama. Without it, the two
  // checks for no list requests could pass simply by being early.
  EXPECT_TRUE(WaitForRequest("/drama/comment/qv"));
  EXPECT_FALSE(Shows("player_comment_opt"));
  EXPECT_FALSE(Shows("player_drama_comment_opt"));
  EXPECT_TRUE(service().Requests("/drama/comment/list").empty());
  EXPECT_TRUE(service().Requests("/comment/list").empty());
  ScreenshotPlayer("sidebar-no-comments");
}

TEST_F(CommentsTest, EveryOpeningAndEveryAccountFetchTheListsAgain) {
  // The requests of one path; that of the reviews contains that of the discussions.
  const auto asked = [this](std::string_view path) {
    return std::ranges::count_if(service().Requests(path), [&](const auto& request) {
      return request.path.starts_with(path);
    });
  };
  Start();
  SignIn(kPlainPhone);
  ASSERT_TRUE(Watch(kLongDrama));
  OpenDiscussions();
  ASSERT_TRUE(WaitFor([] { return Items(Discussions()).size() == 10; }));

  // The drama shown last, opened again after the player closed.
  const auto reviews = asked("/drama/comment/list");
  const auto scores = asked("/drama/comment/qv");
  const auto discussions = asked("/comment/list");
  ClickInPlayer("close_player_btn");
  ASSERT_TRUE(Watch(kLongDrama));
  EXPECT_TRUE(WaitFor([&] {
    return asked("/drama/comment/list") > reviews && asked("/drama/comment/qv") > scores &&
           asked("/comment/list") > discussions;
  }));

  // A like and a reply begun by one account, which another then signs in over.
  OpenDiscussions();
  ASSERT_TRUE(WaitFor([] { return Items(Discussions()).size() == 10; }));
  const std::int64_t first = Items(Discussions())[0]->GetCommentData().id;
  Click(Items(Discussions())[0]->Find("content"));
  ASSERT_TRUE(WaitFor([] { return Panel().GetPage() == SidebarPage::kCommentDetail; }));
  auto* detail = InPanel<CCommentDetailBox>("comment_detail_box");
  ASSERT_TRUE(WaitFor([&] { return detail->GetCommentData().id == first; }));
  ASSERT_FALSE(detail->GetCommentData().liked);
  Click(detail->Find("like"));
  ASSERT_TRUE(detail->Find("unlike")->IsVisible());
  Click(InPanel("comment_detail_write_reply"));
  ASSERT_TRUE(WaitFor([] { return Visible("player_reply_writing_box"); }));
  // An unfinished reply. After the change of account it must neither stay in the box nor be
  // sendable, or it would go out under the second user's name.
  InPanel<ui::RichEdit>("reply_writing_edit")->SetText(u"上一个账号写了一半的回复");
  Settle();
  ASSERT_TRUE(InPanel("post_reply_writing")->IsEnabled());

  const auto lists = asked("/comment/list");
  SignIn(kVipPhone);
  EXPECT_TRUE(WaitFor([&] { return asked("/comment/list") > lists; }));
  EXPECT_TRUE(WaitFor([&] { return detail->Find("like")->IsVisible(); }));
  EXPECT_FALSE(detail->Find("unlike")->IsVisible());
  // The page stays open for the new account; only what belonged to the first one is taken away.
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kCommentDetail);
  EXPECT_TRUE(InPanel<ui::RichEdit>("reply_writing_edit")->GetText().empty());
  EXPECT_FALSE(Visible("player_reply_writing_box"));
  EXPECT_FALSE(InPanel("post_reply_writing")->IsEnabled());
}

TEST_F(CommentsTest, ANewDiscussionCountsAndDeletedFromItsDetailLeavesAnEmptyDetail) {
  Start();
  SignIn(kPlainPhone);
  ASSERT_TRUE(Watch(kLongDrama));
  OpenDiscussions();
  ASSERT_TRUE(WaitFor([] { return Items(Discussions()).size() == 10; }));
  EXPECT_EQ(TextOf("player_comment_count"), "23");

  // A like of a review marks no discussion of the same id; one that got no answer is logged.
  CCommentSimplifiedBox* row = Items(Discussions())[0];
  ASSERT_FALSE(row->GetCommentData().liked);
  service().Inject("/client/like", Fault::HangUp(), 1);
  // The message names a review, but its id is that of a discussion on show. Reviews and
  // discussions are numbered apart, so the panel has to compare the kind as well as the id before
  // it marks a row.
  ui::SendMessage(Panel().GetHWND(), {UWM_COMMENT_LIKE, kLikeDramaComment,
                                      static_cast<LPARAM>(row->GetCommentData().id)});
  EXPECT_TRUE(row->Find("like")->IsVisible());
  EXPECT_FALSE(row->Find("unlike")->IsVisible());
  EXPECT_TRUE(WaitFor([this] {
    return Log().find("CCommentsTab::OnLikeRequest add user like return empty.") !=
           std::string::npos;
  }));

  Click(InPanel("comments_write_comment"));
  ASSERT_TRUE(WaitFor([] { return Visible("player_reply_writing_box"); }));
  InPanel<ui::RichEdit>("reply_writing_edit")->SetText(u"新开一个讨论");
  Settle();
  Click(InPanel("post_reply_writing"));
  ASSERT_TRUE(WaitFor([] { return LastTip() == "发布成功"; }));
  // 23 and the new one. The tab counts it at once, without a reload.
  EXPECT_EQ(TextOf("player_comment_count"), "24");
  const channel::CommentStruct posted = Items(Discussions())[0]->GetCommentData();
  EXPECT_EQ(posted.content, "新开一个讨论");

  // Deleted from its detail, it leaves that page empty, and the list goes without it when it
  // shows next.
  Click(Items(Discussions())[0]->Find("content"));
  ASSERT_TRUE(WaitFor([] { return Panel().GetPage() == SidebarPage::kCommentDetail; }));
  // Deleting from the detail page is answered by the empty page and not by a tip, so the label
  // must read the same afterwards.
  const std::string tip_before = LastTip();
  const std::size_t lists_asked = service().Requests("/comment/list").size();
  OpenMenu({.commentId = posted.id,
            .secondId = CAccountModel::GetInstance().GetUser().id,
            .actionKind = CommentActionParam::kMainComment});
  Click(InPanel("comment_delete"));
  ASSERT_TRUE(WaitFor([] { return Shows("comment_detail_empty_box"); }));
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kCommentDetail);
  EXPECT_FALSE(Shows("comment_detail_box"));
  EXPECT_FALSE(InPanel("comment_detail_write_reply")->IsEnabled());
  EXPECT_EQ(LastTip(), tip_before);
  Settle();
  // The list is out of sight, so its reload waits until the tab is shown again.
  EXPECT_EQ(service().Requests("/comment/list").size(), lists_asked);
  Click(InPanel("player_comment_detail_close"));
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kComments);
  // The count goes back from 24 to 23. The list may be empty during the reload, so that is tested
  // before its first row is read.
  EXPECT_TRUE(WaitFor([&] {
    return TextOf("player_comment_count") == "23" && !Items(Discussions()).empty() &&
           Items(Discussions())[0]->GetCommentData().id != posted.id;
  }));
}

TEST_F(CommentsTest, TheWriteTipShowsWholeBesideEitherButton) {
  Start();
  SignIn(kPlainPhone);
  ASSERT_TRUE(Watch(kLongDrama));
  OpenReviews();
  ASSERT_TRUE(WaitFor([] { return Items(Reviews()).size() == 10; }));
  // The tab takes its list back to the top a moment after it opens, which would undo the scroll.
  test::AdvanceClock(std::chrono::seconds(1));
  auto* tip = InPanel<ui::Box>("iwant_comment_tip_box");
  // At the top the header's button is on show, and at 400 the header has scrolled away and the
  // floating one takes over.
  for (const auto& [button, scroll] : {std::pair{"iwant_comment", 0}, {"i_want_comment", 400}}) {
    Reviews()->SetScrollPosY(scroll);
    ASSERT_TRUE(WaitFor([&] { return Shows(button); })) << button;
    Hover(InPanel(button));
    ASSERT_TRUE(WaitFor([] { return Shows("iwant_comment_tip_box"); })) << button;
    Settle();
    ScreenshotPlayer(std::string("sidebar-write-tip-") + button);
    const ui::Rect shown = tip->GetScreenRect();
    // Within its parent's rectangle, so no edge of the tip is cut off.
    EXPECT_TRUE(tip->GetParent()->GetScreenRect().Contains(shown)) << button;
    // As high as its content needs at this width, so no line of the text is lost either.
    EXPECT_GE(shown.Height(), tip->GetContentHeight(shown.Width())) << button;
    for (const char* each : {"iwant_comment", "i_want_comment"}) {
      // Only a button that shows can be covered, and at either scroll position one of the two may
      // be hidden.
      EXPECT_FALSE(Shows(each) && InPanel(each)->GetScreenRect().Intersects(shown)) << button;
    }
    EXPECT_EQ(TextOf("comment_played_time_tip"), "0/5分钟");
    // Moves on to something that has no tip, so that the next round has to bring the tip up by
    // itself.
    Hover(InPanel("player_drama_comment_count"));
    EXPECT_FALSE(Shows("iwant_comment_tip_box"));
  }
}

TEST_F(CommentsTest, AnEditOfTheOwnReviewOutlivesThePanelOpeningInFullScreen) {
  Start();
  SignIn(kPlainPhone);
  ASSERT_GT(PostReview(kLongDrama, 6).id, 0);
  ASSERT_TRUE(WatchedFiveMinutesOf(kLongDrama));
  ASSERT_TRUE(Watch(kLongDrama));
  OpenReviews();
  ASSERT_TRUE(WaitFor([] { return Shows("my_comment_box"); }));
  Click(InPanel("edit_my_comment"));
  ASSERT_EQ(Panel().GetPage(), SidebarPage::kCommentWriting);
  auto* edit = InPanel<ui::RichEdit>("comment_writing_edit");
  ASSERT_EQ(edit->GetText(), u"自己的点评");
  // The options are kept for the whole test. The checks at the end read the same controls after
  // the panel has moved to full screen.
  const auto levels = InPanel<ui::Box>("comment_writing_levels")->GetItems<ui::Option>();
  // The review's score of 6 is the third level: 2 * (2 + 1) = 6.
  EXPECT_TRUE(levels.at(2)->IsSelected());
  constexpr char16_t kEdited[] = u"改过的点评还没有发布，先留在这里";
  edit->SetText(kEdited);
  Click(levels.at(4));

  ClickInPlayer("fullscreen_ctrl");
  ClickInPlayer("selector_ctrl");
  Settle();
  // Opening the panel in full screen starts at the episode selector, so the writing page has been
  // left without publishing.
  ASSERT_EQ(Panel().GetPage(), SidebarPage::kSelector);
  OpenReviews();
  ASSERT_TRUE(WaitFor([] { return Shows("my_comment_box"); }));
  Click(InPanel("edit_my_comment"));
  ASSERT_EQ(Panel().GetPage(), SidebarPage::kCommentWriting);
  // Edit opens on the unsent draft and not on the published text, and the level chosen before has
  // to come back with it.
  EXPECT_EQ(edit->GetText(), kEdited);
  EXPECT_TRUE(levels.at(4)->IsSelected());
  EXPECT_FALSE(levels.at(2)->IsSelected());
}

}  // namespace
