/*
 * Fills and lays out the card of one search hit, loads its poster and reports its clicks and
 * exposures. InitBox finds the skin's controls, SetAlbumData writes the hit's texts into them, and
 * SetDisplayMode or ApplyDisplayMode sizes them from the theme's figures. SetPos starts the
 * loading of the poster and, where the edition has it, of an introduction whose answer replaces
 * the search's texts. These steps share hit_, which names the drama and its pictures. A reused
 * card needs Reset before its next hit, or the old tags and poster stay.
 */
#include "QvClient/ui/search/search_album_box.h"

#include <glog/logging.h>

#include "QvClient/data/channel/drama.h"
#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/ui/catalogue/poster_cache.h"
#include "platform/kit/controls.h"
#include "platform/kit/theme.h"
#include "utility/file_system.h"

namespace {

constexpr WStringView kDot = u"·";
// Counted in code units: an introduction of 87 is shown whole, one of 88 already goes through the
// cut.
constexpr std::size_t kIntroLength = 88;

// The card's parts in its two layouts.
struct CardShape {
  int width;
  int list_height;     // Of a list entry.
  int precise_height;  // Of the precise hit.
  ui::Size poster;
  int play_box_height;
  int play_width;
  // Chooses between desc_ and mini_desc_, which hold the same text; one of them is visible at a
  // time.
  bool wide_desc;
  // Kept as text because it goes unparsed into the "width" attribute of tags_.
  std::string_view tags_width;
};

constexpr char kNarrowClass[] = "search_album_narrow";
constexpr char kWideClass[] = "search_album_wide";

// A figure of the theme's class for the narrow or the wide card; the wide card's poster differs by
// edition.
int LayoutFigure(bool narrow, std::string_view attribute) {
  return ui::GetClassFigure(narrow ? kNarrowClass : kWideClass, attribute);
}

// Where the theme says so, a card narrows with the page; elsewhere it keeps its wide size.
bool FollowsDisplayMode() {
  // Any value but the exact word "true" keeps the card wide.
  return ui::GetClassAttribute(kWideClass, "narrows") == "true";
}

// Asks the theme again at each call and stores nothing, so the figures here can't lag behind the
// theme's.
CardShape CardLayout(bool narrow) {
  const auto figure = [narrow](std::string_view attribute) {
    return LayoutFigure(narrow, attribute);
  };
  return {figure("width"),
          figure("listheight"),
          figure("preciseheight"),
          {figure("posterwidth"), figure("posterheight")},
          figure("playboxheight"),
          figure("playwidth"),
          !narrow,
          ui::GetClassAttribute(narrow ? kNarrowClass : kWideClass, "tagswidth")};
}

void SetTopMargin(ui::Control& control, int top) {
  // Takes the whole margin first, so that the other three sides keep their values.
  ui::Insets margin = control.GetMargin();
  margin.top = top;
  control.SetMargin(margin);
}

WString Joined(std::initializer_list<WStringView> parts) {
  WString text;
  for (const WStringView part : parts) {
    // Tests the text so far, not the part: an empty first part leaves no leading dot, but a later
    // empty part would still bring one. Callers leave out optional parts themselves.
    if (!text.empty()) text += kDot;
    text += part;
  }
  return text;
}

WString Replaced(WString text, char16_t from, WStringView to) {
  // Goes on behind the inserted text, so a replacement that itself contains the character can't
  // loop forever. "a,b" with a dot for the comma becomes "a·b".
  for (auto at = text.find(from); at != WString::npos; at = text.find(from, at + to.size())) {
    text.replace(at, 1, to);
  }
  return text;
}

std::unique_ptr<ui::Label> MakeTag(const WString& text, const char* skin_class) {
  auto label = std::make_unique<ui::Label>();
  label->SetAttribute("class", skin_class);
  label->SetText(text);
  return label;
}

}  // namespace

bool CSearchAlbumBox::InitBox() {
  if (!LoadSkin()) return false;
  // The chain stops at the first control the skin lacks, and the card then fails to initialise.
  // content_ is looked up just where the edition has clickable rows; elsewhere it stays null,
  // which BindEvents tests.
  const bool found =
      Require("poster", poster_) && Require("poster_box", poster_box_) &&
      Require("title", title_) && Require("tags", tags_) && Require("desc", desc_) &&
      Require("mini_desc", mini_desc_) && Require("play", play_) &&
      Require("corner_mark_label", corner_mark_) && Require("special_tags", special_tags_) &&
      Require("bottom_gap", bottom_gap_) && Require("play_box", play_box_) &&
      Require(ByEdition("search_album_content", "search_root"), width_box_) &&
      (!GetEdition().has_clickable_search_rows || Require("search_content", content_));
  if (!found) return false;

  SetAttribute("width", "stretch");
  // A starting height until a display mode is applied; a precise hit begins with the list height
  // too.
  SetFixedHeight(CardLayout(false).list_height);
  const bool precise = kind_ == Kind::kPrecise;
  special_tags_->SetAttribute("class", precise ? "search_hit_tags_precise" : "search_hit_tags");
  desc_->SetAttribute("class", precise ? "search_hit_intro_precise" : "search_hit_intro");
  return true;
}

bool CSearchAlbumBox::BindEvents() {
  const auto click = nbase::Bind(&CSearchAlbumBox::OnPlayClick, this);
  for (ui::Button* button : {poster_, title_, play_}) button->AttachClick(click);
  if (content_) content_->Attach(ui::EventType::kButtonUp, click);
  return true;
}

void CSearchAlbumBox::SetSearchKeyword(const std::string& keyword,
                                       const std::string& keyword_type) {
  keyword_ = keyword;
  keyword_type_ = keyword_type;
}

void CSearchAlbumBox::SetAlbumData(const search::SearchAlbumStruct& hit) {
  // Kept before the check below, so GetAlbumData knows the hit even when there are no controls to
  // fill yet.
  hit_ = hit;
  SetExposureReported(false);
  if (!IsInitialized()) return;
  // The service marks the matching words for the cards that colour them.
  title_text_ = search::StripMatchMarks(hit.title);
  title_->SetText(title_text_);
  const bool precise = kind_ == Kind::kPrecise;
  title_->SetAttribute("class", precise ? "search_hit_title_precise" : "search_hit_title");
  corner_mark_->SetVisible(hit.cornerMark == "4K");
  desc_->SetText(hit.description);
  mini_desc_->SetText(hit.description);

  const WString year = nbase::Utf8ToWide(hit.year);
  // The same facts in two orders: year 2021 of class "A" reads "2021·A" or "A·2021".
  const bool year_first = GetEdition().has_year_first_search_facts;
  WString tags = year_first ? Joined({year, hit.classify}) : Joined({hit.classify, year});
  // Left out when empty, since Joined would otherwise end the line with a dot.
  if (!hit.area.empty()) tags = Joined({tags, hit.area});
  // In year-first editions the categories appear only for a hit that also has special tags; in the
  // others any categories appear.
  const bool shows_cat = !hit.cat.empty() && (!year_first || !hit.tag_special.empty());
  if (shows_cat) tags = Joined({tags, Replaced(hit.cat, u',', kDot)});
  tags_->SetText(tags);

  if (precise) ShowRecommendation();
  if (precise && GetEdition().has_search_special_tags) ShowSpecialTags();
}

void CSearchAlbumBox::ShowRecommendation() {
  // Adds to special_tags_ without emptying it; Reset does that, so filling a card twice without it
  // would show the reason twice.
  if (hit_.recommendInfo.empty()) return;
  special_tags_->Add(MakeTag(hit_.recommendInfo, "search_hit_reason"));
  special_tags_->SetVisible(true);
}

void CSearchAlbumBox::ShowSpecialTags() {
  if (hit_.tag_special.empty()) return;
  special_tags_->SetVisible(true);
  for (const search::SpecialTagStruct& tag : hit_.tag_special) {
    if (!tag.name.empty()) special_tags_->Add(MakeTag(tag.name, "search_hit_tag"));
  }
}

int CSearchAlbumBox::GetHeight(bool narrow) const {
  // The reference keeps the returned temporary alive to the end of the function.
  const CardShape& layout = CardLayout(narrow);
  return kind_ == Kind::kPrecise ? layout.precise_height : layout.list_height;
}

void CSearchAlbumBox::SetDisplayMode(int mode) {
  const bool narrow = mode == 2;
  const CardShape& layout = CardLayout(narrow);
  // The card's own size needs no controls, so it is set even before the skin is loaded.
  SetFixedSize({layout.width, GetHeight(narrow)});
  if (!IsInitialized()) return;
  width_box_->SetFixedWidth(layout.width);
  poster_box_->SetFixedSize(layout.poster);
  play_box_->SetFixedHeight(layout.play_box_height);
  play_->SetFixedWidth(layout.play_width);
  desc_->SetVisible(layout.wide_desc);
  mini_desc_->SetVisible(!layout.wide_desc);
  tags_->SetAttribute("width", layout.tags_width);
  if (kind_ == Kind::kPrecise) {
    SetTopMargin(*special_tags_, LayoutFigure(narrow, "specialtagstop"));
    if (narrow) SetTopMargin(*tags_, LayoutFigure(narrow, "tagstop"));
    SetTopMargin(*play_box_, LayoutFigure(narrow, "playtop"));
  }
}

int CSearchAlbumBox::ApplyDisplayMode(int mode) {
  // The qualified call runs the base part alone; the override below would lay out the card at
  // once, even under a theme that keeps it wide.
  CCustomBaseBox::SetDisplayMode(mode);
  if (FollowsDisplayMode()) {
    SetDisplayMode(mode);
    return GetFixedHeight();
  }
  const CardShape wide = CardLayout(false);
  SetFixedHeight(wide.list_height);
  if (IsInitialized()) poster_box_->SetFixedSize(wide.poster);
  return wide.list_height;
}

void CSearchAlbumBox::SetPos(const ui::Rect& rect) {
  CCustomBaseBox::SetPos(rect);
  if (!IsInitialized()) return;
  // cover3 stands in when there is no cover; with neither, the pass ends here.
  const std::string& url = hit_.cover.empty() ? hit_.cover3 : hit_.cover;
  if (url.empty()) return;
  // Layout calls this repeatedly. poster_applied_ ends the work once a picture is set, and
  // IsPending below prevents a second request while one is running.
  if (!poster_applied_) {
    const WString folder = utility::fs::FileSystem::get_search_cache_dir();
    using utility::fs::FileSystem;
    if (!FileSystem::path_file_exists(folder) && !FileSystem::create_diretory(folder)) {
      LOG(ERROR) << "CSearchAlbumBox create app data dir failed.";
      return;
    }
    // A URL without an extension names no picture.
    const WString path = GetPosterCachePath(folder, url);
    if (path.empty()) return;
    if (!poster_request_.IsPending()) {
      poster_request_.Load(url + kPosterW400, path, [this](const WString& file) {
        // The flag is set here and not at the request, so a load that never gets this far can be
        // started again by a later pass.
        poster_->SetBkImage(ui::MakeImageText(file, {.cover = true}));
        poster_applied_ = true;
      });
    }
  }
  // Both flags are needed: one stops requests after an answer, the other while the answer is still
  // on its way.
  if (GetEdition().has_fetched_search_intros && !intro_loaded_ && !intro_pending_) RequestIntro();
}

void CSearchAlbumBox::RequestIntro() {
  intro_pending_ = true;
  // The callback holds a bare this, so the request's token goes to intro_request_, a member that
  // ends with the card.
  intro_request_.AddTaskToken(CDataCenter::GetInstance().RequestDramaDesc(
      GetLoginToken(), hit_.id,
      CDataCenter::Parsed(channel::drama_parser::ReadDesc,
                          std::bind_front(&CSearchAlbumBox::OnIntroLoaded, this))));
}

void CSearchAlbumBox::OnIntroLoaded(const api::Reply<channel::DramaDescStruct>& answer) {
  // Cleared before any return, or a failed request would block the next one for good.
  intro_pending_ = false;
  // A failure asks again at the next layout pass; a refusal is the service's last word.
  if (answer.IsFailed() || !IsInitialized()) return;
  intro_loaded_ = true;
  const channel::DramaDescStruct* read = answer.record();
  // Without a usable record the texts from the search stay.
  if (!read || read->dramaId < 1) return;
  const channel::DramaDescStruct& intro = *read;

  // Each character becomes its own space, so "a\r\nb" turns into "a", two spaces and "b".
  WString text = Replaced(Replaced(intro.intro, u'\r', u" "), u'\n', u" ");
  if (text.size() > kIntroLength - 1) text = WString(nbase::CutText(text, kIntroLength)) + u"...";
  desc_->SetText(text);
  mini_desc_->SetText(text);
  // Rebuilds the line of facts from the answer; only the class still comes from the hit.
  tags_->SetText(Joined({hit_.classify, nbase::Utf8ToWide(std::to_string(intro.year)), intro.area,
                         Replaced(intro.plotType, u'/', kDot)}));
}

void CSearchAlbumBox::OnPlayClick() {
  const std::int64_t season_id = hit_.id;
  if (season_id < 1) return;
  const std::string uuid = PlayDrama(season_id);
  // Nothing was started without a player, and nothing is reported.
  if (uuid.empty()) return;
  ReportDramaClick(uuid, nbase::WideToUtf8(title_text_), season_id);
}

void CSearchAlbumBox::OnEnterView() {
  // A card with neither id nor title has not been filled and is not reported.
  if (hit_.id == 0 && title_text_.empty()) return;
  ReportDramaExposure(nbase::WideToUtf8(title_text_), hit_.id);
}

CCustomBaseBox::TrackParams CSearchAlbumBox::GetExtraTrackParams() const {
  return {{"UM_Key_SearchAccurate", kind_ == Kind::kPrecise ? "1" : "0"},
          {"UM_Key_SearchKeyword", keyword_},
          {"UM_Key_KeywordType", keyword_type_}};
}

void CSearchAlbumBox::Reset() {
  CCustomBaseBox::Reset();
  if (IsInitialized()) special_tags_->RemoveAll();
  // Cancelled so that the last hit's picture can't arrive on the card after it has been given
  // another; clearing the flag lets SetPos load the new one.
  poster_request_.Cancel();
  poster_applied_ = false;
}
