// Writing a review or a reply, and what the panel shows when a publication comes back.

#include <glog/logging.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "QvClient/data/http/picture_upload.h"
#include "QvClient/frame/sidebar/comments_tab.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/model/account_model.h"
#include "QvClient/ui/comment/comment_action.h"
#include "QvClient/ui/comment/comment_detail_box.h"
#include "QvClient/ui/comment/comment_image_box.h"
#include "QvClient/ui/comment/comment_simplified_box.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/desktop/desktop.h"
#include "platform/os/tick_count.h"
#include "utility/encrypt.h"
#include "utility/file_system.h"
#include "utility/string.h"

namespace {

using utility::fs::FileSystem;
using utility::string::s2ws;
using utility::string::ws2s;

// Texts are measured in 16-bit units, as the service counts them.
constexpr std::size_t kMaxTextUnits = 1000;
constexpr std::size_t kMinReviewUnits = 15;

// The skin's classes of what the tab builds.
constexpr char kThumbnailClass[] = "comment_thumbnail";
constexpr char kCountClass[] = "words_count";
constexpr char kCountOverClass[] = "words_count_over";
// The first add button trails the thumbnails while the row has room for it; from then on the
// second one, below, takes over, and nine pictures are all there may be.
constexpr int kPicturesBeforeSecondButton = 4;
constexpr int kMaxPictures = 9;

constexpr int kResetStars = 8;

// One editor's controls: the writing page's for a review, or the reply editor's.
struct ImageEditor {
  const char* list;
  const char* add;
  const char* second_add;
  CCommentImageBox::Editor kind;
};
constexpr ImageEditor kReviewImages = {"comment_writing_img_list", "comment_writing_add_img",
                                       "comment_writing_add_img1",
                                       CCommentImageBox::Editor::kComment};
constexpr ImageEditor kReplyImages = {"reply_writing_img_list", "reply_writing_add_img",
                                      "reply_writing_add_img1", CCommentImageBox::Editor::kReply};

// The thumbnails of a list that the user has not closed.
std::vector<CCommentImageBox*> VisibleThumbnails(ui::Box& list) {
  std::vector<CCommentImageBox*> shown;
  for (CCommentImageBox* box : list.GetItems<CCommentImageBox>()) {
    if (box->IsVisible()) shown.push_back(box);
  }
  return shown;
}

int CountVisiblePictures(ui::Box& list, std::string_view add_name) {
  int count = 0;
  for (ui::Control* child : list.GetItems()) {
    if (child->IsVisible() && child->GetName() != add_name) ++count;
  }
  return count;
}

void ApplyImageButtons(ui::Window& window, const ImageEditor& editor) {
  auto* list = window.Find<ui::Box>(editor.list);
  ui::Control* add = window.Find(editor.add);
  ui::Control* second_add = window.Find(editor.second_add);
  if (!list || !add || !second_add) return;
  const int pictures = CountVisiblePictures(*list, editor.add);
  add->SetVisible(pictures < kPicturesBeforeSecondButton);
  second_add->SetVisible(pictures >= kPicturesBeforeSecondButton && pictures < kMaxPictures);
}

void RemoveThumbnails(ui::Window& window, const ImageEditor& editor) {
  auto* list = window.Find<ui::Box>(editor.list);
  if (!list) return;
  for (ui::Control* child : list->GetItems()) {
    if (child->GetName() == editor.add) {
      child->SetVisible(true);
    } else {
      list->Remove(child);
    }
  }
  ApplyImageButtons(window, editor);
}

// The files to publish; the publisher leaves out those that are gone. Nullopt while a thumbnail
// still waits for its picture, or has none because it could not be fetched, which it then asks for
// again: publishing now would silently drop it.
std::optional<std::vector<WString>> PicturesToPublish(ui::Window& window,
                                                      const ImageEditor& editor) {
  std::vector<WString> files;
  auto* list = window.Find<ui::Box>(editor.list);
  if (!list) return files;
  bool complete = true;
  for (CCommentImageBox* box : VisibleThumbnails(*list)) {
    const WString& file = box->GetPictureFile();
    if (file.empty()) {
      box->FetchPictureAgain();
      complete = false;
    }
    files.push_back(file);
  }
  if (!complete) return std::nullopt;
  return files;
}

// A picked file is copied into the album folder under a name of its own, so that picking one file
// twice gives two pictures, and a later change of the original changes nothing here.
WString CopyToAlbum(const WString& picked) {
  namespace fs = std::filesystem;
  const fs::path source = nbase::WideToUtf8(picked);
  const WString folder = FileSystem::get_album_cache_dir();
  FileSystem::create_diretory(folder);
  std::uint64_t tick = os::GetTickCount64();
  fs::path copy;
  std::error_code error;
  do {
    const std::string name =
        utility::encrypt::md5::GetMD5(source.string() + std::to_string(tick++)) +
        source.extension().string();
    copy = fs::path(nbase::WideToUtf8(folder)) / name;
  } while (fs::exists(copy, error));
  fs::copy_file(source, copy, fs::copy_options::overwrite_existing, error);
  if (error) {
    LOG(WARNING) << "CPlayerSidebarWindow::CopyToAlbum " << error.message();
    return picked;
  }
  return nbase::Utf8ToWide(copy.string());
}

void SetCount(ui::Label* label, std::size_t units) {
  if (!label) return;
  label->SetText(s2ws(std::to_string(units)));
  label->SetAttribute("class", units > kMaxTextUnits ? kCountOverClass : kCountClass);
}

WString ReplyPrompt(const CommentReplyTarget& target, bool action) {
  const WString name = s2ws(target.reply_to_name);
  if (target.target_kind == kTargetNewDiscussion) return u"快写条讨论一起互动吧";
  if (action && (target.target_kind == kTargetInDiscussion ||
                 target.target_kind == kTargetInDiscussionReply)) {
    return u"回复 " + name;
  }
  if (!action || name.empty()) return u"写条评论一起互动吧";
  return u"回复 " + name;
}

}  // namespace

void CCommentsTab::BindWritingEvents() {
  window_.Find("comment_writing_edit")->Attach(ui::EventType::kTextChange, [this] {
    OnCommentTextChanged();
  });
  window_.Find("reply_writing_edit")->Attach(ui::EventType::kTextChange, [this] {
    OnReplyTextChanged();
  });
  for (const ImageEditor* editor : {&kReviewImages, &kReplyImages}) {
    const bool reply = editor == &kReplyImages;
    for (const char* name : {editor->add, editor->second_add}) {
      window_.Find(name)->AttachClick([this, reply] { PickImage(reply); });
    }
  }
  window_.Find("post_comment_writing")->AttachClick([this] { OnPostComment(); });
  window_.Find("post_reply_writing")->AttachClick([this] { OnPostReply(); });
  window_.Find("comments_write_comment")->AttachClick([this] { StartNewComment(); });
}

// The editors.

void CCommentsTab::UpdateCommentImageButtons() {
  ApplyImageButtons(window_, kReviewImages);
}

void CCommentsTab::UpdateReplyImageButtons() {
  ApplyImageButtons(window_, kReplyImages);
}

void CCommentsTab::PickImage(bool reply) {
  const ImageEditor& editor = reply ? kReplyImages : kReviewImages;
  if (!window_.Find<ui::Box>(editor.list) || !window_.Find(editor.second_add)) return;
  const nbase::WeakPtr<CCommentsTab> self = this;
  const auto file = ui::Desktop::Get().ChooseFile(
      window_.GetHWND(),
      {{u"Image Files (*.jpg;*.jpeg;*.png)", u"*.jpg;*.jpeg;*.png"}, {u"All Files (*.*)", u"*.*"}});
  // The chooser is modal, and the panel may have gone meanwhile.
  if (!self || !file) return;
  const WString picked = nbase::Utf8ToWide(*file);
  if (!FileSystem::path_file_exists(picked)) return;
  if (!picture_upload::IsUploadable(picked)) return host_.ShowTip(picture_upload::kNotAPicture);
  auto* list = window_.Find<ui::Box>(editor.list);
  if (!list) return;
  auto box = std::make_unique<CCommentImageBox>(editor.kind);
  box->SetAttribute("class", kThumbnailClass);
  list->AddAt(std::move(box), 0)->SetPictureFile(CopyToAlbum(picked));
  ApplyImageButtons(window_, editor);
}

void CCommentsTab::OnCommentTextChanged() {
  if (auto* edit = window_.Find<ui::RichEdit>("comment_writing_edit")) {
    SetCount(window_.Find<ui::Label>("comment_writing_words_tip"), edit->GetText().size());
  }
}

void CCommentsTab::OnReplyTextChanged() {
  auto* edit = window_.Find<ui::RichEdit>("reply_writing_edit");
  if (!edit) return;
  const std::size_t units = edit->GetText().size();
  SetCount(window_.Find<ui::Label>("reply_writing_words_tip"), units);
  // A text that is too long keeps the button as it was; publishing says why it refuses.
  if (units > kMaxTextUnits) return;
  if (ui::Control* post = window_.Find("post_reply_writing")) post->SetEnabled(units > 0);
}

void CCommentsTab::ShowReplyEditor(bool open, bool action) {
  auto* edit = window_.Find<ui::RichEdit>("reply_writing_edit");
  auto* limit = window_.Find<ui::Label>("reply_writing_limit_words_tip");
  if (!reply_writing_box_ || !edit || !limit) return;
  if (!open) {
    reply_writing_box_->SetVisible(false);
    return;
  }
  reply_writing_box_->SetVisible(true);
  limit->SetText(u"/1000");
  limit->SetVisible(true);
  edit->SetPromptText(ReplyPrompt(reply_target_, action));
  if (ui::Control* post = window_.Find("post_reply_writing"))
    post->SetEnabled(!edit->GetText().empty());
  OnReplyTextChanged();
  edit->SetFocus();
}

void CCommentsTab::StartNewComment() {
  // The comment tab turns this into a reply target for the drama, and opens the editor.
  ui::PostMessage(window_.GetHWND(),
                  {.id = UWM_COMMENT_REPLY,
                   .wparam = kReplyNewDiscussion,
                   .payload = CommentActionParam{.commentId = comment_drama_id_}});
}

// Publishing.

void CCommentsTab::OnPostComment() {
  auto* edit = window_.Find<ui::RichEdit>("comment_writing_edit");
  auto* levels = window_.Find<ui::Box>("comment_writing_levels");
  if (!edit || !levels || !window_.Find<ui::Box>(kReviewImages.list)) return;
  if (!CAccountModel::GetInstance().IsSignedIn()) {
    player_.ShowLogin(nullptr);
    return;
  }
  int score = 0;
  int index = 0;
  for (ui::Control* child : levels->GetItems()) {
    auto* option = dynamic_cast<ui::Option*>(child);
    if (option && option->IsSelected()) {
      score = 2 * index + 2;
      break;
    }
    ++index;
  }
  if (score == 0) {
    host_.ShowTip(u"请先评分");
    return;
  }
  const WString text = edit->GetText();
  if (!text.empty() && text.size() < kMinReviewUnits) {
    host_.ShowTip(u"文字内容须满足15字");
    return;
  }
  if (text.size() > kMaxTextUnits) {
    host_.ShowTip(u"文字内容过长");
    return;
  }
  const auto pictures = PicturesToPublish(window_, kReviewImages);
  if (!pictures || publisher_.IsPending()) {
    host_.ShowTip(u"请稍后再试");
    return;
  }
  host_.ShowPage(host_.GetPreviousPage());
  host_.ShowTip(u"正在发布...");
  DramaCommentPost post{.dramaId = CurrentDramaId(), .score = score, .text = ws2s(text)};
  // A user has one review of a drama: while it is not known whether there is one, publishing
  // waits to learn it, so that an edit is not sent as a second review.
  if (IsOwnReviewKnown()) {
    PublishReview(std::move(post), *pictures);
  } else {
    publish_when_own_known_ = [this, post = std::move(post), pictures = *pictures]() mutable {
      PublishReview(std::move(post), pictures);
    };
    RequestOwnComment();
  }
}

void CCommentsTab::PublishReview(DramaCommentPost post, const std::vector<WString>& pictures) {
  if (publisher_.IsPending()) {
    host_.ShowTip(u"请稍后再试");
    return;
  }
  post.commentId = own_review_ ? own_review_->id : 0;
  const std::int64_t drama_id = post.dramaId;
  publisher_.PublishDramaComment(
      CAccountModel::GetInstance().GetToken(), std::move(post), pictures,
      [this, drama_id](const std::string& body) { OnUploadCommentResponse(drama_id, body); });
}

void CCommentsTab::OnPostReply() {
  auto* edit = window_.Find<ui::RichEdit>("reply_writing_edit");
  if (!edit) return;
  if (!CAccountModel::GetInstance().IsSignedIn()) {
    player_.ShowLogin(nullptr);
    return;
  }
  const WString text = edit->GetText();
  if (text.empty()) {
    host_.ShowTip(u"文字内容不能为空");
    return;
  }
  if (text.size() > kMaxTextUnits) {
    host_.ShowTip(u"文字内容过长");
    return;
  }
  const auto pictures = PicturesToPublish(window_, kReplyImages);
  if (!pictures || publisher_.IsPending()) {
    host_.ShowTip(u"请稍后再试");
    return;
  }
  const CommentReplyTarget target = reply_target_;
  publisher_.PublishCommentReply(
      CAccountModel::GetInstance().GetToken(),
      {.targetId = target.target_id,
       .authorId = target.second_id,
       .level = target.level,
       .type = ReplyTypeOf(target.target_kind, target.level),
       .text = ws2s(text)},
      *pictures, [this, target](const std::string& body) { OnUploadReplyResponse(target, body); });
  ShowReplyEditor(false, false);
  host_.ShowTip(u"正在发布...");
}

void CCommentsTab::OnUploadCommentResponse(std::int64_t drama_id, const std::string& body) {
  if (body.empty()) {
    LOG(ERROR)
        << "CPlayerSidebarWindow::OnUploadCommentResponse upload comment returns empty json.";
    return;
  }
  const channel::CommentStruct comment = channel::comment_parser::ParseUploadedComment(body);
  if (comment.id <= 0) {
    host_.ShowTip(comment.msg.empty() ? u"请稍后再试" : s2ws(comment.msg));
    LOG(WARNING) << "CPlayerSidebarWindow::OnUploadCommentResponse no available comment found.";
    return;
  }
  // Another drama is on show now: its list and its writing page are not this review's.
  if (drama_id != CurrentDramaId()) {
    host_.ShowTip(u"发布成功");
    return;
  }
  ClearCommentWritingImages();
  host_.ShowTip(u"发布成功");
  // An edit: the review may be in the list already, and the new one takes its place. A new one
  // counts, and either changes the score.
  if (!IsOwnReviewKnown() || !own_review_) ShowReviewCount(review_total_ + 1);
  HideDramaCommentItem(comment.id);
  SetOwnReview(comment);
  InsertOwnComment(comment, true);
  LoadCommentScore();
}

void CCommentsTab::OnUploadReplyResponse(const CommentReplyTarget& target,
                                         const std::string& body) {
  constexpr char kName[] = "CPlayerSidebarWindow::OnUploadReplyResponse";
  if (body.empty()) {
    host_.ShowTip(u"请稍后再试");
    LOG(ERROR) << kName << " upload comment returns empty json.";
    return;
  }
  if (target.target_id <= 0) {
    host_.ShowTip(u"请稍后再试");
    LOG(ERROR) << kName << " upload comment returns empty target_id.";
    return;
  }
  channel::CommentStruct reply = channel::comment_parser::ParseUploadedComment(body);
  if (reply.id <= 0) {
    host_.ShowTip(reply.msg.empty() ? u"请稍后再试" : s2ws(reply.msg));
    LOG(WARNING) << kName << " no available comment found.";
    return;
  }
  if (reply.reply2UserName.empty() && target.target_kind == kTargetInDiscussionReply) {
    reply.reply2UserName = target.reply_to_name;
  }
  ShowReplyEditor(false, false);
  ClearReplyEditor();
  InsertPostedReply(target.target_id, reply);
  host_.ShowTip(Page() == SidebarPage::kCommentDetail ? u"已回复" : u"发布成功");
}

void CCommentsTab::InsertPostedReply(std::int64_t target_id, const channel::CommentStruct& reply) {
  const auto add_to_detail = [&](std::string_view name) {
    if (auto* detail = window_.Find<CCommentDetailBox>(name)) detail->AddReply(target_id, reply);
  };
  const bool comments = Page() == SidebarPage::kComments;
  switch (Page()) {
    case SidebarPage::kCommentDetail:
      add_to_detail("comment_detail_box");
      return;
    case SidebarPage::kDramaCommentDetail:
      add_to_detail("drama_comment_detail_box");
      return;
    case SidebarPage::kComments:
    case SidebarPage::kDramaComments:
      break;
    default:
      return;
  }
  auto* list = window_.Find<ui::ListBox>(comments ? "simplified_comment_list_box"
                                                  : "simplified_drama_comment_list_box");
  if (!list) return;
  if (comments && target_id == comment_drama_id_) {
    // A new discussion of the drama heads the list.
    auto item =
        std::make_unique<CCommentSimplifiedBox>(player_, CCommentSimplifiedBox::Kind::kComment);
    list->AddAt(std::move(item), 0)->SetCommentData(reply);
    if (ui::Control* empty = window_.Find("simplified_comment_empty_box")) empty->SetVisible(false);
    list->SetVisible(true);
    return;
  }
  for (CCommentSimplifiedBox* item : list->GetItems<CCommentSimplifiedBox>()) {
    if (item->GetCommentData().id == target_id) {
      item->AddReply(reply);
      return;
    }
  }
}

// The review being edited.

void CCommentsTab::LoadMyCommentForEdit() {
  auto* edit = window_.Find<ui::RichEdit>("comment_writing_edit");
  auto* pictures = window_.Find<ui::Box>(kReviewImages.list);
  if (!RefreshOwnScore() || !edit || !pictures) return;
  const channel::CommentStruct comment = *own_review_;
  edit->SetText(s2ws(comment.content));
  ClearCommentWritingImages();
  // Each picture comes through the poster loader; until it has come, the thumbnail has no file
  // and publishing waits for it (or for the user to close it).
  for (const channel::CommentImageStruct& image : comment.images) {
    if (image.url.empty()) continue;
    auto box = std::make_unique<CCommentImageBox>(CCommentImageBox::Editor::kComment);
    box->SetAttribute("class", kThumbnailClass);
    pictures->AddAt(std::move(box), 0)->SetPictureUrl(image.url);
  }
  UpdateCommentImageButtons();
}

// Clearing.

void CCommentsTab::ClearCommentWritingImages() {
  RemoveThumbnails(window_, kReviewImages);
}

void CCommentsTab::ClearReplyWritingImages() {
  RemoveThumbnails(window_, kReplyImages);
}

void CCommentsTab::ClearReplyEditor() {
  if (auto* edit = window_.Find<ui::RichEdit>("reply_writing_edit")) edit->SetText(u"");
  ClearReplyWritingImages();
}

void CCommentsTab::ResetCommentWriting() {
  auto* post = window_.Find("post_comment_writing");
  auto* iwant = window_.Find("iwant_comment");
  auto* my_comment = window_.Find("my_comment_box");
  auto* edit = window_.Find<ui::RichEdit>("comment_writing_edit");
  if (!post || !iwant || !my_comment || !edit || !window_.Find<ui::Box>(kReviewImages.list)) return;
  edit->SetText(u"");
  ClearCommentWritingImages();
  iwant->SetVisible(true);
  if (i_want_comment_) i_want_comment_->SetText(u"我要评分");
  my_comment->SetVisible(false);
  if (bound_) SetOwnScoreStars(kResetStars);
  // A score given to the last drama is not one for the next.
  if (auto* levels = window_.Find<ui::Box>("comment_writing_levels")) {
    for (ui::Option* option : levels->GetItems<ui::Option>()) {
      option->SetSelected(false, ui::Notify::kNo);
    }
  }
}
