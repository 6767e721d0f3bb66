// The comments tab: its two lists, their paging, the score summary and the user's own review, the
// detail pages and the picture page.

#include <glog/logging.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "QvClient/data/channel/history.h"
#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/json/envelope.h"
#include "QvClient/data/local/local_data.h"
#include "QvClient/frame/sidebar/comments_tab.h"
#include "QvClient/main/analytics/analytics.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/model/account_model.h"
#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/comment/comment_detail_box.h"
#include "QvClient/ui/comment/comment_simplified_box.h"
#include "QvClient/ui/comment/comment_texts.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/image_text.h"

namespace {

constexpr int kRows = 10;
// The reviews list begins with its header and the mark of an empty list.
constexpr int kFirstReview = 2;
// Watching this long lets a user score a drama that the service does not open to everybody.
constexpr int kPlayedTimeToWrite = 300'000;
// The floating write button appears once the header has scrolled away this far.
constexpr int kFloatingWriteButtonScroll = 60;
constexpr std::chrono::milliseconds kScrollRestoreDelay{20};
constexpr std::chrono::milliseconds kTabScrollDelay{200};
// The heading of the picture page.
constexpr int kImagePageHeading = 39;
constexpr int kWriteTipGap = 8;

constexpr char kStarLit[] = "player/comment/star10hot.png";
constexpr char kStarDim[] = "player/comment/star10.png";
constexpr char16_t kWriteScore[] = u"我要评分";
constexpr char16_t kEditScore[] = u"编辑评分";
constexpr char16_t kTryLater[] = u"请稍后再试";

WString Wide(const std::string& text) {
  return nbase::Utf8ToWide(text);
}

void SetShown(ui::Control* control, bool shown) {
  if (control) control->SetVisible(shown);
}

int RoundScore(float score) {
  return static_cast<int>(std::lround(score));
}

// A comment that could not be read has no id, and would show as an empty row dated 1970.
std::vector<channel::CommentStruct> Readable(std::vector<channel::CommentStruct> comments) {
  std::erase_if(comments, [](const channel::CommentStruct& comment) { return comment.id <= 0; });
  return comments;
}

bool FileExists(const WString& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(nbase::WideToUtf8(path), error);
}

// The controls of the comment pages that the tab looks up by name when it needs them. They must be
// there, so that a skin without them is noticed at once.
struct NamedControl {
  const char* name;
  bool (*is_kind)(ui::Control*);
};

template <typename T>
bool IsA(ui::Control* control) {
  return dynamic_cast<T*>(control) != nullptr;
}

constexpr NamedControl kCommentControls[] = {
    {"simplified_drama_comment_list_box", IsA<ui::ListBox>},
    {"simplified_comment_list_box", IsA<ui::ListBox>},
    {"simplified_comment_empty_box", IsA<ui::VBox>},
    {"no_more_comments_box", IsA<ui::VBox>},
    {"no_more_drama_comments_box", IsA<ui::VBox>},
    {"player_comment_count", IsA<ui::Label>},
    {"player_drama_comment_count", IsA<ui::Label>},
    {"comment_list_score_title", IsA<ui::Label>},
    {"comment_list_score", IsA<ui::Label>},
    {"comment_list_score_subtitle", IsA<ui::Button>},
    {"comment_list_score_warning", IsA<ui::Button>},
    {"comment_score_1_slider", IsA<ui::Slider>},
    {"comment_score_2_slider", IsA<ui::Slider>},
    {"comment_score_3_slider", IsA<ui::Slider>},
    {"comment_score_4_slider", IsA<ui::Slider>},
    {"comment_score_5_slider", IsA<ui::Slider>},
    {"comment_rules_tip_box", IsA<ui::VBox>},
    {"iwant_comment_tip_box", IsA<ui::VBox>},
    {"iwant_comment_activity_tip", IsA<ui::Label>},
    {"comment_played_time_tip", IsA<ui::Label>},
    {"comment_played_time_slider", IsA<ui::Slider>},
    {"iwant_comment", IsA<ui::Button>},
    {"my_comment_box", IsA<ui::VBox>},
    {"my_score_star_box", IsA<ui::HBox>},
    {"edit_my_comment", IsA<ui::Button>},
    {"comment_sort_hot_opt", IsA<ui::Option>},
    {"comment_sort_new_opt", IsA<ui::Option>},
    {"comments_write_comment", IsA<ui::Button>},
    {"drama_comment_detail_box", IsA<CCommentDetailBox>},
    {"comment_detail_box", IsA<CCommentDetailBox>},
    {"drama_comment_detail_empty_box", IsA<ui::VBox>},
    {"comment_detail_empty_box", IsA<ui::VBox>},
    {"drama_comment_detail_listbox", IsA<ui::ListBox>},
    {"comment_detail_listbox", IsA<ui::ListBox>},
    {"detail_write_reply", IsA<ui::Button>},
    {"comment_detail_write_reply", IsA<ui::Button>},
    {"player_drama_comment_detail_close", IsA<ui::Button>},
    {"player_comment_detail_close", IsA<ui::Button>},
    {"player_comment_img", IsA<ui::Button>},
    {"player_comment_img_close", IsA<ui::Button>},
    {"comment_writing_levels", IsA<ui::HBox>},
    {"comment_writing_edit", IsA<ui::RichEdit>},
    {"comment_writing_img_list", IsA<ui::ListBox>},
    {"comment_writing_words_tip", IsA<ui::Label>},
    {"comment_writing_add_img", IsA<ui::Button>},
    {"comment_writing_add_img1", IsA<ui::Button>},
    {"post_comment_writing", IsA<ui::Button>},
    {"player_comment_writing_close", IsA<ui::Button>},
    {"reply_writing_edit", IsA<ui::RichEdit>},
    {"reply_writing_words_tip", IsA<ui::Label>},
    {"reply_writing_limit_words_tip", IsA<ui::Label>},
    {"reply_writing_img_list", IsA<ui::ListBox>},
    {"reply_writing_add_img", IsA<ui::Button>},
    {"reply_writing_add_img1", IsA<ui::Button>},
    {"post_reply_writing", IsA<ui::Button>},
    {"cancel_reply_writing", IsA<ui::Button>},
    {"comment_operation_box", IsA<ui::VBox>},
    {"comment_copy", IsA<ui::Button>},
    {"comment_report", IsA<ui::Button>},
    {"comment_delete", IsA<ui::Button>},
};

}  // namespace

CCommentsTab::CCommentsTab(ui::Window& window, CCommentsTabHost& host, CPlayerControls& player)
    : window_(window),
      host_(host),
      player_(player),
      reviews_(std::bind_front(&CCommentsTab::RequestDramaCommentPage, this),
               std::bind_front(&CCommentsTab::OnDramaCommentPage, this)),
      discussions_(std::bind_front(&CCommentsTab::RequestCommentPage, this),
                   std::bind_front(&CCommentsTab::OnCommentPage, this)) {}

CCommentsTab::~CCommentsTab() = default;

bool CCommentsTab::Bind() {
  for (const NamedControl& control : kCommentControls) {
    if (!control.is_kind(window_.Find(control.name))) {
      LOG(WARNING) << "CPlayerSidebarWindow::InitWindow the skin has no " << control.name;
      return false;
    }
  }
  if (!BindControls()) return false;
  bound_ = true;
  BindEvents();
  BindWritingEvents();
  seen_token_ = CAccountModel::GetInstance().GetToken();
  ApplyAccount();
  CAccountModel::GetInstance().Subscribe(nbase::Bind(&CCommentsTab::OnAccountChanged, this));
  return true;
}

// Binding.

bool CCommentsTab::BindControls() {
  return window_.Require("player_comment_opt", comment_opt_) &&
         window_.Require("player_drama_comment_opt", drama_comment_opt_) &&
         window_.Require("i_want_comment", i_want_comment_) &&
         window_.Require("player_reply_writing_box", reply_writing_box_) &&
         window_.Require("comments_head_img", comments_head_img_) &&
         window_.Require("detail_head_img", detail_head_img_) &&
         window_.Require("comment_detail_head_img", comment_detail_head_img_) &&
         window_.Require("simplified_drama_comment_list_box", drama_comment_list_) &&
         window_.Require("simplified_comment_list_box", comment_list_) &&
         window_.Require("simplified_comment_empty_box", comment_empty_box_) &&
         window_.Require("no_more_comments_box", no_more_comments_box_) &&
         window_.Require("no_more_drama_comments_box", no_more_drama_comments_box_) &&
         window_.Require("player_comment_count", comment_count_) &&
         window_.Require("player_drama_comment_count", drama_comment_count_) &&
         window_.Require("iwant_comment", iwant_comment_) &&
         window_.Require("my_comment_box", my_comment_box_) &&
         window_.Require("my_score_star_box", my_score_star_box_) &&
         window_.Require("edit_my_comment", edit_my_comment_) &&
         window_.Require("comment_writing_levels", comment_writing_levels_) &&
         window_.Require("post_comment_writing", post_comment_writing_) &&
         window_.Require("iwant_comment_tip_box", write_tip_box_) &&
         window_.Require("comment_detail_box", comment_detail_box_) &&
         window_.Require("drama_comment_detail_box", drama_comment_detail_box_) &&
         window_.Require("comment_detail_empty_box", comment_detail_empty_box_) &&
         window_.Require("drama_comment_detail_empty_box", drama_comment_detail_empty_box_) &&
         window_.Require("player_comment_img", comment_image_) &&
         window_.Require("comment_operation_box", comment_menu_box_);
}

void CCommentsTab::BindEvents() {
  if (GetEdition().has_comments) {
    comment_opt_->SetVisible(true);
    drama_comment_opt_->SetVisible(true);
    comment_opt_->Attach(ui::EventType::kSelect,
                         nbase::Bind(&CCommentsTab::OnCommentTabSelected, this));
    drama_comment_opt_->Attach(ui::EventType::kSelect,
                               nbase::Bind(&CCommentsTab::OnDramaCommentTabSelected, this));
  }
  window_.Find("comment_sort_hot_opt")->Attach(ui::EventType::kSelect, [this] {
    comment_sort_key_ = "likeCount";
    ReloadComments();
  });
  window_.Find("comment_sort_new_opt")->Attach(ui::EventType::kSelect, [this] {
    comment_sort_key_ = "id";
    ReloadComments();
  });
  ui::Control* rules = window_.Find("comment_list_score_warning");
  rules->Attach(ui::EventType::kMouseEnter,
                [this] { SetShown(window_.Find("comment_rules_tip_box"), true); });
  rules->Attach(ui::EventType::kMouseLeave,
                [this] { SetShown(window_.Find("comment_rules_tip_box"), false); });
  for (ui::Button* write : {iwant_comment_, i_want_comment_}) {
    const bool floating = write == i_want_comment_;
    write->Attach(ui::EventType::kMouseEnter, [this, floating] { ShowWriteTip(floating); });
    write->Attach(ui::EventType::kMouseLeave, [this] { HideWriteTip(); });
    write->AttachClick(nbase::Bind(&CCommentsTab::OnWriteCommentClick, this));
  }
  edit_my_comment_->AttachClick([this] {
    host_.ShowPage(SidebarPage::kCommentWriting);
    LoadMyCommentForEdit();
  });
  window_.Find("detail_write_reply")->AttachClick([this] {
    drama_comment_detail_box_->PostReplyRequest();
  });
  window_.Find("comment_detail_write_reply")->AttachClick([this] {
    comment_detail_box_->PostReplyRequest();
  });
  for (ui::ListBox* list : {drama_comment_list_, comment_list_}) {
    list->Attach(ui::EventType::kScrollChange, [this, list] { OnListScroll(list); });
  }
  window_.Find("comment_copy")->AttachClick(nbase::Bind(&CCommentsTab::OnCopyCommentClick, this));
  window_.Find("comment_report")
      ->AttachClick(nbase::Bind(&CCommentsTab::OnReportCommentClick, this));
  window_.Find("comment_delete")
      ->AttachClick(nbase::Bind(&CCommentsTab::OnDeleteCommentClick, this));

  // The buttons that leave a comment page.
  const auto back_on_click = [this](std::string_view name) {
    window_.Find(name)->AttachClick([this] { host_.ShowPage(host_.GetPreviousPage()); });
  };
  back_on_click("player_comment_img");
  back_on_click("player_comment_img_close");
  back_on_click("player_comment_writing_close");
  const auto page_on_click = [this](std::string_view name, SidebarPage page) {
    window_.Find(name)->AttachClick([this, page] { host_.ShowPage(page); });
  };
  page_on_click("player_drama_comment_detail_close", SidebarPage::kDramaComments);
  page_on_click("player_comment_detail_close", SidebarPage::kComments);
  window_.Find("cancel_reply_writing")->AttachClick([this] {
    reply_writing_box_->SetVisible(false);
  });
  comment_menu_box_->Attach(ui::EventType::kMouseLeave,
                            [this] { ui::PostMessage(window_.GetHWND(), UWM_COMMENT_MENU_LEAVE); });
}

// The page switch and the account.

void CCommentsTab::OnPageShown(SidebarPage page) {
  SetShown(reply_writing_box_, false);
  if (!bound_) return;
  switch (page) {
    case SidebarPage::kComments:
    case SidebarPage::kDramaComments:
      ShowHeadImage(comments_head_img_);
      if (page == SidebarPage::kComments && reload_comments_on_show_) {
        reload_comments_on_show_ = false;
        ReloadComments();
      }
      break;
    case SidebarPage::kCommentDetail:
    case SidebarPage::kDramaCommentDetail: {
      const bool comment = page == SidebarPage::kCommentDetail;
      (comment ? comment_detail_empty_box_ : drama_comment_detail_empty_box_)->SetVisible(false);
      SetShown(comment ? static_cast<ui::Control*>(comment_detail_box_) : drama_comment_detail_box_,
               true);
      ShowHeadImage(comment ? comment_detail_head_img_ : detail_head_img_);
      break;
    }
    case SidebarPage::kCommentWriting:
      post_comment_writing_->SetEnabled(CanWriteComment());
      break;
    default:
      break;
  }
  // The floating write button belongs to the reviews, and comes back with their scrolling.
  if (page != SidebarPage::kDramaComments && page != SidebarPage::kCommentImage) {
    SetShown(i_want_comment_, false);
  }
}

void CCommentsTab::ApplyAccount() {
  const bool signed_in = CAccountModel::GetInstance().IsSignedIn();
  const WString head = signed_in ? CAccountModel::GetInstance().GetHeadImagePath() : u"";
  for (ui::Button* button : {detail_head_img_, comments_head_img_, comment_detail_head_img_}) {
    button->SetStateImage(ui::State::kNormal, FileExists(head) ? ui::ImageText(head) : "");
  }
}

void CCommentsTab::ShowHeadImage(ui::Button* button) {
  if (!button || !button->GetStateImage(ui::State::kNormal).empty()) return;
  if (!CAccountModel::GetInstance().IsSignedIn()) return;
  const WString head = CAccountModel::GetInstance().GetHeadImagePath();
  if (FileExists(head)) button->SetStateImage(ui::State::kNormal, head);
}

// The comment items and the panel's comment buttons post these. Their records travel in the
// payload and go with the message.
bool CCommentsTab::HandleMessage(const ui::Message& message) {
  switch (message.id) {
    case UWM_COMMENT_OPEN_DRAMA_DETAIL:
      if (bound_) {
        ShowDramaCommentDetail(static_cast<std::int64_t>(message.wparam), message.lparam == 1);
      }
      return true;
    case UWM_COMMENT_SHOW_IMAGE:
      if (const auto* path = message.GetPayload<WString>(); path && bound_) {
        ShowCommentImage(*path);
      }
      return true;
    case UWM_COMMENT_OPEN_DETAIL:
      if (const auto* comment = message.GetPayload<channel::CommentStruct>(); comment && bound_) {
        ShowCommentDetail(*comment);
      }
      return true;
    case UWM_COMMENT_REPLY:
      if (bound_) OnCommentReplyRequest(message.wparam, message.GetPayload<CommentActionParam>());
      return true;
    case UWM_COMMENT_LIKE:
      if (bound_) OnCommentLikeRequest(message.wparam, static_cast<std::int64_t>(message.lparam));
      return true;
    case UWM_COMMENT_MENU:
      if (bound_)
        OnCommentMenuRequest(message.GetPayload<CommentActionParam>(), message.GetPoint());
      return true;
    case UWM_COMMENT_MENU_LEAVE:
      if (bound_) HideCommentMenu(false);
      return true;
    case UWM_COMMENT_IMAGE_CLOSED:
      if (bound_) UpdateCommentImageButtons();
      return true;
    case UWM_REPLY_IMAGE_CLOSED:
      if (bound_) UpdateReplyImageButtons();
      return true;
    case WM_KEYDOWN:
      // End takes the list shown to its end, and so to its next page. The key goes on to the
      // player all the same.
      if (bound_ && message.wparam == VK_END) {
        if (Page() == SidebarPage::kComments || Page() == SidebarPage::kDramaComments) {
          ui::ListBox* list =
              Page() == SidebarPage::kComments ? comment_list_ : drama_comment_list_;
          list->SetScrollPosY(list->GetScrollRange().y);
        }
      }
      return false;
    default:
      return false;
  }
}

// The tabs.

bool CCommentsTab::OnCommentTabSelected() {
  // A list already holding this drama's comments is kept, with the pages it has, and only
  // scrolled back to its top; once laid out again for the page.
  if (comment_drama_id_ == CurrentDramaId() &&
      (discussions_.IsLoading() || comment_list_->GetCount() > 0)) {
    nbase::MessageLoop::Current()->PostTask(
        nbase::Bind(&CCommentsTab::ScrollListToTop, this, comment_list_), kTabScrollDelay);
  } else {
    ReloadComments();
  }
  host_.ShowPage(SidebarPage::kComments);
  return true;
}

bool CCommentsTab::OnDramaCommentTabSelected() {
  if (drama_comment_drama_id_ == CurrentDramaId() &&
      (reviews_.IsLoading() || drama_comment_list_->GetCount() > kFirstReview)) {
    nbase::MessageLoop::Current()->PostTask(
        nbase::Bind(&CCommentsTab::ScrollListToTop, this, drama_comment_list_), kTabScrollDelay);
  } else {
    ReloadDramaComments();
  }
  RequestOwnComment();
  host_.ShowPage(SidebarPage::kDramaComments);
  return true;
}

void CCommentsTab::ScrollListToTop(ui::ListBox* list) {
  list->SetScrollPosY(0);
  if (list == drama_comment_list_) SetShown(i_want_comment_, false);
}

void CCommentsTab::RestoreCommentListScroll(ui::ListBox* list, int y) {
  list->SetScrollPosY(y);
}

// The lists.

void CCommentsTab::ReloadDramaComments() {
  if (!bound_) return;
  ClearDramaCommentList();
  reviews_.Reload();
  LoadCommentScore();
}

void CCommentsTab::ReloadComments() {
  if (!bound_) return;
  ClearCommentList();
  discussions_.Reload();
}

void CCommentsTab::OnDramaDetails() {
  // The details come again with every episode, and for its stream: the lists, and where the user
  // is in them, stay for the drama.
  if (comment_lists_drama_id_ == CurrentDramaId()) return;
  comment_lists_drama_id_ = CurrentDramaId();
  ReloadDramaComments();
  ReloadComments();
}

TaskToken CCommentsTab::RequestDramaCommentPage(int page, CPager::Completion done) {
  if (!GetEdition().has_comments) return {};
  drama_comment_drama_id_ = CurrentDramaId();
  return CDataCenter::GetInstance().RequestDramaCommentList(
      CAccountModel::GetInstance().GetToken(), CurrentDramaId(), page, kRows, std::move(done));
}

TaskToken CCommentsTab::RequestCommentPage(int page, CPager::Completion done) {
  if (!GetEdition().has_comments) return {};
  comment_drama_id_ = CurrentDramaId();
  return CDataCenter::GetInstance().RequestCommentListPage(CAccountModel::GetInstance().GetToken(),
                                                           CurrentDramaId(), page, kRows,
                                                           comment_sort_key_, std::move(done));
}

CCommentSimplifiedBox* CCommentsTab::MakeCommentItem(ui::ListBox* list, int index, bool review) {
  const auto kind =
      review ? CCommentSimplifiedBox::Kind::kDramaComment : CCommentSimplifiedBox::Kind::kComment;
  return list->AddAt(std::make_unique<CCommentSimplifiedBox>(player_, kind), index);
}

// A page at the end of a list, which stays where the user had scrolled it.
void CCommentsTab::AppendComments(ui::ListBox* list,
                                  const std::vector<channel::CommentStruct>& comments,
                                  bool review) {
  const int scroll = list->GetScrollPos().y;
  for (const channel::CommentStruct& comment : comments) {
    MakeCommentItem(list, list->GetCount(), review)->SetCommentData(comment);
  }
  nbase::MessageLoop::Current()->PostTask(
      nbase::Bind(&CCommentsTab::RestoreCommentListScroll, this, list, scroll),
      kScrollRestoreDelay);
}

void CCommentsTab::OnDramaCommentPage(const CPager::Page& page) {
  if (page.body.empty()) return;
  // A refused page is asked for again by the next turn of the wheel; until then the list shows
  // what it has.
  const channel::CommentPageStruct parsed = channel::comment_parser::ParseCommentPage(page.body);
  if (parsed.isEnd) reviews_.MarkEnd();
  ShowReviewCount(parsed.total);
  if (page.IsFirst()) ClearDramaCommentList();

  if (const auto comments = Readable(parsed.content); !comments.empty()) {
    if (drama_comment_list_->GetCount() > 1) SetShown(drama_comment_list_->GetItemAt(1), false);
    AppendComments(drama_comment_list_, comments, true);
  }
  // Also for an empty page: a review deleted elsewhere must not stay the one that is edited.
  RefreshOwnScore();
}

void CCommentsTab::ShowReviewCount(int total) {
  review_total_ = total;
  drama_comment_count_->SetText(CCustomBaseBox::FormatCount(total));
  drama_comment_count_->SetVisible(total > 0);
}

void CCommentsTab::OnCommentPage(const CPager::Page& page) {
  if (page.body.empty()) return;
  const channel::CommentPageStruct parsed = channel::comment_parser::ParseCommentPage(page.body);
  if (parsed.isEnd) discussions_.MarkEnd();
  comment_count_->SetText(CCustomBaseBox::FormatCount(parsed.total));
  comment_count_->SetVisible(parsed.total > 0);
  if (page.IsFirst()) ClearCommentList();
  const auto comments = Readable(parsed.content);
  if (comments.empty()) return;

  comment_empty_box_->SetVisible(false);
  comment_list_->SetVisible(true);
  AppendComments(comment_list_, comments, false);
}

void CCommentsTab::ClearDramaCommentList() {
  if (!bound_) return;
  SetShown(no_more_drama_comments_box_, false);
  if (drama_comment_list_->GetCount() <= 1) return;
  drama_comment_list_->GetItemAt(1)->SetVisible(true);
  while (drama_comment_list_->GetCount() > 2) drama_comment_list_->RemoveAt(2);
}

void CCommentsTab::ClearCommentList() {
  if (!bound_) return;
  SetShown(no_more_comments_box_, false);
  comment_empty_box_->SetVisible(true);
  comment_list_->SetVisible(false);
  comment_list_->RemoveAll();
}

void CCommentsTab::OnListWheel(int delta) {
  const bool reviews = Page() == SidebarPage::kDramaComments;
  ui::ListBox* list = reviews ? drama_comment_list_ : comment_list_;
  ui::Control* no_more = reviews ? no_more_drama_comments_box_ : no_more_comments_box_;
  CPager& pager = reviews ? reviews_ : discussions_;
  const int position = list->GetScrollPos().y;
  const bool at_bottom = position >= list->GetScrollRange().y;
  if (pager.IsAtEnd() && delta < 0 && at_bottom) {
    no_more->SetVisible(true);
  } else {
    if (delta > 0) no_more->SetVisible(false);
    // One page at a time: the pager asks for nothing while a page is on its way.
    if (delta < 0 && at_bottom) pager.LoadMore();
  }
  if (reviews) i_want_comment_->SetVisible(position > kFloatingWriteButtonScroll);
}

// Dragged or keyed to its end, a list asks for its next page as the wheel does.
void CCommentsTab::OnListScroll(ui::ListBox* list) {
  if (list == drama_comment_list_ && Page() == SidebarPage::kDramaComments) {
    i_want_comment_->SetVisible(list->GetScrollPos().y > kFloatingWriteButtonScroll);
  }
  const int range = list->GetScrollRange().y;
  if (range > 0 && list->GetScrollPos().y >= range) {
    (list == drama_comment_list_ ? reviews_ : discussions_).LoadMore();
  }
}

// The score summary and the rule for writing.

void CCommentsTab::LoadCommentScore() {
  comment_score_request_.CancelTaskTokens();
  comment_score_request_.AddTaskToken(CDataCenter::GetInstance().RequestCommentScore(
      CAccountModel::GetInstance().GetToken(), CurrentDramaId(),
      std::bind_front(&CCommentsTab::OnCommentScoreResponse, this)));
}

void CCommentsTab::OnCommentScoreResponse(const std::string& body) {
  if (body.empty() || !bound_) return;
  score_summary_ = channel::comment_parser::ParseCommentScore(body);
  if (score_summary_.qvScore.empty()) {
    LOG(INFO) << "CPlayerSidebarWindow::OnCommentScoreResponse comment score is empty.";
    return;
  }
  ApplyCommentScore(score_summary_);
}

void CCommentsTab::ApplyCommentScore(const channel::CommentScoreStruct& summary) {
  window_.Find<ui::Label>("comment_list_score_title")->SetText(Wide(summary.qvScoreTitle));
  window_.Find<ui::Label>("comment_list_score_subtitle")->SetText(Wide(summary.qvScoreSubTitle));
  window_.Find<ui::Label>("comment_list_score")->SetText(Wide(summary.qvScore));
  // The top bar is for the best score.
  constexpr std::pair<int, const char*> kBars[] = {{10, "comment_score_1_slider"},
                                                   {8, "comment_score_2_slider"},
                                                   {6, "comment_score_3_slider"},
                                                   {4, "comment_score_4_slider"},
                                                   {2, "comment_score_5_slider"}};
  for (const auto& [level, name] : kBars) window_.Find<ui::Slider>(name)->SetValue(0);
  long long total = 0;
  for (const auto& level : summary.levelUserCountDtos) total += level.count;
  if (total > 0) {
    for (const auto& entry : summary.levelUserCountDtos) {
      for (const auto& [level, name] : kBars) {
        if (level == entry.level) {
          window_.Find<ui::Slider>(name)->SetValue(static_cast<double>(entry.count) * 100.0 /
                                                   static_cast<double>(total));
        }
      }
    }
  }
  post_comment_writing_->SetEnabled(summary.showScore || CanWriteComment());
}

bool CCommentsTab::CanWriteComment(int* played_ms) {
  if (played_ms) *played_ms = 0;
  if (!CAccountModel::GetInstance().IsSignedIn()) return false;
  if (score_summary_.showScore) return true;
  const int played = GetDramaPlayedTime(std::to_string(CAccountModel::GetInstance().GetUser().id),
                                        CurrentDramaId());
  if (played_ms) *played_ms = played;
  return played >= kPlayedTimeToWrite;
}

int CCommentsTab::GetDramaPlayedTime(const std::string& user_id, std::int64_t drama_id) const {
  channel::HistoryList episodes;
  if (!CLocalData::GetInstance().LoadPlayInfoFromDB(user_id, drama_id, episodes)) return 0;
  long long played = 0;
  for (const auto& episode : episodes) played += std::max(episode.realPlayTime, 0);
  return static_cast<int>(std::min<long long>(played, std::numeric_limits<int>::max()));
}

void CCommentsTab::ShowWriteTip(bool floating) {
  int played = 0;
  if (!CAccountModel::GetInstance().IsSignedIn() || CanWriteComment(&played)) return;
  window_.Find<ui::Label>("iwant_comment_activity_tip")->SetText(Wide(score_summary_.rewardDesc));
  window_.Find<ui::Slider>("comment_played_time_slider")
      ->SetValue(static_cast<double>(played) * 100.0 / kPlayedTimeToWrite);
  const int minutes = std::clamp(played / 1000 / 60, 0, 5);
  window_.Find<ui::Label>("comment_played_time_tip")
      ->SetText(Wide(std::to_string(minutes)) + u"/5分钟");
  // Just above the button that the pointer is on.
  const ui::Rect button = (floating ? i_want_comment_ : iwant_comment_)->GetPos();
  const int height = write_tip_box_->GetFixedHeight();
  const int width = write_tip_box_->GetFixedWidth();
  const int left = std::max(0, std::min(button.left, window_.GetRect().Width() - width));
  write_tip_box_->SetMargin({left, std::max(0, button.top - kWriteTipGap - height), 0, 0});
  write_tip_box_->SetVisible(true);
}

void CCommentsTab::HideWriteTip() {
  write_tip_box_->SetVisible(false);
  window_.Find<ui::Slider>("comment_played_time_slider")->SetValue(0);
}

bool CCommentsTab::OnWriteCommentClick() {
  if (!CAccountModel::GetInstance().IsSignedIn()) {
    player_.ShowLogin(nullptr);
  } else if (CanWriteComment()) {
    host_.ShowPage(SidebarPage::kCommentWriting);
  }
  return true;
}

// The user's own review.

bool CCommentsTab::FindOwnComment(channel::CommentStruct& comment) const {
  // Nobody's comment is the own one while nobody is signed in, not even one without an author.
  if (!bound_ || !CAccountModel::GetInstance().IsSignedIn()) return false;
  if (drama_comment_list_->GetCount() < 2) return false;
  const std::int64_t user = CAccountModel::GetInstance().GetUser().id;
  bool found = false;
  // A hidden row is the review as it was before an edit.
  ForEachCommentItem(drama_comment_list_, 1, [&](CCommentSimplifiedBox& item) {
    if (!item.IsVisible() || item.GetCommentData().authorId != user) return false;
    comment = item.GetCommentData();
    found = true;
    return true;
  });
  return found;
}

bool CCommentsTab::IsOwnReviewKnown() const {
  return own_review_drama_id_ != 0 && own_review_drama_id_ == CurrentDramaId() &&
         CAccountModel::GetInstance().IsSignedIn();
}

void CCommentsTab::SetOwnReview(std::optional<channel::CommentStruct> review) {
  own_review_drama_id_ = CurrentDramaId();
  own_review_ = std::move(review);
}

void CCommentsTab::ForgetOwnReview() {
  own_review_drama_id_ = 0;
  own_review_.reset();
  own_comment_request_.CancelTaskTokens();
  publish_when_own_known_ = nullptr;
}

bool CCommentsTab::RefreshOwnScore() {
  if (!bound_) return false;
  // The list has it as the service has it now.
  channel::CommentStruct listed;
  if (FindOwnComment(listed)) SetOwnReview(listed);
  if (IsOwnReviewKnown() && own_review_) {
    i_want_comment_->SetText(kEditScore);
    ShowOwnComment(*own_review_);
    return true;
  }
  i_want_comment_->SetText(kWriteScore);
  SetShown(my_comment_box_, false);
  SetShown(iwant_comment_, true);
  return false;
}

void CCommentsTab::ShowOwnComment(const channel::CommentStruct& comment) {
  iwant_comment_->SetVisible(false);
  my_comment_box_->SetVisible(true);
  const int score = std::clamp(RoundScore(comment.score), 2, 10);
  SetOwnScoreStars(score);
  if (auto* level = dynamic_cast<ui::Option*>(comment_writing_levels_->GetItemAt(score / 2 - 1))) {
    level->SetSelected(true, ui::Notify::kNo);
    edit_my_comment_->SetText(level->GetText());
  } else {
    edit_my_comment_->SetText(comment_text::Verdict(score));
  }
}

void CCommentsTab::SetOwnScoreStars(int score) {
  const int lit = std::clamp(score, 2, 10) / 2;
  const std::vector<ui::Control*> stars = my_score_star_box_->GetItems<ui::Control>();
  for (std::size_t i = 0; i < stars.size(); ++i) {
    stars[i]->SetBkImage(static_cast<int>(i) < lit ? kStarLit : kStarDim);
  }
}

bool CCommentsTab::HideDramaCommentItem(std::int64_t comment_id) {
  if (!bound_) return false;
  bool hidden = false;
  ForEachCommentItem(drama_comment_list_, 1, [&](CCommentSimplifiedBox& item) {
    if (item.GetCommentData().id != comment_id) return false;
    item.SetVisible(false);
    hidden = true;
    return true;
  });
  return hidden;
}

void CCommentsTab::InsertOwnComment(const channel::CommentStruct& comment, bool visible) {
  if (!bound_) return;
  // A hidden review only feeds the header: the list stays as empty as it looks.
  if (visible && drama_comment_list_->GetCount() > 1) {
    drama_comment_list_->GetItemAt(1)->SetVisible(false);
  }
  const int index = drama_comment_list_->GetCount() < 2 ? 0 : 2;
  CCommentSimplifiedBox* item = MakeCommentItem(drama_comment_list_, index, true);
  item->SetCommentData(comment);
  item->SetVisible(visible);
  RefreshOwnScore();
  LoadMyCommentForEdit();
}

void CCommentsTab::RequestOwnComment() {
  if (!GetEdition().has_comments || !CAccountModel::GetInstance().IsSignedIn()) return;
  own_comment_request_.CancelTaskTokens();
  own_comment_request_.AddTaskToken(CDataCenter::GetInstance().RequestCommentAuthorDetail(
      CAccountModel::GetInstance().GetToken(), CurrentDramaId(),
      std::bind_front(&CCommentsTab::OnOwnCommentLoaded, this, CurrentDramaId())));
}

void CCommentsTab::OnOwnCommentLoaded(std::int64_t drama_id, const std::string& body) {
  // Late for a drama that no longer plays: it is not this drama's review.
  if (!bound_ || drama_id != CurrentDramaId()) return;
  auto publish = std::exchange(publish_when_own_known_, nullptr);
  // Without an answer the own review stays unknown, and nothing is published as a new one.
  if (!json_util::IsSuccessReply(body)) {
    LOG(WARNING) << "CPlayerSidebarWindow::OnOwnCommentLoaded no answer for drama " << drama_id;
    if (publish) host_.ShowTip(kTryLater);
    return;
  }
  channel::CommentStruct comment = channel::comment_parser::ParseUploadedComment(body);
  if (comment.id < 1) {
    SetOwnReview(std::nullopt);
  } else {
    if (comment.author.nickName.empty()) {
      comment.author.nickName = nbase::WideToUtf8(CAccountModel::GetInstance().GetUser().nickName);
    }
    SetOwnReview(comment);
  }
  RefreshOwnScore();
  if (publish) publish();
}

// The detail pages and the picture.

bool CCommentsTab::ShowDramaCommentDetail(std::int64_t id, bool deleted) {
  deleted_drama_comment_id_ = id;
  if (id <= 0 || !bound_) return false;
  host_.ShowPage(SidebarPage::kDramaCommentDetail);
  if (deleted) {
    drama_comment_detail_box_->SetVisible(false);
    drama_comment_detail_empty_box_->SetVisible(true);
    host_.ShowTip(u"影评已删除");
  } else {
    RequestDramaCommentDetail(id);
  }
  return true;
}

void CCommentsTab::RequestDramaCommentDetail(std::int64_t id) {
  if (!GetEdition().has_comments) return;
  drama_comment_detail_request_.CancelTaskTokens();
  drama_comment_detail_request_.AddTaskToken(CDataCenter::GetInstance().RequestDramaCommentDetail(
      CAccountModel::GetInstance().GetToken(), id,
      std::bind_front(&CCommentsTab::OnDramaCommentDetailResponse, this, id)));
}

void CCommentsTab::OnDramaCommentDetailResponse(std::int64_t id, const std::string& body) {
  if (body.empty() || !bound_) return;
  const channel::CommentStruct comment = channel::comment_parser::ParseCommentDetailPage(body);
  if (comment.id <= 0) {
    // Gone meanwhile, or refused: an earlier review must not stand in for it.
    LOG(WARNING) << "CPlayerSidebarWindow::OnDramaCommentDetailResponse no drama comment " << id;
    drama_comment_detail_box_->SetVisible(false);
    drama_comment_detail_empty_box_->SetVisible(true);
    return;
  }
  drama_comment_detail_box_->SetCommentData(comment);
}

void CCommentsTab::ShowCommentDetail(const channel::CommentStruct& comment) {
  if (!bound_ || comment.id <= 0) return;
  host_.ShowPage(SidebarPage::kCommentDetail);
  comment_detail_box_->SetCommentData(comment);
}

void CCommentsTab::ShowCommentImage(const WString& path) {
  std::error_code error;
  if (!bound_ || path.empty() || !std::filesystem::exists(nbase::WideToUtf8(path), error)) return;
  const ui::Size size = ui::GetImageSize(path);
  if (size.width <= 0 || size.height <= 0) {
    comment_image_->SetBkImage(path);
  } else {
    // As large as the page lets it be, in the middle.
    const int page_width = window_.GetRect().Width();
    const int page_height = window_.GetRect().Height() - kImagePageHeading;
    const double scale = std::min(static_cast<double>(page_width) / size.width,
                                  static_cast<double>(page_height) / size.height);
    const int width = static_cast<int>(size.width * scale);
    const int height = static_cast<int>(size.height * scale);
    const int left = (page_width - width) / 2;
    const int top = (page_height - height) / 2;
    comment_image_->SetBkImage(ui::MakeImageText(
        path, {.dest = ui::Rect{left, top, page_width - left, page_height - top}}));
  }
  host_.ShowPage(SidebarPage::kCommentImage);
}

// A new drama, another account.

void CCommentsTab::OnEpisodeChanged(const std::string& drama_id) {
  // The details that came just before have loaded the lists of a new drama already: only what
  // still belongs to another drama goes, or a new discussion would have no drama to go to.
  const std::int64_t drama = CurrentDramaId();
  if (comment_drama_id_ != drama) {
    comment_drama_id_ = 0;
    discussions_.Reset();
  }
  if (drama_comment_drama_id_ != drama) {
    drama_comment_drama_id_ = 0;
    reviews_.Reset();
  }
  // The own review of the same drama stays, and shows again at once.
  if (own_review_drama_id_ != drama) ForgetOwnReview();
  ResetCommentWriting();
  RefreshOwnScore();
  analytics::ReportContentView("剧集详情页", drama_id, "长视频");
}

void CCommentsTab::OnAccountChanged() {
  ApplyAccount();
  const std::string token = CAccountModel::GetInstance().GetToken();
  if (token == seen_token_) return;
  seen_token_ = token;
  // The former user's review and writing must not stay for the next one; the three head
  // pictures have been set with the account already.
  const bool signed_in = CAccountModel::GetInstance().IsSignedIn();
  ForgetOwnReview();
  ResetCommentWriting();
  RefreshOwnScore();
  if (signed_in && Page() == SidebarPage::kDramaComments) RequestOwnComment();
}
