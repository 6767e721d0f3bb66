/*
 * Fills a rank page card from one list entry, sizes it by display mode and plays its drama on a
 * click. SetData copies the entry into entry_, which the later steps read: SetPos fetches the
 * poster for it, and a click or coming into view reports it. The control pointers stay null until
 * InitBox has found them, hence the IsInitialized checks. Reset has to run before a card takes
 * another entry, or SetPos still counts the old poster as loaded.
 */
#include "QvClient/ui/catalogue/jz_rank_album_box.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "QvClient/ui/catalogue/drama_launch.h"
#include "QvClient/ui/catalogue/poster_cache.h"
#include "QvClient/ui/catalogue/rank_badge.h"
#include "platform/kit/theme.h"
#include "utility/file_system.h"
#include "utility/string.h"
#include "utility/uuid.h"

namespace {

// The card's figures, the theme's: its height, its width in each mode, and its tags' width when
// narrow.
int Figure(std::string_view name) {
  return ui::GetClassFigure("jz_rank_card", name);
}

// The lists that show the value they are ordered by.
constexpr struct RankKind {
  // Must equal the play source's group exactly; a list under any other name shows no value box.
  std::string_view list_name;
  const char* icon_class;
  WStringView reason;
  bool is_fraction = false;
} kRankKinds[] = {
    {"热播榜", "rank_value_hot_play", u"实时热度"},
    {"热搜榜", "rank_value_hot_search", u"实时热搜"},
    {"飙升榜", "rank_value_rising", u"", true},
    {"高分榜", "rank_value_score", u""},
};

WString FormatTagsLine(const channel::AlbumStruct& album) {
  std::string line = album.year;
  for (const std::string& genre : album.plotTypeList) line += "·" + genre;
  return nbase::Utf8ToWide(line);
}

std::unique_ptr<ui::Label> MakeSpecialTag(const std::string& text) {
  auto tag = std::make_unique<ui::Label>();
  tag->SetText(nbase::Utf8ToWide(text));
  tag->SetAttribute("class", "rank_special_tag");
  return tag;
}

}  // namespace

// Picks the widest mode whose card still fits the page with the margins. With cards of 900 and 600
// and margins of 40, a page of 940 is wide, 939 is medium and 639 is narrow.
CJzRankAlbumBox::WidthMode CJzRankAlbumBox::GetWidthMode(int page_width) {
  // The rank page's margins, as its grid has them.
  const int margins = ui::GetClassFigure("rank_grid", "margins");
  for (const WidthMode mode : {kWide, kMedium}) {
    if (page_width >= GetWidthIn(mode) + margins) return mode;
  }
  return kNarrow;
}

// Every value but wide and medium counts as narrow, as in ApplyDisplayMode, so the card's width
// and its text layout agree.
int CJzRankAlbumBox::GetWidthIn(int mode) {
  switch (mode) {
    case kWide:
      return Figure("widewidth");
    case kMedium:
      return Figure("mediumwidth");
    default:
      return Figure("narrowwidth");
  }
}

std::string CJzRankAlbumBox::FormatRise(std::string_view fraction) {
  constexpr std::size_t kMaxLength = 8;
  constexpr float kInt64Limit = 0x1p63f;
  const float value = utility::string::stof(std::string(fraction.substr(0, kMaxLength)));
  // The cast below cuts off the decimals, so half a percentage point is added first: 0.1256
  // becomes 13.06 and shows 13, 0.124 becomes 12.9 and shows 12.
  const float percent = static_cast<float>(value + 0.005) * 100;
  // Converting a float that the integer type cannot hold is undefined behaviour, so such a value
  // is replaced by 0 before the cast.
  const bool in_range = std::abs(percent) < kInt64Limit;  // False for NaN too.
  return std::to_string(in_range ? static_cast<std::int64_t>(percent) : 0) + '%';
}

bool CJzRankAlbumBox::InitBox() {
  SetFixedSize({GetWidthIn(kMedium), Figure("height")});
  return LoadSkin() && Require("root", root_) && Require("poster", poster_) &&
         Require("corner_mark_label", corner_mark_) && Require("rank_list_icon", badge_) &&
         Require("title", title_) && Require("tags", tags_) && Require("desc", desc_) &&
         Require("mini_desc", mini_desc_) && Require("special_tags", special_tags_) &&
         Require("rank_icon_box", rank_kind_box_) && Require("hot_icon", hot_icon_) &&
         Require("hot_text", hot_text_) && Require("hot_reason", hot_reason_);
}

bool CJzRankAlbumBox::BindEvents() {
  root_->AttachClick(nbase::Bind(&CJzRankAlbumBox::OnClicked, this));
  return true;
}

void CJzRankAlbumBox::SetRankNumber(int rank) {
  if (IsInitialized()) ShowRankBadge(*badge_, rank);
}

void CJzRankAlbumBox::SetData(const channel::TopAlbumStruct& entry) {
  if (!IsInitialized()) return;
  // Stored before the two Show calls at the end, which read entry_ and not the parameter.
  entry_ = entry;
  title_->SetText(entry.title);
  corner_mark_->SetVisible(entry.cornerMark == "4K");
  desc_->SetText(entry.shortDesc);
  mini_desc_->SetText(entry.shortDesc);
  tags_->SetText(FormatTagsLine(entry));
  ShowSpecialTags();
  ShowRankKind();
}

void CJzRankAlbumBox::ShowSpecialTags() {
  // Clearing first keeps a second SetData from adding its tags to the earlier ones.
  special_tags_->RemoveAll();
  for (const std::string& text : entry_.specialTagList) {
    if (!text.empty()) special_tags_->Add(MakeSpecialTag(text));
  }
  special_tags_->SetVisible(special_tags_->GetCount() > 0);
}

// Looks the list up by the play source's group. For "飙升榜" a sortValue of "0.1256" is shown as
// "13%"; the other known lists show the text as it came.
void CJzRankAlbumBox::ShowRankKind() {
  const auto* kind = std::ranges::find(kRankKinds, GetPlaySource().group, &RankKind::list_name);
  const bool shows_value = kind != std::end(kRankKinds);
  rank_kind_box_->SetVisible(shows_value);
  if (!shows_value) return;

  hot_icon_->SetAttribute("class", kind->icon_class);
  hot_text_->SetText(
      nbase::Utf8ToWide(kind->is_fraction ? FormatRise(entry_.sortValue) : entry_.sortValue));
  hot_reason_->SetText(kind->reason);
}

int CJzRankAlbumBox::ApplyDisplayMode(int mode) {
  SetFixedSize({GetWidthIn(mode), Figure("height")});
  if (IsInitialized()) {
    const bool narrow = mode != kWide && mode != kMedium;
    tags_->SetFixedWidth(narrow ? Figure("narrowtagswidth") : ui::kStretch);
    desc_->SetVisible(!narrow);
    mini_desc_->SetVisible(narrow);
  }
  return CCustomBaseBox::ApplyDisplayMode(mode);
}

void CJzRankAlbumBox::SetPos(const ui::Rect& rect) {
  CCustomBaseBox::SetPos(rect);
  // Layout can run many times, so a load starts only when there is a cover, none is shown and none
  // is on its way.
  if (entry_.coverUrl.empty() || poster_loaded_ || poster_request_.IsPending()) return;
  // The width suffix goes into the download's URL but not into the cache name, which keeps the
  // cover's own extension. Another width of the same cover in this folder would need a salt to get
  // its own file.
  poster_request_.Load(
      entry_.coverUrl + kPosterW400,
      GetPosterCachePath(utility::fs::FileSystem::get_search_cache_dir(), entry_.coverUrl),
      [this](const WString& path) { ApplyPosterFile(path); });
}

void CJzRankAlbumBox::ApplyPosterFile(const WString& path) {
  poster_->SetBkImage(ui::MakeImageText(path, {.cover = true}));
  poster_loaded_ = true;
}

void CJzRankAlbumBox::OnClicked() {
  const std::int64_t season_id = entry_.dramaId;
  const std::string request_id = utility::uuid::GenerateGUID();
  // An entry without a positive id stops here. The click is reported only once playback was
  // accepted, under the same request id.
  if (season_id < 1 || !ResumeDrama(season_id, request_id, {})) return;
  ReportDramaClick(request_id, nbase::WideToUtf8(entry_.title), season_id);
}

void CJzRankAlbumBox::OnEnterView() {
  ReportDramaExposure(nbase::WideToUtf8(entry_.title), entry_.dramaId);
}

void CJzRankAlbumBox::Reset() {
  CCustomBaseBox::Reset();
  // With the cover URL empty, SetPos loads nothing until SetData brings the next entry.
  entry_ = {};
  poster_request_.Cancel();
  poster_loaded_ = false;
  if (IsInitialized()) poster_->SetBkImage({});
}
