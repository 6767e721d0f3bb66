#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "QvClient/data/channel/comment.h"
#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/frame/sidebar/comments_tab_host.h"
#include "platform/kit/controls.h"
#include "platform/kit/window.h"

class CPlayerControls;

// The head of the review list: the drama's score with its bars, the user's own review with its
// stars, and the two write buttons with the tip that tells how long is left to watch before
// writing. UI thread only.
class CReviewHeader {
 public:
  CReviewHeader(ui::Window& window, CCommentsTabHost& host, CPlayerControls& player);
  CReviewHeader(const CReviewHeader&) = delete;
  CReviewHeader& operator=(const CReviewHeader&) = delete;

  // The word that the writing page gives a score, empty for none.
  using ScoreWord = std::function<WString(int score)>;

  // Finds the controls and binds their events; false when the skin lacks one. `edit_own` runs on
  // a click on the own review.
  bool Bind(std::function<void()> edit_own, ScoreWord score_word);

  // Asks for the score of the drama on show; `applied` runs once it has been shown.
  void LoadScore(std::function<void()> applied);
  // Writing needs an account, and either the service's word or five watched minutes of the drama.
  bool CanWrite(int* played_ms = nullptr) const;

  // Shows the user's review, or the button to write one when there is none.
  void ShowOwn(const channel::CommentStruct* review);
  // The header as for a drama that the user has not reviewed.
  void Reset();
  // The floating write button comes with the list's scrolling, on the review page only.
  void FollowScroll(int y);
  void HideFloatingButton();

 private:
  void OnScoreAnswer(const api::Reply<channel::CommentScoreStruct>& answer,
                     const std::function<void()>& applied);
  void ApplyScore();
  void SetStars(int score);
  void ShowWriteTip(ui::Button* button);
  void HideWriteTip();
  void OnWriteClick();

  ui::Window& window_;
  CCommentsTabHost& host_;
  CPlayerControls& player_;
  channel::CommentScoreStruct summary_;
  CancelableClient score_request_;

  ui::Label* score_title_ = nullptr;
  ui::Button* score_subtitle_ = nullptr;
  ui::Label* score_ = nullptr;
  // The top bar is for the best score.
  std::array<ui::Slider*, 5> bars_{};
  ui::Control* rules_tip_ = nullptr;
  ui::Button* write_ = nullptr;
  ui::Button* floating_write_ = nullptr;
  ui::Control* write_tip_ = nullptr;
  ui::Label* write_tip_reward_ = nullptr;
  ui::Label* write_tip_minutes_ = nullptr;
  ui::Slider* write_tip_bar_ = nullptr;
  ui::Control* own_box_ = nullptr;
  ui::Box* own_stars_ = nullptr;
  ui::Button* edit_own_ = nullptr;
  // Names the own score as the writing page's options do.
  ScoreWord score_word_;
};
