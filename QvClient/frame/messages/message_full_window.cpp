#include "QvClient/frame/messages/message_full_window.h"

#include <glog/logging.h>

#include <algorithm>
#include <map>
#include <utility>

#include "QvClient/data/http/data_center.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "QvClient/model/account_model.h"
#include "platform/kit/controls.h"
#include "platform/kit/theme.h"

namespace {

constexpr char kLog[] = "CMessageFullWindow::";

// The lists' figures, the theme's: the gap above a group of system messages, and the gap between a
// tab's text and its badge. The time line between two groups and the end of a list have their
// sizes and margins from their classes.
int Figure(std::string_view name) {
  return ui::GetClassFigure("message_centre", name);
}

struct TabSpec {
  const char* option;
  const char* list;
  const char* view;         // What the tab shows: the list, or a box around it.
  const char* action_type;  // Empty for the feedback, which the browser shows.
  const char* badge;
};

// In the order of MessageKind.
constexpr TabSpec kTabs[kMessageKindCount] = {
    {"message_type_comment_opt", "comment_client", "comment_client", "comment", "comment_cnt_tip"},
    {"message_type_like_opt", "like_client", "like_client", "like", "like_cnt_tip"},
    {"message_type_fans_opt", "fans_client", "fans_tab_box", "focus_user", "fans_cnt_tip"},
    {"message_type_system_opt", "system_client", "system_client", "system_message",
     "system_cnt_tip"},
    {"message_type_feedback_opt", "feedback_client", "feedback_client", "", "feedback_cnt_tip"},
};

const TabSpec& SpecOf(MessageKind kind) {
  return kTabs[static_cast<int>(kind)];
}

constexpr MessageKind kListedKinds[] = {MessageKind::kComments, MessageKind::kLikes,
                                        MessageKind::kFollowers, MessageKind::kSystem};

}  // namespace

struct CMessageFullWindow::Tab {
  ui::Option* option = nullptr;
  ui::Label* badge = nullptr;
  ui::ListBox* list = nullptr;
  ui::Control* view = nullptr;
  std::unique_ptr<CPager> pager;  // Null for the feedback.
};

CMessageFullWindow::CMessageFullWindow() {
  for (int i = 0; i < kMessageKindCount; ++i) {
    const auto kind = static_cast<MessageKind>(i);
    tabs_[i] = std::make_unique<Tab>();
    if (*SpecOf(kind).action_type == '\0') continue;
    tabs_[i]->pager = std::make_unique<CPager>(
        std::bind_front(&CMessageFullWindow::RequestMessages, this, kind),
        std::bind_front(&CMessageFullWindow::OnUserMessagesResponse, this, kind));
  }
}

// The lists go first: they show boxes of the pools.
CMessageFullWindow::~CMessageFullWindow() {
  for (const auto& tab : tabs_) {
    if (tab->list) tab->list->RemoveAll();
  }
}

CMessageFullWindow::Tab& CMessageFullWindow::TabOf(MessageKind kind) const {
  return *tabs_[static_cast<int>(kind)];
}

ui::ListBox* CMessageFullWindow::GetList(MessageKind kind) const {
  return TabOf(kind).list;
}

void CMessageFullWindow::InitWindow() {
  ui::Button* close = nullptr;
  bool complete = Require("wnd_close", close) && Require("content_root_box", content_root_) &&
                  Require("empty_root_box", empty_root_) && Require("loading_box", loading_) &&
                  failure_.Attach(*GetRoot(), [this] { ReloadMessages(current_); });
  for (int i = 0; i < kMessageKindCount && complete; ++i) {
    Tab& tab = *tabs_[i];
    complete = Require(kTabs[i].option, tab.option) && Require(kTabs[i].badge, tab.badge) &&
               Require(kTabs[i].list, tab.list) && Require(kTabs[i].view, tab.view);
  }
  is_complete_ = complete;
  if (!is_complete_) return;

  close->AttachClick(nbase::Bind(&CMessageFullWindow::OnCloseClicked, this));
  for (const MessageKind kind : kListedKinds) {
    TabOf(kind).option->Attach(ui::EventType::kSelect,
                               nbase::Bind(&CMessageFullWindow::OnTabSelected, this, kind));
  }
  TabOf(MessageKind::kFeedback)
      .option->Attach(ui::EventType::kSelect,
                      nbase::Bind(&CMessageFullWindow::OnFeedbackTabSelected, this));
  // The time line of the system messages runs to the window's edge: a scroll bar that comes and
  // goes would cross it.
  TabOf(MessageKind::kSystem).list->SetAttribute("autohidescroll", "false");

  CMessagesModel::GetInstance().Subscribe(nbase::Bind(&CMessageFullWindow::UpdateBadges, this));
  UpdateBadges();
}

void CMessageFullWindow::ShowSystemMessages() {
  if (!is_complete_) return;
  // Counts held for the user who opened the centre before.
  unread_on_hold_ = {};
  ui::Option& system = *TabOf(MessageKind::kSystem).option;
  if (system.IsSelected()) {
    ReloadMessages(MessageKind::kSystem);
  } else {
    system.SetSelected(true, ui::Notify::kNo);
    OnTabSelected(MessageKind::kSystem);
  }
  RequestUnreadCounts();
  SwitchPage(MessageKind::kSystem);
}

void CMessageFullWindow::OnTabSelected(MessageKind kind) {
  ReloadMessages(kind);
  SwitchPage(kind);
  unread_on_hold_.at(static_cast<int>(kind)) = {.count =
                                                    CMessagesModel::GetInstance().MarkRead(kind)};
}

void CMessageFullWindow::OnFeedbackTabSelected() {
  // Nothing loads here; a page of the tab that was left is dropped when it comes.
  loading_->SetVisible(false);
  if (auto* state = Find<ui::Label>("feedback_state")) state->SetText(u"正在浏览器中打开反馈记录…");
  if (auto* main = CInterfaceComponent::GetMainInterface()) {
    main->OpenFeedbackListPage(
        ToWeakCallback([this](bool opened) { OnFeedbackPageOpened(opened); }));
  }
  SwitchPage(MessageKind::kFeedback);
  CMessagesModel::GetInstance().MarkRead(MessageKind::kFeedback);
}

void CMessageFullWindow::OnFeedbackPageOpened(bool opened) {
  if (auto* state = Find<ui::Label>("feedback_state")) {
    state->SetText(opened ? u"反馈记录已在浏览器中打开"
                          : u"反馈记录页面无法打开，请检查默认浏览器");
  }
}

void CMessageFullWindow::OnCloseClicked() {
  if (auto* main = CInterfaceComponent::GetMainInterface()) main->ShowMessageWindow(false);
}

void CMessageFullWindow::SwitchPage(MessageKind kind) {
  if (!is_complete_) return;
  for (int i = 0; i < kMessageKindCount; ++i) {
    tabs_[i]->view->SetVisible(static_cast<MessageKind>(i) == kind);
  }
  // The empty or failure view was another tab's; this one's first page says again.
  ShowView(View::kList);
  current_ = kind;
}

void CMessageFullWindow::ReloadMessages(MessageKind kind) {
  if (!is_complete_) return;
  Tab& tab = TabOf(kind);
  tab.list->RemoveAll();
  tab.list->SetScrollPosY(0);
  switch (kind) {
    case MessageKind::kComments:
      comment_boxes_.RecycleAllBoxes();
      break;
    case MessageKind::kLikes:
      like_boxes_.RecycleAllBoxes();
      break;
    case MessageKind::kFollowers:
      fans_boxes_.RecycleAllBoxes();
      break;
    case MessageKind::kSystem:
      system_boxes_.RecycleAllBoxes();
      break;
    case MessageKind::kFeedback:
      return;
  }
  // Signed out, nothing is asked, and the lists stay empty: a retry clicked then must not leave
  // the tab waiting for an answer that will never come.
  if (CAccountModel::GetInstance().IsSignedIn()) {
    tab.pager->Reload();
  } else {
    tab.pager->Reset();
    if (kind == current_) ShowView(View::kList);
  }
}

TaskToken CMessageFullWindow::RequestMessages(MessageKind kind, int page, CPager::Completion done) {
  loading_->SetVisible(true);
  return CDataCenter::GetInstance().RequestUserMessages(CAccountModel::GetInstance().GetToken(),
                                                        SpecOf(kind).action_type, page,
                                                        kRowsPerPage, true, std::move(done));
}

void CMessageFullWindow::OnUserMessagesResponse(MessageKind kind, const CPager::Page& page) {
  if (kind != current_) {
    LOG(ERROR) << kLog << "OnUserMessagesResponse discard messages.";
    return;
  }
  // A later page that did not come is asked for again by the next turn of the wheel; a first one
  // by the failure view's retry too.
  loading_->SetVisible(false);
  if (page.body.empty()) {
    LOG(ERROR) << kLog << "OnUserMessagesResponse get empty json data.";
  } else if (page.failed) {
    LOG(ERROR) << kLog << "OnUserMessagesResponse the service refused the page.";
  }
  const auto parsed = TabOf(kind).pager->Read(page, login::user_message::ReadUserMessagePage);
  UnreadHold& hold = unread_on_hold_.at(static_cast<int>(kind));
  if (!parsed.IsRead()) {
    if (page.IsFirst()) {
      ShowView(View::kFailure);
      CMessagesModel::GetInstance().Unmark(kind, hold.count);
      hold.given_back = hold.count > 0;
    }
    return;
  }
  if (page.IsFirst()) {
    if (std::exchange(hold, {}).given_back) CMessagesModel::GetInstance().MarkRead(kind);
  }
  const login::UserMessagePageStruct& answer = *parsed.record();
  if (!answer.isEnd || !answer.results.empty()) {
    ShowView(View::kList);
    LoadMessages(kind, answer.results);
  } else if (!page.IsFirst()) {
    AppendEndLabel(TabOf(kind));
    TabOf(kind).pager->MarkEnd();
  } else {
    ShowView(View::kEmpty);
    TabOf(kind).pager->MarkEnd();
  }
}

void CMessageFullWindow::ShowView(View view) {
  content_root_->SetVisible(view == View::kList);
  empty_root_->SetVisible(view == View::kEmpty);
  if (view == View::kFailure) {
    failure_.ShowFailure();
  } else {
    failure_.Hide();
  }
}

LRESULT CMessageFullWindow::HandleMessage(const ui::Message& message) {
  if (message.id == WM_MOUSEWHEEL && is_complete_) OnWheel(message.GetWheelDelta());
  return CQvClientWindowBase::HandleMessage(message);
}

// Towards the user, at the end of the list.
void CMessageFullWindow::OnWheel(int delta) {
  if (delta >= 0 || current_ == MessageKind::kFeedback) return;
  Tab& tab = TabOf(current_);
  if (!tab.list->IsAtEnd() || !CAccountModel::GetInstance().IsSignedIn()) return;
  tab.pager->LoadMore();
}

void CMessageFullWindow::LoadMessages(MessageKind kind,
                                      const std::vector<login::UserMessageStruct>& messages) {
  if (messages.empty()) {
    LOG(ERROR) << kLog << "LoadMessages user messages is empty.";
    return;
  }
  Tab& tab = TabOf(kind);
  switch (kind) {
    case MessageKind::kComments:
      return LoadCommentMessages(tab, CCommentMessageBox::Kind::kComment, comment_boxes_, messages);
    case MessageKind::kLikes:
      return LoadCommentMessages(tab, CCommentMessageBox::Kind::kLike, like_boxes_, messages);
    case MessageKind::kFollowers:
      return LoadFansMessages(tab, messages);
    case MessageKind::kSystem:
      return LoadSystemMessages(tab, messages);
    case MessageKind::kFeedback:
      return;
  }
}

void CMessageFullWindow::LoadCommentMessages(
    Tab& tab, CCommentMessageBox::Kind box_kind, CBoxPool<CCommentMessageBox>& boxes,
    const std::vector<login::UserMessageStruct>& messages) {
  for (const login::UserMessageStruct& message : messages) {
    CCommentMessageBox* box = boxes.TakeRecycledBox(box_kind);
    tab.list->AddUnowned(box);
    box->SetMessageData(message);
  }
}

void CMessageFullWindow::LoadFansMessages(Tab& tab,
                                          const std::vector<login::UserMessageStruct>& messages) {
  for (const login::UserMessageStruct& message : messages) {
    CMessageFansBox* box = fans_boxes_.TakeRecycledBox();
    tab.list->AddUnowned(box);
    box->SetMessageData(message);
  }
}

// One group for each time text of the page, in the order in which the texts first come.
void CMessageFullWindow::LoadSystemMessages(Tab& tab,
                                            const std::vector<login::UserMessageStruct>& messages) {
  std::vector<std::vector<login::UserMessageStruct>> groups;
  std::map<std::string, std::size_t> group_of_time;
  for (const login::UserMessageStruct& message : messages) {
    const auto [found, added] = group_of_time.try_emplace(message.createTimeStr, groups.size());
    if (added) groups.emplace_back();
    groups[found->second].push_back(message);
  }
  for (std::size_t i = 0; i < groups.size(); ++i) {
    CSystemMessageFullGroupBox* group = system_boxes_.TakeRecycledBox();
    tab.list->AddUnowned(group);
    group->SetMessages(groups[i]);
    group->SetMargin({0, Figure("groupgap"), 0, 0});
    if (i + 1 < groups.size()) {
      auto* connector = tab.list->Emplace<ui::Control>();
      connector->SetAttribute("class", "message_group_connector");
    }
  }
}

void CMessageFullWindow::AppendEndLabel(Tab& tab) {
  auto* label = tab.list->Emplace<ui::Label>();
  label->SetText(u"已经到底啦～");
  label->SetAttribute("class", "message_list_end");
  label->SetAlignment(ui::Align::kCenter, ui::Align::kStart);
}

void CMessageFullWindow::RequestUnreadCounts() {
  const CAccountModel& account = CAccountModel::GetInstance();
  if (!account.IsSignedIn()) return;
  counts_request_.CancelTaskTokens();
  counts_request_.AddTaskToken(CDataCenter::GetInstance().RequestUserMessageCount(
      account.GetToken(),
      CDataCenter::Parsed(login::user_message::ReadUserMessageCount,
                          std::bind_front(&CMessageFullWindow::OnUserMessageCountResponse, this))));
}

// A refusal or a failure counts nothing: the badges keep what they showed, and the next opening
// asks again.
void CMessageFullWindow::OnUserMessageCountResponse(
    const api::Reply<login::UserMessageCountStruct>& reply) {
  reply.Match(
      [](const login::UserMessageCountStruct& counts) {
        CMessagesModel::GetInstance().SetCounts(counts);
      },
      [](const api::Refusal&) {},
      [] { LOG(ERROR) << kLog << "OnUserMessageCountResponse get empty json data."; });
}

void CMessageFullWindow::UpdateBadges() {
  if (!is_complete_) return;
  const CMessagesModel& model = CMessagesModel::GetInstance();
  for (int i = 0; i < kMessageKindCount; ++i) {
    const int count = model.GetUnreadCount(static_cast<MessageKind>(i));
    Tab& tab = *tabs_[i];
    if (count > 0) {
      SetCountBadge(count, *tab.badge);
    } else {
      tab.badge->SetVisible(false);
    }
    // The badge lies over the tab's end, so that a click on it chooses the tab.
    const int room = tab.badge->IsVisible() ? tab.badge->GetFixedWidth() + Figure("badgegap") : 0;
    tab.option->SetTextPadding({0, 0, room, 0});
  }
}

void CMessageFullWindow::SetCountBadge(int count, ui::Label& badge) {
  // By the number of characters.
  static constexpr const char* kClasses[] = {"message_count_1", "message_count_2",
                                             "message_count_3"};
  const std::string text = FormatUnreadCount(count);
  badge.SetText(nbase::Utf8ToWide(text));
  badge.SetAttribute("class",
                     kClasses[std::min<std::size_t>(text.size(), std::size(kClasses)) - 1]);
  badge.SetVisible(true);
}
