/*
 * Ties the subtitle pop-up's controls to the player and to the stored settings. LoadSubtitles
 * paints the controls from the play model without notifying, so painting does not run the handlers
 * that InitWindow attaches. Those handlers pass the user's choices to the player; the source, a
 * track and the off option go through Choose, which stores them as well. remembered_track_ is the
 * track that the display box goes back to when it is ticked again.
 */
#include "QvClient/frame/player/popups/subtitle_setting_window.h"

#include "QvClient/data/channel/drama.h"
#include "QvClient/data/config/edition.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/model/settings_model.h"
#include "QvClient/playback/play_model.h"

namespace {

constexpr int kNoTrack = -1;

struct TrackData : ui::UserDataBase {
  explicit TrackData(const channel::SubTitleStruct& entry) : track(entry.track), name(entry.name) {}
  int track;
  std::string name;
};

}  // namespace

std::string CSubtitleSettingWindow::GetWindowClassName() const {
  return EditionName("SubtitleSettingUI");
}

void CSubtitleSettingWindow::InitWindow() {
  if (!FindControls()) return;
  using enum ui::EventType;
  append_->Attach(kSelect, [this] {
    Choose(SubtitleMode::kAppended);
    track_box_->SetVisible(true);
  });
  embed_->Attach(kSelect, [this] {
    Choose(SubtitleMode::kEmbedded);
    track_box_->SetVisible(false);
  });
  display_->Attach(kSelect, [this] { OnDisplayOn(); });
  display_->Attach(kUnselect, [this] { OnDisplayOff(); });
  no_track_->Attach(kSelect, [this] {
    Choose(SubtitleMode::kOff);
    // Silent, because OnDisplayOff would read the model's track after subtitles were turned off
    // here, and would tell the player twice.
    display_->SetSelected(false, ui::Notify::kNo);
  });
  for (ui::Option* option : tracks_) {
    option->Attach(kSelect, nbase::Bind(&CSubtitleSettingWindow::OnTrackChosen, this));
  }
}

bool CSubtitleSettingWindow::FindControls() {
  for (std::size_t i = 0; i < kTrackOptions; ++i) {
    const std::string number = std::to_string(i);
    if (!Require("subtitle" + number, tracks_[i]) || !Require("gap" + number, gaps_[i])) {
      return false;
    }
  }
  // no_track_ is looked for last, so LoadSubtitles can test that one pointer to know that the rest
  // were found.
  return Require("display_subtitle", display_) && Require("embed_subtitle", embed_) &&
         Require("append_subtitle", append_) && Require("subtitle_item_box", track_box_) &&
         Require("subtitle3", no_track_);
}

void CSubtitleSettingWindow::Choose(SubtitleMode mode, int track, const std::string& name) {
  player_.play().SelectSubtitle(mode, track);
  // The track number goes to the player only; the settings keep the mode and the name.
  CSettingsModel::GetInstance().Change([&](env::ClientSettingsStruct& settings) {
    settings.subtitle.mode = static_cast<int>(mode);
    if (!name.empty()) settings.subtitle.name = name;
  });
}

void CSubtitleSettingWindow::LoadSubtitles() {
  if (!no_track_) return;
  const SubtitleMode mode = model_.episode().subtitle_mode;
  const std::vector<channel::SubTitleStruct>& entries = model_.subtitle_list();
  const int track = entries.empty() ? kNoTrack : model_.subtitle_track();

  (mode == SubtitleMode::kEmbedded ? embed_ : append_)->SetSelected(true, ui::Notify::kNo);
  track_box_->SetVisible(mode != SubtitleMode::kEmbedded);
  display_->SetEnabled(!entries.empty());
  display_->SetSelected(track != kNoTrack, ui::Notify::kNo);

  // Entry i fills option i. With two entries the third option and its gap are hidden, and entries
  // past kTrackOptions get no option.
  for (std::size_t i = 0; i < kTrackOptions; ++i) {
    const bool used = i < entries.size();
    tracks_[i]->SetVisible(used);
    gaps_[i]->SetVisible(used);
    if (!used) continue;
    tracks_[i]->SetText(nbase::Utf8ToWide(entries[i].name));
    tracks_[i]->SetUserData(std::make_unique<TrackData>(entries[i]));
  }
  no_track_->SetVisible(!entries.empty());
  MarkTrack(track);
  if (mode == SubtitleMode::kOff && track == kNoTrack)
    no_track_->SetSelected(true, ui::Notify::kNo);
  // kNoTrack is not taken over, so loading while subtitles are off keeps the track to go back to.
  if (track != kNoTrack) remembered_track_ = track;
}

void CSubtitleSettingWindow::MarkTrack(int track) {
  no_track_->SetSelected(false, ui::Notify::kNo);
  for (ui::Option* option : tracks_) {
    // An option that has not been filled yet has no data and cannot match.
    const auto* data = option->GetUserData<TrackData>();
    option->SetSelected(track != kNoTrack && data && data->track == track, ui::Notify::kNo);
  }
}

void CSubtitleSettingWindow::OnTrackChosen(const ui::EventArgs& choice) {
  const TrackData& data = *choice.sender->GetUserData<TrackData>();
  Choose(SubtitleMode::kAppended, data.track, data.name);
  remembered_track_ = data.track;
  display_->SetSelected(true, ui::Notify::kNo);
}

void CSubtitleSettingWindow::OnDisplayOn() {
  // Without a remembered track the first option's is used, which needs LoadSubtitles to have
  // filled that option.
  if (remembered_track_ != kNoTrack) {
    player_.play().SetSubtitleIndex(remembered_track_);
  } else {
    // Opened with subtitles off, the pop-up has no track to go back to.
    remembered_track_ = tracks_[0]->GetUserData<TrackData>()->track;
    player_.play().SelectSubtitle(
        embed_->IsSelected() ? SubtitleMode::kEmbedded : SubtitleMode::kAppended,
        remembered_track_);
  }
  MarkTrack(remembered_track_);
}

void CSubtitleSettingWindow::OnDisplayOff() {
  // Read before the player is told to drop the track, so that OnDisplayOn can bring it back.
  remembered_track_ = model_.subtitle_track();
  MarkTrack(kNoTrack);
  player_.play().SelectSubtitle(SubtitleMode::kOff, kNoTrack);
}
