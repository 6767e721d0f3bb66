// Writing reviews and replies in the panel beside the video, against the local service.

#include <algorithm>
#include <boost/json.hpp>
#include <random>
#include <set>

#include "QvClient/frame/main/settings/cache_cleaner.h"
#include "QvClient/frame/sidebar/sidebar_window.h"
#include "QvClient/model/account_model.h"
#include "QvClient/ui/comment/comment_action.h"
#include "QvClient/ui/comment/comment_detail_box.h"
#include "QvClient/ui/comment/comment_image_box.h"
#include "QvClient/ui/comment/comment_simplified_box.h"
#include "QvClient/ui/window_messages.h"
#include "tests/QvClient/frame/sidebar/panel.h"
#include "tests/support/player/player_test.h"
#include "utility/file_system.h"

using namespace local_service::demo;
using namespace test;
using local_service::Fault;

namespace {

namespace json = boost::json;

// A picture of one pixel, as a PNG file.
constexpr char kPixel[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00"
    "\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\x64\x60"
    "\xf8\x5f\x0f\x00\x02\x87\x01\x80\xeb\x47\xba\x92\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60"
    "\x82";

std::vector<CCommentImageBox*> Thumbnails(std::string_view list) {
  std::vector<CCommentImageBox*> shown;
  for (auto* box : InPanel<ui::Box>(list)->GetItems<CCommentImageBox>()) {
    if (box->IsVisible()) shown.push_back(box);
  }
  return shown;
}

void CloseThumbnail(CCommentImageBox* box) {
  Hover(box);
  Click(box->Find("close"));
}

// The comment tab turns a reply request into the editor, aimed at what it names. A build whose tab
// does not do that yet has no editor to drive.
[[nodiscard]] bool AskForReply(WPARAM request, const CommentActionParam& param = {}) {
  ui::PostMessage(Panel().GetHWND(),
                  {.id = UWM_COMMENT_REPLY, .wparam = request, .payload = param});
  return WaitFor([] { return Visible("player_reply_writing_box"); }, std::chrono::seconds(2));
}

bool LoginWindowShows() {
  return FindWindow(EditionName("LoginUI")) != nullptr;
}

// The text of a field, as a user leaves it.
void Fill(std::string_view edit, WStringView text) {
  InPanel<ui::RichEdit>(edit)->SetText(text);
  Settle();
}

class CommentWritingTest : public ClientTest {
 protected:
  // The writing page of a drama that plays, over its reviews. Whether the user may write is the
  // tab's rule, which needs watched minutes; here the button is simply let be.
  void OpenWritingPage() {
    ASSERT_TRUE(Panel().ShowPage(SidebarPage::kSelector));
    const std::size_t asked = service().Requests("/drama/comment/author/detail").size();
    Click(InPanel("player_drama_comment_opt"));
    ASSERT_EQ(Panel().GetPage(), SidebarPage::kDramaComments);
    // Signed in, the tab asks which review is the user's own, and publishing waits for that.
    if (CAccountModel::GetInstance().IsSignedIn()) {
      ASSERT_TRUE(WaitForRequest("/drama/comment/author/detail", asked + 1));
    }
    ReopenWritingPage();
  }
  // Back to it, once the tab knows.
  void ReopenWritingPage() {
    ASSERT_TRUE(Panel().ShowPage(SidebarPage::kCommentWriting));
    InPanel("post_comment_writing")->SetEnabled(true);
  }

  ui::Option* ScoreOption(int index) {
    return InPanel<ui::Box>("comment_writing_levels")->GetItems<ui::Option>().at(index);
  }

  void PickPicture(const std::filesystem::path& file, std::string_view add_button) {
    desktop().chosen_file = file.string();
    Click(InPanel(add_button));
  }

  std::filesystem::path PictureFile(const std::string& name) {
    const std::filesystem::path file = Home() / name;
    WriteFile(file, std::string_view(kPixel, sizeof kPixel - 1));
    return file;
  }

  std::vector<local_service::Request> Posted(std::string_view path) {
    std::vector<local_service::Request> posted;
    for (auto& request : service().Requests(path)) {
      if (request.method == "POST") posted.push_back(request);
    }
    return posted;
  }
};

TEST_F(CommentWritingTest, AReviewIsCheckedThenGoesOutWithThePicturesLeftOnIt) {
  StartSignedIn();
  ASSERT_TRUE(Watch(kFreeDrama));
  OpenWritingPage();
  auto* edit = InPanel<ui::RichEdit>("comment_writing_edit");

  // The score first, then the text's length in 16-bit units.
  Fill("comment_writing_edit", u"这部剧的节奏很好演员也很用心");
  Click("post_comment_writing");
  EXPECT_TRUE(WaitForText(u"请先评分"));
  Click(ScoreOption(3));
  Fill("comment_writing_edit", u"好看😀好看😀好看😀");  // 12 units.
  EXPECT_EQ(TextOf("comment_writing_words_tip"), "12");
  Click("post_comment_writing");
  EXPECT_TRUE(WaitForText(u"文字内容须满足15字"));
  Fill("comment_writing_edit", WString(1001, u'好'));
  EXPECT_EQ(InPanel<ui::Label>("comment_writing_words_tip")->GetStateTextColor(ui::State::kNormal),
            "danger");
  Click("post_comment_writing");
  EXPECT_TRUE(WaitForText(u"文字内容过长"));
  EXPECT_TRUE(Posted("/drama/comment").empty());

  // One file picked four times is four pictures; from the fourth on, the second button adds.
  const std::filesystem::path file = PictureFile("still.png");
  for (int picked = 1; picked <= 3; ++picked) PickPicture(file, "comment_writing_add_img");
  EXPECT_TRUE(Visible("comment_writing_add_img"));
  EXPECT_FALSE(Visible("comment_writing_add_img1"));
  PickPicture(file, "comment_writing_add_img");
  EXPECT_FALSE(Visible("comment_writing_add_img"));
  EXPECT_TRUE(Visible("comment_writing_add_img1"));
  CloseThumbnail(Thumbnails("comment_writing_img_list").front());
  EXPECT_TRUE(WaitFor([] { return Visible("comment_writing_add_img"); }));
  EXPECT_FALSE(Visible("comment_writing_add_img1"));
  PickPicture(file, "comment_writing_add_img");
  PickPicture(file, "comment_writing_add_img1");
  std::set<WString> copies;
  for (CCommentImageBox* box : Thumbnails("comment_writing_img_list")) {
    copies.insert(box->GetPictureFile());
    EXPECT_TRUE(box->GetPictureFile().starts_with(utility::fs::FileSystem::get_album_cache_dir()));
  }
  EXPECT_EQ(copies.size(), 5u);
  ScreenshotPlayer("sidebar-writing-review");

  const WString text = u"好看😀，配乐也好听，推荐给大家一起看";
  Fill("comment_writing_edit", text);
  Click("post_comment_writing");
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kDramaComments);
  EXPECT_TRUE(WaitForText(u"发布成功"));
  ASSERT_EQ(Posted("/drama/comment").size(), 1u);
  const json::value posted = json::parse(Posted("/drama/comment")[0].body);
  EXPECT_EQ(posted.at("score").as_string(), "8");
  EXPECT_EQ(posted.at("content").as_string(), nbase::WideToUtf8(text));
  EXPECT_EQ(posted.at("images").as_array().size(), 5u);
  EXPECT_FALSE(posted.as_object().contains("id"));
  EXPECT_EQ(service().Uploads().size(), 5u);

  // The picked pictures went out; those the page shows now are the published review's, and the
  // add buttons follow them. The text stays for the next edit.
  const auto left = Thumbnails("comment_writing_img_list");
  EXPECT_TRUE(std::ranges::none_of(left, [](auto* box) { return box->GetPictureUrl().empty(); }));
  EXPECT_EQ(Visible("comment_writing_add_img"), left.size() < 4);
  EXPECT_EQ(Visible("comment_writing_add_img1"), left.size() >= 4 && left.size() < 9);
  EXPECT_EQ(edit->GetText(), text);
}

// The pictures on a review being written are copies in the poster folder, which clearing the cache
// empties; those still on the review stay, and a closed one goes.
TEST_F(CommentWritingTest, ClearingTheCacheKeepsThePicturesOnAReviewBeingWritten) {
  StartSignedIn();
  ASSERT_TRUE(Watch(kFreeDrama));
  OpenWritingPage();
  const std::filesystem::path file = PictureFile("still.png");
  for (int picked = 1; picked <= 3; ++picked) PickPicture(file, "comment_writing_add_img");
  const auto thumbnails = Thumbnails("comment_writing_img_list");
  ASSERT_EQ(thumbnails.size(), 3u);
  const std::filesystem::path closed = nbase::WideToUtf8(thumbnails.front()->GetPictureFile());
  CloseThumbnail(thumbnails.front());
  ASSERT_TRUE(WaitFor([&] { return Thumbnails("comment_writing_img_list").size() == 2; }));

  cache_cleaner::ClearCache();
  EXPECT_FALSE(std::filesystem::exists(closed));
  for (CCommentImageBox* box : Thumbnails("comment_writing_img_list")) {
    EXPECT_TRUE(std::filesystem::exists(nbase::WideToUtf8(box->GetPictureFile())));
  }

  Click(ScoreOption(3));
  Fill("comment_writing_edit", u"配乐好听，演员也很用心，推荐一起看");
  Click("post_comment_writing");
  EXPECT_TRUE(WaitForText(u"发布成功"));
  ASSERT_EQ(Posted("/drama/comment").size(), 1u);
  EXPECT_EQ(json::parse(Posted("/drama/comment")[0].body).at("images").as_array().size(), 2u);
  EXPECT_EQ(service().Uploads().size(), 2u);
}

TEST_F(CommentWritingTest, SignedOutPublishingOnlyAsksForASignIn) {
  Start();
  ASSERT_TRUE(Watch(kFreeDrama));
  OpenWritingPage();
  Click(ScoreOption(0));
  Click("post_comment_writing");
  EXPECT_TRUE(WaitFor(LoginWindowShows));
  FindWindow(EditionName("LoginUI"))->Close();
  ASSERT_TRUE(WaitFor([] { return !LoginWindowShows(); }));

  InPanel("player_reply_writing_box")->SetVisible(true);
  Fill("reply_writing_edit", u"说得对");
  Click("post_reply_writing");
  EXPECT_TRUE(WaitFor(LoginWindowShows));
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kCommentWriting);
  EXPECT_TRUE(Posted("/drama/comment").empty());
  EXPECT_TRUE(service().Requests("/comment/create").empty());
  EXPECT_TRUE(service().Requests("/qiniu/temporary/token").empty());
}

TEST_F(CommentWritingTest, PublishingWaitsForEveryPictureAndForTheLastPublication) {
  StartSignedIn();
  ASSERT_TRUE(Watch(kFreeDrama));
  OpenWritingPage();
  Click(ScoreOption(0));  // A score alone is a review.

  // A picture of the review being edited that could not be fetched: sending now would drop it.
  const std::string lost = service().media_base() + "/uploads/lost.png";
  service().Inject("/uploads/lost.png", Fault::Fail(404));
  auto* pictures = InPanel<ui::Box>("comment_writing_img_list");
  auto* thumbnail =
      pictures->AddAt(std::make_unique<CCommentImageBox>(CCommentImageBox::Editor::kComment), 0);
  thumbnail->SetFixedSize({56, 56});
  thumbnail->SetPictureUrl(lost);
  ASSERT_TRUE(WaitForRequest("/uploads/lost.png"));
  Click("post_comment_writing");
  EXPECT_TRUE(WaitForText(u"请稍后再试"));
  EXPECT_EQ(Panel().GetPage(), SidebarPage::kCommentWriting);
  // Once its download has failed, a try to publish asks for it again, so that a picture that failed
  // once does not hold the review for good.
  EXPECT_TRUE(WaitFor([&] {
    Click("post_comment_writing");
    return service().Requests("/uploads/lost.png").size() >= 2;
  }));
  // Closing it leaves it out on purpose.
  CloseThumbnail(thumbnail);

  service().Inject("/drama/comment", Fault::Hold(), 1);
  Click("post_comment_writing");
  EXPECT_TRUE(WaitForText(u"正在发布..."));
  ASSERT_TRUE(WaitFor([&] { return Posted("/drama/comment").size() == 1; }));
  ReopenWritingPage();
  Click("post_comment_writing");
  EXPECT_TRUE(WaitForText(u"请稍后再试"));
  EXPECT_EQ(Posted("/drama/comment").size(), 1u);
  EXPECT_THAT(Posted("/drama/comment")[0].body, testing::HasSubstr(R"("images":[])"));

  // The answer comes once the player has gone on to another drama: the review it names is not
  // that drama's, and the picture now being added to a review of it stays. (The answer would not
  // wait for the new drama's page: the client gives up on it after three seconds.)
  service().Inject("/app/drama/page", Fault::HangUp(), 1);
  ASSERT_TRUE(Play().Play(kLongDrama, "next", DetailMode::kPageOnly, {}, ContinuousKind::kFirst));
  ASSERT_NE(Model().detail().dramaInfo.dramaId, kFreeDrama);
  ReopenWritingPage();
  PickPicture(PictureFile("next.png"), "comment_writing_add_img");
  service().Release();
  EXPECT_TRUE(WaitForText(u"发布成功"));
  EXPECT_EQ(Thumbnails("comment_writing_img_list").size(), 1u);
}

TEST_F(CommentWritingTest, AReviewThatTheServiceDidNotTakeSaysSoAndIsNotPublished) {
  StartSignedIn();
  ASSERT_TRUE(Watch(kFreeDrama));
  OpenWritingPage();
  Click(ScoreOption(3));
  Fill("comment_writing_edit", u"好看😀，配乐也好听，推荐给大家一起看");
  const struct {
    Fault fault;
    const char16_t* tip;
  } kAnswers[] = {{Fault::HangUp(), u"请稍后再试"},
                  {Fault::Reply(R"({"code":"0000","msg":"","data":{"id":0}})"), u"请稍后再试"},
                  {Fault::Refuse(), u"服务繁忙"}};
  for (const auto& answer : kAnswers) {
    const std::size_t posted = Posted("/drama/comment").size();
    service().Inject("/drama/comment", answer.fault, 1);
    ReopenWritingPage();
    Click("post_comment_writing");
    ASSERT_TRUE(WaitFor([&] { return Posted("/drama/comment").size() == posted + 1; }));
    EXPECT_TRUE(WaitForText(answer.tip)) << answer.fault.text;
    EXPECT_FALSE(FindText(u"发布成功")) << answer.fault.text;
  }
}

TEST_F(CommentWritingTest, AReplyNeedsATextOfAtMostAThousandUnits) {
  StartSignedIn();
  ASSERT_TRUE(Watch(kFreeDrama));
  ASSERT_TRUE(Panel().ShowPage(SidebarPage::kComments));
  InPanel("player_reply_writing_box")->SetVisible(true);

  Fill("reply_writing_edit", WString(1000, u'好'));
  EXPECT_TRUE(InPanel("post_reply_writing")->IsEnabled());
  Fill("reply_writing_edit", WString(1001, u'好'));
  EXPECT_EQ(TextOf("reply_writing_words_tip"), "1001");
  Click("post_reply_writing");
  EXPECT_TRUE(WaitForText(u"文字内容过长"));
  Fill("reply_writing_edit", u"");
  EXPECT_FALSE(InPanel("post_reply_writing")->IsEnabled());
  EXPECT_TRUE(service().Requests("/comment/create").empty());

  // Without anything to answer, the service's answer is not shown anywhere.
  Fill("reply_writing_edit", u"说得对");
  Click("post_reply_writing");
  EXPECT_TRUE(WaitForText(u"请稍后再试"));
  EXPECT_FALSE(Visible("player_reply_writing_box"));
}

TEST_F(CommentWritingTest, RepliesShowWhereTheyWereWritten) {
  StartSignedIn();
  ASSERT_TRUE(Watch(kFreeDrama));
  ASSERT_TRUE(Panel().ShowPage(SidebarPage::kComments));
  Click("comments_write_comment");
  ASSERT_TRUE(WaitFor([] { return Visible("player_reply_writing_box"); }));
  EXPECT_EQ(InPanel<ui::RichEdit>("reply_writing_edit")->GetPromptText(), u"快写条讨论一起互动吧");
  EXPECT_EQ(TextOf("reply_writing_limit_words_tip"), "/1000");
  Fill("reply_writing_edit", u"第一集就很好看😀");
  PickPicture(PictureFile("scene.png"), "reply_writing_add_img");
  ScreenshotPlayer("sidebar-writing-reply");
  Click("post_reply_writing");
  EXPECT_TRUE(WaitForText(u"发布成功"));
  ASSERT_EQ(Posted("/comment/create").size(), 1u);
  const json::value discussion = json::parse(Posted("/comment/create")[0].body);
  EXPECT_EQ(discussion.at("type").as_string(), "DRAMA");
  EXPECT_EQ(discussion.at("msgLevel").to_number<int>(), 1);
  EXPECT_EQ(discussion.at("typeId").to_number<int>(), kFreeDrama);
  EXPECT_EQ(discussion.at("images").as_array().size(), 1u);
  // A new discussion heads the list; the editor is emptied.
  auto* first = dynamic_cast<CCommentSimplifiedBox*>(
      InPanel<ui::ListBox>("simplified_comment_list_box")->GetItemAt(0));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetCommentData().content, "第一集就很好看😀");
  EXPECT_FALSE(Visible("player_reply_writing_box"));
  EXPECT_TRUE(InPanel<ui::RichEdit>("reply_writing_edit")->GetText().empty());
  EXPECT_TRUE(Thumbnails("reply_writing_img_list").empty());

  // An answer to it goes under it, at the second level.
  const channel::CommentStruct posted = first->GetCommentData();
  ASSERT_TRUE(
      AskForReply(kReplyToDiscussion,
                  {.commentId = posted.id, .secondId = posted.authorId, .secondText = "小明"}));
  EXPECT_EQ(InPanel<ui::RichEdit>("reply_writing_edit")->GetPromptText(), u"回复 小明");
  Fill("reply_writing_edit", u"同意");
  Click("post_reply_writing");
  EXPECT_TRUE(WaitForText(u"发布成功"));
  ASSERT_EQ(Posted("/comment/create").size(), 2u);
  const json::value answer = json::parse(Posted("/comment/create")[1].body);
  EXPECT_EQ(answer.at("type").as_string(), "DRAMA");
  EXPECT_EQ(answer.at("msgLevel").to_number<int>(), 2);
  EXPECT_EQ(answer.at("reply2Id").to_number<std::int64_t>(), posted.id);
  EXPECT_EQ(first->GetCommentData().replies.size(), 1u);

  // On its detail page, the answer says so.
  auto* detail = InPanel<CCommentDetailBox>("comment_detail_box");
  ASSERT_TRUE(Panel().ShowPage(SidebarPage::kCommentDetail));
  detail->SetCommentData(first->GetCommentData());
  const int replies = detail->GetCommentData().replyCount;
  ASSERT_TRUE(
      AskForReply(kReplyToDiscussion,
                  {.commentId = posted.id, .secondId = posted.authorId, .secondText = "小明"}));
  Fill("reply_writing_edit", u"再看一遍");
  Click("post_reply_writing");
  EXPECT_TRUE(WaitForText(u"已回复"));
  EXPECT_EQ(detail->GetCommentData().replyCount, replies + 1);
}

TEST_F(CommentWritingTest, APublishedReviewComesBackForEditingWithItsPictures) {
  StartSignedIn();
  ASSERT_TRUE(Watch(kFreeDrama));
  OpenWritingPage();
  Click(ScoreOption(4));
  PickPicture(PictureFile("one.png"), "comment_writing_add_img");
  PickPicture(PictureFile("two.png"), "comment_writing_add_img");
  Click("post_comment_writing");
  EXPECT_TRUE(WaitForText(u"发布成功"));
  ASSERT_EQ(Posted("/drama/comment").size(), 1u);
  // The tab pins the review in its list, and hands it back to this page with its pictures.
  const auto edited_pictures = [] {
    const auto shown = Thumbnails("comment_writing_img_list");
    return shown.size() == 2 && std::ranges::all_of(shown, [](CCommentImageBox* box) {
             return !box->GetPictureUrl().empty() && !box->GetPictureFile().empty();
           });
  };
  ASSERT_TRUE(WaitFor(edited_pictures));
  // The review that the service keeps, as the list shows it.
  std::string own;
  for (auto* item : InPanel<ui::ListBox>("simplified_drama_comment_list_box")
                        ->GetItems<CCommentSimplifiedBox>()) {
    if (item->IsVisible() &&
        item->GetCommentData().authorId == CAccountModel::GetInstance().GetUser().id) {
      own = std::to_string(item->GetCommentData().id);
    }
  }
  ASSERT_FALSE(own.empty());

  ReopenWritingPage();
  Click(ScoreOption(2));
  Click("post_comment_writing");
  EXPECT_TRUE(WaitForText(u"发布成功"));
  ASSERT_EQ(Posted("/drama/comment").size(), 2u);
  const json::value edit = json::parse(Posted("/drama/comment")[1].body);
  EXPECT_EQ(std::to_string(edit.at("id").to_number<std::int64_t>()), own);
  EXPECT_EQ(edit.at("score").as_string(), "6");
  EXPECT_EQ(edit.at("images").as_array().size(), 2u);
}

// A picture's name and header prove nothing: only a file that decodes is added, and so sent.
TEST_F(CommentWritingTest, AFileThatIsNoPictureIsNotAdded) {
  StartSignedIn();
  ASSERT_TRUE(Watch(kFreeDrama));
  OpenWritingPage();
  std::string behind_header = "\xFF\xD8\xFF\xE0";
  std::minstd_rand random(7);
  while (behind_header.size() < (2 << 20)) behind_header += static_cast<char>(random());
  for (const std::string& content : {std::string("not a picture"), behind_header}) {
    const std::filesystem::path file = Home() / "picture.jpg";
    WriteFile(file, content);
    PickPicture(file, "comment_writing_add_img");
    EXPECT_TRUE(WaitForText(u"图片格式不对，请重新上传"));
    EXPECT_TRUE(Thumbnails("comment_writing_img_list").empty());
  }
}

}  // namespace
