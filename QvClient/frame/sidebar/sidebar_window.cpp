#include "QvClient/frame/sidebar/sidebar_window.h"

#include <algorithm>

#include "platform/kit/label.h"

using nbase::Utf8ToWide;

namespace {

WString DescribeDrama(const channel::DramaInfoStruct& drama) {
  std::string text = drama.year > 0 ? std::to_string(drama.year) : "";
  for (const std::string& tag : {drama.area, drama.plotType}) {
    if (!tag.empty()) text += (text.empty() ? "" : " · ") + tag;
  }
  return Utf8ToWide(text);
}

}  // namespace

bool CPlayerSidebarWindow::ShowPage(SidebarPage page) {
  SetLabel("selector_heading", page == SidebarPage::kSelector ? u"正在播放" : u"预告片");
  return true;
}

void CPlayerSidebarWindow::SetDramaDetail(const channel::DramaDetailStruct& detail,
                                          const std::string& /*episode_sid*/) {
  if (detail.dramaInfo.dramaId != detail_.dramaInfo.dramaId) SetDramaDescription({});
  detail_ = detail;
}

void CPlayerSidebarWindow::RefreshSelectors() {
  SetLabel("selector_title", Utf8ToWide(detail_.dramaInfo.title));
  SetLabel("selector_tag_text", DescribeDrama(detail_.dramaInfo));
}

void CPlayerSidebarWindow::SetPlayingEpisode(const std::string& episode_sid) {
  const auto episode =
      std::ranges::find(detail_.episodeList, episode_sid, &channel::EpisodeStruct::sid);
  std::string text;
  if (episode != detail_.episodeList.end()) {
    text =
        episode->title.empty() ? "第" + std::to_string(episode->episodeNo) + "集" : episode->title;
  } else if (detail_.episodeList.empty() && !detail_.trailerList.empty()) {
    text = detail_.trailerList.front().title;
  }
  SetLabel("playing_episode", Utf8ToWide(text));
  if (ui::Control* row = Find("playing_box")) row->SetVisible(!text.empty());
}

void CPlayerSidebarWindow::OnDramaDetailLoaded() {
  ShowPage(detail_.episodeList.empty() ? SidebarPage::kTrailers : SidebarPage::kSelector);
}

void CPlayerSidebarWindow::SetDramaDescription(const channel::DramaDescStruct& desc) {
  SetLabel("drama_intro", desc.intro);
}

void CPlayerSidebarWindow::SetLabel(std::string_view name, const WString& text) {
  if (auto* label = Find<ui::Label>(name)) label->SetText(text);
}

LRESULT CPlayerSidebarWindow::HandleMessage(const ui::Message& message) {
  // The player's keys are the cover's business.
  if (message.id == WM_KEYDOWN || message.id == WM_KEYUP) ui::PostMessage(GetParent(), message);
  return WindowImplBase::HandleMessage(message);
}

HitCode CPlayerSidebarWindow::HitTest(ui::Point point) {
  return display_mode_ == DisplayMode::kFullScreen ? HTCLIENT : WindowImplBase::HitTest(point);
}
