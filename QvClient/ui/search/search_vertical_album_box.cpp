/*
 * Builds a poster card whose kind sets the title's room and whose hit decides what stands below
 * the title: a description, a row of tags or a reason. Filling a card changes classes, heights and
 * visibility that only Reset puts back, so a card has to be reset before it takes another hit.
 * Tags are measured against the card's fixed width, which SetDisplayMode sets; a later change of
 * mode therefore fits them again.
 */
#include "QvClient/ui/search/search_vertical_album_box.h"

#include "platform/kit/controls.h"
#include "platform/kit/text_metrics.h"
#include "platform/kit/theme.h"

namespace {

constexpr char kMarkedText[] = "search_card_text_marked";
constexpr char kQuietText[] = "search_card_text";

// The card's figures, the theme's: its size and its poster's height, wide and narrow, its title's
// and texts' heights, and what a tag adds to its text, the gap between tags and where their row
// starts.
int Figure(std::string_view name) {
  return ui::GetClassFigure("search_vertical_card", name);
}

struct CardSize {
  ui::Size card;
  int poster_height;
};

CardSize GetCardSize(bool narrow) {
  if (narrow) {
    return {{Figure("narrowwidth"), Figure("narrowheight")}, Figure("narrowposterheight")};
  }
  return {{Figure("width"), Figure("height")}, Figure("posterheight")};
}

}  // namespace

bool CSearchVerticalAlbumBox::InitBox() {
  if (!CAlbumBox::InitBox()) return false;
  // A series card keeps the title as the skin made it; the other kinds are changed here.
  if (kind_ != Kind::kSeries) ApplyKind();
  return true;
}

bool CSearchVerticalAlbumBox::InitExtraControls(ui::Box& root) {
  if (root.Require("tag_box", tags_)) return true;
  // Drops what the skin has already loaded, so that a failed card holds no half-built content.
  RemoveAll();
  return false;
}

void CSearchVerticalAlbumBox::SetKind(Kind kind) {
  kind_ = kind;
  // Before the card is built the kind is only kept, and InitBox takes it up.
  if (IsInitialized()) ApplyKind();
}

// A series card has room for a title of two lines.
void CSearchVerticalAlbumBox::ApplyKind() {
  title_->SetFixedHeight(Figure(kind_ == Kind::kSeries ? "seriestitleheight" : "titleheight"));
  title_->SetSingleLine(kind_ != Kind::kSeries);
}

void CSearchVerticalAlbumBox::SetSearchKeyword(const std::string& keyword,
                                               const std::string& keyword_type) {
  keyword_ = keyword;
  keyword_type_ = keyword_type;
}

void CSearchVerticalAlbumBox::SetSearchAlbum(const search::SearchAlbumStruct& hit) {
  if (!IsInitialized() || !title_ || !desc_ || !tags_) return;
  hit_ = hit;
  const WString title = search::StripMatchMarks(hit.title);
  SetAlbumData({.dramaId = static_cast<std::uint64_t>(hit.id),
                .title = title,
                .subTitle = hit.subtitle,
                .coverUrl = hit.cover});
  // If stripping changed the title, the service had marked a match in it. The class is only set
  // here; Reset brings the quiet one back.
  if (title != hit.title) title_->SetAttribute("class", kMarkedText);
  desc_->SetVisible(true);
  tags_->SetVisible(false);

  // A reason goes before tags: a hit with both shows the reason alone. With neither, the
  // description stays visible and the tag row hidden.
  if (hit.recommendInfo.empty()) {
    if (hit.tagList.empty()) return;
    desc_->SetVisible(false);
    tags_->SetVisible(true);
    FillTags(hit.tagList);
    return;
  }
  desc_->SetText(hit.recommendInfo);
  if (hit.isOperationRecommend) {
    // The promotion's reason, in two blue lines.
    desc_->SetFixedHeight(Figure("reasonheight"));
    desc_->SetAttribute("class", kMarkedText);
    desc_->SetSingleLine(false);
    return;
  }
  desc_->SetVisible(false);
  tags_->SetVisible(true);
  // The reason borrows the tag row as its single label, so earlier tags have to go first.
  tags_->RemoveAll();
  auto* reason = tags_->Add(std::make_unique<ui::Label>());
  reason->SetAttribute("class", "search_reason");
  reason->SetText(hit.recommendInfo);
  // As wide as its text, and no wider than the card, where a longer reason ends in an ellipsis.
  const ui::Insets& padding = reason->GetTextPadding();
  reason->SetFixedSize({ui::kStretch, ui::kStretch});
  reason->SetMaxWidth(ui::MeasureText(hit.recommendInfo, reason->GetFont()).width + padding.left +
                      padding.right);
}

// The tags that fit, up to the first that does not.
void CSearchVerticalAlbumBox::FillTags(const std::vector<std::string>& tags) {
  // An empty list leaves the row as it is.
  if (tags.empty()) return;
  tags_->RemoveAll();
  // With a start of 10, a gap of 6 and a card 150 wide, tags of 40, 50 and 60 bring this to 50,
  // 106 and 172, so the third is left out. A tag that ends exactly at the card's width still fits.
  int used = Figure("tagrowstart");
  for (const std::string& tag : tags) {
    if (tag.empty()) continue;
    const WString text = nbase::Utf8ToWide(tag);
    // Counts the labels already placed and not the position in the list, so the first tag shown
    // has no gap even after empty ones.
    const int gap = tags_->GetCount() == 0 ? 0 : Figure("taggap");
    auto label = std::make_unique<ui::Label>();
    label->SetAttribute("class", "search_tag");
    const int width = ui::MeasureText(text, label->GetFont()).width + Figure("tagpadding");
    used += width + gap;
    if (GetFixedWidth() < used) break;
    label->SetText(text);
    label->SetMargin({gap, 0, 0, 0});
    label->SetFixedSize({width, ui::kStretch});
    tags_->Add(std::move(label));
  }
}

void CSearchVerticalAlbumBox::SetDisplayMode(int mode) {
  CCustomBaseBox::SetDisplayMode(mode);
  // Mode 2 is the narrow card; any other mode gives the wide one.
  const CardSize size = GetCardSize(mode == 2);
  // The size is set even before the card is built, and before the tags are fitted, since FillTags
  // reads the width.
  SetFixedSize(size.card);
  if (!IsInitialized()) return;
  poster_->SetFixedHeight(size.poster_height);
  // The row may hold a reason instead of tags; the test of recommendInfo keeps that label from
  // being replaced.
  if (tags_->IsVisible() && !hit_.tagList.empty() && hit_.recommendInfo.empty()) {
    FillTags(hit_.tagList);
  }
}

void CSearchVerticalAlbumBox::Reset() {
  CAlbumBox::Reset();
  if (!IsInitialized()) return;
  title_->SetAttribute("class", kQuietText);
  desc_->SetFixedHeight(Figure("descheight"));
  desc_->SetAttribute("class", kQuietText);
  desc_->SetSingleLine(true);
  desc_->SetVisible(true);
  tags_->RemoveAll();
  // hit_ still holds the last hit, but a hidden row keeps SetDisplayMode from filling it from
  // there.
  tags_->SetVisible(false);
}

CCustomBaseBox::TrackParams CSearchVerticalAlbumBox::GetExtraTrackParams() const {
  // Series cards and ordinary recommendations both report "1".
  return {{"UM_Key_SearchAccurate", kind_ == Kind::kRecommendationWithoutHits ? "4" : "1"},
          {"UM_Key_SearchKeyword", keyword_},
          {"UM_Key_KeywordType", keyword_type_}};
}
