/*
 * Fills two kinds of search row with a drama's data and starts that drama when the row is clicked.
 * Each setter copies its item into the row, and later clicks and hovers work from that copy. The
 * setters do nothing on a row that is not initialized, so a row has to be built before it is given
 * data. The hot-list row also switches between a rich and a compact look, whose sizes come from
 * the theme, while the suggestion row has one look.
 */
#include "QvClient/ui/search/search_rows.h"

#include <string>

#include "QvClient/data/config/edition.h"
#include "QvClient/main/analytics/analytics.h"
#include "QvClient/ui/catalogue/drama_launch.h"
#include "QvClient/ui/catalogue/poster_cache.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"
#include "utility/string.h"

namespace {

// The first ranks have colours of their own in the skin.
constexpr const char* kRankClasses[] = {"hot_rank_1", "hot_rank_2", "hot_rank_3"};
constexpr char kOtherRankClass[] = "hot_rank";

// Two digits need the room of the margin and part of the gap.
constexpr int kNarrowRankFrom = 10;

// The list's figures, the theme's: a rank's left margin and its gap before the title, for one
// digit and for two, and each mode's title and row heights.
int Figure(std::string_view name) {
  return ui::GetClassFigure("search_hot_list", name);
}

// What changes between the two looks. The heights are names of theme figures, looked up when a
// mode is set, and not numbers.
struct ModeLook {
  const char* root_class;
  bool rich_parts;
  const char* title_height;
  const char* row_height;
};
constexpr ModeLook kRichLook = {"search_hot_row_rich", true, "richtitleheight", "richrowheight"};
constexpr ModeLook kCompactLook = {"search_hot_row_compact", false, "compacttitleheight",
                                   "compactrowheight"};

// Pairs a mark of the service with the skin class that draws it. A new mark needs only a new entry
// in the table below.
struct FlagClass {
  const char* mark_type;
  const char* skin_class;
};
constexpr FlagClass kFlagClasses[] = {{"NEW", "hot_flag_new"}, {"RISE", "hot_flag_rise"}};
constexpr char kNoFlagClass[] = "hot_flag";

}  // namespace

// Ranks count from 1: rank 1 gives hot_rank_1 and rank 3 gives hot_rank_3, while 4, 0 and negative
// ranks give hot_rank. The lower bound also keeps the index rank - 1 from falling below 0.
const char* HotRankClass(int rank) {
  return rank >= 1 && rank <= static_cast<int>(std::size(kRankClasses)) ? kRankClasses[rank - 1]
                                                                        : kOtherRankClass;
}

bool CSearchHotlistAlbumBox::InitBox() {
  if (!LoadSkin()) return false;
  // The chain stops at the first control that is missing and leaves the later pointers null, so
  // the flag turns true only when all of them can be used.
  controls_found_ = Require("root", root_) && Require("poster", poster_) &&
                    Require("title", title_) && Require("desc", desc_) &&
                    Require("index", index_) && Require("index_gap", index_gap_) &&
                    Require("poster_box", poster_box_) && Require("search_icon", search_icon_) &&
                    Require("search_count", search_count_) && Require("flag_icon", flag_icon_) &&
                    Require("tag_box", tag_box_) && Require("top_days_tag", top_days_tag_) &&
                    Require("special_tag1", special_tags_[0]) &&
                    Require("special_tag2", special_tags_[1]) && Require("title_bk", title_bk_);
  return controls_found_;
}

bool CSearchHotlistAlbumBox::BindEvents() {
  // Gives the row its look and height before any data arrives, in the mode that the base class
  // holds.
  SetDisplayMode(GetDisplayMode());
  root_->Attach(ui::EventType::kButtonDown, nbase::Bind(&CSearchHotlistAlbumBox::OnRowClick, this));
  root_->Attach(ui::EventType::kMouseEnter,
                nbase::Bind(&CSearchHotlistAlbumBox::OnHover, this, true));
  root_->Attach(ui::EventType::kMouseLeave,
                nbase::Bind(&CSearchHotlistAlbumBox::OnHover, this, false));
  return true;
}

std::string CSearchHotlistAlbumBox::GetPosterSuffix() const {
  return kPosterW100;
}

void CSearchHotlistAlbumBox::SetHotItem(const search::HotSearchItem& item) {
  if (!IsInitialized()) return;
  item_ = item;
  StoreAlbum({.dramaId = static_cast<std::uint64_t>(item.dramaId),
              .title = nbase::Utf8ToWide(item.title),
              .coverUrl = item.cover});
  title_->SetText(nbase::Utf8ToWide(item.title));

  index_->SetText(nbase::Utf8ToWide(std::to_string(item.rank)));
  index_->SetAttribute("class", HotRankClass(item.rank));
  // Rank 9 keeps the left margin and the ordinary gap; rank 10 loses the margin and takes the
  // narrow gap.
  const bool narrow = item.rank >= kNarrowRankFrom;
  index_->SetMargin({narrow ? 0 : Figure("indexleft"), 0, 0, 0});
  index_gap_->SetFixedWidth(Figure(narrow ? "narrowindexgap" : "indexgap"));

  // Starts from the plain class on each call, so that a row filled again loses its former flag.
  // "RISE" gives hot_flag_rise; an empty or unknown mark keeps hot_flag.
  const char* flag = kNoFlagClass;
  for (const FlagClass& mark : kFlagClasses) {
    if (item.markType == mark.mark_type) flag = mark.skin_class;
  }
  flag_icon_->SetAttribute("class", flag);
  search_count_->SetText(nbase::Utf8ToWide(item.sortValue));

  // The top-days text wins over the first-three-days text. With both empty the label is emptied
  // and hidden.
  const std::string& days = !item.topDaysStr.empty() ? item.topDaysStr : item.firstThreeDaysStr;
  top_days_tag_->SetText(nbase::Utf8ToWide(days));
  top_days_tag_->SetVisible(!days.empty());
  // The days tag takes the room of the second special tag.
  const std::size_t limit = days.empty() ? 2 : 1;
  // Both labels are written on each call, so no tag of an earlier item stays. With three special
  // tags and a days tag only the first shows; without the days tag the first two do. The size is
  // tested before the list is indexed.
  for (std::size_t i = 0; i < std::size(special_tags_); ++i) {
    const bool shown = i < limit && i < item.specialTagList.size();
    special_tags_[i]->SetText(shown ? nbase::Utf8ToWide(item.specialTagList[i]) : WString());
    special_tags_[i]->SetVisible(shown);
  }
  desc_->SetText(nbase::Utf8ToWide(item.shortDesc));
}

void CSearchHotlistAlbumBox::SetDisplayMode(int mode) {
  // Tests controls_found_ and not IsInitialized(), because BindEvents calls this while the box is
  // still being built. A mode given before the controls are found is not passed to the base class
  // either.
  if (!controls_found_) return;
  CCustomBaseBox::SetDisplayMode(mode);
  // Other modes reach the base class but leave the look as it was.
  if (mode != kRich && mode != kCompact) return;
  const ModeLook& look = mode == kRich ? kRichLook : kCompactLook;
  root_->SetAttribute("class", look.root_class);
  // The casts give the braced list a single element type, without which the loop would not
  // compile.
  for (ui::Control* part : {poster_box_, search_icon_, static_cast<ui::Control*>(search_count_),
                            tag_box_, static_cast<ui::Control*>(desc_)}) {
    part->SetVisible(look.rich_parts);
  }
  // The flag goes the other way from the parts above: it shows in the compact look alone.
  flag_icon_->SetVisible(!look.rich_parts);
  title_bk_->SetFixedHeight(Figure(look.title_height));
  SetFixedHeight(Figure(look.row_height));
}

// Elsewhere the row lights up by its skin alone.
void CSearchHotlistAlbumBox::OnHover(bool entered) {
  if (!GetEdition().has_growing_hot_rows) return;
  const ui::Window* host = GetWindow();
  if (!host) return;
  // The first value is 0 when the pointer comes in and 1 when it leaves. The second is the row's
  // place counted from 0, so rank 1 sends 0.
  ui::PostMessage(host->GetHWND(), UWM_SEARCH_HOT_ROW_HOVER, entered ? 0 : 1, item_.rank - 1);
}

void CSearchHotlistAlbumBox::OnRowClick() {
  // Ids start at 1; a row with 0 or a negative id neither plays nor reports.
  if (item_.dramaId < 1) return;
  // Playing comes before the report, which needs the id that PlayDrama returns.
  const std::string uuid = PlayDrama(item_.dramaId);
  analytics::ReportContentClickFromSection(uuid, item_.title, std::to_string(item_.dramaId),
                                           kSearchExposurePage, kSearchRecommendGroup,
                                           kSearchAllSection, kLongVideoContent, "");
}

bool CSearchLenovoAlbumBox::InitBox() {
  if (!LoadSkin()) return false;
  if (!(Require("poster", poster_) && Require("title", title_) && Require("desc", desc_) &&
        Require("play", play_) && Require("title_bk", title_bk_))) {
    return false;
  }
  // Only an edition with clickable rows needs bk_box. In the others it is not looked up and stays
  // null, which BindEvents tests before it attaches to it.
  return !GetEdition().has_clickable_search_rows || Require("bk_box", bk_box_);
}

bool CSearchLenovoAlbumBox::BindEvents() {
  const auto click = nbase::Bind(&CSearchLenovoAlbumBox::OnRowClick, this);
  poster_->AttachClick(click);
  play_->AttachClick(click);
  title_bk_->Attach(ui::EventType::kButtonDown, click);
  if (bk_box_) {
    bk_box_->Attach(ui::EventType::kButtonUp, click);
  }
  return true;
}

std::string CSearchLenovoAlbumBox::GetPosterSuffix() const {
  return kPosterW100;
}

// The description joins four texts with slashes: score 8.1, classify A, an empty year and cat B
// read "8.1/A//B".
void CSearchLenovoAlbumBox::SetSuggestion(const search::SearchLenovoItemStruct& item) {
  if (!IsInitialized()) return;
  item_ = item;
  StoreAlbum({.dramaId = utility::string::stoull(item.id),
              .title = nbase::Utf8ToWide(item.title),
              .coverUrl = item.cover});
  title_->SetText(nbase::Utf8ToWide(item.title));
  // Every part and separator is written, so that the line keeps its shape.
  desc_->SetText(
      nbase::Utf8ToWide(item.score + "/" + item.classify + "/" + item.year + "/" + item.cat));
}

void CSearchLenovoAlbumBox::OnRowClick() {
  // The id comes as text and is parsed again for the click; a result below 1 starts nothing.
  const std::int64_t season_id = utility::string::stoll(item_.id);
  if (season_id < 1) return;
  ReportPlainClick(PlayDrama(season_id), item_.title, season_id);
}
