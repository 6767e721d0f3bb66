/*
 * Draws watch history cards, keeps their posters in a disk cache and resumes the episode on a
 * click. SetHistoryData stores the entry, hands the base class an album made from it, and lets the
 * virtual ShowEntry write the texts. Derived cards change the skin, figures, poster URL or texts
 * through virtual methods, while the poster's download path stays shared.
 */
#include "QvClient/ui/personal/history_album_box.h"

#include <glog/logging.h>

#include <algorithm>
#include <cctype>
#include <limits>

#include "QvClient/main/event_hub.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/playback/play_interface.h"
#include "QvClient/ui/catalogue/poster_cache.h"
#include "platform/kit/theme.h"
#include "platform/os/folders.h"
#include "utility/encrypt.h"
#include "utility/file_system.h"
#include "utility/string.h"
#include "utility/uuid.h"

namespace {

// A card's figures, the theme's: its title's and its description's heights as drawn, and the
// height from which its texts are large.
int Figure(std::string_view name) {
  return ui::GetClassFigure("history_card_texts", name);
}

WString EpisodeText(int episode) {
  return u" 第" + utility::string::s2ws(std::to_string(episode)) + u"集";
}

WString PercentText(int percent) {
  return u"已观看" + utility::string::s2ws(std::to_string(percent)) + u"%";
}

}  // namespace

WString GetHistoryPosterPath(std::string_view url) {
  const std::size_t dot = url.rfind('.');
  if (url.empty() || dot == std::string_view::npos) return {};
  const WString folder = utility::fs::FileSystem::get_history_cache_dir();
  if (!os::CreatePrivateFolders(nbase::WideToUtf8(folder))) {
    LOG(ERROR) << "CHistoryAlbumBox::SetPos create app data history dir failed.";
    return {};
  }
  // The query and fragment go before the extension is sought: "a/b.jpg?v=1.2" gives "jpg", not
  // "2".
  std::string_view extension = url.substr(0, url.find_first_of("?#"));
  const std::size_t last_dot = extension.rfind('.');
  extension = last_dot == std::string_view::npos ? "" : extension.substr(last_dot + 1);
  // A dot in the host can yield "com/pic"; its slash fails this test and the file is named by the
  // MD5 alone. The parameter is unsigned because isalnum is undefined for most negative values.
  const bool plain = !extension.empty() && std::ranges::all_of(extension, [](unsigned char c) {
    return std::isalnum(c) != 0;
  });
  const std::string name = utility::encrypt::md5::GetMD5(std::string(url));
  return folder + nbase::Utf8ToWide(plain ? name + "." + std::string(extension) : name);
}

int WatchedPercent(int position, int length) {
  using Limits = std::numeric_limits<int>;
  if (length < 1) return 0;
  // 45 of 180 gives 25, and 2 of 3 gives 66, as the cast drops the fraction. Doubles keep the
  // multiplication by 100 from overflowing.
  const double percent = static_cast<double>(position) / length * 100;
  // With a length of 1 a large position exceeds int after the multiplication, and converting such
  // a double is undefined, so it is clamped first.
  return static_cast<int>(std::clamp<double>(percent, Limits::min(), Limits::max()));
}

bool CHistoryAlbumBox::InitBox() {
  if (!LoadSkin() || !Require("poster", poster_) || !Require("title", title_) ||
      !Require("desc", desc_)) {
    return false;
  }
  SetFixedSize(GetDesignSize());
  return true;
}

bool CHistoryAlbumBox::BindEvents() {
  for (ui::Button* button : {poster_, title_}) {
    button->AttachClick(nbase::Bind(&CHistoryAlbumBox::OnPlayClicked, this));
  }
  return true;
}

void CHistoryAlbumBox::SetHistoryData(const channel::HistoryAlbumStruct& entry) {
  if (!IsInitialized()) return;
  StoreEntry(entry);
  ShowEntry();
}

void CHistoryAlbumBox::StoreEntry(const channel::HistoryAlbumStruct& entry) {
  entry_ = entry;
  channel::AlbumStruct album;
  album.dramaId = utility::string::stoull(entry.seasonId);
  album.title = nbase::Utf8ToWide(entry.title);
  album.coverUrl = GetPosterUrl();
  StoreAlbum(album);
}

void CHistoryAlbumBox::ShowEntry() {
  title_->SetText(nbase::Utf8ToWide(entry_.title) + EpisodeText(entry_.episode));
  desc_->SetText(PercentText(WatchedPercent(entry_.seekToPosition, entry_.totalLen)));
}

void CHistoryAlbumBox::HandlePosterImage() {
  if (IsPosterLoaded()) return;
  const std::string url = GetPosterUrl();
  const WString path = GetHistoryPosterPath(url);
  if (path.empty()) return;
  // The width suffix goes into the request only; the file is named after the bare URL.
  DownloadImage(url + kPosterW400, path);
}

void CHistoryAlbumBox::OnPlayClicked() {
  const std::int64_t season_id = utility::string::stoll(entry_.seasonId);
  // Either id is enough to go on; only an entry with neither is dropped.
  if (season_id <= 0 && entry_.episodeId.empty()) return;
  CPlayInterface* play = CInterfaceComponent::GetPlayInterface();
  if (!play) return;
  const std::string request_id = utility::uuid::GenerateGUID();
  // Play comes first with the page only, then the episode is asked for at its stored position;
  // both calls and the report carry one request id.
  play->Play(season_id, request_id, DetailMode::kPageOnly, {}, ContinuousKind::kFirst);
  play->PlayEpisodeWithInfo(season_id, request_id, entry_.episodeId, entry_.seekToPosition,
                            entry_.quality.empty() ? "HD" : entry_.quality, GetPlaySource(),
                            ContinuousKind::kFirst);
  if (IsInFullWindow()) CEventHub::GetInstance().Notify(AppEvent::kHistoryCardPlayed);
  ReportPlainClick(request_id, entry_.title, season_id);
}

void CHistoryAlbumBox::Reset() {
  entry_ = {};
  CAlbumBox::Reset();
}

void CHistoryModuleAlbumBox::ShowEntry() {
  WString title = nbase::Utf8ToWide(entry_.title);
  if (entry_.type != 1) title += EpisodeText(entry_.episode);
  title_->SetText(title);
  const int percent = WatchedPercent(entry_.seekToPosition, entry_.totalLen);
  // A missing length and 90 of 10000 both come out as 0 and get this text.
  desc_->SetText(percent < 1 ? u"观看进度不足1%" : PercentText(percent));
}

// Reached from InitBox rather than a constructor, so the derived card's GetFigureClass is the one
// that answers.
ui::Size CHistoryAlbumBox::GetDesignSize() const {
  return {ui::GetClassFigure(GetFigureClass(), "width"),
          ui::GetClassFigure(GetFigureClass(), "height")};
}

double CHistoryModuleAlbumBox::GetPosterRatio() const {
  return ui::GetClassNumber(GetFigureClass(), "posterratio");
}

void CHistoryModuleAlbumBox::SetItemSize(ui::Size size) {
  SetFixedSize(size);
  if (!IsInitialized()) return;
  const ui::Size design = GetDesignSize();
  const bool large = size.height >= Figure("largefrom");
  poster_->SetFixedHeight(static_cast<int>(size.width * GetPosterRatio()));
  // Multiplied before dividing, since an integer ratio would lose its fraction: a title of 40 on a
  // design 200 high becomes 60 at 300.
  title_->SetFixedHeight(size.height * Figure("titleheight") / design.height);
  desc_->SetFixedHeight(size.height * Figure("descheight") / design.height);
  title_->SetAttribute("class", large ? "history_title_large" : "history_title");
  desc_->SetAttribute("class", large ? "history_desc_large" : "history_desc");
}
