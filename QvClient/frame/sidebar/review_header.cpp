// The head of the review list: the score, the own review and the write buttons.

#include "QvClient/frame/sidebar/review_header.h"

#include <glog/logging.h>

#include <algorithm>

#include "QvClient/data/http/data_center.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/watch_history_model.h"
#include "QvClient/ui/comment/comment_stars.h"
#include "QvClient/ui/comment/comment_texts.h"
#include "platform/kit/theme.h"

namespace {

// Watching this long lets a user score a drama that the service does not open to everybody.
constexpr int kPlayedTimeToWrite = 300'000;
constexpr int kResetStars = 8;

constexpr char16_t kWriteScore[] = u"我要评分";
constexpr char16_t kEditScore[] = u"编辑评分";

// The score of each bar, from the top, and its name in the skin.
constexpr std::pair<int, const char*> kBars[] = {{10, "comment_score_1_slider"},
                                                 {8, "comment_score_2_slider"},
                                                 {6, "comment_score_3_slider"},
                                                 {4, "comment_score_4_slider"},
                                                 {2, "comment_score_5_slider"}};

WString Wide(const std::string& text) {
  return nbase::Utf8ToWide(text);
}

}  // namespace

CReviewHeader::CReviewHeader(ui::Window& window, CCommentsTabHost& host, CPlayerControls& player)
    : window_(window), host_(host), player_(player) {}

bool CReviewHeader::Bind(std::function<void()> edit_own, ScoreWord score_word) {
  ui::Button* rules = nullptr;
  if (!window_.Require("comment_list_score_title", score_title_) ||
      !window_.Require("comment_list_score_subtitle", score_subtitle_) ||
      !window_.Require("comment_list_score", score_) ||
      !window_.Require("comment_list_score_warning", rules) ||
      !window_.Require("comment_rules_tip_box", rules_tip_) ||
      !window_.Require("iwant_comment", write_) ||
      !window_.Require("i_want_comment", floating_write_) ||
      !window_.Require("iwant_comment_tip_box", write_tip_) ||
      !window_.Require("iwant_comment_activity_tip", write_tip_reward_) ||
      !window_.Require("comment_played_time_tip", write_tip_minutes_) ||
      !window_.Require("comment_played_time_slider", write_tip_bar_) ||
      !window_.Require("my_comment_box", own_box_) ||
      !window_.Require("my_score_star_box", own_stars_) ||
      !window_.Require("edit_my_comment", edit_own_)) {
    return false;
  }
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    if (!window_.Require(kBars[i].second, bars_[i])) return false;
  }
  rules->Attach(ui::EventType::kMouseEnter, [this] { rules_tip_->SetVisible(true); });
  rules->Attach(ui::EventType::kMouseLeave, [this] { rules_tip_->SetVisible(false); });
  for (ui::Button* write : {write_, floating_write_}) {
    write->Attach(ui::EventType::kMouseEnter, [this, write] { ShowWriteTip(write); });
    write->Attach(ui::EventType::kMouseLeave, [this] { HideWriteTip(); });
    write->AttachClick([this] { OnWriteClick(); });
  }
  edit_own_->AttachClick(std::move(edit_own));
  score_word_ = std::move(score_word);
  return true;
}

// The score.

void CReviewHeader::LoadScore(std::function<void()> applied) {
  score_request_.CancelTaskTokens();
  score_request_.AddTaskToken(CDataCenter::GetInstance().RequestCommentScore(
      CAccountModel::GetInstance().GetToken(), host_.GetDramaId(),
      CDataCenter::Parsed(channel::comment_parser::ReadCommentScore,
                          [this, applied = std::move(applied)](
                              const api::Reply<channel::CommentScoreStruct>& answer) {
                            OnScoreAnswer(answer, applied);
                          })));
}

void CReviewHeader::OnScoreAnswer(const api::Reply<channel::CommentScoreStruct>& answer,
                                  const std::function<void()>& applied) {
  // A score that did not come is not shown, nor one shown before, which may be another drama's.
  const channel::CommentScoreStruct* summary = answer.record();
  if (!summary || summary->qvScore.empty()) {
    if (summary) LOG(INFO) << "CReviewHeader::OnScoreAnswer comment score is empty.";
    summary_ = {};
    ApplyScore();
    return;
  }
  summary_ = *summary;
  ApplyScore();
  if (applied) applied();
}

void CReviewHeader::ApplyScore() {
  score_title_->SetText(Wide(summary_.qvScoreTitle));
  score_subtitle_->SetText(Wide(summary_.qvScoreSubTitle));
  score_->SetText(Wide(summary_.qvScore));
  for (ui::Slider* bar : bars_) bar->SetValue(0);
  long long total = 0;
  for (const auto& level : summary_.levelUserCountDtos) total += level.count;
  if (total <= 0) return;
  for (const auto& entry : summary_.levelUserCountDtos) {
    for (std::size_t i = 0; i < bars_.size(); ++i) {
      if (kBars[i].first == entry.level) {
        bars_[i]->SetValue(static_cast<double>(entry.count) * 100.0 / static_cast<double>(total));
      }
    }
  }
}

bool CReviewHeader::CanWrite(int* played_ms) const {
  if (played_ms) *played_ms = 0;
  if (!CAccountModel::GetInstance().IsSignedIn()) return false;
  if (summary_.showScore) return true;
  const int played = CWatchHistoryModel::GetInstance().GetPlayedMs(
      std::to_string(CAccountModel::GetInstance().GetUser().id), host_.GetDramaId());
  if (played_ms) *played_ms = played;
  return played >= kPlayedTimeToWrite;
}

// The write buttons.

void CReviewHeader::ShowWriteTip(ui::Button* button) {
  int played = 0;
  if (!CAccountModel::GetInstance().IsSignedIn() || CanWrite(&played)) return;
  write_tip_reward_->SetText(Wide(summary_.rewardDesc));
  write_tip_bar_->SetValue(static_cast<double>(played) * 100.0 / kPlayedTimeToWrite);
  const int minutes = std::clamp(played / 1000 / 60, 0, 5);
  write_tip_minutes_->SetText(Wide(std::to_string(minutes)) + u"/5分钟");
  // Whole, beside the button that the pointer is on: above it where the pages leave room, else
  // below it, and within the pages. Its margin counts from the box that it floats in, and the
  // button may lie in a list that has scrolled, so both are taken as they are on screen.
  ui::Rect area = write_tip_->GetParent()->GetScreenRect();
  const ui::Rect box = area;
  // The pages keep their content this far from the panel's sides.
  area.left += ui::GetClassFigure("side_panel_page", "side");
  area.right -= ui::GetClassFigure("side_panel_page", "side");
  const ui::Rect rect = button->GetScreenRect();
  const int width = write_tip_->GetFixedWidth();
  const int height = write_tip_->GetContentHeight(width);
  const int gap = ui::GetClassFigure("review_header", "tipgap");
  int top = rect.top - gap - height;
  if (top < area.top) top = rect.bottom + gap;
  top = std::clamp(top, area.top, std::max(area.top, area.bottom - height));
  const int left = std::clamp(rect.left, area.left, std::max(area.left, area.right - width));
  write_tip_->SetMargin({left - box.left, top - box.top, 0, 0});
  write_tip_->SetVisible(true);
}

void CReviewHeader::HideWriteTip() {
  write_tip_->SetVisible(false);
  write_tip_bar_->SetValue(0);
}

void CReviewHeader::OnWriteClick() {
  if (!CAccountModel::GetInstance().IsSignedIn()) {
    player_.ShowLogin(nullptr);
  } else if (CanWrite()) {
    host_.ShowPage(SidebarPage::kCommentWriting);
  }
}

void CReviewHeader::FollowScroll(int y) {
  floating_write_->SetVisible(y > ui::GetClassFigure("review_header", "floatingfrom"));
}

void CReviewHeader::HideFloatingButton() {
  floating_write_->SetVisible(false);
}

// The own review.

void CReviewHeader::ShowOwn(const channel::CommentStruct* review) {
  floating_write_->SetText(review ? kEditScore : kWriteScore);
  write_->SetVisible(!review);
  own_box_->SetVisible(review != nullptr);
  if (!review) return;
  const int score = comment_text::WholeScore(review->score);
  SetStars(score);
  // The writing page takes the score when the review is loaded there: an edit under way keeps its
  // own.
  const WString word = score_word_(score);
  edit_own_->SetText(word.empty() ? comment_text::Verdict(score) : word);
}

void CReviewHeader::Reset() {
  ShowOwn(nullptr);
  SetStars(kResetStars);
}

void CReviewHeader::SetStars(int score) {
  const int lit = comment_text::LitStars(score);
  ShowStars(*own_stars_, lit);
}
