// The comments tab: its pages, the messages of the comment boxes, the account, and what ties the
// lists, the head of the reviews, the own review, the writing and the menu together.

#include "QvClient/frame/sidebar/comments_tab.h"

#include <glog/logging.h>

#include <algorithm>
#include <filesystem>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/json/reply.h"
#include "QvClient/main/analytics/analytics.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/model/account_model.h"
#include "QvClient/ui/comment/comment_detail_box.h"
#include "QvClient/ui/comment/comment_simplified_box.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/image_text.h"
#include "platform/kit/theme.h"

namespace {

bool FileExists(const WString& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(nbase::WideToUtf8(path), error);
}

// The holders of the tab's pages. The picture lies over the page below it.
constexpr std::pair<SidebarPage, const char*> kPageHolders[] = {
    {SidebarPage::kComments, "player_comment_box"},
    {SidebarPage::kCommentDetail, "player_comment_detail_box"},
    {SidebarPage::kDramaComments, "player_drama_comment_box"},
    {SidebarPage::kDramaCommentDetail, "player_drama_comment_detail_box"},
    {SidebarPage::kCommentImage, "player_comment_img_box"},
    {SidebarPage::kCommentWriting, "player_comment_writing_box"},
};

// The user's picture on the comment pages.
constexpr std::pair<SidebarPage, const char*> kHeadImages[] = {
    {SidebarPage::kComments, "comments_head_img"},
    {SidebarPage::kDramaComments, "comments_head_img"},
    {SidebarPage::kCommentDetail, "comment_detail_head_img"},
    {SidebarPage::kDramaCommentDetail, "detail_head_img"},
};

}  // namespace

CCommentsTab::CCommentsTab(ui::Window& window, CCommentsTabHost& host, CPlayerControls& player)
    : window_(window),
      host_(host),
      player_(player),
      header_(window, host, player),
      writing_(window, host, player, own_review_),
      menu_(window, host, player),
      reviews_(CommentListKind::kReviews, window, host, player),
      discussions_(CommentListKind::kDiscussions, window, host, player) {}

CCommentsTab::~CCommentsTab() = default;

// Binding.

bool CCommentsTab::BindPages() {
  holders_.clear();
  for (const auto& [page, name] : kPageHolders) {
    ui::Control* holder = nullptr;
    if (!window_.Require(name, holder)) return false;
    holders_.emplace_back(page, holder);
  }
  return reviews_.BindPages() && discussions_.BindPages();
}

bool CCommentsTab::Bind() {
  for (const auto& [page, name] : kHeadImages) {
    ui::Button* button = nullptr;
    if (!window_.Require(name, button)) return false;
    head_images_.emplace_back(page, button);
  }
  // Each part finds its own controls. Until all have, the tab stays unbound and acts on nothing.
  const bool found =
      BindOwnControls() && reviews_.Bind() && discussions_.Bind() &&
      header_.Bind(
          [this] {
            host_.ShowPage(SidebarPage::kCommentWriting);
            LoadOwnReviewForEdit(true);
          },
          [this](int score) { return writing_.ScoreWord(score); }) &&
      writing_.Bind({.review_published = std::bind_front(&CCommentsTab::OnReviewPublished, this),
                     .reply_published = std::bind_front(&CCommentsTab::OnReplyPublished, this),
                     .own_review_needed = [this] { RequestOwnReview(); },
                     .discussion_drama = [this] { return discussions_.GetDramaId(); }}) &&
      menu_.Bind(std::bind_front(&CCommentsTab::OnDeleted, this));
  if (!found) return false;
  bound_ = true;
  BindEvents();
  seen_token_ = CAccountModel::GetInstance().GetToken();
  ApplyAccount();
  CAccountModel::GetInstance().Subscribe(nbase::Bind(&CCommentsTab::OnAccountChanged, this));
  return true;
}

bool CCommentsTab::BindOwnControls() {
  ui::Option* sort_by_likes = nullptr;
  ui::Option* sort_by_time = nullptr;
  ui::Button* picture_close = nullptr;
  ui::Button* writing_close = nullptr;
  if (!window_.Require("comment_sort_hot_opt", sort_by_likes) ||
      !window_.Require("comment_sort_new_opt", sort_by_time) ||
      !window_.Require("player_comment_img", picture_) ||
      !window_.Require("player_comment_img_close", picture_close) ||
      !window_.Require("player_comment_writing_close", writing_close)) {
    return false;
  }
  sort_by_likes->Attach(ui::EventType::kSelect, [this] {
    if (bound_) discussions_.Resort("likeCount");
  });
  sort_by_time->Attach(ui::EventType::kSelect, [this] {
    if (bound_) discussions_.Resort("id");
  });
  discussions_.SetSortShown([sort_by_likes, sort_by_time](const std::string& key) {
    (key == "id" ? sort_by_time : sort_by_likes)->SetSelected(true, ui::Notify::kNo);
  });
  // The buttons that leave a comment page.
  for (ui::Button* button : {picture_, picture_close, writing_close}) {
    button->AttachClick([this] { host_.ShowPage(host_.GetPreviousPage()); });
  }
  return true;
}

void CCommentsTab::BindEvents() {
  if (GetEdition().has_comments) {
    for (CCommentList* list : {&reviews_, &discussions_}) {
      list->SetTabSelected([this, list] { OnTabSelected(*list); });
    }
  }
  reviews_.SetPageShown([this] {
    // Also for an empty page: a review deleted elsewhere must not stay the one that is edited.
    RefreshOwnReview();
  });
  reviews_.SetScrolled([this](int y) { header_.FollowScroll(y); });
  reviews_.SetReload([this] { ReloadReviews(); });
}

// The pages.

void CCommentsTab::OnPageShown(SidebarPage page) {
  for (const auto& [shown, holder] : holders_) {
    if (ReplacesPageShown(page)) {
      holder->SetVisible(shown == page);
    } else if (shown == page) {
      holder->SetVisible(true);
    }
  }
  reviews_.OnPageShown(page);
  discussions_.OnPageShown(page);
  if (!bound_) return;
  writing_.OnPageShown(page);
  ShowHeadImage(page);
  if (page == SidebarPage::kCommentWriting) writing_.EnablePublish(header_.CanWrite());
  // The floating write button belongs to the reviews, and comes back with their scrolling.
  if (page != SidebarPage::kDramaComments && page != SidebarPage::kCommentImage) {
    header_.HideFloatingButton();
  }
}

CCommentList* CCommentsTab::ShownList() {
  for (CCommentList* list : {&reviews_, &discussions_}) {
    const SidebarPage page = list->Skin().page;
    for (const auto& [each, holder] : holders_) {
      if (each == page && host_.GetPage() == page && holder->IsVisible()) return list;
    }
  }
  return nullptr;
}

bool CCommentsTab::OnWheel(int delta) {
  CCommentList* list = bound_ ? ShownList() : nullptr;
  if (!list) return false;
  list->OnWheel(delta);
  return true;
}

void CCommentsTab::OnTabSelected(CCommentList& list) {
  // A list already holding this drama's comments is kept, with the pages it has, and only
  // scrolled back to its top.
  if (list.Holds(host_.GetDramaId())) {
    list.ScrollToTopLater();
  } else if (&list == &reviews_) {
    ReloadReviews();
  } else {
    list.Reload();
  }
  if (&list == &reviews_) RequestOwnReview();
  host_.ShowPage(list.Skin().page);
}

void CCommentsTab::ReloadReviews() {
  if (!bound_) return;
  reviews_.Reload();
  header_.LoadScore([this] { writing_.EnablePublish(header_.CanWrite()); });
}

void CCommentsTab::OnDramaDetails() {
  // Once each time a drama opens, even the one shown last: replies, likes and counts may have
  // changed since, and another account may be signed in.
  if (!bound_) return;
  ReloadReviews();
  discussions_.Reload();
}

// The account.

void CCommentsTab::ApplyAccount() {
  const bool signed_in = CAccountModel::GetInstance().IsSignedIn();
  const WString head = signed_in ? CAccountModel::GetInstance().GetHeadImagePath() : u"";
  const ui::ImageText image = FileExists(head) ? ui::ImageText(head) : ui::ImageText();
  for (const auto& [page, button] : head_images_) button->SetStateImage(ui::State::kNormal, image);
}

void CCommentsTab::ShowHeadImage(SidebarPage page) {
  for (const auto& [shown, button] : head_images_) {
    if (shown != page || !button->GetStateImage(ui::State::kNormal).empty()) continue;
    if (!CAccountModel::GetInstance().IsSignedIn()) return;
    const WString head = CAccountModel::GetInstance().GetHeadImagePath();
    if (FileExists(head)) button->SetStateImage(ui::State::kNormal, head);
  }
}

void CCommentsTab::OnAccountChanged() {
  ApplyAccount();
  const std::string token = CAccountModel::GetInstance().GetToken();
  if (token == seen_token_) return;
  seen_token_ = token;
  // The former user's review and writing must not stay for the next one; the head pictures have
  // been set with the account already.
  own_review_.Forget();
  writing_.Reset();
  writing_.ClearReply();
  header_.Reset();
  RefreshOwnReview();
  // The lists and the detail shown say what this account liked, and offer its own comments.
  const std::int64_t drama = host_.GetDramaId();
  if (reviews_.GetDramaId() == drama && drama != 0) ReloadReviews();
  if (discussions_.GetDramaId() == drama && drama != 0) discussions_.Reload();
  for (CCommentList* list : {&reviews_, &discussions_}) {
    if (host_.GetPage() == list->Skin().detail_page) list->RefreshDetail();
  }
  if (CAccountModel::GetInstance().IsSignedIn() && host_.GetPage() == SidebarPage::kDramaComments) {
    RequestOwnReview();
  }
}

void CCommentsTab::OnEpisodeChanged(const std::string& drama_id) {
  // The details that came just before have loaded the lists of a new drama already: only what
  // still belongs to another drama goes, or a new discussion would have no drama to go to.
  const std::int64_t drama = host_.GetDramaId();
  discussions_.Reset(drama);
  reviews_.Reset(drama);
  // The own review of the same drama stays, and shows again at once.
  if (own_review_.GetDramaId() != drama) own_review_.Forget();
  if (bound_) {
    writing_.Reset();
    header_.Reset();
    RefreshOwnReview();
  }
  analytics::ReportContentView("剧集详情页", drama_id, "长视频");
}

// The own review.

void CCommentsTab::RequestOwnReview() {
  const std::int64_t drama = host_.GetDramaId();
  own_review_.Request(drama, [this, drama](bool answered) {
    // Late for a drama that no longer plays: it is not this drama's review.
    if (answered && bound_ && drama == host_.GetDramaId()) RefreshOwnReview();
  });
}

bool CCommentsTab::RefreshOwnReview() {
  if (!bound_) return false;
  const std::int64_t drama = host_.GetDramaId();
  // The list has it as the service has it now. Nobody's comment is the own one while nobody is
  // signed in, not even one without an author; a hidden row is the review as it was before an
  // edit.
  if (CAccountModel::GetInstance().IsSignedIn()) {
    const std::int64_t user = CAccountModel::GetInstance().GetUser().id;
    reviews_.ForEachRow([&](CCommentSimplifiedBox& row) {
      if (!row.IsVisible() || row.GetCommentData().authorId != user) return false;
      own_review_.Set(drama, row.GetCommentData());
      return true;
    });
  }
  const channel::CommentStruct* own = own_review_.Find(drama);
  header_.ShowOwn(own);
  return own != nullptr;
}

void CCommentsTab::LoadOwnReviewForEdit(bool keep_edit) {
  if (!RefreshOwnReview()) return;
  writing_.LoadForEdit(*own_review_.Find(host_.GetDramaId()), keep_edit);
}

void CCommentsTab::PinOwnReview(const channel::CommentStruct& review, bool shown) {
  reviews_.AddFirstRow(review, shown);
  LoadOwnReviewForEdit(false);
}

// What the writing, the menu and the boxes did.

void CCommentsTab::OnReviewPublished(const channel::CommentStruct& review) {
  const std::int64_t drama = host_.GetDramaId();
  // An edit: the review may be in the list already, and the new one takes its place. A new one
  // counts, and either changes the score.
  if (!own_review_.Find(drama)) reviews_.ShowCount(reviews_.GetCount() + 1);
  reviews_.HideRow(review.id);
  own_review_.Set(drama, review);
  PinOwnReview(review, true);
  header_.LoadScore([this] { writing_.EnablePublish(header_.CanWrite()); });
}

void CCommentsTab::OnReplyPublished(const CommentReplyTarget& target,
                                    const channel::CommentStruct& reply) {
  // A new discussion of the drama heads its list, and counts, on whatever page it comes back.
  if (target.target_kind == kTargetNewDiscussion) {
    if (target.target_id != discussions_.GetDramaId()) return;
    discussions_.AddFirstRow(reply, true);
    discussions_.ShowCount(discussions_.GetCount() + 1);
    return;
  }
  const SidebarPage page = host_.GetPage();
  for (CCommentList* list : {&reviews_, &discussions_}) {
    if (page == list->Skin().detail_page) return list->Detail().AddReply(target.target_id, reply);
    if (page != list->Skin().page) continue;
    if (CCommentSimplifiedBox* row = list->FindRow(target.target_id)) row->AddReply(reply);
  }
}

void CCommentsTab::OnDeleted(DeletedComment deleted) {
  switch (deleted) {
    case DeletedComment::kReview:
      // Only its author deletes a review.
      own_review_.Set(host_.GetDramaId(), std::nullopt);
      reviews_.ShowDetailGone();
      ReloadReviews();
      RefreshOwnReview();
      host_.ShowPage(SidebarPage::kDramaComments);
      break;
    case DeletedComment::kReviewReply:
      // The review whose reply went, fetched again.
      reviews_.OpenDetail(reviews_.GetOpenedId(), false);
      break;
    case DeletedComment::kDiscussion:
      // The detail page stays, empty; the list goes without it when it shows next.
      discussions_.ShowDetailGone();
      discussions_.ReloadWhenShown();
      break;
    case DeletedComment::kDiscussionReply:
    case DeletedComment::kNestedDiscussionReply:
      discussions_.Detail().RequestReplies();
      // The count is that of the discussion's own replies, which a nested one is not.
      if (deleted == DeletedComment::kDiscussionReply)
        discussions_.Detail().DecrementCommentCount();
      discussions_.ReloadWhenShown();
      break;
  }
}

void CCommentsTab::OnLikeRequest(WPARAM action, std::int64_t comment_id) {
  if (comment_id <= 0 || action > kUnlikeComment) return;
  const std::string token = CAccountModel::GetInstance().GetToken();
  if (token.empty()) return;
  const CommentKind kind =
      action <= kUnlikeDramaComment ? CommentKind::kDramaComment : CommentKind::kComment;
  const bool like = action == kLikeDramaComment || action == kLikeComment;
  // The list shows what its detail page did. A review and a discussion may share an id.
  CCommentList& list = kind == CommentKind::kDramaComment ? reviews_ : discussions_;
  if (CCommentSimplifiedBox* row = list.FindRow(comment_id)) row->ShowLiked(like);
  // The box has turned its look over already, and keeps it.
  const auto answered = [](std::string_view what) {
    return CDataCenter::Parsed(json_util::ReadAck, [what](const api::Reply<api::Ack>& answer) {
      LOG_IF(ERROR, answer.IsFailed())
          << "CCommentsTab::OnLikeRequest " << what << " return empty.";
    });
  };
  CDataCenter& service = CDataCenter::GetInstance();
  likes_.AddTaskToken(
      like ? service.RequestAddUserLike(token, kind, comment_id, answered("add user like"))
           : service.RequestCancelUserLike(token, kind, comment_id, answered("cancel user like")));
}

// A row's menu button was laid out before its list scrolled. The discussions' rows need no
// correction.
int CCommentsTab::MenuScrollOf(SidebarPage page) const {
  if (page == reviews_.Skin().page) return reviews_.GetScrollY();
  for (const CCommentList* list : {&reviews_, &discussions_}) {
    if (page == list->Skin().detail_page) return list->GetDetailScrollY();
  }
  return 0;
}

void CCommentsTab::ShowPicture(const WString& path) {
  if (!FileExists(path)) return;
  const ui::Size size = ui::GetImageSize(path);
  if (size.width <= 0 || size.height <= 0) {
    picture_->SetBkImage(path);
  } else {
    // As large as the page lets it be, in the middle.
    const int page_width = window_.GetRect().Width();
    const int page_height =
        window_.GetRect().Height() - ui::GetClassFigure("comment_picture_page", "heading");
    const double scale = std::min(static_cast<double>(page_width) / size.width,
                                  static_cast<double>(page_height) / size.height);
    const int width = static_cast<int>(size.width * scale);
    const int height = static_cast<int>(size.height * scale);
    const int left = (page_width - width) / 2;
    const int top = (page_height - height) / 2;
    picture_->SetBkImage(ui::MakeImageText(
        path, {.dest = ui::Rect{left, top, page_width - left, page_height - top}}));
  }
  host_.ShowPage(SidebarPage::kCommentImage);
}

// The comment boxes and the panel's comment buttons post these. Their records travel in the
// payload and go with the message.
bool CCommentsTab::HandleMessage(const ui::Message& message) {
  const bool handled = message.id != WM_KEYDOWN;
  switch (message.id) {
    case UWM_COMMENT_OPEN_DRAMA_DETAIL:
      if (bound_) {
        reviews_.OpenDetail(static_cast<std::int64_t>(message.wparam), message.lparam == 1);
      }
      return true;
    case UWM_COMMENT_SHOW_IMAGE:
      if (const auto* path = message.GetPayload<WString>(); path && bound_) ShowPicture(*path);
      return true;
    case UWM_COMMENT_OPEN_DETAIL:
      if (const auto* comment = message.GetPayload<channel::CommentStruct>(); comment && bound_) {
        discussions_.ShowDetail(*comment);
      }
      return true;
    case UWM_COMMENT_REPLY:
      if (bound_) writing_.OpenReply(message.wparam, message.GetPayload<CommentActionParam>());
      return true;
    case UWM_COMMENT_LIKE:
      if (bound_) OnLikeRequest(message.wparam, static_cast<std::int64_t>(message.lparam));
      return true;
    case UWM_COMMENT_MENU:
      if (bound_) {
        menu_.Open(message.GetPayload<CommentActionParam>(), message.GetPoint(),
                   MenuScrollOf(host_.GetPage()));
      }
      return true;
    case UWM_COMMENT_MENU_LEAVE:
      if (bound_) menu_.Hide(false);
      return true;
    case UWM_COMMENT_IMAGE_CLOSED:
    case UWM_REPLY_IMAGE_CLOSED:
      if (bound_) writing_.UpdatePictureButtons(message.id == UWM_REPLY_IMAGE_CLOSED);
      return true;
    case WM_KEYDOWN:
      // End takes the list shown to its end, and so to its next page. The key goes on to the
      // player all the same.
      if (CCommentList* list = bound_ && message.wparam == VK_END ? ShownList() : nullptr) {
        list->ScrollToEnd();
      }
      return handled;
    default:
      return false;
  }
}
