/*
 * Drives the message centre from the top bar button through its tabs, against a local service
 * whose answers can be replaced, refused or held. Most tests call SignInAndCount and then Open, in
 * that order, so that the top bar's count is finished before the centre asks for its own. The
 * service logs each request, and the tests compare that log with counts taken before an action to
 * tell new requests from earlier ones. Lists are looked up through the open window, while unread
 * counts are read both from the badges and from CMessagesModel.
 */
#include <gmock/gmock.h>

#include <cstring>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/frame/main/main_frame.h"
#include "QvClient/frame/messages/message_full_window.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/messages_model.h"
#include "platform/kit/text_metrics.h"
#include "platform/kit/theme.h"
#include "tests/support/client/client_test.h"

namespace {

namespace demo = local_service::demo;
using local_service::Fault;
using test::Click;
using test::WaitFor;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr char kMessagesPath[] = "/user/message";
constexpr char kCountsPath[] = "/v3plus/user/msgCount";

// Looked up afresh at each call and null while the centre is closed, which is what the tests wait
// for after wnd_close.
CMessageFullWindow* Centre() {
  return dynamic_cast<CMessageFullWindow*>(test::FindWindow("MessageFullWindow"));
}

// Needs an open centre, since the result of Centre() is used as it is.
ui::ListBox& List(MessageKind kind) {
  return *Centre()->GetList(kind);
}

// Picks out the items of one type. The system list holds 15 items, for example, but gives 8 group
// boxes, because the lines between the days are left out.
template <typename Box>
std::vector<Box*> Items(MessageKind kind) {
  return List(kind).GetItems<Box>();
}

std::string Text(ui::Control* box, std::string_view name) {
  return nbase::WideToUtf8(box->Find(name)->GetText());
}

// Page answers as the service words them.
Fault Page(int page, bool last, const std::string& results) {
  // The results go in as raw JSON, so the caller writes the objects with commas between them and
  // leaves out the brackets. An empty string makes an empty list, and code and page data are
  // wrapped around it.
  return Fault::Reply(R"({"code":"0000","data":{"currentPage":)" + std::to_string(page) +
                      R"(,"isEnd":)" + (last ? "true" : "false") + R"(,"results":[)" + results +
                      "]}}");
}

class MessageCentreTest : public test::EditionsTest {
 protected:
  // Until the top bar has counted the unread messages, whose answer would overtake the centre's.
  void SignInAndCount(const std::string& phone = demo::kPlainPhone) {
    StartSignedIn(phone);
    ASSERT_TRUE(WaitFor([] { return test::TextOf("user_msg_count_tip") == "99+"; }));
  }

  void Open() {
    // Taken before the click, so that counted + 1 below stands for the one request which opening
    // the centre adds.
    const std::size_t counted = service().Requests(kCountsPath).size();
    Click("main_message_btn");
    ASSERT_TRUE(
        WaitFor([] { return Centre() && !Items<ui::Control>(MessageKind::kSystem).empty(); }));
    // The centre's own count, which comes after the first page and shows the system badge again.
    ASSERT_TRUE(WaitFor([&] {
      // A request in the log has not been answered yet. The system count above zero shows that the
      // answer has arrived as well, so that it cannot change badges in the middle of a test.
      return service().Requests(kCountsPath).size() == counted + 1 &&
             CMessagesModel::GetInstance().GetUnreadCount(MessageKind::kSystem) > 0;
    }));
  }

  // Scrolls the list to its end and turns the wheel once more.
  void WheelAtEnd(MessageKind kind) {
    // The scroll range depends on the layout. Rows that have just been added would otherwise be
    // missing from it, and the list would stop short of its real end.
    Centre()->UpdateLayout();
    ui::ListBox& list = List(kind);
    list.SetScrollPosY(list.GetScrollRange().y);
    test::Wheel(&list, -1);
  }

  // Lists the page numbers asked for by one tab, in the order of the log. A page that was asked
  // for again appears twice, as in 1, 2, 2, so the result shows retries as well as progress.
  std::vector<std::string> SentPages(const std::string& action_type) {
    std::vector<std::string> pages;
    for (const auto& request : service().Requests(kMessagesPath)) {
      if (request.Param("actionType") == action_type) pages.push_back(request.Param("page"));
    }
    return pages;
  }

  // Takes the name of any control that chooses the tab, its badge included. It waits for the exact
  // number of items, so a page shown twice makes it fail just like a missing one.
  void OpenTab(const char* option, MessageKind kind, std::size_t items) {
    Click(option);
    ASSERT_TRUE(
        WaitFor([&] { return List(kind).IsShown() && List(kind).GetCount() == int(items); }));
  }
};
FOR_BOTH_EDITIONS(MessageCentreTest);

TEST_P(MessageCentreTest, OpensOnGroupedSystemMessagesWithTheUnreadCounts) {
  SignInAndCount();
  Open();
  Screenshot("messages-system");
  // TextOf puts the name of a control it does not find into its answer, so this text means that
  // the badge is gone, not that it is blank.
  EXPECT_EQ(test::TextOf("user_msg_count_tip"), "<no user_msg_count_tip>")
      << "Opening the message centre sees the messages that the top bar counted.";
  const local_service::Request request = service().Requests(kMessagesPath).back();
  EXPECT_EQ(request.Param("actionType"), "system_message");
  EXPECT_EQ(request.Param("page"), "1");
  EXPECT_EQ(request.Param("rows"), "20");
  EXPECT_EQ(request.Param("vipExtension"), "true");

  // Twenty notices of eight days, one of them without text; a line joins each day to the next.
  const auto groups = Items<CSystemMessageFullGroupBox>(MessageKind::kSystem);
  ASSERT_EQ(groups.size(), 8u);
  // Eight groups and the seven lines between them make 15.
  EXPECT_EQ(List(MessageKind::kSystem).GetCount(), 15);
  std::vector<int> entries;
  for (auto* group : groups) entries.push_back(group->Find<ui::VBox>("message_list")->GetCount());
  EXPECT_THAT(entries, ElementsAre(2, 2, 2, 2, 2, 2, 2, 2));
  EXPECT_THAT(Text(groups[0], "message_time"), testing::MatchesRegex("[0-9]+年[0-9]+月[0-9]+日"));
  EXPECT_NE(Text(groups[0], "message_time"), Text(groups[1], "message_time"));
  // The group is as high as its wrapped entries.
  for (auto* group : groups) {
    // A group has 24 of its own, and each entry adds its height and 12. Two entries of 20 would
    // make 24 + 32 + 32 = 88.
    int height = 24;
    for (auto* entry : group->Find<ui::VBox>("message_list")->GetItems<ui::Control>()) {
      height += entry->GetHeight() + 12;
    }
    EXPECT_EQ(group->GetHeight(), height);
  }
  EXPECT_GT(groups[1]->GetHeight(), groups[0]->GetHeight()) << "A long notice wraps.";

  struct Badge {
    const char* name;
    std::string text;
    std::string picture;
  };
  // The picture goes by the length of the text: one, two or three characters. The names are
  // compared with their extension, so count_tip.png does not match count_tip2.png.
  for (const Badge& badge : {Badge{"comment_cnt_tip", "7", "count_tip.png"},
                             Badge{"like_cnt_tip", "15", "count_tip2.png"},
                             Badge{"fans_cnt_tip", "42", "count_tip2.png"},
                             Badge{"system_cnt_tip", "99+", "count_tip3.png"},
                             Badge{"feedback_cnt_tip", "2", "count_tip.png"}}) {
    EXPECT_EQ(test::TextOf(badge.name), badge.text);
    EXPECT_THAT(Centre()->Find(badge.name)->GetBkImage(), HasSubstr(badge.picture));
  }

  // Hidden, not destroyed, and opened again on the system messages with new counts.
  Click("wnd_close");
  ASSERT_TRUE(WaitFor([] { return !Centre(); }));
  Open();
  // One first page for each opening: the second opening starts over instead of going on with page
  // 2.
  EXPECT_THAT(SentPages("system_message"), ElementsAre("1", "1"));
}

TEST_P(MessageCentreTest, ShowsRepliesLikesAndFollowersAndPagesToTheEnd) {
  SignInAndCount();
  Open();
  OpenTab("message_type_comment_opt", MessageKind::kComments, 20);
  EXPECT_EQ(test::TextOf("comment_cnt_tip"), "<no comment_cnt_tip>");
  auto comments = Items<CCommentMessageBox>(MessageKind::kComments);
  // A comment on the user's review, with its score, and a reply to the user.
  EXPECT_EQ(Text(comments[0], "reply_title"), "青柠不加糖 对我的影评发表了评论：");
  EXPECT_TRUE(comments[0]->Find("score_box")->IsShown());
  EXPECT_EQ(Text(comments[0], "score_title"), "很差");
  EXPECT_EQ(Text(comments[0], "score_value"), "2.0");
  EXPECT_THAT(Text(comments[1], "reply_title"), testing::MatchesRegex("北窗听雨 回复 .+: "));
  EXPECT_FALSE(comments[1]->Find("score_box")->IsShown());
  EXPECT_EQ(Text(comments[1], "source_comment_content"), "配乐很用心");
  // Its picture, in a cache file of its own.
  ui::Control* picture = comments[0]->Find("comment_img");
  // The picture arrives after the text, so it has to be polled.
  ASSERT_TRUE(WaitFor([&] { return picture->GetBkImage().find("/album/") != std::string::npos; }));
  EXPECT_FALSE(comments[1]->Find("comment_img")->IsVisible());
  Screenshot("messages-comments");

  // Each turn of the wheel at the end brings one page: 20 items become 40, and the third page adds
  // its five to make 45.
  WheelAtEnd(MessageKind::kComments);
  ASSERT_TRUE(WaitFor([] { return List(MessageKind::kComments).GetCount() == 40; }));
  WheelAtEnd(MessageKind::kComments);
  ASSERT_TRUE(WaitFor([] { return List(MessageKind::kComments).GetCount() == 45; }));
  // The third page was the last, but had messages: one more turn finds the end.
  WheelAtEnd(MessageKind::kComments);
  ASSERT_TRUE(WaitFor([] { return test::FindText(u"已经到底啦～"); }));
  // After the end has been found a turn must send nothing. Waiting for the network thread gives a
  // wrong fifth request time to reach the log before it is compared.
  WheelAtEnd(MessageKind::kComments);
  ASSERT_TRUE(test::WaitForThreads({kThreadNet}));
  EXPECT_THAT(SentPages("comment"), ElementsAre("1", "2", "3", "4"));

  // The badge is part of its tab.
  OpenTab("like_cnt_tip", MessageKind::kLikes, 20);
  auto likes = Items<CCommentMessageBox>(MessageKind::kLikes);
  EXPECT_EQ(Text(likes[0], "reply_title"), "青柠不加糖 赞了你的影评：");
  EXPECT_EQ(Text(likes[0], "score_title"), "力荐");
  EXPECT_EQ(Text(likes[1], "reply_title"), "北窗听雨 赞了你的评论：");
  EXPECT_EQ(Text(likes[1], "source_comment_content"), "你说的那个细节我二刷才发现");
  EXPECT_EQ(Text(likes[2], "reply_title"), "追剧的猫 赞了你的回复：");
  EXPECT_FALSE(likes[2]->Find("reply_content")->IsVisible());
  Screenshot("messages-likes");

  OpenTab("message_type_fans_opt", MessageKind::kFollowers, 20);
  auto followers = Items<CMessageFansBox>(MessageKind::kFollowers);
  EXPECT_EQ(Text(followers[0], "fans_name"), "青柠不加糖");
  EXPECT_EQ(Text(followers[0], "fans_content"), "关注了你");
  for (auto* follower : followers)
    EXPECT_EQ(follower->GetFixedHeight(), ui::GetClassFigure("message_fans_item", "height"));
  ASSERT_TRUE(WaitFor([&] {
    return followers[0]->Find("head_img")->GetBkImage().find("/album/") != std::string::npos;
  }));
  Screenshot("messages-followers");

  // The browser shows the feedback with the login, through a page of the user's: no command line
  // holds the token.
  Click("message_type_feedback_opt");
  ASSERT_FALSE(Launched().empty());
  const std::string opened = Launched().back().arguments.at(0);
  EXPECT_THAT(opened, Not(HasSubstr(GetLoginToken())));
  ASSERT_THAT(opened, testing::StartsWith("file://"));
  // The address stands in a quoted HTML attribute, so its ampersands are written as entities. The
  // closing quote in the expected text makes sure that the token ends the address.
  EXPECT_THAT(
      test::ReadFile(opened.substr(std::strlen("file://"))),
      HasSubstr("/feedback/list?&amp;ct=" + CQvClientEnvManager::GetInstance().GetClientType() +
                "&amp;token=" + GetLoginToken() + "\""));
  EXPECT_TRUE(test::WaitForText(u"反馈记录已在浏览器中打开"));
  EXPECT_EQ(test::TextOf("feedback_cnt_tip"), "<no feedback_cnt_tip>");

  // Without a browser the tab says so.
  FailLaunches();
  // Goes by way of another tab so that the feedback tab is chosen anew and tries to open the
  // browser again.
  Click("message_type_system_opt");
  Click("message_type_feedback_opt");
  EXPECT_TRUE(test::WaitForText(u"反馈记录页面无法打开，请检查默认浏览器"));
  EXPECT_FALSE(test::FindText(u"反馈记录已在浏览器中打开"));
}

TEST_P(MessageCentreTest, AFailedPageIsAskedForAgainAndALateOneIsDropped) {
  SignInAndCount(demo::kVipPhone);
  Open();
  // Nobody follows this account.
  Click("message_type_fans_opt");
  ASSERT_TRUE(WaitFor([] { return Centre()->Find("empty_root_box")->IsShown(); }));
  Screenshot("messages-empty");
  Click("message_type_feedback_opt");
  EXPECT_TRUE(test::WaitForText(u"反馈记录已在浏览器中打开"))
      << "Another tab's emptiness has gone.";

  OpenTab("message_type_comment_opt", MessageKind::kComments, 20);
  // An empty answer and a refused one must both leave the page number where it was. Each fault
  // lasts for one request, so the third turn gets the real page 2, and the log reads 1, 2, 2, 2.
  for (Fault fault : {Fault::Empty(), Fault::Refuse()}) {
    service().Inject(kMessagesPath, fault, 1);
    const std::size_t sent = SentPages("comment").size();
    WheelAtEnd(MessageKind::kComments);
    // Waiting for the request alone is not enough: the next round would start with this answer
    // still on its way. The hidden loading box marks the end of the attempt.
    ASSERT_TRUE(WaitFor([&] {
      return SentPages("comment").size() == sent + 1 && !Centre()->Find("loading_box")->IsVisible();
    }));
  }
  WheelAtEnd(MessageKind::kComments);
  ASSERT_TRUE(WaitFor([] { return List(MessageKind::kComments).GetCount() == 40; }));
  EXPECT_THAT(SentPages("comment"), ElementsAre("1", "2", "2", "2"));

  // A tab left while its first page is on its way, and chosen again: that page shows once.
  const auto hold_next = [&] {
    const std::size_t sent = service().Requests(kMessagesPath).size();
    service().Inject(kMessagesPath, Fault::Hold(), 1);
    return [this, sent] { return service().Requests(kMessagesPath).size() == sent + 1; };
  };
  OpenTab("message_type_like_opt", MessageKind::kLikes, 20);
  std::function<bool()> held = hold_next();
  Click("message_type_comment_opt");
  ASSERT_TRUE(WaitFor(held));
  // Choosing the likes and then the comments again sends a new first page while the old one is
  // still held.
  OpenTab("message_type_like_opt", MessageKind::kLikes, 20);
  OpenTab("message_type_comment_opt", MessageKind::kComments, 20);
  service().Release();
  // Lets the late answer be dealt with before the count is checked; checked earlier, the count
  // would be right even if that answer were about to be added.
  ASSERT_TRUE(test::WaitForThreads({kThreadNet}));
  // The first page was asked for twice, so adding both answers would make 40.
  EXPECT_EQ(List(MessageKind::kComments).GetCount(), 20);

  // Another tab's late page is not shown.
  held = hold_next();
  Click("message_type_like_opt");
  ASSERT_TRUE(WaitFor(held));
  Click("message_type_comment_opt");
  service().Release();
  ASSERT_TRUE(WaitFor([] { return List(MessageKind::kComments).GetCount() == 20; }));
  ASSERT_TRUE(test::WaitForThreads({kThreadNet}));
  // The 20 likes shown before went when the tab was chosen again, and the held page must not fill
  // the list after the user has left, so nothing remains.
  EXPECT_EQ(List(MessageKind::kLikes).GetCount(), 0);
}

// Signed out meanwhile, a retry asks nothing, so the tab shows its lists as they are, not a wait.
TEST_P(MessageCentreTest, ARetryWhileSignedOutDoesNotWaitForever) {
  SignInAndCount();
  Open();
  service().Inject(kMessagesPath, Fault::Refuse(), 1);
  Click("message_type_comment_opt");
  ASSERT_TRUE(WaitFor([] { return Centre()->Find("retry_btn")->IsShown(); }));
  // Counted after the refused request, so the same number at the end means that the retry sent
  // nothing.
  const std::size_t sent = service().Requests(kMessagesPath).size();
  CAccountModel::GetInstance().SignOut();
  Click("retry_btn");
  EXPECT_TRUE(WaitFor([] {
    return !Centre()->Find("load_failure")->IsShown() &&
           Centre()->Find("content_root_box")->IsShown();
  }));
  EXPECT_EQ(service().Requests(kMessagesPath).size(), sent);
}

// A tab whose messages did not come has not been read: its badge stays until they do.
TEST_P(MessageCentreTest, ATabThatCouldNotLoadKeepsItsBadge) {
  SignInAndCount();
  Open();
  ASSERT_EQ(test::TextOf("comment_cnt_tip"), "7");
  service().Inject(kMessagesPath, Fault::Refuse(), 1);
  Click("message_type_comment_opt");
  ASSERT_TRUE(WaitFor([] { return Centre()->Find("retry_btn")->IsShown(); }));
  EXPECT_EQ(test::TextOf("comment_cnt_tip"), "7");
  EXPECT_EQ(CMessagesModel::GetInstance().GetUnreadCount(MessageKind::kComments), 7);

  // The refusal was good for one request, so this retry gets the real page, and only then do the
  // messages count as read.
  Click("retry_btn");
  ASSERT_TRUE(WaitFor([] { return List(MessageKind::kComments).GetCount() == 20; }));
  EXPECT_EQ(CMessagesModel::GetInstance().GetUnreadCount(MessageKind::kComments), 0);
}

// A count that the service refused says nothing of the unread messages: the badges keep theirs.
TEST_P(MessageCentreTest, ARefusedCountLeavesTheBadgesAsTheyWere) {
  SignInAndCount();
  Open();
  ASSERT_EQ(test::TextOf("comment_cnt_tip"), "7");
  Click("wnd_close");
  ASSERT_TRUE(WaitFor([] { return !Centre(); }));

  // No count is given, so all count requests from here on are refused. Open() is not used because
  // it waits for a system count that a refused answer may not bring.
  service().Inject(kCountsPath, Fault::Refuse());
  const std::size_t counted = service().Requests(kCountsPath).size();
  Click("main_message_btn");
  ASSERT_TRUE(WaitForRequest(kCountsPath, counted + 1));
  // The request has only been seen so far. The refusal must have been handled before the badges
  // can show that it changed nothing.
  ASSERT_TRUE(test::WaitForThreads({kThreadNet}));
  EXPECT_EQ(test::TextOf("comment_cnt_tip"), "7");
  EXPECT_EQ(test::TextOf("fans_cnt_tip"), "42");
}

TEST_P(MessageCentreTest, SizesItemsToTheirTexts) {
  const std::string long_text(200, 'x');
  // The query part narrows each fault to the requests of one tab, so the two answers wait side by
  // side for their own request. Both must be in place before Open(), which asks for the system
  // messages at once.
  service().Inject(
      kMessagesPath + std::string("?&actionType=comment"),
      Page(1, false,
           R"({"id":1,"actionId":0,"score":7.9,"content":"一","author":{"nickName":"甲"},
                       "target":{"title":")" +
               long_text + R"("}},
                     {"id":1,"actionId":0,"score":12,"content":"二","author":{"nickName":"乙"},"target":{}})"),
      1);
  // The Ts that group the notices, without ids: none of them may be left out of a group's height.
  service().Inject(kMessagesPath + std::string("?&actionType=system_message"),
                   Page(1, true,
                        R"({"createTimeStr":"T1","content":"一"},
                     {"createTimeStr":"T1","content":")" +
                            std::string(400, 'y') + R"("},
                     {"createTimeStr":"T2","content":"三"},
                     {"createTimeStr":"T1","content":""},
                     {"createTimeStr":"T1","content":"五"})"),
                   1);
  SignInAndCount();
  Open();
  const auto groups = Items<CSystemMessageFullGroupBox>(MessageKind::kSystem);
  // The notices come as T1, T1, T2, T1, T1. Grouping goes by the text and not by neighbours, so
  // the fifth joins the first group across T2. The fourth has no content and gives no entry, which
  // leaves three entries under T1.
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(List(MessageKind::kSystem).GetCount(), 3) << "One line between the two.";
  EXPECT_EQ(Text(groups[0], "message_time"), "T1");
  const auto entries = groups[0]->Find<ui::VBox>("message_list")->GetItems<ui::Control>();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(nbase::WideToUtf8(entries[2]->GetText()), "五");
  // Heights are final only after a layout, so they are polled. The long notice must be higher than
  // the short one, and the sum has to include all three entries.
  ASSERT_TRUE(WaitFor([&] {
    return entries[1]->GetHeight() > entries[0]->GetHeight() &&
           groups[0]->GetHeight() == 24 + entries[0]->GetHeight() + entries[1]->GetHeight() +
                                         entries[2]->GetHeight() + 3 * 12;
  }));

  // Both comments carry the id 1, and both have to show: an equal id within a page does not drop
  // an item.
  OpenTab("message_type_comment_opt", MessageKind::kComments, 2);
  auto comments = Items<CCommentMessageBox>(MessageKind::kComments);
  EXPECT_EQ(Text(comments[0], "score_title"), "还行");
  // The fraction is cut off and not rounded, so 7.9 becomes 7.0. A score above the scale is held
  // at its top, so 12 becomes 10.0.
  EXPECT_EQ(Text(comments[0], "score_value"), "7.0");
  EXPECT_EQ(Text(comments[1], "score_title"), "力荐");
  EXPECT_EQ(Text(comments[1], "score_value"), "10.0");
  // A quoted review takes at most two lines; none leaves the quoted area at its least height.
  const int line = ui::GetLineHeight("system_13");
  EXPECT_EQ(comments[0]->Find("source_comment_content")->GetFixedHeight(), 2 * line);
  // With a line height of 18 this is 36 + 46 = 82. Without a quote the sum would be 46, below the
  // least height of 68 that the next line expects.
  EXPECT_EQ(comments[0]->Find("source_comment_box")->GetFixedHeight(), 2 * line + 46);
  EXPECT_EQ(comments[1]->Find("source_comment_box")->GetFixedHeight(), 68);
  EXPECT_FALSE(comments[1]->Find("source_comment_content")->IsVisible());
  EXPECT_EQ(comments[1]->Find("score_box")->GetMargin().top, 17);
  for (auto* comment : comments) {
    const int stars_lit = [&] {
      int lit = 0;
      for (auto* star : comment->Find<ui::HBox>("score_star_box")->GetItems<ui::Control>()) {
        // The comparison adds 1 for a lit star and 0 for the others.
        lit += star->GetBkImage().find("star10hot") != std::string::npos;
      }
      return lit;
    }();
    // Two points light one star, and an odd point lights none: 7 gives 3 stars and 10 gives 5.
    EXPECT_EQ(stars_lit, comment == comments[0] ? 3 : 5);
  }
}

TEST_P(MessageCentreTest, AskSignedOutUsersToSignIn) {
  Start();
  Click("main_message_btn");
  // The login window is awaited first, because the two checks below would also hold before the
  // click has had any effect.
  EXPECT_TRUE(WaitFor([] { return test::FindWindow(EditionName("LoginUI")); }));
  EXPECT_EQ(test::FindWindow("MessageFullWindow"), nullptr);
  EXPECT_TRUE(service().Requests(kMessagesPath).empty());
}

// Needs neither window nor service, as the text is made by a static method from a message built in
// place.
TEST(MessageActionTextTest, NamesWhoDidWhat) {
  using Kind = CCommentMessageBox::Kind;
  struct Case {
    Kind kind;
    std::string action_type;
    std::int64_t action_id;
    const char16_t* text;
  };
  // For a comment the action id decides: 5 makes it a reply that names the receiver, 0 a comment
  // on the user's review. For a like the action type decides what was liked, and a type it does
  // not know leaves just the author's name.
  const Case cases[] = {
      {Kind::kComment, "comment", 5, u"甲 回复 乙: "},
      {Kind::kComment, "comment", 0, u"甲 对我的影评发表了评论："},
      {Kind::kLike, "like", 0, u"甲 赞了你的影评："},
      {Kind::kLike, "likeComment", 0, u"甲 赞了你的评论："},
      {Kind::kLike, "likeReply", 0, u"甲 赞了你的回复："},
      {Kind::kLike, "reward", 0, u"甲"},
  };
  for (const Case& item : cases) {
    const login::UserMessageStruct message{.reply2NickName = "乙",
                                           .actionType = item.action_type,
                                           .actionId = item.action_id,
                                           .author = {.nickName = "甲"}};
    EXPECT_EQ(CCommentMessageBox::GetActionText(item.kind, message), item.text) << item.action_type;
  }
  // The limit lies between these two: 99 is still written out, and from 100 on the text stays at
  // three characters.
  EXPECT_EQ(FormatUnreadCount(99), "99");
  EXPECT_EQ(FormatUnreadCount(100), "99+");
}

}  // namespace
