#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/ui/comment/comment_action.h"
#include "QvClient/ui/comment/comment_detail_box.h"
#include "QvClient/ui/comment/comment_detail_reply_box.h"
#include "QvClient/ui/comment/comment_image_box.h"
#include "QvClient/ui/comment/comment_reply_of_reply_box.h"
#include "QvClient/ui/comment/comment_simplified_box.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/controls.h"
#include "platform/kit/list_box.h"
#include "platform/kit/theme.h"
#include "tests/support/api/body_keeper.h"
#include "tests/support/client/client_test.h"
#include "tests/support/player/player_test.h"

namespace {

using Kind = CCommentSimplifiedBox::Kind;
using test::WaitFor;

// Keeps what the comment boxes tell the side panel.
class PanelStandIn : public ui::Window {
 public:
  std::vector<ui::Message> received;

 private:
  std::string GetWindowClassName() const override { return "PanelStandIn"; }
  LRESULT HandleMessage(const ui::Message& message) override {
    // The test is by range, so it rests on the comment messages having ids between these two ends.
    // A message numbered outside them would not be recorded for the tests.
    if (message.id >= UWM_COMMENT_OPEN_DRAMA_DETAIL && message.id <= UWM_COMMENT_OPEN_DETAIL) {
      received.push_back(message);
    }
    return Window::HandleMessage(message);
  }
};

class CommentBoxTest : public test::ClientTest {
 protected:
  CommentBoxTest() : ClientTest(kEditionA) {
    Start();
    auto panel = std::make_unique<PanelStandIn>();
    // The raw pointer has to be taken before the move below, which hands the window over and
    // leaves the local pointer empty.
    panel_ = panel.get();
    ui::Window::Create(std::move(panel), {.kind = ui::WindowKind::kTopLevel});
    panel_->SetRect(ui::Rect::At({50, 60}, {360, 700}));
    panel_->Show(ui::Activation::kTakeFocus);
    list_ = panel_->GetRoot()->Emplace<ui::ListBox>();
  }

  // The kind is fixed when the row is built, and the data follows. Settling before the return lets
  // callers read or click the row straight away.
  CCommentSimplifiedBox* AddRow(Kind kind, const channel::CommentStruct& comment) {
    auto* row = list_->Emplace<CCommentSimplifiedBox>(test::Controls(), kind);
    row->SetCommentData(comment);
    test::Settle();
    return row;
  }
  // The cast is unchecked: the name must belong to an existing label.
  std::string Text(ui::Control* row, std::string_view name) {
    return nbase::WideToUtf8(static_cast<ui::Label*>(row->Find(name))->GetText());
  }
  bool Shown(ui::Control* row, std::string_view name) { return row->Find(name)->IsVisible(); }
  std::vector<UINT> Received() const {
    std::vector<UINT> ids;
    for (const auto& message : panel_->received) ids.push_back(message.id);
    return ids;
  }

  // The shared starting point of the tests, which count on id 77, author 5 and 3 likes. A test
  // changes its own copy.
  static channel::CommentStruct Review() {
    channel::CommentStruct review;
    review.id = 77;
    review.authorId = 5;
    review.authorName = "阿青";
    review.author.nickName = "阿青";
    review.score = 7.6f;
    review.likeCount = 3;
    return review;
  }

  PanelStandIn* panel_ = nullptr;
  ui::ListBox* list_ = nullptr;
};

TEST_F(CommentBoxTest, LongTextIsCutWholeAndExpandsAndCollapsesInPlace) {
  // 91 units, then a character of two: cutting at 92 would split it.
  std::string text;
  for (int i = 0; i < 91; ++i) text += "好";
  text += "😀";
  for (int i = 0; i < 40; ++i) text += "看";
  channel::CommentStruct review = Review();
  review.content = text;
  // The first name has 13 characters and is cut to 10 with dots. The second text has 18 and is
  // split into a first line of 13 and a second of 5.
  review.replies = {{.authorName = "十二个字的名字真的太长了啊", .content = "同意同意同意"},
                    {.authorName = "一位朋友", .content = "这一条回复足够长以至于要分成两行显示"}};
  // Larger than the number of replies given, so the caption is shown to come from this count and
  // not from the list.
  review.replyCount = 3;
  CCommentSimplifiedBox* row = AddRow(Kind::kDramaComment, review);

  // Each of the 91 characters takes 3 bytes in UTF-8, so 273 bytes remain. The emoji would be
  // units 92 and 93 in UTF-16 and is left out whole.
  EXPECT_EQ(Text(row, "content"), text.substr(0, 91 * 3) + "...") << "never half a pair";
  EXPECT_TRUE(Shown(row, "expand_content"));
  EXPECT_EQ(Text(row, "score_star_title"), "推荐");
  EXPECT_EQ(Text(row, "replyer1"), "十二个字的名字真的太...：");
  EXPECT_EQ(Text(row, "reply2_content"), "这一条回复足够长以至于要分");
  EXPECT_EQ(Text(row, "reply2_content2"), "成两行显示");
  EXPECT_EQ(Text(row, "check_more_comments"), "查看3条评论");
  EXPECT_THAT(Text(row, "time_area"), testing::EndsWith("·未知"));

  const int collapsed = row->GetFixedHeight();
  list_->SetScrollPosY(0);
  test::Click(row->Find("expand_content"));
  EXPECT_EQ(Text(row, "content"), text);
  EXPECT_EQ(Text(row, "expand_content"), "收起");
  EXPECT_GT(row->GetFixedHeight(), collapsed);
  test::Click(row->Find("expand_content"));
  EXPECT_EQ(row->GetFixedHeight(), collapsed);
  EXPECT_EQ(Text(row, "expand_content"), "展开");

  channel::CommentStruct exact = Review();
  // Exactly 92 units still fit, so the text stays whole and has no button to expand it. With no
  // replies, the reply box is hidden too.
  exact.content = std::string(92, 'b');
  CCommentSimplifiedBox* whole = AddRow(Kind::kDramaComment, exact);
  EXPECT_EQ(Text(whole, "content"), exact.content);
  EXPECT_FALSE(Shown(whole, "expand_content"));
  EXPECT_FALSE(Shown(whole, "comment_reply_box"));
}

TEST_F(CommentBoxTest, StarsFollowTheScore) {
  // Zero is a real score with its own verdict, not a missing one, and 3.5 and 7.6 show that
  // fractions are accepted.
  const std::pair<float, std::string> cases[] = {
      {7.6f, "推荐"}, {0, "很差"}, {3.5f, "较差"}, {10, "力荐"}};
  for (const auto& [score, verdict] : cases) {
    channel::CommentStruct review = Review();
    review.score = score;
    CCommentSimplifiedBox* row = AddRow(Kind::kDramaComment, review);
    EXPECT_EQ(Text(row, "score_star_title"), verdict) << score;
  }
  // The same data with a score of 7.6 shows no stars once the kind is a discussion.
  CCommentSimplifiedBox* discussion = AddRow(Kind::kComment, Review());
  EXPECT_FALSE(Shown(discussion, "score_star_parent_box"));
}

TEST_F(CommentBoxTest, SignedOutLikeAndUnlikeOpenTheLoginWindowAndChangeNothing) {
  channel::CommentStruct liked = Review();
  liked.liked = true;
  CCommentSimplifiedBox* row = AddRow(Kind::kDramaComment, Review());
  CCommentSimplifiedBox* liked_row = AddRow(Kind::kDramaComment, liked);

  for (CCommentSimplifiedBox* box : {row, liked_row}) {
    // A row that is already liked offers the opposite button, so each row is clicked on the one it
    // shows.
    test::Click(box->Find(box == row ? "like" : "unlike"));
    ASSERT_TRUE(WaitFor([] { return test::FindWindow(EditionName("LoginUI")) != nullptr; }));
    test::FindWindow(EditionName("LoginUI"))->Close(1);
    test::Settle();
    EXPECT_EQ(Text(box, "like_count"), "3");
  }
  // Neither click may leave a trace: no message to the panel, no new count and no swapped button.
  EXPECT_TRUE(panel_->received.empty());
  EXPECT_TRUE(Shown(row, "like"));
  EXPECT_TRUE(Shown(liked_row, "unlike"));
}

TEST_F(CommentBoxTest, ActionsTellThePanelWithTheCodesOfTheirKind) {
  SignIn();
  CCommentSimplifiedBox* review = AddRow(Kind::kDramaComment, Review());
  test::Click(review->Find("like"));
  // The row counts by itself, 3 to 4 and back to 3, without waiting for the panel.
  EXPECT_EQ(Text(review, "like_count"), "4");
  EXPECT_TRUE(Shown(review, "unlike"));
  test::Click(review->Find("unlike"));
  EXPECT_EQ(Text(review, "like_count"), "3");
  test::Click(review->Find("content"));
  ASSERT_TRUE(WaitFor([&] { return panel_->received.size() == 3; }));
  // For a drama comment, the action code travels in wparam and the comment's id in lparam. Opening
  // the comment is a message of its own with the id in wparam.
  EXPECT_EQ(panel_->received[0].wparam, WPARAM{kLikeDramaComment});
  EXPECT_EQ(panel_->received[0].lparam, 77);
  EXPECT_EQ(panel_->received[1].wparam, WPARAM{kUnlikeDramaComment});
  EXPECT_EQ(panel_->received[2].id, UWM_COMMENT_OPEN_DRAMA_DETAIL);
  EXPECT_EQ(panel_->received[2].wparam, WPARAM{77});

  // Starts the record afresh so that the indexes below begin at 0 for the second kind.
  panel_->received.clear();
  list_->RemoveAll();
  CCommentSimplifiedBox* discussion = AddRow(Kind::kComment, Review());
  test::Click(discussion->Find("like"));
  test::Click(discussion->Find("reply"));
  test::Click(discussion->Find("content"));
  ASSERT_TRUE(WaitFor([&] { return panel_->received.size() == 3; }));
  EXPECT_EQ(panel_->received[0].wparam, WPARAM{kLikeComment});
  EXPECT_EQ(panel_->received[1].id, UWM_COMMENT_REPLY);
  EXPECT_EQ(panel_->received[1].wparam, WPARAM{kReplyToDiscussion});
  const auto* action = panel_->received[1].GetPayload<CommentActionParam>();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->commentId, 77);
  EXPECT_EQ(action->secondId, 5);
  EXPECT_EQ(action->secondText, "阿青");
  // A discussion opens with another message than a review and carries the whole comment as
  // payload, not just an id.
  EXPECT_EQ(panel_->received[2].id, UWM_COMMENT_OPEN_DETAIL);
  ASSERT_NE(panel_->received[2].GetPayload<channel::CommentStruct>(), nullptr);
}

TEST_F(CommentBoxTest, PicturesFillThreeColumnsAndOpenLarge) {
  channel::CommentStruct review = Review();
  for (int number = 0; number < 4; ++number) {
    review.images.push_back({.url = service().PosterUrl(1001 + number)});
  }
  CCommentSimplifiedBox* row = AddRow(Kind::kComment, review);
  auto* grid = static_cast<ui::Box*>(row->Find("img_list_box"));
  // Four pictures in three columns need two rows, so two placeholders fill the grid up to 6 cells.
  // Index 5 is the last of them.
  EXPECT_EQ(grid->GetCount(), 6);
  ui::Control* first = grid->GetItemAt(0);
  // A cell gets its data id when its picture arrives, and the click sends that path, so the click
  // must wait for it.
  ASSERT_TRUE(WaitFor([&] { return !first->GetDataID().empty(); }));
  test::Click(first);
  test::Click(grid->GetItemAt(5));
  ASSERT_TRUE(WaitFor([&] { return panel_->received.size() == 2; }));
  ASSERT_NE(panel_->received[0].GetPayload<WString>(), nullptr);
  EXPECT_EQ(nbase::WideToUtf8(*panel_->received[0].GetPayload<WString>()), first->GetDataID());
  EXPECT_EQ(panel_->received[1].id, UWM_COMMENT_OPEN_DETAIL) << "a placeholder opens the comment";
}

}  // namespace

namespace {

TEST_F(CommentBoxTest, AThumbnailOffersItsCloseButtonUnderThePointerAndTellsWhichEditorLostIt) {
  auto* row = list_->Emplace<ui::HBox>();
  row->SetFixedHeight(56);
  std::vector<CCommentImageBox*> boxes;
  // The editor given here decides which message a closed thumbnail sends, as the final comparison
  // shows.
  for (const auto editor : {CCommentImageBox::Editor::kComment, CCommentImageBox::Editor::kReply}) {
    auto* box = row->Emplace<CCommentImageBox>(editor);
    box->SetFixedSize({56, 56});
    box->SetMargin({0, 0, 8, 0});
    boxes.push_back(box);
  }
  test::Settle();
  ui::Control* close = boxes[0]->Find("close");
  EXPECT_FALSE(close->IsVisible());
  test::Hover(test::PointIn(boxes[0]->Find("poster"), 0.3, 0.7));
  EXPECT_TRUE(close->IsVisible());
  test::Hover(close);
  EXPECT_TRUE(close->IsVisible()) << "the close button lies inside the box";
  // A click on the picture itself must not remove it; that is left to the close button.
  test::Click(boxes[0]->Find("poster"));
  EXPECT_TRUE(boxes[0]->IsVisible());
  test::MoveMouseAway();
  EXPECT_FALSE(close->IsVisible());

  for (CCommentImageBox* box : boxes) {
    test::MoveMouseAway();
    test::Hover(test::PointIn(box->Find("poster"), 0.4, 0.6));
    test::Click(box->Find("close"));
    EXPECT_FALSE(box->IsVisible());
  }
  ASSERT_TRUE(WaitFor([&] { return panel_->received.size() == 2; }));
  EXPECT_EQ(Received(), (std::vector<UINT>{UWM_COMMENT_IMAGE_CLOSED, UWM_REPLY_IMAGE_CLOSED}));
}

}  // namespace

namespace {

TEST_F(CommentBoxTest, ANestedReplySaysWhomItAnswersAndSizesItselfToItsPictures) {
  channel::CommentReplyStruct reply;
  reply.id = 91;
  reply.authorId = 6;
  reply.authorName = "南风";
  reply.content = "同感𠀋";
  reply.likeCount = 1;
  auto* plain = list_->Emplace<CCommentReplyOfReplyBox>(test::Controls());
  // Filling returns the height the reply takes, the measure against which the one with pictures is
  // compared.
  const int plain_height = plain->SetReplyData(reply);
  EXPECT_EQ(static_cast<ui::Label*>(plain->Find("replyer"))->GetTextSegments(),
            (std::vector<ui::TextSegment>{{u"南风：", ui::ParseColor("#73FFFFFF")}}));
  EXPECT_EQ(nbase::WideToUtf8(static_cast<ui::Label*>(plain->Find("content"))->GetText()),
            "同感𠀋");

  reply.reply2UserName = "阿青";
  for (int number = 0; number < 4; ++number) {
    reply.images.push_back({.url = service().PosterUrl(1001 + number)});
  }
  auto* answering = list_->Emplace<CCommentReplyOfReplyBox>(test::Controls());
  // Four pictures make two rows of 89, less the gap of 4 after the last: 2 * 89 - 4 = 174, and 8
  // more are added on top. The height is counted while the grid is still hidden.
  EXPECT_EQ(answering->SetReplyData(reply), plain_height + 2 * 89 - 4 + 8);
  EXPECT_EQ(static_cast<ui::Label*>(answering->Find("replyer"))->GetTextSegments().at(1).text,
            u" 回复 ");
  auto* grid = static_cast<ui::Box*>(answering->Find("img_list_box"));
  EXPECT_EQ(grid->GetCount(), 4) << "no placeholders";
  EXPECT_FALSE(grid->IsVisible());
  test::Settle();
  ASSERT_TRUE(WaitFor([&] { return grid->IsVisible(); }));

  SignIn();
  test::Click(plain->Find("like"));
  test::Click(plain->Find("reply"));
  test::Click(plain->Find("operation"));
  ASSERT_TRUE(WaitFor([&] { return panel_->received.size() == 3; }));
  EXPECT_EQ(panel_->received[0].wparam, WPARAM{kLikeComment});
  EXPECT_EQ(panel_->received[0].lparam, 91);
  EXPECT_EQ(panel_->received[1].wparam, WPARAM{kReplyToComment});
  const auto* menu = panel_->received[2].GetPayload<CommentActionParam>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->actionKind, CommentActionParam::kNestedReply);
  EXPECT_EQ(menu->firstText, "同感𠀋");
  // The menu is to open under the middle of its button, so the point is halfway between left and
  // right at the bottom edge.
  const ui::Rect& button = plain->Find("operation")->GetPos();
  EXPECT_EQ(panel_->received[2].GetPoint(),
            (ui::Point{(button.left + button.right) / 2, button.bottom}));
}

}  // namespace

namespace {

TEST_F(CommentBoxTest, AReplyRowCutsLongNamesAndStacksItsNestedReplies) {
  struct NameCase {
    std::string author, answered, shown;
  };
  // The cut goes by both names together. With 11 and 7 characters they are shortened to 10 and 6,
  // yet the same 11 stay whole beside a name of 6. Without an answered name there is no joining
  // word.
  const NameCase names[] = {
      {"一二三四五六七八九十壹", "甲乙丙丁戊己庚", "一二三四五六七八九十... 回复 甲乙丙丁戊己..."},
      {"一二三四五六七八九十壹", "甲乙丙丁戊己", "一二三四五六七八九十壹 回复 甲乙丙丁戊己"},
      {"北窗", "", "北窗"},
  };
  for (const NameCase& names_case : names) {
    channel::CommentStruct reply;
    reply.author.nickName = names_case.author;
    reply.reply2UserName = names_case.answered;
    auto* row = list_->Emplace<CCommentDetailReplyBox>(test::Controls(),
                                                       CCommentDetailReplyBox::Kind::kDramaComment);
    row->SetCommentData(reply);
    EXPECT_EQ(Text(row, "nick_name"), names_case.shown);
  }

  channel::CommentStruct reply;
  reply.id = 300;
  // The authorId of the reply stays unset, so the id 8 can come only from this record.
  reply.author = {.id = 8, .nickName = "小满"};
  reply.content = "好";
  auto* plain = list_->Emplace<CCommentDetailReplyBox>(test::Controls(),
                                                       CCommentDetailReplyBox::Kind::kDramaComment);
  const int plain_height = plain->SetCommentData(reply);

  for (int number = 0; number < 4; ++number) {
    reply.images.push_back({.url = service().PosterUrl(1001 + number)});
  }
  reply.replies = {{.id = 301, .authorName = "南风", .content = "一"},
                   {.id = 302, .authorName = "北窗", .content = "二", .reply2UserName = "南风"}};
  auto* full = list_->Emplace<CCommentDetailReplyBox>(test::Controls(),
                                                      CCommentDetailReplyBox::Kind::kDramaComment);
  const int full_height = full->SetCommentData(reply);
  auto* nested = static_cast<ui::Box*>(full->Find("reply_list_box"));
  ASSERT_EQ(nested->GetCount(), 2);
  int nested_height = 0;
  // Each nested reply adds its own height and a gap of 10, the last one included.
  for (int i = 0; i < 2; ++i) nested_height += nested->GetItemAt(i)->GetFixedHeight() + 10;
  const int grid_margin = full->Find("img_list_box")->GetMargin().top;
  EXPECT_EQ(full_height, plain_height + grid_margin + 174 + nested_height);

  SignIn();
  test::Click(plain->Find("like"));
  test::Click(plain->Find("reply"));
  test::Click(plain->Find("operation"));
  ASSERT_TRUE(WaitFor([&] { return panel_->received.size() == 3; }));
  EXPECT_EQ(panel_->received[0].wparam, WPARAM{kLikeComment}) << "a reply is a comment";
  EXPECT_EQ(panel_->received[1].wparam, WPARAM{1});
  const auto* answer = panel_->received[1].GetPayload<CommentActionParam>();
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->secondId, 8) << "the author's record stands in for a missing author id";
  EXPECT_EQ(answer->secondText, "小满");
  EXPECT_EQ(panel_->received[2].GetPayload<CommentActionParam>()->actionKind,
            CommentActionParam::kDramaCommentReply);
}

}  // namespace

namespace {

class CommentDetailTest : public CommentBoxTest {
 protected:
  // The service's reviews or discussions of the drama, as the side panel lists them.
  std::vector<channel::CommentStruct> Listed(bool reviews) {
    // Stays empty until the answer comes. The callback writes to it by reference, so the function
    // has to wait before it returns.
    std::optional<api::Reply<channel::CommentPageStruct>> page;
    const auto done = [&] {
      return CDataCenter::Parsed(channel::comment_parser::ReadCommentPage,
                                 [&](const auto& answer) { page = answer; });
    };
    CDataCenter& api = CDataCenter::GetInstance();
    reviews ? api.RequestDramaCommentList("", 1001, 1, 10, done())
            : api.RequestCommentListPage("", 1001, 1, 10, "createTime", done());
    EXPECT_TRUE(WaitFor([&] { return page.has_value(); }));
    // An answer without a record gives an empty list, and then WithReplies reports the failure.
    return page && page->record() ? page->record()->content : std::vector<channel::CommentStruct>();
  }
  // Looks for a comment by its number of replies, so the tests need not know the ids in the
  // service's data. A miss marks the test as failed but still returns an empty comment.
  channel::CommentStruct WithReplies(bool reviews, int count) {
    for (const auto& comment : Listed(reviews)) {
      if (comment.replyCount == count) return comment;
    }
    ADD_FAILURE() << "no comment with " << count << " replies";
    return {};
  }
  CCommentDetailBox* AddDetail(std::string_view type) {
    auto* detail = list_->Emplace<CCommentDetailBox>(test::Controls());
    // The type decides between review and discussion and is set before the data.
    detail->SetAttribute("comment_type", type);
    return detail;
  }
  // Lists the direct replies from top to bottom; nested ones are not in it.
  static std::vector<std::int64_t> RowIds(CCommentDetailBox* detail) {
    std::vector<std::int64_t> ids;
    auto* rows = static_cast<ui::Box*>(detail->Find("reply_list_box"));
    for (auto* row : rows->GetItems<CCommentDetailReplyBox>())
      ids.push_back(row->GetCommentData().id);
    return ids;
  }
};

TEST_F(CommentDetailTest, AReviewShowsItsRepliesAndPostedOnesGoWhereTheyAnswer) {
  const channel::CommentStruct review = WithReplies(true, 3);  // Two replies and one nested.
  CCommentDetailBox* detail = AddDetail("drama_comment");
  detail->SetCommentData(review);
  ASSERT_TRUE(WaitFor([&] { return RowIds(detail).size() == 2; }));
  EXPECT_TRUE(Shown(detail, "score_star_parent_box"));
  EXPECT_EQ(Text(detail, "reply_title"), "全部评论（3）");
  // Noted now, because the first posted reply takes over index 0.
  const std::int64_t first_row = RowIds(detail)[0];

  channel::CommentStruct posted;
  posted.id = 1;
  posted.content = "新的";
  detail->AddReply(review.id, posted);
  EXPECT_EQ(RowIds(detail).at(0), 1);
  EXPECT_EQ(Text(detail, "reply_title"), "全部评论（4）");
  posted.id = 2;
  // An answer to a row goes below that row, so neither the rows nor the title's count grow.
  detail->AddReply(first_row, posted);
  EXPECT_EQ(RowIds(detail).size(), 3u);
  EXPECT_EQ(Text(detail, "reply_title"), "全部评论（4）") << "an answer to a reply";
  detail->AddReply(424242, posted);
  EXPECT_EQ(RowIds(detail).size(), 3u) << "an unknown target changes nothing";
}

TEST_F(CommentDetailTest, AnotherCommentNeverShowsTheRepliesOfTheOneBefore) {
  const channel::CommentStruct first = WithReplies(true, 3);
  const channel::CommentStruct second = WithReplies(true, 0);
  CCommentDetailBox* detail = AddDetail("drama_comment");
  detail->SetCommentData(first);
  ASSERT_TRUE(WaitFor([&] { return RowIds(detail).size() == 2; }));

  // The second comment's own request fails, so nothing but the change of comment can have emptied
  // the rows, and it must do so at once.
  service().Inject("/comment/list", local_service::Fault::Refuse(), 1);
  detail->SetCommentData(second);
  EXPECT_TRUE(RowIds(detail).empty());

  service().Inject("/comment/list", local_service::Fault::Hold(), 1);
  detail->SetCommentData(first);
  // The 2 counts the request of the first showing as well, so this waits for the held one.
  ASSERT_TRUE(WaitForRequest("typeId=" + std::to_string(first.id), 2));
  detail->SetCommentData(second);
  service().Release();
  // The service's requests go one after another: once the second comment's replies have come to
  // another asker, the late answer for the first has been handed to the box too.
  std::optional<std::string> later;
  CDataCenter::GetInstance().RequestCommentList("", second.id, test::BodyKeeper(later));
  ASSERT_TRUE(WaitFor([&] { return later.has_value(); }));
  test::Settle();
  EXPECT_TRUE(RowIds(detail).empty()) << "the late answer was for the first";
}

TEST_F(CommentDetailTest, RepliesThatDoNotComeSayItAndNoCommentIsNothingToAnswer) {
  using local_service::Fault;
  const channel::CommentStruct review = WithReplies(true, 3);
  CCommentDetailBox* detail = AddDetail("drama_comment");
  // A broken connection, a refusal, a body that is not JSON, and valid JSON whose content is an
  // object where a list belongs must all end in the same message.
  for (const Fault& fault : {Fault::HangUp(), Fault::Refuse(), Fault::Reply("<html>"),
                             Fault::Reply(R"({"code":"0000","data":{"total":3,"content":{}}})")}) {
    service().Inject("/comment/list", fault, 1);
    detail->SetCommentData(review);
    EXPECT_TRUE(WaitFor([&] { return Text(detail, "reply_title") == "回复加载失败，请稍后再试"; }));
    EXPECT_TRUE(RowIds(detail).empty());
  }

  // Without a comment, its buttons ask the panel for nothing.
  SignIn();
  detail->SetCommentData({});
  test::Settle();
  test::Click(detail->Find("reply"));
  test::Click(detail->Find("operation"));
  // The direct call has to cope with a missing comment just as the buttons do.
  detail->PostReplyRequest();
  test::Settle();
  EXPECT_TRUE(panel_->received.empty());
}

TEST_F(CommentDetailTest, ADiscussionAsksForAllItsRepliesAndCountsThem) {
  const channel::CommentStruct discussion = WithReplies(false, 2);
  CCommentDetailBox* detail = AddDetail("comment");
  detail->SetCommentData(discussion);
  ASSERT_TRUE(WaitFor([&] { return !RowIds(detail).empty(); }));
  EXPECT_FALSE(Shown(detail, "score_star_parent_box"));
  // One large page of 1000 rows stands for all replies, and the title then counts the rows that
  // came.
  EXPECT_THAT(service().Requests("/comment/replies").at(0).target, testing::HasSubstr("rows=1000"));
  EXPECT_EQ(Text(detail, "reply_title"),
            "全部评论（" + std::to_string(RowIds(detail).size()) + "）");

  SignIn();
  test::Click(detail->Find("like"));
  test::Click(detail->Find("operation"));
  ASSERT_TRUE(WaitFor([&] { return panel_->received.size() == 2; }));
  EXPECT_EQ(panel_->received[0].wparam, WPARAM{kLikeComment});
  EXPECT_EQ(panel_->received[1].GetPayload<CommentActionParam>()->actionKind,
            CommentActionParam::kMainComment);
}

}  // namespace

namespace {

TEST_F(CommentBoxTest, AThumbnailOfAnEditedCommentHasAFileOnlyOnceItsPictureCame) {
  const std::string failing = service().PosterUrl(1002);
  const std::string coming = service().PosterUrl(1003);
  service().Inject(failing, local_service::Fault::Fail(404));
  auto* row = list_->Emplace<ui::HBox>();
  row->SetFixedHeight(56);
  std::vector<CCommentImageBox*> boxes;
  for (const std::string& url : {failing, coming}) {
    auto* box = row->Emplace<CCommentImageBox>(CCommentImageBox::Editor::kComment);
    box->SetFixedSize({56, 56});
    box->SetPictureUrl(url);
    // The address is known at once, the file only after the download, so the two are checked
    // apart.
    EXPECT_TRUE(box->GetPictureFile().empty());
    EXPECT_EQ(box->GetDataID(), url);
    boxes.push_back(box);
  }
  ASSERT_TRUE(WaitFor([&] { return !boxes[1]->GetPictureFile().empty(); }));
  EXPECT_EQ(boxes[1]->GetPictureFile(), GetCommentPicturePath(coming));
  // Waits for the failing request too, or the last check could pass before the download had been
  // tried.
  ASSERT_TRUE(WaitForRequest(failing));
  test::Settle();
  EXPECT_TRUE(boxes[0]->GetPictureFile().empty()) << "nothing to send while it has no file";
}

}  // namespace
