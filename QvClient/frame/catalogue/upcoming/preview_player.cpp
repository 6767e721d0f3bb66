/*
 * Keeps one video window and one cover window tied to the current card of a list. Cards and other
 * callers come in through the registered interface: PlayPreview finds the card by name, makes it
 * current_ and starts the clip. The clip's callbacks then tell that card when a picture is there
 * and when to begin again. FollowList, called after the list has moved, asks ChoosePreviewCard who
 * is next and lets that card start itself. current_ and cover_ are weak, so each use tests them
 * first.
 */
#include "QvClient/frame/catalogue/upcoming/preview_player.h"

#include <glog/logging.h>

#include "QvClient/data/channel/stream_url.h"
#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/env_manager.h"
#include "QvClient/frame/catalogue/upcoming/cover_window.h"
#include "QvClient/frame/catalogue/upcoming/preview_rules.h"
#include "QvClient/ui/catalogue/upcoming_album_box.h"
#include "QvClient/ui/video/anchor_window.h"
#include "platform/base/thread.h"
#include "platform/kit/theme.h"

namespace {

constexpr int kFallbackVolume = 30;

// A stored volume outside 1 to 100 gives way to the fallback: 0 and 150 both start at 30, while 1
// stays 1.
int GetStartVolume() {
  const int stored = CQvClientEnvManager::GetInstance().GetSettings().player.volume;
  return stored >= 1 && stored <= 100 ? stored : kFallbackVolume;
}

}  // namespace

std::unique_ptr<CUpcomingPreviewPlayer> CUpcomingPreviewPlayer::Create(ui::ListBox& list) {
  const HWND parent = list.GetWindow()->GetHWND();
  auto* video = CPlayerAnchorWindow::Create(parent, EditionName(u"SmallPlayerAnchorWindow"));
  // As a child it is clipped like the video, and takes no clicks while a dialog is open.
  auto* cover = ui::Window::Create(std::make_unique<CUpcomingPlayerCoverWindow>(),
                                   {.kind = ui::WindowKind::kChild,
                                    .parent = parent,
                                    .title = u"UpcomingPlayerCoverWindow",
                                    .focus_on_click = false});
  // The constructor takes references, so both windows must exist before it runs.
  if (!video || !cover) return nullptr;
  return std::make_unique<CUpcomingPreviewPlayer>(list, *video, *cover);
}

CUpcomingPreviewPlayer::CUpcomingPreviewPlayer(ui::ListBox& list, ui::Window& video,
                                               CUpcomingPlayerCoverWindow& cover)
    : list_(list),
      video_(video.GetHWND()),
      cover_(&cover),
      clip_(video, kThreadUpcomingPlayer, *this) {
  // Video has square corners; the skin's class paints the page over them.
  video.GetRoot()->SetAttribute("class", "preview_round_corners");
  // A video that is partly out of view has no cover to take the click.
  video.GetRoot()->Attach(ui::EventType::kBubbledClick, [this] { OpenCurrentDrama(); });
  StartEngine();
  // Registered last, so that a caller who finds the interface meets a player whose volume is set
  // and whose engine was told to prepare.
  registration_.Register<CUpcomingPlayerInterface>(this);
}

void CUpcomingPreviewPlayer::StartEngine() {
  const auto began = nbase::Clock::now();
  clip_.SetVolume(GetStartVolume());
  clip_.Prepare();
  // The task waits its turn on the player thread, so the time logged includes the work queued
  // there before it. `began` is copied because this function has returned by then.
  nbase::ThreadManager::PostTask(kThreadUpcomingPlayer, [began] {
    const std::chrono::duration<double> elapsed = nbase::Clock::now() - began;
    LOG(INFO) << "CUpcomingPreviewPlayer::StartEngine init small player kernel elapsed "
              << elapsed.count() << "seconds.";
  });
}

// False means that nothing changed: the list has no such card, or the window is off screen. True
// means that the card is now current, even if the empty `url` left nothing to play.
bool CUpcomingPreviewPlayer::PlayPreview(const std::string& drama_id, const std::string& url,
                                         const std::string& duration) {
  auto* card = list_.Find<CUpComingAlbumBox>(drama_id);
  if (!card || !IsOnScreen()) return false;
  // Must come before current_ changes, since Stop tells current_ to end its preview, and that has
  // to be the old card. The same card playing again is not stopped first.
  if (card != current_.get()) Stop();
  current_ = card;
  if (cover_) cover_->SetDurationText(nbase::Utf8ToWide(duration));
  if (!url.empty()) {
    clip_.Play(url);
    LOG(INFO) << "CUpcomingPreviewPlayer::PlayPreview [UPCOMING PLAY] play "
              << channel::WithoutQueries(url);
  }
  return true;
}

bool CUpcomingPreviewPlayer::SelectWithoutPreview(const std::string& drama_id) {
  return PlayPreview(drama_id, /*url=*/{}, /*duration=*/{});
}

bool CUpcomingPreviewPlayer::OpenCurrentDrama() {
  if (!current_) return false;
  Stop();
  current_->OpenDrama();
  return true;
}

// current_ is kept, so FollowList still has a card to measure from and OpenCurrentDrama one to
// open.
void CUpcomingPreviewPlayer::Stop() {
  clip_.Stop();
  if (current_) current_->StopPreview();
}

// A stopped card remains current_, so the clip must be busy as well. The card's name is the id by
// which PlayPreview found it.
std::string CUpcomingPreviewPlayer::GetPlayingDramaId() const {
  return current_ && clip_.IsBusy() ? current_->GetName() : std::string();
}

HWND CUpcomingPreviewPlayer::GetCoverWindowHandle() const {
  return cover_ ? cover_->GetHWND() : nullptr;
}

// The card takes the player along at every call, even during a glide; only the choice of another
// card waits until the list has settled.
void CUpcomingPreviewPlayer::FollowList() {
  if (!current_) return;
  current_->AttachPreviewPlayer();
  // Starting a card may scroll the list, which would cut a glide short.
  if (list_.IsGliding() || current_->IsScrollingIntoView() || !IsOnScreen()) return;

  CUpComingAlbumBox* card = ChooseCard();
  if (card == current_.get()) return;
  // current_ is not set here but in PlayPreview, where the old card is also stopped.
  card ? card->StartPreview() : Stop();
}

CUpComingAlbumBox* CUpcomingPreviewPlayer::ChooseCard() const {
  const auto cards = list_.GetItems<CUpComingAlbumBox>();
  std::vector<PreviewCandidate> candidates;
  for (const CUpComingAlbumBox* card : cards) {
    // Card positions are in the list's content, so the scroll offset is taken off: a top of 900
    // with the list scrolled by 850 is seen at 50.
    const ui::Rect seen = card->GetPos().Moved(-list_.GetScrollPos());
    candidates.push_back({seen.top, seen.bottom, card->HasPreview()});
  }
  const PreviewTolerance tolerance{.above = ui::GetClassFigure("upcoming_preview", "above"),
                                   .below = ui::GetClassFigure("upcoming_preview", "below")};
  const auto chosen = ChoosePreviewCard(candidates, list_.GetItemIndex(current_.get()),
                                        list_.GetWindow()->GetSize().height, tolerance);
  // The candidates were filled in the order of `cards`, so the chosen index fits both.
  return chosen ? cards[*chosen] : nullptr;
}

void CUpcomingPreviewPlayer::OnVideoMouseEnter() {
  // The message was posted, and the pointer may have moved on.
  if (ui::IsCursorInWindow(video_)) ShowCover(true);
}

// A request to show can also hide: without a current card, or with one that refuses the cover, the
// result is false.
void CUpcomingPreviewPlayer::ShowCover(bool show) {
  if (cover_) cover_->SetVisible(show && current_ && current_->CanShowCover());
}

void CUpcomingPreviewPlayer::OnClipPicture(const std::string& /*url*/) {
  if (current_) current_->ShowPreviewVideo();
}

// This makes the loop: the card starts its preview afresh after each end, until the window is off
// screen or the card is gone.
void CUpcomingPreviewPlayer::OnClipEnded() {
  current_&& IsOnScreen() ? current_->StartPreview() : Stop();
}
