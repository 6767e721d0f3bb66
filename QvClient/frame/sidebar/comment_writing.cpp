// Writing a review or a reply, with its pictures, and sending it.

#include "QvClient/frame/sidebar/comment_writing.h"

#include <glog/logging.h>

#include <filesystem>
#include <optional>

#include "QvClient/data/http/picture_upload.h"
#include "QvClient/frame/sidebar/own_review.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/model/account_model.h"
#include "QvClient/ui/comment/comment_texts.h"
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
using PictureEditor = CCommentWriting::PictureEditor;

// Texts are measured in 16-bit units, as the service counts them.
constexpr std::size_t kMaxTextUnits = 1000;
constexpr std::size_t kMinReviewUnits = 15;

// The skin's classes of what the editors build.
constexpr char kThumbnailClass[] = "comment_thumbnail";
constexpr char kCountClass[] = "words_count";
constexpr char kCountOverClass[] = "words_count_over";
// The first add button trails the thumbnails while the row has room for it; from then on the
// second one, below, takes over, and nine pictures are all there may be.
constexpr int kPicturesBeforeSecondButton = 4;
constexpr int kMaxPictures = 9;
constexpr char16_t kTryLater[] = u"请稍后再试";

struct ReplyRequestRule {
  int level;
  int target_kind;
};

// By the request code of the message: replies inside reviews (1, 2), a new discussion (3) and
// replies inside discussions (4, 5).
constexpr ReplyRequestRule kReplyRequests[] = {{1, 1},
                                               {2, 2},
                                               {3, 2},
                                               {1, kTargetNewDiscussion},
                                               {2, kTargetInDiscussion},
                                               {3, kTargetInDiscussionReply}};

// The thumbnails of a list that the user has not closed.
std::vector<CCommentImageBox*> VisibleThumbnails(ui::Box& list) {
  std::vector<CCommentImageBox*> shown;
  for (CCommentImageBox* box : list.GetItems<CCommentImageBox>()) {
    if (box->IsVisible()) shown.push_back(box);
  }
  return shown;
}

void ApplyPictureButtons(const PictureEditor& editor) {
  int pictures = 0;
  for (ui::Control* child : editor.list->GetItems()) {
    if (child->IsVisible() && child != editor.add) ++pictures;
  }
  editor.add->SetVisible(pictures < kPicturesBeforeSecondButton);
  editor.second_add->SetVisible(pictures >= kPicturesBeforeSecondButton && pictures < kMaxPictures);
}

void RemoveThumbnails(const PictureEditor& editor) {
  for (ui::Control* child : editor.list->GetItems()) {
    if (child == editor.add) {
      child->SetVisible(true);
    } else {
      editor.list->Remove(child);
    }
  }
  ApplyPictureButtons(editor);
}

// The files to publish; the publisher leaves out those that are gone. Nullopt while a thumbnail
// still waits for its picture, or has none because it could not be fetched, which it then asks for
// again: publishing now would silently drop it.
std::optional<std::vector<WString>> PicturesToPublish(const PictureEditor& editor) {
  std::vector<WString> files;
  bool complete = true;
  for (CCommentImageBox* box : VisibleThumbnails(*editor.list)) {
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
    LOG(WARNING) << "CCommentWriting::CopyToAlbum " << error.message();
    return picked;
  }
  return nbase::Utf8ToWide(copy.string());
}

void SetCount(ui::Label* label, std::size_t units) {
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

bool FindEditor(ui::Window& window, std::string_view list, std::string_view add,
                std::string_view second_add, PictureEditor& editor) {
  return window.Require(list, editor.list) && window.Require(add, editor.add) &&
         window.Require(second_add, editor.second_add);
}

}  // namespace

CCommentWriting::CCommentWriting(ui::Window& window, CCommentsTabHost& host,
                                 CPlayerControls& player, COwnReview& own_review)
    : window_(window), host_(host), player_(player), own_review_(own_review) {}

bool CCommentWriting::Bind(Events events) {
  ui::Button* cancel_reply = nullptr;
  ui::Button* new_discussion = nullptr;
  if (!FindEditor(window_, "comment_writing_img_list", "comment_writing_add_img",
                  "comment_writing_add_img1", review_pictures_) ||
      !FindEditor(window_, "reply_writing_img_list", "reply_writing_add_img",
                  "reply_writing_add_img1", reply_pictures_) ||
      !window_.Require("comment_writing_levels", levels_) ||
      !window_.Require("comment_writing_edit", review_edit_) ||
      !window_.Require("comment_writing_words_tip", review_count_) ||
      !window_.Require("post_comment_writing", post_review_) ||
      !window_.Require("player_reply_writing_box", reply_box_) ||
      !window_.Require("reply_writing_edit", reply_edit_) ||
      !window_.Require("reply_writing_words_tip", reply_count_) ||
      !window_.Require("reply_writing_limit_words_tip", reply_limit_) ||
      !window_.Require("post_reply_writing", post_reply_) ||
      !window_.Require("cancel_reply_writing", cancel_reply) ||
      !window_.Require("comments_write_comment", new_discussion)) {
    return false;
  }
  events_ = std::move(events);
  review_edit_->Attach(ui::EventType::kTextChange, [this] { OnReviewTextChanged(); });
  reply_edit_->Attach(ui::EventType::kTextChange, [this] { OnReplyTextChanged(); });
  for (PictureEditor* editor : {&review_pictures_, &reply_pictures_}) {
    for (ui::Control* add : {editor->add, editor->second_add}) {
      add->AttachClick([this, editor] { PickPicture(*editor); });
    }
  }
  post_review_->AttachClick([this] { OnPostReview(); });
  post_reply_->AttachClick([this] { OnPostReply(); });
  cancel_reply->AttachClick([this] { reply_box_->SetVisible(false); });
  new_discussion->AttachClick([this] { StartNewDiscussion(); });
  return true;
}

void CCommentWriting::OnPageShown(SidebarPage) {
  reply_box_->SetVisible(false);
}

void CCommentWriting::EnablePublish(bool enabled) {
  post_review_->SetEnabled(enabled);
}

void CCommentWriting::UpdatePictureButtons(bool reply) {
  ApplyPictureButtons(reply ? reply_pictures_ : review_pictures_);
}

// The editors.

void CCommentWriting::PickPicture(PictureEditor& editor) {
  const nbase::WeakPtr<CCommentWriting> self = this;
  const auto file = ui::Desktop::Get().ChooseFile(
      window_.GetHWND(),
      {{u"Image Files (*.jpg;*.jpeg;*.png)", u"*.jpg;*.jpeg;*.png"}, {u"All Files (*.*)", u"*.*"}});
  // The chooser is modal, and the panel may have gone meanwhile.
  if (!self || !file) return;
  const WString picked = nbase::Utf8ToWide(*file);
  if (!FileSystem::path_file_exists(picked)) return;
  if (!picture_upload::IsUploadable(picked)) return host_.ShowTip(picture_upload::kNotAPicture);
  auto box = std::make_unique<CCommentImageBox>(editor.kind);
  box->SetAttribute("class", kThumbnailClass);
  editor.list->AddAt(std::move(box), 0)->SetPictureFile(CopyToAlbum(picked));
  ApplyPictureButtons(editor);
}

void CCommentWriting::OnReviewTextChanged() {
  SetCount(review_count_, review_edit_->GetText().size());
}

void CCommentWriting::OnReplyTextChanged() {
  const std::size_t units = reply_edit_->GetText().size();
  SetCount(reply_count_, units);
  // A text that is too long keeps the button as it was; publishing says why it refuses.
  if (units > kMaxTextUnits) return;
  post_reply_->SetEnabled(units > 0);
}

void CCommentWriting::OpenReply(WPARAM request, const CommentActionParam* param) {
  reply_target_ = {};
  if (!param) return;
  reply_target_.target_id = param->commentId;
  reply_target_.second_id = param->secondId;
  reply_target_.reply_to_name = param->secondText;
  if (request < std::size(kReplyRequests)) {
    reply_target_.level = kReplyRequests[request].level;
    reply_target_.target_kind = kReplyRequests[request].target_kind;
  }
  ShowReplyEditor(true, true);
}

void CCommentWriting::ShowReplyEditor(bool open, bool action) {
  reply_box_->SetVisible(open);
  if (!open) return;
  reply_limit_->SetText(u"/1000");
  reply_limit_->SetVisible(true);
  reply_edit_->SetPromptText(ReplyPrompt(reply_target_, action));
  post_reply_->SetEnabled(!reply_edit_->GetText().empty());
  OnReplyTextChanged();
  reply_edit_->SetFocus();
}

void CCommentWriting::StartNewDiscussion() {
  // The tab turns this into a reply target for the drama, and opens the editor.
  ui::PostMessage(window_.GetHWND(),
                  {.id = UWM_COMMENT_REPLY,
                   .wparam = kReplyNewDiscussion,
                   .payload = CommentActionParam{.commentId = events_.discussion_drama()}});
}

// Publishing.

void CCommentWriting::OnPostReview() {
  if (!CAccountModel::GetInstance().IsSignedIn()) return player_.ShowLogin(nullptr);
  int score = 0;
  int index = 0;
  for (ui::Control* child : levels_->GetItems()) {
    auto* option = dynamic_cast<ui::Option*>(child);
    if (option && option->IsSelected()) {
      score = 2 * index + 2;
      break;
    }
    ++index;
  }
  if (score == 0) return host_.ShowTip(u"请先评分");
  const WString text = review_edit_->GetText();
  if (!text.empty() && text.size() < kMinReviewUnits) return host_.ShowTip(u"文字内容须满足15字");
  if (text.size() > kMaxTextUnits) return host_.ShowTip(u"文字内容过长");
  const auto pictures = PicturesToPublish(review_pictures_);
  if (!pictures || publisher_.IsPending()) return host_.ShowTip(kTryLater);
  host_.ShowPage(host_.GetPreviousPage());
  host_.ShowTip(u"正在发布...");
  // A user has one review of a drama: while it is not known whether there is one, publishing
  // waits to learn it, so that an edit is not sent as a second review.
  const std::int64_t drama_id = host_.GetDramaId();
  const bool known = own_review_.IsKnownFor(drama_id);
  own_review_.Publish(
      {.dramaId = drama_id, .score = score, .text = ws2s(text)},
      [this, pictures = *pictures](DramaCommentPost post) {
        PublishReview(std::move(post), pictures);
      },
      [this] { host_.ShowTip(kTryLater); });
  if (!known) events_.own_review_needed();
}

void CCommentWriting::PublishReview(DramaCommentPost post, const std::vector<WString>& pictures) {
  if (publisher_.IsPending()) return host_.ShowTip(kTryLater);
  const std::int64_t drama_id = post.dramaId;
  publisher_.PublishDramaComment(CAccountModel::GetInstance().GetToken(), std::move(post), pictures,
                                 std::bind_front(&CCommentWriting::OnReviewAnswer, this, drama_id));
}

void CCommentWriting::OnPostReply() {
  if (!CAccountModel::GetInstance().IsSignedIn()) return player_.ShowLogin(nullptr);
  const WString text = reply_edit_->GetText();
  if (text.empty()) return host_.ShowTip(u"文字内容不能为空");
  if (text.size() > kMaxTextUnits) return host_.ShowTip(u"文字内容过长");
  const auto pictures = PicturesToPublish(reply_pictures_);
  if (!pictures || publisher_.IsPending()) return host_.ShowTip(kTryLater);
  const CommentReplyTarget target = reply_target_;
  publisher_.PublishCommentReply(CAccountModel::GetInstance().GetToken(),
                                 {.targetId = target.target_id,
                                  .authorId = target.second_id,
                                  .level = target.level,
                                  .type = ReplyTypeOf(target.target_kind, target.level),
                                  .text = ws2s(text)},
                                 *pictures,
                                 std::bind_front(&CCommentWriting::OnReplyAnswer, this, target));
  ShowReplyEditor(false, false);
  host_.ShowTip(u"正在发布...");
}

bool CCommentWriting::WasPosted(std::string_view handler,
                                const api::Reply<channel::CommentStruct>& posted) {
  if (posted.IsRead()) return true;
  if (const api::Refusal* refusal = posted.refusal()) {
    host_.ShowTip(refusal->msg.empty() ? kTryLater : s2ws(refusal->msg));
    LOG(WARNING) << "CCommentWriting::" << handler << " no available comment found.";
  } else {
    host_.ShowTip(kTryLater);
    LOG(ERROR) << "CCommentWriting::" << handler << " upload comment returns empty json.";
  }
  return false;
}

void CCommentWriting::OnReviewAnswer(std::int64_t drama_id,
                                     const api::Reply<channel::CommentStruct>& posted) {
  if (!WasPosted("OnReviewAnswer", posted)) return;
  const channel::CommentStruct& review = *posted.record();
  // Another drama is on show now: its list and its writing page are not this review's.
  if (drama_id != host_.GetDramaId()) return host_.ShowTip(u"发布成功");
  RemoveThumbnails(review_pictures_);
  host_.ShowTip(u"发布成功");
  events_.review_published(review);
}

void CCommentWriting::OnReplyAnswer(const CommentReplyTarget& target,
                                    const api::Reply<channel::CommentStruct>& posted) {
  if (target.target_id <= 0) {
    host_.ShowTip(kTryLater);
    LOG(ERROR) << "CCommentWriting::OnReplyAnswer upload comment returns empty target_id.";
    return;
  }
  if (!WasPosted("OnReplyAnswer", posted)) return;
  channel::CommentStruct reply = *posted.record();
  if (reply.reply2UserName.empty() && target.target_kind == kTargetInDiscussionReply) {
    reply.reply2UserName = target.reply_to_name;
  }
  ShowReplyEditor(false, false);
  ClearReplyEditor();
  events_.reply_published(target, reply);
  host_.ShowTip(host_.GetPage() == SidebarPage::kCommentDetail ? u"已回复" : u"发布成功");
}

// The review being edited, and clearing.

void CCommentWriting::LoadForEdit(const channel::CommentStruct& review, bool keep_edit) {
  if (keep_edit && edited_review_id_ == review.id) return;
  edited_review_id_ = review.id;
  const int score = comment_text::WholeScore(review.score);
  if (auto* level = dynamic_cast<ui::Option*>(levels_->GetItemAt(score / 2 - 1))) {
    level->SetSelected(true, ui::Notify::kNo);
  }
  review_edit_->SetText(s2ws(review.content));
  RemoveThumbnails(review_pictures_);
  // Each picture comes through the poster loader; until it has come, the thumbnail has no file
  // and publishing waits for it (or for the user to close it).
  for (const channel::CommentImageStruct& image : review.images) {
    if (image.url.empty()) continue;
    auto box = std::make_unique<CCommentImageBox>(CCommentImageBox::Editor::kComment);
    box->SetAttribute("class", kThumbnailClass);
    review_pictures_.list->AddAt(std::move(box), 0)->SetPictureUrl(image.url);
  }
  ApplyPictureButtons(review_pictures_);
}

void CCommentWriting::ClearReplyEditor() {
  reply_edit_->SetText(u"");
  RemoveThumbnails(reply_pictures_);
}

void CCommentWriting::ClearReply() {
  ShowReplyEditor(false, false);
  ClearReplyEditor();
  OnReplyTextChanged();
}

WString CCommentWriting::ScoreWord(int score) const {
  const auto* level = dynamic_cast<const ui::Option*>(levels_->GetItemAt(score / 2 - 1));
  return level ? level->GetText() : WString();
}

void CCommentWriting::Reset() {
  edited_review_id_ = 0;
  review_edit_->SetText(u"");
  RemoveThumbnails(review_pictures_);
  for (ui::Option* option : levels_->GetItems<ui::Option>()) {
    option->SetSelected(false, ui::Notify::kNo);
  }
}
