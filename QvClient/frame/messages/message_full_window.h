#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "QvClient/data/http/pager.h"
#include "QvClient/data/login/user_message.h"
#include "QvClient/frame/shell/client_window_base.h"
#include "QvClient/main/interfaces/message_centre.h"
#include "QvClient/model/messages_model.h"
#include "QvClient/ui/box_pool.h"
#include "QvClient/ui/load_failure_view.h"
#include "QvClient/ui/messages/comment_message_box.h"
#include "QvClient/ui/messages/message_fans_box.h"
#include "QvClient/ui/messages/system_message_group_box.h"

namespace ui {
class Label;
class ListBox;
class Option;
}  // namespace ui

// The signed-in user's messages, in five tabs: replies, likes, new followers, system messages,
// each a list that grows a page at a time as the wheel reaches its end, and feedback, which the
// browser shows. Each tab has its unread count. The main window creates it once and shows it over
// its cover. UI thread only.
class CMessageFullWindow : public CQvClientWindowBase, public CMessageCentre {
 public:
  static constexpr int kRowsPerPage = 20;

  CMessageFullWindow();
  ~CMessageFullWindow() override;

  std::string GetWindowClassName() const override { return "MessageFullWindow"; }

  // CMessageCentre
  void ShowSystemMessages() override;

  // The control that stands for the tab, for tests.
  ui::ListBox* GetList(MessageKind kind) const;

 private:
  struct Tab;

  std::string GetSkinFile() const override { return "MessageFullUI.xml"; }
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;

  void OnTabSelected(MessageKind kind);
  void OnFeedbackTabSelected();
  void OnFeedbackPageOpened(bool opened);
  void OnCloseClicked();
  void SwitchPage(MessageKind kind);

  void ReloadMessages(MessageKind kind);
  TaskToken RequestMessages(MessageKind kind, int page, CPager::Completion done);
  void OnUserMessagesResponse(MessageKind kind, const CPager::Page& page);
  void OnWheel(int delta);
  // Which of the list, the empty text and the failure view the tab shows.
  enum class View { kList, kEmpty, kFailure };
  void ShowView(View view);

  void LoadMessages(MessageKind kind, const std::vector<login::UserMessageStruct>& messages);
  void LoadCommentMessages(Tab& tab, CCommentMessageBox::Kind box_kind,
                           CBoxPool<CCommentMessageBox>& boxes,
                           const std::vector<login::UserMessageStruct>& messages);
  void LoadFansMessages(Tab& tab, const std::vector<login::UserMessageStruct>& messages);
  void LoadSystemMessages(Tab& tab, const std::vector<login::UserMessageStruct>& messages);
  void AppendEndLabel(Tab& tab);

  void RequestUnreadCounts();
  void OnUserMessageCountResponse(const api::Reply<login::UserMessageCountStruct>& reply);
  void UpdateBadges();
  static void SetCountBadge(int count, ui::Label& badge);

  Tab& TabOf(MessageKind kind) const;

  bool is_complete_ = false;  // Whether the skin has every control.
  ui::Control* content_root_ = nullptr;
  ui::Control* empty_root_ = nullptr;
  ui::Control* loading_ = nullptr;
  CLoadFailureView failure_;
  std::array<std::unique_ptr<Tab>, kMessageKindCount> tabs_;
  MessageKind current_ = MessageKind::kComments;
  // By kind, what opening the tab cleared of its unread count while its first page is not shown:
  // a page that fails gives it back, and the one that comes at last clears it again.
  struct UnreadHold {
    int count = 0;
    bool given_back = false;
  };
  std::array<UnreadHold, kMessageKindCount> unread_on_hold_{};

  CBoxPool<CCommentMessageBox> comment_boxes_;
  CBoxPool<CCommentMessageBox> like_boxes_;
  CBoxPool<CMessageFansBox> fans_boxes_;
  CBoxPool<CSystemMessageFullGroupBox> system_boxes_;
  CancelableClient counts_request_;
};
