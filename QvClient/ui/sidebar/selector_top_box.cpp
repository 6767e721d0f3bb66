#include "QvClient/ui/sidebar/selector_top_box.h"

#include <algorithm>

#include "QvClient/data/config/edition.h"
#include "QvClient/ui/catalogue/poster_cache.h"
#include "QvClient/ui/episode_titles.h"
#include "platform/kit/theme.h"

namespace {

// Edition A's heading has room for one line of the introduction.
constexpr std::size_t kShortDescriptionLength = 28;

}  // namespace

void LoadDramaPoster(CPosterRequest& request, ui::Button& poster, const std::string& cover) {
  poster.SetBkImage({});
  if (cover.empty()) return request.Cancel();
  // The narrow copy is kept under the name of the picture itself.
  request.Load(cover + kPosterW200, GetAlbumCachePath(cover), [&poster](const WString& path) {
    poster.SetBkImage(ui::MakeImageText(path, {.cover = true}));
  });
}

bool CPlayerSelectorTopBox::InitBox() {
  const bool complete =
      LoadSkin() && Require("short_desc_poster", poster_) && Require("short_desc_title", title_) &&
      Require("short_desc_tag_text", tags_) && Require("selector_short_desc_text", desc_);
  if (!complete) {
    RemoveAll();
    return false;
  }
  SetFixedHeight(ui::GetClassFigure("selector_top", "height"));
  return true;
}

void CPlayerSelectorTopBox::SetData(const channel::DramaDescStruct& desc,
                                    const channel::DramaDetailStruct& detail) {
  desc_copy_ = desc;
  detail_copy_ = detail;
  if (!IsInitialized()) return;
  title_->SetText({});
  tags_->SetText({});
  SetDescriptionText(desc.intro);
  const channel::DramaInfoStruct& drama = detail.dramaInfo;
  if (!drama.title.empty()) title_->SetText(nbase::Utf8ToWide(drama.title));
  if (drama.dramaId > 0) tags_->SetText(nbase::Utf8ToWide(FormatHeadingTags(drama)));
  LoadDramaPoster(poster_request_, *poster_, drama.cover);
}

void CPlayerSelectorTopBox::Clear() {
  if (!IsInitialized()) return;
  poster_request_.Cancel();
  poster_->SetBkImage({});
  title_->SetText({});
  tags_->SetText({});
  SetDescriptionText({});
}

void CPlayerSelectorTopBox::SetDescriptionText(const WString& text) {
  if (!IsInitialized()) return;
  if (!GetEdition().has_short_panel_intros) return desc_->SetText(text);
  WString flat = text;
  std::erase(flat, u'\n');
  if (flat.size() > kShortDescriptionLength) {
    desc_->SetText(WString(nbase::CutText(flat, kShortDescriptionLength)) + u"...");
  } else {
    desc_->SetText(text);
  }
}

bool CPlayerShortDescTopBox::InitBox() {
  const bool complete =
      LoadSkin() && Require("short_desc_poster", poster_) && Require("short_desc_title", title_) &&
      Require("short_desc_tag_text", tags_) && Require("short_desc_update_text", update_text_);
  if (!complete) {
    RemoveAll();
    return false;
  }
  SetFixedHeight(ui::GetClassFigure("selector_top", "height"));
  return true;
}

void CPlayerShortDescTopBox::SetData(const channel::DramaDescStruct& desc,
                                     const channel::DramaDetailStruct& detail) {
  desc_copy_ = desc;
  detail_copy_ = detail;
  if (!IsInitialized()) return;
  const channel::DramaInfoStruct& drama = detail.dramaInfo;
  title_->SetText(nbase::Utf8ToWide(drama.title));
  update_text_->SetText(nbase::Utf8ToWide(drama.playStatus));
  tags_->SetText(nbase::Utf8ToWide(FormatHeadingTags(drama)));
  LoadDramaPoster(poster_request_, *poster_, drama.cover);
}
