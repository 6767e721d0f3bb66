// The panel's episodes and seasons.

#include <glog/logging.h>

#include <algorithm>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/frame/sidebar/episode_layout.h"
#include "QvClient/frame/sidebar/sidebar_window.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/model/favorites_model.h"
#include "QvClient/model/watch_history_model.h"
#include "QvClient/ui/side_panel.h"
#include "QvClient/ui/sidebar/details_recommend_box.h"
#include "QvClient/ui/sidebar/selector_top_box.h"
#include "platform/kit/theme.h"
#include "utility/uuid.h"

namespace {

// The sizes of the episode tiles.
struct SelectorMetrics {
  int row_height;
  int tall_row_height;  // Of a two-line title.
  int unit_width;
  int double_width;
  int tile_gap;
  int short_row_gap;
  int long_row_gap_full;
  int long_row_gap_side;
};

// The theme's figures of the tiles and of the seasons, which differ by edition.
constexpr char kTilesClass[] = "episode_tiles_side_panel";
constexpr char kSeasonsClass[] = "seasons_side_panel";

// Six tiles a row always: where they are too wide for the panel, all shrink alike.
SelectorMetrics Metrics() {
  // Looks each figure up in the tiles' class, so the sizes follow the theme without a change here.
  const auto figure = [](std::string_view name) { return ui::GetClassFigure(kTilesClass, name); };
  SelectorMetrics metrics = {.row_height = figure("rowheight"),
                             .tall_row_height = figure("tallrowheight"),
                             .unit_width = figure("unitwidth"),
                             .double_width = figure("doublewidth"),
                             .tile_gap = figure("tilegap"),
                             .short_row_gap = figure("shortrowgap"),
                             .long_row_gap_full = figure("longrowgapfull"),
                             .long_row_gap_side = figure("longrowgapside")};
  // Six tiles have five gaps between them. With a column of 320 and a gap of 8, (320 - 40) / 6
  // gives 46, so a unit width of 50 shrinks to 46.
  const int fitting = (GetSidePanelColumnWidth() - (kRowUnits - 1) * metrics.tile_gap) / kRowUnits;
  if (fitting < metrics.unit_width) {
    metrics.unit_width = fitting;
    // A double tile covers two unit tiles and the gap between them, 2 * 46 + 8 = 100 in that
    // example, so the columns still line up. One that is already narrower keeps its width.
    metrics.double_width = std::min(metrics.double_width, 2 * fitting + metrics.tile_gap);
  }
  return metrics;
}

// The skin's class of a tile, by its width and whether it is playing.
std::string TileClass(const channel::EpisodeStruct& episode, bool playing) {
  std::string name = IsLongEpisodeClass(episode.displayClass) ? "episode_long"
                     : episode.displayClass == kEpisodeNarrow ? "episode_narrow"
                                                              : "episode_short";
  if (playing) name += "_playing";
  if (episode.displayClass == kEpisodeTwoLine) name += " episode_two_line";
  return name;
}

// The title, or else the number, which is larger.
void ApplyTileText(ui::Button& button, const channel::EpisodeStruct& episode) {
  if (episode.title.empty()) {
    button.SetText(nbase::Utf8ToWide(std::to_string(episode.episodeNo)));
    // Both callers give the tile its own class first. This has to stay the later call, so that the
    // number's look has the last word.
    button.SetAttribute("class", "episode_number");
  } else {
    button.SetText(nbase::Utf8ToWide(episode.title));
  }
}

// Follows the drama's id in the first field of a play source.
constexpr char kSelectorSource[] = "#@#剧集详情页";

// The season row and its drop-down.
struct SeasonLook {
  bool separators;
  int drop_down_left;
  int drop_down_row;  // Height and gap of an entry.
  int drop_down_padding;
  int drop_down_max;
  int drop_down_overlap;  // How far the drop-down reaches over its button.
};
SeasonLook GetSeasonLook() {
  return {.separators = ui::GetClassAttribute(kSeasonsClass, "separators") == "true",
          .drop_down_left = ui::GetClassFigure(kSeasonsClass, "dropdownleft"),
          .drop_down_row = ui::GetClassFigure(kSeasonsClass, "dropdownrow"),
          .drop_down_padding = ui::GetClassFigure(kSeasonsClass, "dropdownpadding"),
          .drop_down_max = ui::GetClassFigure(kSeasonsClass, "dropdownmax"),
          .drop_down_overlap = ui::GetClassFigure(kSeasonsClass, "dropdownoverlap")};
}
// From this many entries on, the drop-down takes its fixed largest height and is scrolled to the
// current season.
constexpr int kDropDownRows = 8;

}  // namespace

// Refills the page from the details now held. The tiles and texts are rebuilt on every call, while
// the requests further down are made once for each new drama, so showing the same drama again asks
// the service nothing.
bool CPlayerSidebarWindow::LoadSelectorPage() {
  if (!bound_) return false;
  selector_cards_->RemoveAll();
  selector_title_->SetText({});
  selector_update_text_->SetText({});
  selector_tag_text_->SetText({});
  drama_top_box_->SetData(desc_, Page());

  // The panel keeps its own list, which ClassifyEpisodes works on. LoadFullSelector later reads
  // the display classes from it, so this page has to be loaded before the full one.
  episodes_ = Page().episodeList;
  const bool long_layout = ClassifyEpisodes(episodes_, kSidePanelTitles);
  // The side panel's plan starts from the playing episode, whereas the full page starts from the
  // first.
  BuildSelector(long_layout, FindStartIndex(episodes_, PlayingSid()), false);

  const channel::DramaInfoStruct& drama = Page().dramaInfo;
  if (!drama.title.empty()) selector_title_->SetText(nbase::Utf8ToWide(drama.title));
  if (!drama.playStatus.empty())
    selector_update_text_->SetText(nbase::Utf8ToWide(drama.playStatus));
  selector_tag_text_->SetText(FormatTagLine(drama));

  // A failed season request sets the noted id back to 0, which leads through this branch once more
  // for the same drama.
  if (CurrentDramaId() != last_loaded_drama_id_) {
    detail_favorite_.SetDrama(
        {CurrentDramaId(), drama.title, {}},
        CFavoritesModel::GetInstance().Find(CurrentDramaId()).value_or(false));
    detail_favorite_.RequestFavoriteState();
    RequestSeasons();
    // Has to come before the request for recommendations: it cancels the tokens of that same
    // client and would drop the new question along with the old one.
    ClearRecommendBoxes();
    RequestRecommendDramas();
    const PlaySource source = {std::to_string(CurrentDramaId()) + kSelectorSource, "猜你喜欢",
                               "猜你喜欢", "详情"};
    selectors_recommend_->SetPlaySource(source);
    trailers_recommend_->SetPlaySource(source);
    last_loaded_drama_id_ = CurrentDramaId();
    comments_.OnDramaDetails();
  }
  selectors_list_->SetScrollPosY(0);
  return true;
}

// The id of the last loaded drama is left as it is, so loading the same drama again fills the page
// without new requests.
void CPlayerSidebarWindow::ClearSelectorPage() {
  if (!bound_) return;
  selector_cards_->RemoveAll();
  selector_title_->SetText({});
  selector_update_text_->SetText({});
  selector_tag_text_->SetText({});
  drama_top_box_->Clear();
  episodes_.clear();
}

bool CPlayerSidebarWindow::LoadFullSelector() {
  if (!bound_) return false;
  full_selector_cards_->RemoveAll();
  full_selector_update_text_->SetText({});
  // Reads the layout from the classes that LoadSelectorPage had set instead of classifying again,
  // so both pages agree on it. One long episode is enough for the long layout.
  const bool long_layout =
      std::ranges::any_of(episodes_, [](const channel::EpisodeStruct& episode) {
        return IsLongEpisodeClass(episode.displayClass);
      });
  BuildSelector(long_layout, 0, true);
  if (!Page().dramaInfo.playStatus.empty()) {
    full_selector_update_text_->SetText(nbase::Utf8ToWide(Page().dramaInfo.playStatus));
  }
  return true;
}

// Appends rows to the target without clearing it, so callers empty it first. The plan decides
// which episode goes where; this method only turns it into controls and sizes.
void CPlayerSidebarWindow::BuildSelector(bool long_layout, int start, bool full_page) {
  ui::Box& target = full_page ? *full_selector_cards_ : *selector_cards_;
  const SelectorMetrics metrics = Metrics();
  const std::vector<channel::EpisodeStruct>& episodes = episodes_;
  // The rows hold indexes into `episodes_`, not episodes, so the list must not change while they
  // are being used.
  const EpisodeRows plan = long_layout ? PlanLongRows(episodes, start, !full_page)
                                       : PlanShortRows(episodes, start, !full_page);
  const int row_gap = !long_layout ? metrics.short_row_gap
                      : full_page  ? metrics.long_row_gap_full
                                   : metrics.long_row_gap_side;
  for (std::size_t row_index = 0; row_index < plan.rows.size(); ++row_index) {
    auto* row = target.Emplace<ui::HBox>();
    row->SetFixedHeight(metrics.row_height);
    if (row_index > 0) row->SetMargin({.top = row_gap});
    for (std::size_t place = 0; place < plan.rows[row_index].size(); ++place) {
      const channel::EpisodeStruct& episode = episodes[plan.rows[row_index][place]];
      ui::Button* button = row->Add(MakeEpisodeButton(episode));
      if (long_layout) {
        // Long tiles stretch to fill their row, so for a two-line title it is enough to raise the
        // row's height.
        button->SetFixedSize({ui::kStretch, ui::kStretch});
        if (episode.displayClass == kEpisodeTwoLine) {
          row->SetFixedHeight(metrics.tall_row_height);
          button->SetSingleLine(false);
        }
      } else {
        const bool wide =
            episode.displayClass == kEpisodeShort || episode.displayClass == kEpisodeMedium;
        button->SetFixedSize(
            {wide ? metrics.double_width : metrics.unit_width, metrics.row_height});
        // The two wide classes may break their title over lines; the row keeps its height all the
        // same.
        if (wide) button->SetSingleLine(false);
        if (place > 0) button->SetMargin({.left = metrics.tile_gap});
      }
    }
  }
  const int rows = static_cast<int>(plan.rows.size());
  // The height is worked out, not measured. Four rows of 40 with a gap of 8, one of them tall at
  // 60, give 4 * 48 + 20 = 212. A gap is counted for every row, so one is left over below the
  // last.
  target.SetFixedHeight(rows * (metrics.row_height + row_gap) +
                        plan.tall_rows * (metrics.tall_row_height - metrics.row_height));
  // The way to the full page is offered when episodes are left out on either side: before the
  // start, or after the last row.
  if (!full_page) more_selectors_->SetVisible(start > 0 || !plan.all_shown);
}

// The caller owns the button until it is added to a row. The episode travels with it as user data,
// which OnEpisodeClick reads back from the event's sender.
std::unique_ptr<ui::Button> CPlayerSidebarWindow::MakeEpisodeButton(
    const channel::EpisodeStruct& episode) {
  auto button = std::make_unique<ui::Button>();
  button->SetUserData(std::make_unique<EpisodeData>(episode));
  button->AttachClick(nbase::Bind(&CPlayerSidebarWindow::OnEpisodeClick, this));
  if (episode.sid == PlayingSid()) {
    ApplyEpisodePlayingStyle(button.get(), episode);
  } else {
    ApplyEpisodeNormalStyle(button.get(), episode);
  }
  return button;
}

void CPlayerSidebarWindow::ApplyEpisodeNormalStyle(ui::Button* button,
                                                   const channel::EpisodeStruct& episode) {
  if (!button) return;
  button->SetAttribute("class", TileClass(episode, false));
  ApplyTileText(*button, episode);
}

void CPlayerSidebarWindow::ApplyEpisodePlayingStyle(ui::Button* button,
                                                    const channel::EpisodeStruct& episode) {
  if (!button) return;
  button->SetAttribute("class", TileClass(episode, true));
  // Where the theme says so, a square tile shows the playing mark alone.
  const bool mark_only = episode.displayClass == kEpisodeNarrow &&
                         ui::GetClassAttribute(kTilesClass, "narrowplayingtitle") == "false";
  if (mark_only) {
    // Emptied explicitly, since the button may still bear the title of its normal style.
    button->SetText({});
  } else {
    ApplyTileText(*button, episode);
  }
}

bool CPlayerSidebarWindow::OnEpisodeClick(const ui::EventArgs& event) {
  // The cast yields null for a sender that is no button, and a button without episode data is
  // turned away in the same manner.
  auto* button = dynamic_cast<ui::Button*>(event.sender);
  const EpisodeData* data = button ? button->GetUserData<EpisodeData>() : nullptr;
  if (!data) return false;
  // A copy: playing fills the rows anew. The tile lights once the play has taken the episode.
  const channel::EpisodeStruct episode = data->episode;
  if (episode.sid.empty()) return false;
  // Starts at position 0, unlike a season picked in OnSeasonSelected, which goes on from the watch
  // history.
  player_.play().PlayEpisodeWithInfo(episode.dramaId, utility::uuid::GenerateGUID(), episode.sid, 0,
                                     {}, {}, ContinuousKind::kNextEpisode);
  return true;
}

// The seasons.

void CPlayerSidebarWindow::RequestSeasons() {
  // Drops an earlier question, so that a late answer about the drama before cannot fill the rows
  // of this one.
  season_request_.CancelTaskTokens();
  season_request_.AddTaskToken(CDataCenter::GetInstance().RequestDramaSecondaryDetail(
      GetLoginToken(), CurrentDramaId(),
      CDataCenter::Parsed(channel::drama_parser::ReadSeasonList,
                          std::bind_front(&CPlayerSidebarWindow::OnDramaSeasonResponse, this))));
}

void CPlayerSidebarWindow::OnDramaSeasonResponse(
    const api::Reply<channel::SeasonListStruct>& reply) {
  // Three outcomes are told apart. A failure hides the rows and lets the question be asked again;
  // an answer without a record counts as an empty list and is final for this drama; a record fills
  // the rows.
  if (reply.IsFailed()) {
    for (const SeasonRow& row : SeasonRows()) {
      row.list->RemoveAll();
      row.box->SetVisible(false);
    }
    // Asked again when the details are shown again.
    last_loaded_drama_id_ = 0;
    LOG(ERROR) << "CPlayerSidebarWindow::OnDramaSeasonResponse request drama season data failed.";
    return;
  }
  // A drama that the service will not tell the seasons of shows none.
  seasons_ = reply.record() ? *reply.record() : channel::SeasonListStruct{};
  for (const SeasonRow& row : SeasonRows()) FillSeasonRow(row);
}

// The episode page's row is always there and comes first; the trailer page's row joins it only
// when the skin has its box. Callers loop over the result and need no check of their own.
std::vector<CPlayerSidebarWindow::SeasonRow> CPlayerSidebarWindow::SeasonRows() const {
  std::vector<SeasonRow> rows = {{season_box_, season_list_, more_seasons_}};
  if (trailer_season_box_) {
    rows.push_back({trailer_season_box_, trailer_season_list_, trailer_more_seasons_});
  }
  return rows;
}

void CPlayerSidebarWindow::FillSeasonRow(const SeasonRow& row) {
  row.list->RemoveAll();
  const std::vector<channel::SeasonTitle>& seasons = seasons_.dramaSeriesList;
  row.box->SetVisible(!seasons.empty());

  const bool separators_between = GetSeasonLook().separators;
  std::vector<ui::Option*> options;
  std::vector<ui::Control*> separators;  // After each option but the last.
  // Stays -1 when the drama on show is not among the seasons; nothing is then selected or hidden.
  int current = -1;
  for (const channel::SeasonTitle& season : seasons) {
    if (season.dramaId == 0) continue;
    if (!options.empty()) {
      ui::Label* separator = nullptr;
      if (separators_between) {
        separator = row.list->Emplace<ui::Label>();
        separator->SetAttribute("class", "season_separator");
        separator->SetText(u"/");
      }
      // Pushed even when null, so that separators[i] is always the one between options i and i +
      // 1, whether or not the theme draws any.
      separators.push_back(separator);
    }
    auto* option = row.list->Emplace<ui::Option>();
    option->SetAttribute("class", options.empty() ? "season_tab" : "season_tab season_tab_next");
    // Each row has a group of its own, so a selection in one does not clear the mark in the other.
    option->SetGroup(row.box == season_box_ ? "sidebar_seasons_group" : "trailer_seasons_group");
    option->SetUserData(std::make_unique<SeasonData>(season));
    option->Attach(ui::EventType::kSelect,
                   nbase::Bind(&CPlayerSidebarWindow::OnSeasonSelected, this));
    option->SetText(nbase::Utf8ToWide(season.seriesName));
    if (static_cast<std::int64_t>(season.dramaId) == CurrentDramaId()) {
      current = static_cast<int>(options.size());
      // Without a notification: kSelect would reach OnSeasonSelected and start playing the drama
      // that is merely being marked.
      option->SetSelected(true, ui::Notify::kNo);
    }
    options.push_back(option);
  }
  // The row begins with the season before the current one.
  for (int index = 0; index < current - 1; ++index) {
    options[index]->SetVisible(false);
    if (separators[index]) separators[index]->SetVisible(false);
  }
}

// Fills the drop-down anew on each click, sizes it by its number of entries and places it beside
// the button that was clicked. The same drop-down serves both season rows.
bool CPlayerSidebarWindow::OnMoreSeasonsClick(const ui::EventArgs& event) {
  if (!event.sender) return false;
  full_seasons_list_->RemoveAll();
  const std::vector<channel::SeasonTitle>& seasons = seasons_.dramaSeriesList;
  if (seasons.empty()) return false;

  const bool with_tooltips = GetEdition().has_season_tooltips;
  const SeasonLook look = GetSeasonLook();
  ui::Option* current = nullptr;
  int current_index = 0;
  int count = 0;
  for (const channel::SeasonTitle& season : seasons) {
    if (season.dramaId == 0) continue;
    // Counts the entries really added, not the seasons in the list, as both the height and the
    // scroll position are reckoned from it.
    ++count;
    auto* option = full_seasons_list_->Emplace<ui::Option>();
    option->SetAttribute("class", "season_entry");
    option->SetGroup("sidebar_full_seasons_group");
    option->SetUserData(std::make_unique<SeasonData>(season));
    option->Attach(ui::EventType::kSelect,
                   nbase::Bind(&CPlayerSidebarWindow::OnSeasonSelected, this));
    const WString name = nbase::Utf8ToWide(season.seriesName);
    option->SetText(name);
    if (with_tooltips) option->SetToolTipText(name);
    if (static_cast<std::int64_t>(season.dramaId) == CurrentDramaId()) {
      current = option;
      current_index = count - 1;
    }
  }
  // Silent for the same reason as in FillSeasonRow: opening the list must not start a play.
  if (current) current->SetSelected(true, ui::Notify::kNo);
  full_seasons_box_->SetVisible(true);
  // With entries of 36 and a padding of 8, five seasons give 5 * 36 + 8 = 188; from eight on the
  // height no longer grows.
  const int height = count < kDropDownRows ? count * look.drop_down_row + look.drop_down_padding
                                           : look.drop_down_max;
  full_seasons_box_->SetFixedHeight(height);
  if (count >= kDropDownRows) {
    // The entries are new and the box has just changed its height, so they are laid out before the
    // list is asked to scroll among them.
    UpdateLayout();
    full_seasons_list_->SetScrollPosY(current_index * look.drop_down_row);
  }
  // Below the button, or above it where the panel ends first.
  const ui::Rect button = event.sender->GetPos();
  const int scrolled = CurrentRootList()->GetScrollPos().y;
  // The button's place counts within the scrolled list, the drop-down's within the panel, so the
  // scroll offset is taken off. A button bottom of 500, scrolled by 200 with an overlap of 4,
  // gives 296.
  int top = button.bottom - scrolled - look.drop_down_overlap;
  if (top + height > GetRoot()->GetHeight()) {
    // In that example a height of 188 would reach 484. In a panel of 450 the box goes above
    // instead: with the button's top at 470 it starts at 470 - 200 + 4 - 188 = 86. The 0 keeps its
    // head within the panel where there is too little room above as well.
    top = std::max(button.top - scrolled + look.drop_down_overlap - height, 0);
  }
  full_seasons_box_->SetMargin({.left = look.drop_down_left, .top = top});
  // Both buttons turn, whichever was clicked, because they open the one shared drop-down;
  // HideFullSeasons turns both back.
  for (const SeasonRow& row : SeasonRows()) row.more->SetAttribute("class", "seasons_fold");
  return true;
}

void CPlayerSidebarWindow::HideFullSeasonsIfOutside() {
  if (!full_seasons_box_->IsVisible()) return;
  // Goes by where the pointer is at the time of the call, in screen coordinates, so no event has
  // to be passed in.
  if (!full_seasons_box_->GetScreenRect().Contains(ui::GetCursorPos())) HideFullSeasons();
}

void CPlayerSidebarWindow::HideFullSeasons() {
  if (!full_seasons_box_->IsVisible()) return;
  full_seasons_box_->SetVisible(false);
  for (const SeasonRow& row : SeasonRows()) row.more->SetAttribute("class", "seasons_expand");
}

// Serves the options of the rows and those of the drop-down alike, since both carry SeasonData.
bool CPlayerSidebarWindow::OnSeasonSelected(const ui::EventArgs& event) {
  auto* option = dynamic_cast<ui::Option*>(event.sender);
  const SeasonData* data = option ? option->GetUserData<SeasonData>() : nullptr;
  if (!data || data->season.dramaId == 0) return false;
  // From here on only copies are used: a play may fill the rows anew and so destroy the option
  // that owns `data`.
  const auto drama_id = static_cast<std::int64_t>(data->season.dramaId);
  const std::string play_id = utility::uuid::GenerateGUID();
  const PlaySource source = {std::to_string(drama_id) + kSelectorSource, "选集", "选集", "详情"};
  const auto watched = CWatchHistoryModel::GetInstance().FindDrama(drama_id);
  // A drama without a watched episode is left to the play to start. Otherwise its page is opened
  // first, and then the watched episode at its last position.
  if (!watched || watched->episode_id.empty()) {
    player_.play().Play(drama_id, play_id, DetailMode::kPlay, source, ContinuousKind::kFirst);
  } else {
    // Both calls share one play id, which ties the page to the episode that follows. The source
    // goes with the second, as that is the one that plays.
    player_.play().Play(drama_id, play_id, DetailMode::kPageOnly, {}, ContinuousKind::kFirst);
    player_.play().PlayEpisodeWithInfo(drama_id, play_id, watched->episode_id, watched->position_ms,
                                       {}, source, ContinuousKind::kFirst);
  }
  // Does nothing when the choice was made in a row, as the drop-down is then not open.
  HideFullSeasons();
  return true;
}
