// What the comment boxes ask the panel for: the reply editor, likes, and the menu with copy,
// report and delete.

#include <glog/logging.h>

#include <algorithm>

#include "QvClient/data/http/data_center.h"
#include "QvClient/data/json/envelope.h"
#include "QvClient/frame/sidebar/comments_tab.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/model/account_model.h"
#include "QvClient/ui/comment/comment_detail_box.h"
#include "QvClient/ui/comment/comment_simplified_box.h"
#include "platform/kit/desktop/desktop.h"
#include "platform/kit/window_functions.h"

namespace {

// The menu opens this far left of its button's centre.
constexpr int kMenuLeftOfClick = 42;
// The height of the comment boxes' menu buttons, which a menu opening upwards leaves free.
constexpr int kMenuButtonHeight = 28;
constexpr std::chrono::milliseconds kMenuCheckDelay{3000};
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

}  // namespace

void CCommentsTab::OnCommentReplyRequest(WPARAM request, const CommentActionParam* param) {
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

void CCommentsTab::OnCommentLikeRequest(WPARAM action, std::int64_t comment_id) {
  if (comment_id <= 0) return;
  const std::string token = CAccountModel::GetInstance().GetToken();
  if (token.empty()) return;
  if (action > kUnlikeComment) return;
  const CommentKind kind =
      action <= kUnlikeDramaComment ? CommentKind::kDramaComment : CommentKind::kComment;
  const bool like = action == kLikeDramaComment || action == kLikeComment;
  // The list shows what its detail page did.
  for (ui::ListBox* list : {drama_comment_list_, comment_list_}) {
    ForEachCommentItem(list, 0, [&](CCommentSimplifiedBox& item) {
      if (item.GetCommentData().id != comment_id) return false;
      item.ShowLiked(like);
      return true;
    });
  }
  CDataCenter& service = CDataCenter::GetInstance();
  requests_.AddTaskToken(
      like ? service.RequestAddUserLike(token, kind, comment_id,
                                        std::bind_front(&CCommentsTab::OnAddUserLikeResponse, this))
           : service.RequestCancelUserLike(
                 token, kind, comment_id,
                 std::bind_front(&CCommentsTab::OnCancelUserLikeResponse, this)));
}

void CCommentsTab::OnAddUserLikeResponse(const std::string& body) {
  // The box has turned its look over already, and keeps it.
  if (body.empty())
    LOG(ERROR) << "CPlayerSidebarWindow::OnAddUserLikeResponse add user like return empty.";
}

void CCommentsTab::OnCancelUserLikeResponse(const std::string& body) {
  if (body.empty()) {
    LOG(ERROR) << "CPlayerSidebarWindow::OnCancelUserLikeResponse cancel user like return empty.";
  }
}

// The menu.

void CCommentsTab::OnCommentMenuRequest(const CommentActionParam* param, ui::Point click) {
  if (param) comment_menu_ = *param;
  if (!bound_ || !CAccountModel::GetInstance().IsSignedIn()) return;
  // Only the author deletes, and nobody reports their own comment.
  const bool own = comment_menu_.secondId == CAccountModel::GetInstance().GetUser().id;
  window_.Find("comment_delete")->SetVisible(own);
  window_.Find("comment_report")->SetVisible(!own);

  const char* list_name =
      Page() == SidebarPage::kCommentDetail        ? "comment_detail_listbox"
      : Page() == SidebarPage::kDramaComments      ? "simplified_drama_comment_list_box"
      : Page() == SidebarPage::kDramaCommentDetail ? "drama_comment_detail_listbox"
                                                   : nullptr;
  const ui::ListBox* list = list_name ? window_.Find<ui::ListBox>(list_name) : nullptr;
  // The point is the bottom of the button, as laid out before the list scrolled.
  const ui::Point button{click.x, click.y - (list ? list->GetScrollPos().y : 0)};
  // The menu opens under the button, or over it where there is no room below, and stays within
  // the pages. Its margin counts from the box that it floats in.
  const ui::Rect area = comment_menu_box_->GetParent()->GetPos();
  const int width = comment_menu_box_->GetFixedWidth();
  const int height = comment_menu_box_->GetContentHeight(width);
  int top = button.y;
  if (top + height > area.bottom) top = button.y - kMenuButtonHeight - height;
  top = std::clamp(top, area.top, std::max(area.top, area.bottom - height));
  const int left =
      std::clamp(button.x - kMenuLeftOfClick, area.left, std::max(area.left, area.right - width));
  comment_menu_box_->SetMargin({left - area.left, top - area.top, 0, 0});
  comment_menu_box_->SetVisible(true);
  nbase::MessageLoop::Current()->PostTask(nbase::Bind(&CCommentsTab::HideCommentMenu, this, false),
                                          kMenuCheckDelay);
}

void CCommentsTab::HideCommentMenu(bool force) {
  if (!comment_menu_box_ || !comment_menu_box_->IsVisible()) return;
  // It stays while the pointer rests on it.
  if (force || !comment_menu_box_->GetScreenRect().Contains(ui::GetCursorPos())) {
    comment_menu_box_->SetVisible(false);
  }
}

bool CCommentsTab::OnCopyCommentClick() {
  if (comment_menu_.commentId < 1) return true;
  ui::Desktop::Get().SetClipboardText(nbase::Utf8ToWide(comment_menu_.firstText));
  HideCommentMenu(true);
  host_.ShowTip(u"复制成功");
  return true;
}

bool CCommentsTab::OnReportCommentClick() {
  if (!CAccountModel::GetInstance().IsSignedIn()) {
    player_.ShowLogin(nullptr);
    return true;
  }
  if (comment_menu_.commentId <= 0) return true;
  // Replies too are reported as reviews: the service sorts them out by their id.
  requests_.AddTaskToken(CDataCenter::GetInstance().RequestReportComment(
      CAccountModel::GetInstance().GetToken(), CommentKind::kDramaComment, comment_menu_.commentId,
      std::bind_front(&CCommentsTab::OnReportCommentResponse, this)));
  HideCommentMenu(true);
  return true;
}

bool CCommentsTab::OnDeleteCommentClick() {
  if (!CAccountModel::GetInstance().IsSignedIn()) {
    player_.ShowLogin(nullptr);
    return true;
  }
  if (comment_menu_.commentId <= 0) return true;
  const std::string token = CAccountModel::GetInstance().GetToken();
  const std::int64_t id = comment_menu_.commentId;
  CDataCenter& service = CDataCenter::GetInstance();
  const auto done = [this](auto handler) { return std::bind_front(handler, this); };
  switch (comment_menu_.actionKind) {
    case CommentActionParam::kMainDramaComment:
      requests_.AddTaskToken(service.RequestDeleteDramaComment(
          token, id, done(&CCommentsTab::OnDeleteDramaCommentResponse)));
      break;
    case CommentActionParam::kMainComment:
      requests_.AddTaskToken(service.RequestDeleteComment(
          token, id, done(&CCommentsTab::OnDeleteCommentDetailResponse)));
      break;
    case CommentActionParam::kCommentReply:
      requests_.AddTaskToken(service.RequestDeleteComment(
          token, id, std::bind_front(&CCommentsTab::OnDeleteCommentReplyResponse, this, false)));
      break;
    case CommentActionParam::kNestedReply:
      // A reply to a reply lies inside a discussion on its detail page, or inside a review.
      if (Page() == SidebarPage::kCommentDetail) {
        requests_.AddTaskToken(service.RequestDeleteComment(
            token, id, std::bind_front(&CCommentsTab::OnDeleteCommentReplyResponse, this, true)));
        break;
      }
      [[fallthrough]];
    default:
      requests_.AddTaskToken(
          service.RequestDeleteComment(token, id, done(&CCommentsTab::OnDeleteCommentResponse)));
      break;
  }
  HideCommentMenu(true);
  return true;
}

// The answers.

bool CCommentsTab::CommentActionSucceeded(std::string_view handler, std::string_view empty_text,
                                          const std::string& body) {
  if (body.empty()) {
    LOG(ERROR) << "CPlayerSidebarWindow::" << handler << " " << empty_text;
    host_.ShowTip(kTryLater);
    return false;
  }
  const auto envelope = json_util::ParseEnvelope(body);
  if (envelope && envelope->Succeeded()) return true;
  LOG(WARNING) << "CPlayerSidebarWindow::" << handler << " refused: "
               << (envelope ? envelope->code + " " + envelope->msg : std::string("not json"));
  host_.ShowTip(envelope && !envelope->msg.empty() ? nbase::Utf8ToWide(envelope->msg)
                                                   : WString(kTryLater));
  return false;
}

void CCommentsTab::OnDeleteCommentResponse(const std::string& body) {
  if (!CommentActionSucceeded("OnDeleteCommentResponse", "delete commment returns empty json.",
                              body)) {
    return;
  }
  host_.ShowTip(u"删除成功");
  // The review whose reply went, fetched again.
  ShowDramaCommentDetail(deleted_drama_comment_id_, false);
}

void CCommentsTab::OnDeleteCommentDetailResponse(const std::string& body) {
  if (!CommentActionSucceeded("OnDeleteCommentDetailResponse",
                              "delete commment detail returns empty json.", body)) {
    return;
  }
  host_.ShowTip(u"删除成功");
  comment_detail_box_->SetVisible(false);
  comment_detail_empty_box_->SetVisible(true);
  reload_comments_on_show_ = true;
}

void CCommentsTab::OnDeleteCommentReplyResponse(bool nested, const std::string& body) {
  if (!CommentActionSucceeded("OnDeleteCommentReplyResponse",
                              "delete commment Replyreturns empty json.", body)) {
    return;
  }
  host_.ShowTip(u"删除成功");
  comment_detail_box_->RequestReplies();
  // The count is that of the discussion's own replies, which a nested one is not.
  if (!nested) comment_detail_box_->DecrementCommentCount();
  reload_comments_on_show_ = true;
}

void CCommentsTab::OnDeleteDramaCommentResponse(const std::string& body) {
  if (!CommentActionSucceeded("OnDeleteDramaCommentResponse",
                              "delete drama commment returns empty json.", body)) {
    return;
  }
  host_.ShowTip(u"删除成功");
  // Only its author deletes a review.
  SetOwnReview(std::nullopt);
  ReloadDramaComments();
  RefreshOwnScore();
  host_.ShowPage(SidebarPage::kDramaComments);
}

void CCommentsTab::OnReportCommentResponse(const std::string& body) {
  if (!CommentActionSucceeded("OnReportACommentResponse", "report a commment returns empty json.",
                              body)) {
    return;
  }
  host_.ShowTip(u"举报成功");
}
