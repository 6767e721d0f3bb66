// One comment list of the comments tab: its pages, its rows and its detail page.

#include "QvClient/frame/sidebar/comment_list.h"

#include <glog/logging.h>

#include <algorithm>
#include <utility>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/model/account_model.h"
#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/comment/comment_detail_box.h"
#include "platform/base/message_loop.h"

namespace {

constexpr int kRows = 10;
constexpr std::chrono::milliseconds kScrollRestoreDelay{20};
constexpr std::chrono::milliseconds kTabScrollDelay{200};
constexpr char16_t kLoadFailedTip[] = u"加载失败，请稍后再试";

constexpr CommentListSkin kReviewsSkin = {
    .kind = CommentListKind::kReviews,
    .page = SidebarPage::kDramaComments,
    .detail_page = SidebarPage::kDramaCommentDetail,
    .holder = "player_drama_comment_box",
    .detail_holder = "player_drama_comment_detail_box",
    .option = "player_drama_comment_opt",
    .list = "simplified_drama_comment_list_box",
    .count = "player_drama_comment_count",
    .empty = nullptr,
    .no_more = "no_more_drama_comments_box",
    .detail = "drama_comment_detail_box",
    .detail_empty = "drama_comment_detail_empty_box",
    .detail_list = "drama_comment_detail_listbox",
    .detail_gone = "drama_comment_detail_gone",
    .detail_close = "player_drama_comment_detail_close",
    .write_reply = "detail_write_reply",
    .first_row = 2,
    .row_kind = CCommentSimplifiedBox::Kind::kDramaComment,
};
constexpr CommentListSkin kDiscussionsSkin = {
    .kind = CommentListKind::kDiscussions,
    .page = SidebarPage::kComments,
    .detail_page = SidebarPage::kCommentDetail,
    .holder = "player_comment_box",
    .detail_holder = "player_comment_detail_box",
    .option = "player_comment_opt",
    .list = "simplified_comment_list_box",
    .count = "player_comment_count",
    .empty = "simplified_comment_empty_box",
    .no_more = "no_more_comments_box",
    .detail = "comment_detail_box",
    .detail_empty = "comment_detail_empty_box",
    .detail_list = "comment_detail_listbox",
    .detail_gone = nullptr,
    .detail_close = "player_comment_detail_close",
    .write_reply = "comment_detail_write_reply",
    .first_row = 0,
    .row_kind = CCommentSimplifiedBox::Kind::kComment,
};

// A comment that could not be read has no id, and would show as an empty row dated 1970.
std::vector<channel::CommentStruct> Readable(std::vector<channel::CommentStruct> comments) {
  std::erase_if(comments, [](const channel::CommentStruct& comment) { return comment.id <= 0; });
  return comments;
}

}  // namespace

const CommentListSkin& SkinOf(CommentListKind kind) {
  return kind == CommentListKind::kReviews ? kReviewsSkin : kDiscussionsSkin;
}

CCommentList::CCommentList(CommentListKind kind, ui::Window& window, CCommentsTabHost& host,
                           CPlayerControls& player)
    : skin_(SkinOf(kind)),
      window_(window),
      host_(host),
      player_(player),
      pager_(std::bind_front(&CCommentList::RequestPage, this),
             std::bind_front(&CCommentList::OnPage, this)) {}

bool CCommentList::BindPages() {
  return window_.Require(skin_.option, option_);
}

bool CCommentList::Bind() {
  ui::Button* detail_close = nullptr;
  ui::Box* holder = nullptr;
  ui::Box* detail_holder = nullptr;
  if (!window_.Require(skin_.holder, holder) ||
      !window_.Require(skin_.detail_holder, detail_holder) ||
      !failure_.Attach(*holder, [this] { reload_ ? reload_() : Reload(); }) ||
      !detail_failure_.Attach(*detail_holder, [this] { RetryDetail(); }) ||
      !window_.Require(skin_.list, list_) || !window_.Require(skin_.count, count_) ||
      !window_.Require(skin_.no_more, no_more_) || !window_.Require(skin_.detail, detail_) ||
      !window_.Require(skin_.detail_empty, detail_empty_) ||
      !window_.Require(skin_.detail_list, detail_list_) ||
      !window_.Require(skin_.detail_close, detail_close) ||
      !window_.Require(skin_.write_reply, write_reply_)) {
    return false;
  }
  if (skin_.empty && !window_.Require(skin_.empty, empty_)) return false;
  if (skin_.detail_gone && !window_.Require(skin_.detail_gone, detail_gone_)) return false;
  list_->Attach(ui::EventType::kScrollChange, [this] { OnScroll(); });
  detail_close->AttachClick([this] { host_.ShowPage(skin_.page); });
  write_reply_->AttachClick([this] { detail_->PostReplyRequest(); });
  write_reply_->SetEnabled(ShowsDetail());
  return true;
}

// The page switch.

void CCommentList::SetTabSelected(std::function<void()> selected) {
  option_->SetVisible(true);
  option_->Attach(ui::EventType::kSelect, std::move(selected));
}

void CCommentList::OnPageShown(SidebarPage page) {
  if (page != skin_.page && page != skin_.detail_page) return;
  // The tabs say whose page it is, also when a detail opens after the panel went elsewhere.
  option_->SetSelected(true, ui::Notify::kNo);
  if (!detail_) return;
  if (page == skin_.detail_page) {
    // Until its answer comes, a detail shows nothing: not the one opened before. One that did not
    // come is asked for again.
    detail_empty_->SetVisible(!ShowsDetail());
    detail_->SetVisible(ShowsDetail());
    if (detail_failure_.IsShown()) RetryDetail();
  } else if (reload_when_shown_) {
    reload_when_shown_ = false;
    Reload();
  }
}

// Loading.

void CCommentList::Reload() {
  // The failure view waits where the list failed, until the first page comes or fails again.
  if (failure_.IsShown()) failure_.ShowLoading();
  Clear();
  pager_.Reload();
}

void CCommentList::Resort(std::string key) {
  sort_key_ = std::move(key);
  // The rows stay until the first page in the new order replaces them.
  no_more_->SetVisible(false);
  pager_.Reload();
}

void CCommentList::Reset(std::int64_t drama_id) {
  if (drama_id_ == drama_id) return;
  drama_id_ = 0;
  pager_.Reset();
  HideFailure();
}

bool CCommentList::Holds(std::int64_t drama_id) const {
  return drama_id_ == drama_id && (pager_.IsLoading() || list_->GetCount() > skin_.first_row);
}

TaskToken CCommentList::RequestPage(int page, CPager::Completion done) {
  if (!GetEdition().has_comments) return {};
  drama_id_ = host_.GetDramaId();
  CDataCenter& service = CDataCenter::GetInstance();
  const std::string token = CAccountModel::GetInstance().GetToken();
  if (skin_.kind == CommentListKind::kReviews) {
    return service.RequestDramaCommentList(token, drama_id_, page, kRows, std::move(done));
  }
  return service.RequestCommentListPage(token, drama_id_, page, kRows, sort_key_, std::move(done));
}

void CCommentList::OnPage(const CPager::Page& page) {
  const auto answer = page.failed ? api::Reply<channel::CommentPageStruct>(api::Failure{})
                                  : channel::comment_parser::ReadCommentPage(page.body);
  // A page that failed, was refused or does not read is asked for again by the next turn of the
  // wheel; until then the list shows what it has, and the count stays. A first page that replaced
  // the rows leaves nothing to show but the failure, with its retry.
  if (!answer.record()) {
    LOG(WARNING) << "CCommentList::OnPage page " << page.number << " did not come";
    if (!page.failed) pager_.AskAgain();
    if (std::exchange(refresh_detail_until_page_, 0) != 0) {
      ShowDetailFailed();
    } else if (page.IsFirst() && list_->GetCount() > skin_.first_row) {
      host_.ShowTip(kLoadFailedTip);
      // The rows stay, and so does the order that they are in.
      if (sort_key_ != shown_sort_key_ && sort_shown_) sort_shown_(sort_key_ = shown_sort_key_);
    } else if (page.IsFirst()) {
      ShowFailure();
    }
    return;
  }
  const channel::CommentPageStruct& parsed = *answer.record();
  HideFailure();
  if (parsed.isEnd) pager_.MarkEnd();
  ShowCount(parsed.total);
  if (page.IsFirst()) {
    Clear();
    shown_sort_key_ = sort_key_;
  }
  if (const auto comments = Readable(parsed.content); !comments.empty()) {
    ShowEmpty(false);
    AppendRows(comments);
  }
  if (page.IsFirst()) pages_shown_ = 0;
  pages_shown_ = std::max(pages_shown_, page.number);
  RefreshDetailFromPage(page.number);
  if (page_shown_) page_shown_();
}

// A discussion has no request of its own: it comes again with the page that holds it, however
// far down the list the user had found it.
void CCommentList::RefreshDetailFromPage(int page) {
  if (refresh_detail_until_page_ == 0) return;
  if (const CCommentSimplifiedBox* row = FindRow(refresh_detail_id_)) {
    refresh_detail_until_page_ = 0;
    SetDetail(row->GetCommentData());
  } else if (page >= refresh_detail_until_page_ || !pager_.LoadMore()) {
    // Not found where it was: what it says now is not known.
    refresh_detail_until_page_ = 0;
    ShowDetailFailed();
  }
}

void CCommentList::ShowCount(int total) {
  total_ = total;
  count_->SetText(CCustomBaseBox::FormatCount(total));
  count_->SetVisible(total > 0);
}

void CCommentList::Clear() {
  no_more_->SetVisible(false);
  if (list_->GetCount() <= skin_.first_row - 1) return;
  ShowEmpty(true);
  while (list_->GetCount() > skin_.first_row) list_->RemoveAt(skin_.first_row);
}

void CCommentList::ShowEmpty(bool empty) {
  if (failure_.IsShown()) return;
  if (empty_) {
    empty_->SetVisible(empty);
    list_->SetVisible(!empty);
  } else if (list_->GetCount() > 1) {
    list_->GetItemAt(1)->SetVisible(empty);
  }
}

void CCommentList::ShowFailure() {
  failure_.ShowFailure();
  // A count of the list as it was would stand beside nothing.
  count_->SetVisible(false);
  if (empty_) empty_->SetVisible(false);
  list_->SetVisible(false);
  no_more_->SetVisible(false);
}

void CCommentList::HideFailure() {
  if (!failure_.IsShown()) return;
  failure_.Hide();
  list_->SetVisible(true);
  ShowEmpty(list_->GetCount() <= skin_.first_row);
}

// A page at the end of the list, which stays where the user had scrolled it.
void CCommentList::AppendRows(const std::vector<channel::CommentStruct>& comments) {
  const int scroll = list_->GetScrollPos().y;
  for (const channel::CommentStruct& comment : comments) {
    list_
        ->AddAt(std::make_unique<CCommentSimplifiedBox>(player_, skin_.row_kind), list_->GetCount())
        ->SetCommentData(comment);
  }
  nbase::MessageLoop::Current()->PostTask(ToWeakCallback([this, scroll] {
                                            restoring_scroll_ = true;
                                            list_->SetScrollPosY(scroll);
                                            restoring_scroll_ = false;
                                          }),
                                          kScrollRestoreDelay);
}

CCommentSimplifiedBox* CCommentList::AddFirstRow(const channel::CommentStruct& comment,
                                                 bool shown) {
  if (shown) ShowEmpty(false);
  const int index = list_->GetCount() < skin_.first_row ? 0 : skin_.first_row;
  auto* row = list_->AddAt(std::make_unique<CCommentSimplifiedBox>(player_, skin_.row_kind), index);
  row->SetCommentData(comment);
  row->SetVisible(shown);
  return row;
}

CCommentSimplifiedBox* CCommentList::FindRow(std::int64_t comment_id) const {
  CCommentSimplifiedBox* found = nullptr;
  ForEachRow([&](CCommentSimplifiedBox& row) {
    if (row.GetCommentData().id != comment_id) return false;
    found = &row;
    return true;
  });
  return found;
}

bool CCommentList::HideRow(std::int64_t comment_id) {
  CCommentSimplifiedBox* row = FindRow(comment_id);
  if (row) row->SetVisible(false);
  return row != nullptr;
}

// Scrolling.

void CCommentList::OnWheel(int delta) {
  ++user_moves_;
  const bool at_bottom = list_->GetScrollPos().y >= list_->GetScrollRange().y;
  if (pager_.IsAtEnd() && delta < 0 && at_bottom) {
    no_more_->SetVisible(true);
  } else {
    if (delta > 0) no_more_->SetVisible(false);
    // One page at a time: the pager asks for nothing while a page is on its way.
    if (delta < 0 && at_bottom) pager_.LoadMore();
  }
  if (scrolled_) scrolled_(GetScrollY());
}

// Dragged or keyed down to its end, the list asks for its next page as the wheel does. Only the
// user takes it there: the layout that rows cause pulls the position up to a range that shrank, as
// when a shorter first page replaces the rows, and the position restored after a page is the one
// that the user had left.
void CCommentList::OnScroll() {
  if (scrolled_ && host_.GetPage() == skin_.page) scrolled_(GetScrollY());
  const int y = list_->GetScrollPos().y;
  const bool down = y > std::exchange(last_scroll_y_, y);
  const int range = list_->GetScrollRange().y;
  if (down && !restoring_scroll_ && range > 0 && y >= range) pager_.LoadMore();
}

void CCommentList::ScrollToEnd() {
  ++user_moves_;
  list_->SetScrollPosY(list_->GetScrollRange().y);
}

// Once laid out again for the page, unless the user has moved the list meanwhile.
void CCommentList::ScrollToTopLater() {
  // The end mark belongs under the end of the list only.
  no_more_->SetVisible(false);
  nbase::MessageLoop::Current()->PostTask(ToWeakCallback([this, moves = user_moves_] {
                                            if (moves != user_moves_) return;
                                            list_->SetScrollPosY(0);
                                            if (scrolled_) scrolled_(0);
                                          }),
                                          kTabScrollDelay);
}

// The detail page.

// A detail asked for by a click opens while the list's pages are shown, and not once the user, or
// a new episode, took the panel elsewhere meanwhile.
bool CCommentList::MayOpenDetail() const {
  return host_.GetPage() == skin_.page || host_.GetPage() == skin_.detail_page;
}

void CCommentList::ShowDetail(const channel::CommentStruct& comment) {
  if (comment.id <= 0 || !MayOpenDetail()) return;
  opened_id_ = comment.id;
  SetDetail(comment);
  host_.ShowPage(skin_.detail_page);
}

void CCommentList::OpenDetail(std::int64_t id, bool deleted) {
  if (!MayOpenDetail()) return;
  opened_id_ = id;
  if (id <= 0) return;
  // Nothing of the detail before may show, nor be answered or deleted, while this one comes.
  ShowDetailGone();
  host_.ShowPage(skin_.detail_page);
  if (deleted) {
    host_.ShowTip(u"影评已删除");
  } else {
    RequestDetail(id);
  }
}

void CCommentList::ShowDetailGone() {
  SetDetail({});
  detail_->SetVisible(false);
  detail_empty_->SetVisible(true);
  if (detail_gone_) detail_gone_->SetVisible(false);
  detail_failure_.Hide();
  detail_list_->SetVisible(true);
}

void CCommentList::ShowDetailFailed() {
  ShowDetailGone();
  detail_list_->SetVisible(false);
  detail_failure_.ShowFailure();
}

void CCommentList::ShowDetailRemoved() {
  ShowDetailGone();
  if (detail_gone_) detail_gone_->SetVisible(true);
}

// The review asks for itself again; a discussion comes again with the pages of its list.
void CCommentList::RetryDetail() {
  if (opened_id_ <= 0) return;
  detail_failure_.ShowLoading();
  if (skin_.kind == CommentListKind::kReviews) return RequestDetail(opened_id_);
  refresh_detail_id_ = opened_id_;
  refresh_detail_until_page_ = std::max(pages_shown_, 1);
  Reload();
}

void CCommentList::SetDetail(const channel::CommentStruct& comment) {
  detail_->SetCommentData(comment);
  write_reply_->SetEnabled(ShowsDetail());
  if (!ShowsDetail()) return;
  detail_failure_.Hide();
  detail_list_->SetVisible(true);
  if (detail_gone_) detail_gone_->SetVisible(false);
  if (host_.GetPage() == skin_.detail_page) {
    detail_empty_->SetVisible(false);
    detail_->SetVisible(true);
  }
}

bool CCommentList::ShowsDetail() const {
  return detail_->GetCommentData().id > 0;
}

void CCommentList::RefreshDetail() {
  if (!ShowsDetail()) return;
  if (skin_.kind == CommentListKind::kReviews) {
    RequestDetail(detail_->GetCommentData().id);
  } else {
    refresh_detail_id_ = detail_->GetCommentData().id;
    refresh_detail_until_page_ = std::max(pages_shown_, 1);
  }
  detail_->RequestReplies();
}

void CCommentList::RequestDetail(std::int64_t id) {
  if (!GetEdition().has_comments) return;
  detail_request_.CancelTaskTokens();
  detail_request_.AddTaskToken(CDataCenter::GetInstance().RequestDramaCommentDetail(
      CAccountModel::GetInstance().GetToken(), id,
      CDataCenter::Parsed(channel::comment_parser::ReadCommentDetailPage,
                          std::bind_front(&CCommentList::OnDetailAnswer, this, id))));
}

void CCommentList::OnDetailAnswer(std::int64_t id,
                                  const api::Reply<channel::CommentStruct>& answer) {
  // Not even the review as it was shown before stays, as it may be another account's.
  answer.Match([&](const channel::CommentStruct& comment) { SetDetail(comment); },
               [&](const api::Refusal& refusal) {
                 // Gone meanwhile: an earlier review must not stand in for it.
                 LOG(WARNING) << "CCommentList::OnDetailAnswer no drama comment " << id << ": "
                              << refusal.code;
                 ShowDetailRemoved();
               },
               [&] {
                 // Opening the review again, or the retry, asks again.
                 LOG(WARNING) << "CCommentList::OnDetailAnswer drama comment " << id
                              << " did not come";
                 ShowDetailFailed();
               });
}
