/*
 * Turns what the playback, the pipeline, the trials and the subtitles ask to have shown into calls
 * on the cover, its tips and bar, the side panel, the layout and the overlays. What is shown of
 * the play is read from the session each time rather than copied, and OnPlayChanged refreshes it
 * when the session reports a change. Answers from the network arrive later, so Clear cancels the
 * requests for the description and the still.
 */
#include "QvClient/frame/player/player_stage.h"

#include <cstdio>
#include <optional>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/frame/player/cover/cover_danmu.h"
#include "QvClient/frame/player/cover/cover_subtitles.h"
#include "QvClient/frame/player/cover/cover_tips.h"
#include "QvClient/frame/player/cover/cover_window.h"
#include "QvClient/frame/player/cover/title_band.h"
#include "QvClient/frame/sidebar/sidebar_window.h"
#include "QvClient/main/analytics/analytics.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/ui/catalogue/poster_cache.h"
#include "QvClient/ui/player/player_ctrl_box.h"
#include "platform/kit/label.h"
#include "utility/encrypt.h"
#include "utility/file_system.h"

using utility::fs::FileSystem;

namespace {

constexpr int kHourMs = 3'600'000;

// The name is a hash of the address, so the same still maps to the same file, and the extension is
// kept.
WString StillPath(const std::string& url) {
  const std::string name = utility::encrypt::md5::GetMD5(url + "FROM_PLAYER_POSTER") +
                           FileSystem::get_url_extension(url);
  return FileSystem::get_album_cache_dir() + nbase::Utf8ToWide(name);
}

// Works on a copy, so that the stage's constant views_ is complete from its initialisation on.
PlayerViews WithWindows(PlayerViews views, const PlaySession& session, CPlayerControls& controls,
                        CPlayerStage::EngineReports engine_reports) {
  views.CreateWindows(controls, session, std::move(engine_reports));
  return views;
}

}  // namespace

bool CPlayerStage::IsSmallWindow() const {
  return layout_.IsSmall();
}

bool CPlayerStage::CanSignIn() const {
  return CInterfaceComponent::GetLoginInterface() != nullptr;
}

bool CPlayerStage::IsTipVisible(PlayerTip kind) const {
  return tips().IsTipVisible(kind);
}

void CPlayerStage::ShowTip(PlayerTip kind, const WString& text, bool force) {
  tips().ShowTip(kind, text, force);
}

void CPlayerStage::HideTip(PlayerTip kind) {
  tips().HideTip(kind);
}

void CPlayerStage::ShowPreRollCountdown(std::optional<int> seconds) {
  // No value means that the countdown is over, which differs from zero seconds left.
  if (!seconds) return cover().HidePreRollTip();
  cover().ShowPreRollTip();
  cover().SetPreRollCountdown(*seconds);
}

void CPlayerStage::ReportExposure(const std::string& page, const std::string& module) {
  analytics::ReportModularExposure(page, module);
}

void CPlayerStage::ShowSubtitleButton() {
  bar().HideSubtitleBox(false);
}

void CPlayerStage::DrawSubtitles(SubtitleCues cues) {
  cover().subtitles().Show(std::move(cues));
}

void CPlayerStage::HideSubtitles() {
  cover().subtitles().Hide();
}

void CPlayerStage::ShowNotice(const WString& text) {
  tips().ShowNotice(text);
}

void CPlayerStage::SetOnlineFeatures(bool online) {
  cover().SetOnlineFeatures(online);
}

void CPlayerStage::HideTips(bool keep_proposal) {
  // The proposal of a lower quality may have to outlast the restart of a stream, while the other
  // tips go.
  if (keep_proposal) return tips().HideAllBut(PlayerTip::kDowngradeQuality);
  tips().HideAll();
}

void CPlayerStage::ShowResumeTip(int seconds) {
  tips().ShowTip(PlayerTip::kReplay, u"您上次播放到 " + FormatPlayTime(seconds, true));
}

void CPlayerStage::ShowStreamOpening() {
  bar().EnableControls(true);
  EnableSkipButton();
}

void CPlayerStage::OnPlayChanged(PlayChange change) {
  // One change can carry several flags, so the tests are independent of each other.
  if (change.Has(PlayChange::kProgress)) ShowProgress();
  // The panel has followed the drama or the episode by itself.
  if (change.Has(PlayChange::kDrama | PlayChange::kEpisode)) EnableSkipButton();
  // The speed's pop-up has had the focus.
  if (change.Has(PlayChange::kRate)) cover().SetFocus();
}

void CPlayerStage::HideControlBar() {
  cover().SetControlBarVisible(false);
}

void CPlayerStage::ShowNoResourceNotice() {
  overlays_.ShowNoResourceNotice();
}

void CPlayerStage::ShowDramaLoading() {
  sidebar().EnableDownloadButton(false);
  sidebar().EnableFavoriteButton(false);
  // Both special layouts must be left before the panel is asked for: full screen would slide it
  // over the picture, and the small window would only remember the wish.
  layout_.ExitFullScreen();
  layout_.LeaveSmallWindow();
  layout_.ShowSidePanel(true);
  ShowWaiting();
}

void CPlayerStage::ShowSidePanel(bool show) {
  layout_.ShowSidePanel(show);
}

bool CPlayerStage::IsOpen() const {
  // A window that is visible but disabled does not count as open.
  return window().IsEnabled();
}

void CPlayerStage::ShowDramaPage() {
  sidebar().OnEpisodeChanged(std::to_string(session_.episode().drama_id));
  RequestDramaDescription();
  // A folded panel is not told that the details have come.
  if (!layout_.IsSidePanelFolded()) sidebar().OnDramaDetailLoaded();
}

void CPlayerStage::ProposeQuality(const channel::QualityStruct& lower) {
  // The tip needs its content for `lower` before it is shown.
  tips().PrepareDowngradeTip(lower);
  tips().ShowTip(PlayerTip::kDowngradeQuality);
}

void CPlayerStage::ExitFullScreen() {
  layout_.ExitFullScreen();
}

void CPlayerStage::ShowOverlay(PlayerOverlay overlay) {
  overlays_.Show(overlay);
}

void CPlayerStage::ShowPictureArrived() {
  cover().ShowLoading(false);
}

// The long form splits off the hours, the short one lets the minutes run past 59: 3723 seconds
// give "1:02:03" or "62:03".
WString FormatPlayTime(int seconds, bool long_form) {
  char text[32];
  if (long_form) {
    std::snprintf(text, sizeof text, "%d:%.2d:%.2d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%.2d:%.2d", seconds / 60, seconds % 60);
  }
  return nbase::Utf8ToWide(text);
}

// The order of the members matters: the layout and the overlays keep references to views_ and use
// its windows, so these must exist first. The subscription goes through following_, which keeps a
// late report from reaching a stage that is gone.
CPlayerStage::CPlayerStage(const PlayerViews& views, const PlaySession& session,
                           CPlayerControls& controls, EngineReports engine_reports)
    : controls_(controls),
      views_(WithWindows(views, session, controls, std::move(engine_reports))),
      session_(session),
      layout_(views_, session_),
      overlays_(views_, layout_, controls) {
  session_.Subscribe(
      following_.ToWeakCallback(std::bind_front(&CPlayerStage::OnPlayChanged, this)));
}

CPlayerCtrlBox& CPlayerStage::bar() const {
  return cover().bar();
}

CCoverTips& CPlayerStage::tips() const {
  return cover().tips();
}

void CPlayerStage::ShowPlayerWindow() {
  const bool was_hidden = !window().IsVisible();
  // Centred the first time only; later the window stays where the user left it.
  if (!std::exchange(was_shown_, true)) window().CenterWindow();
  if (was_hidden) {
    window().Show();
    // Asks for the state that the panel already has. The call is still needed, because the layout
    // keeps the panel's box hidden as long as the window is not visible.
    layout_.ShowSidePanel(!layout_.IsSidePanelFolded());
  }
  overlays_.Hide();
  // An episode that started by itself in a visible window must not take the focus or bring back a
  // minimised window.
  if (session_.episode().auto_played && !was_hidden) return;
  if (window().IsMinimized()) window().Restore();
  ui::SetForegroundWindow(window().GetHWND());
  cover().SetFocus();
}

void CPlayerStage::ShowWaiting() {
  ShowPlayerWindow();
}

void CPlayerStage::HideAll() {
  // The window goes first: hiding the overlays refreshes the cover, which would be shown again if
  // the window were still visible.
  window().Hide();
  overlays_.Hide();
  cover().danmu().ShowDanmu(false);
  sidebar().Hide();
}

void CPlayerStage::EnableOwnedWindows(bool enabled) {
  sidebar().SetEnabled(enabled);
  overlays_.SetEnabled(enabled);
  cover().SetEnabled(enabled);
  cover().danmu().SetEnabled(enabled);
}

void CPlayerStage::SetTitle(const WString& title) {
  cover().title().SetText(title);
  views_.media_title->SetText(title);
  // The window itself is never left without a name, unlike the two captions above.
  window().SetTitle(title.empty() ? GetEdition().display_name : title);
}

void CPlayerStage::ShowProgress() {
  const int total = session_.GetDisplayLength();
  // Without a known length the position counts as zero, which also avoids a division by zero
  // below.
  const int position = total > 0 ? session_.position_ms() : 0;
  // The length decides for both texts, so they match: 754 seconds into 90 minutes shows "0:12:34"
  // and "1:30:00".
  const bool long_form = total >= kHourMs;
  bar().SetPositionText(FormatPlayTime(position / 1000, long_form));
  bar().SetDurationText(FormatPlayTime(total / 1000, long_form));
  cover().SetProgress(total > 0 ? 100.0f * position / total : 0);
}

void CPlayerStage::EnableSkipButton() {
  const auto& episodes = session_.detail().episodeList;
  const auto& trailers = session_.detail().trailerList;
  const std::string& id = session_.episode().episode_id;
  // There is something to skip to unless the current entry is the last of its list. With three
  // episodes the button works on the second and not on the third. Trailers have a list of their
  // own, with numeric ids that are compared as text.
  bar().EnableSkipButton(session_.episode().is_full_episode
                             ? episodes.size() > 1 && episodes.back().sid != id
                             : trailers.size() > 1 && std::to_string(trailers.back().id) != id);
}

void CPlayerStage::RequestDramaDescription() {
  const std::int64_t drama_id = session_.episode().drama_id;
  // Without a page or a valid id there is nothing to ask for.
  if (session_.page_failed() || drama_id < 1) return;
  // The token lets Clear cancel the request, so that a late answer does not put an earlier drama's
  // description in the panel.
  drama_request_.AddTaskToken(CDataCenter::GetInstance().RequestDramaDesc(
      GetLoginToken(), drama_id,
      CDataCenter::Parsed(channel::drama_parser::ReadDesc,
                          [this](const api::Reply<channel::DramaDescStruct>& desc) {
                            if (desc.record()) sidebar().SetDramaDescription(*desc.record());
                          })));
}

void CPlayerStage::Clear() {
  drama_request_.CancelTaskTokens();
  still_request_.Cancel();
  SetTitle({});
}

void CPlayerStage::ShowNoResource() {
  // Comes first, since it also takes down an overlay that would cover the still.
  ShowPlayerWindow();
  cover().SetProgress(0);
  bar().EnableControls(false);
  cover().ResetPlaybackDisplay();
  const auto& images = session_.detail().dramaInfo.imageList;
  if (!images.empty() && !images.front().url.empty()) DownloadVideoStill(images.front().url);
}

void CPlayerStage::DownloadVideoStill(const std::string& url) {
  still_request_.Load(url + kPosterW1200, StillPath(url), [this](const WString& path) {
    // Playing may have begun while the still was loading, and the image must not then cover the
    // picture.
    if (session_.state() != PlayState::kNoResource) return;
    cover().SetClientAreaImage(ui::MakeImageText(path, {.cover = true}));
  });
}
