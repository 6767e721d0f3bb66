#include "QvClient/frame/danmaku/danmu_window.h"

#include "QvClient/data/config/edition.h"

std::string CPlayerDanmuWindow::GetWindowClassName() const {
  return EditionName("PlayerDanmuUI");
}

void CPlayerDanmuWindow::OnPlayStateChanged(PlayState) {}
void CPlayerDanmuWindow::OnSeek(int) {}
void CPlayerDanmuWindow::SetPlayRate(int) {}
void CPlayerDanmuWindow::SetDisplayMode(DisplayMode) {}
void CPlayerDanmuWindow::ClearDanmu() {}
void CPlayerDanmuWindow::ReserveTopLanes() {}
void CPlayerDanmuWindow::ClearReservedLanes() {}
void CPlayerDanmuWindow::SetDanmuMode(DanmuMode) {}
void CPlayerDanmuWindow::SetSpeedLevel(int) {}
void CPlayerDanmuWindow::SetFontSizeLevel(int) {}
void CPlayerDanmuWindow::SetTransparency(int) {}
void CPlayerDanmuWindow::ReloadFilterWords() {}

bool CPlayerDanmuWindow::SendDanmu(const WString&) {
  return false;
}
