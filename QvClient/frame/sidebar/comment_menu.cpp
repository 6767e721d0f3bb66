// The menu of a comment or reply: copy, and report or delete.

#include "QvClient/frame/sidebar/comment_menu.h"

#include <glog/logging.h>

#include <algorithm>

#include "QvClient/data/http/data_center.h"
#include "QvClient/data/json/reply.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/model/account_model.h"
#include "QvClient/ui/window_messages.h"
#include "platform/base/message_loop.h"
#include "platform/kit/desktop/desktop.h"
#include "platform/kit/theme.h"
#include "platform/kit/window_functions.h"

namespace {

constexpr std::chrono::milliseconds kMenuCheckDelay{3000};
constexpr char16_t kTryLater[] = u"请稍后再试";

// The answers' handlers log under the side panel's name, as its other lines do.
constexpr char kLogClass[] = "CPlayerSidebarWindow::";

// The handlers of the answers to the deletes, and what each logs when no answer came.
constexpr CCommentMenu::Handler kDeletedReview{"OnDeleteDramaCommentResponse",
                                               "delete drama commment returns empty json."};
constexpr CCommentMenu::Handler kDeletedReviewReply{"OnDeleteCommentResponse",
                                                    "delete commment returns empty json."};
constexpr CCommentMenu::Handler kDeletedDiscussion{"OnDeleteCommentDetailResponse",
                                                   "delete commment detail returns empty json."};
constexpr CCommentMenu::Handler kDeletedDiscussionReply{"OnDeleteCommentReplyResponse",
                                                        "delete commment Replyreturns empty json."};

}  // namespace

CCommentMenu::CCommentMenu(ui::Window& window, CCommentsTabHost& host, CPlayerControls& player)
    : window_(window), host_(host), player_(player) {}

bool CCommentMenu::Bind(Deleted deleted) {
  ui::Button* copy = nullptr;
  if (!window_.Require("comment_operation_box", box_) || !window_.Require("comment_copy", copy) ||
      !window_.Require("comment_report", report_) || !window_.Require("comment_delete", delete_)) {
    return false;
  }
  deleted_ = std::move(deleted);
  copy->AttachClick([this] { Copy(); });
  report_->AttachClick([this] { Report(); });
  delete_->AttachClick([this] { Delete(); });
  box_->Attach(ui::EventType::kMouseLeave,
               [this] { ui::PostMessage(window_.GetHWND(), UWM_COMMENT_MENU_LEAVE); });
  return true;
}

void CCommentMenu::Open(const CommentActionParam* param, ui::Point click, int scroll_y) {
  if (param) comment_ = *param;
  if (!CAccountModel::GetInstance().IsSignedIn()) return;
  // Only the author deletes, and nobody reports their own comment.
  const bool own = comment_.secondId == CAccountModel::GetInstance().GetUser().id;
  delete_->SetVisible(own);
  report_->SetVisible(!own);

  // The point is the bottom of the button, as laid out before the list scrolled.
  const ui::Point button{click.x, click.y - scroll_y};
  // The menu opens under the button, or over it where there is no room below, and stays within
  // the pages. Its margin counts from the box that it floats in.
  const ui::Rect area = box_->GetParent()->GetPos();
  const int width = box_->GetFixedWidth();
  const int height = box_->GetContentHeight(width);
  int top = button.y;
  if (top + height > area.bottom)
    top = button.y - ui::GetClassFigure("comment_menu_place", "buttonheight") - height;
  top = std::clamp(top, area.top, std::max(area.top, area.bottom - height));
  const int left = std::clamp(button.x - ui::GetClassFigure("comment_menu_place", "leftofclick"),
                              area.left, std::max(area.left, area.right - width));
  box_->SetMargin({left - area.left, top - area.top, 0, 0});
  box_->SetVisible(true);
  nbase::MessageLoop::Current()->PostTask(nbase::Bind(&CCommentMenu::Hide, this, false),
                                          kMenuCheckDelay);
}

void CCommentMenu::Hide(bool force) {
  if (!box_ || !box_->IsVisible()) return;
  if (force || !box_->GetScreenRect().Contains(ui::GetCursorPos())) box_->SetVisible(false);
}

// The commands.

void CCommentMenu::Copy() {
  if (comment_.commentId < 1) return;
  ui::Desktop::Get().SetClipboardText(nbase::Utf8ToWide(comment_.firstText));
  Hide(true);
  host_.ShowTip(u"复制成功");
}

void CCommentMenu::Report() {
  if (!CAccountModel::GetInstance().IsSignedIn()) return player_.ShowLogin(nullptr);
  if (comment_.commentId <= 0) return;
  // Replies too are reported as reviews: the service sorts them out by their id.
  requests_.AddTaskToken(CDataCenter::GetInstance().RequestReportComment(
      CAccountModel::GetInstance().GetToken(), CommentKind::kDramaComment, comment_.commentId,
      CDataCenter::Parsed(json_util::ReadAck, std::bind_front(&CCommentMenu::OnReported, this))));
  Hide(true);
}

void CCommentMenu::Delete() {
  if (!CAccountModel::GetInstance().IsSignedIn()) return player_.ShowLogin(nullptr);
  if (comment_.commentId <= 0) return;
  const std::string token = CAccountModel::GetInstance().GetToken();
  const std::int64_t id = comment_.commentId;
  CDataCenter& service = CDataCenter::GetInstance();
  const auto done = [this](DeletedComment deleted, Handler handler) {
    return CDataCenter::Parsed(json_util::ReadAck,
                               std::bind_front(&CCommentMenu::OnDeleted, this, deleted, handler));
  };
  switch (comment_.actionKind) {
    case CommentActionParam::kMainDramaComment:
      requests_.AddTaskToken(service.RequestDeleteDramaComment(
          token, id, done(DeletedComment::kReview, kDeletedReview)));
      break;
    case CommentActionParam::kMainComment:
      requests_.AddTaskToken(service.RequestDeleteComment(
          token, id, done(DeletedComment::kDiscussion, kDeletedDiscussion)));
      break;
    case CommentActionParam::kCommentReply:
      requests_.AddTaskToken(service.RequestDeleteComment(
          token, id, done(DeletedComment::kDiscussionReply, kDeletedDiscussionReply)));
      break;
    case CommentActionParam::kNestedReply:
      // A reply to a reply lies inside a discussion on its detail page, or inside a review.
      if (host_.GetPage() == SidebarPage::kCommentDetail) {
        requests_.AddTaskToken(service.RequestDeleteComment(
            token, id, done(DeletedComment::kNestedDiscussionReply, kDeletedDiscussionReply)));
        break;
      }
      [[fallthrough]];
    default:
      requests_.AddTaskToken(service.RequestDeleteComment(
          token, id, done(DeletedComment::kReviewReply, kDeletedReviewReply)));
      break;
  }
  Hide(true);
}

// The answers.

bool CCommentMenu::Succeeded(Handler handler, const api::Reply<api::Ack>& answer) {
  return answer.Match(
      [](api::Ack) { return true; },
      [&](const api::Refusal& refusal) {
        LOG(WARNING) << kLogClass << handler.name << " refused: " << refusal.code << " "
                     << refusal.msg;
        host_.ShowTip(refusal.msg.empty() ? WString(kTryLater) : nbase::Utf8ToWide(refusal.msg));
        return false;
      },
      [&] {
        LOG(ERROR) << kLogClass << handler.name << " " << handler.no_answer;
        host_.ShowTip(kTryLater);
        return false;
      });
}

void CCommentMenu::OnDeleted(DeletedComment deleted, Handler handler,
                             const api::Reply<api::Ack>& answer) {
  if (!Succeeded(handler, answer)) return;
  // A discussion deleted from its detail leaves that page empty, which says enough.
  if (deleted != DeletedComment::kDiscussion) host_.ShowTip(u"删除成功");
  if (deleted_) deleted_(deleted);
}

void CCommentMenu::OnReported(const api::Reply<api::Ack>& answer) {
  if (Succeeded({"OnReportACommentResponse", "report a commment returns empty json."}, answer)) {
    host_.ShowTip(u"举报成功");
  }
}
