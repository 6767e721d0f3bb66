/*
 * Runs a chain in which each step starts the next: request the list, pick an item, load its
 * picture, write two sizes of it on a worker, then show the window back on the UI thread. The
 * chosen item waits in item_ meanwhile. A step that finds nothing to do ends the chain quietly,
 * except that a failed resize is logged and the chain goes on. Afterwards the message filter fits
 * the pop-up to the main window whenever that is resized.
 */
#include "QvClient/frame/main/popup_scheduler.h"

#include <glog/logging.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/local/local_data.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/frame/main/main_popup_window.h"
#include "QvClient/main/interface_component.h"
#include "platform/base/thread.h"
#include "platform/kit/theme.h"
#include "utility/client.h"
#include "utility/file_system.h"
#include "utility/image.h"

namespace {

using channel::PopupWindowItemStruct;
using nbase::ThreadManager;

constexpr int kPictureQuality = 100;

// Compares by id: with an allowance of 2, 5 shown today and 5, 8, 9 offered, the result is 8; once
// two were shown it is nothing. A record that cannot be loaded also gives nothing, as the day's
// count is then unknown.
std::optional<PopupWindowItemStruct> FindDue(const std::vector<PopupWindowItemStruct>& offered) {
  std::vector<PopupWindowItemStruct> shown;
  const int allowance = CQvClientEnvManager::GetInstance().GetSettings().app.main_popup_times_day;
  if (!CLocalData::GetInstance().LoadPopupsShownToday(shown) || std::ssize(shown) >= allowance) {
    return std::nullopt;
  }
  for (const PopupWindowItemStruct& item : offered) {
    if (std::ranges::count(shown, item.id, &PopupWindowItemStruct::id) == 0) return item;
  }
  return std::nullopt;
}

// On a worker: the variants' sizes come read from the theme.
void WriteVariants(const WString& picture,
                   const std::array<CMainPopupWindow::Variant, 2>& variants) {
  for (const auto& [size, name] : variants) {
    const WString path = CMainPopupWindow::MakeSizedImagePath(picture, name);
    if (utility::fs::FileSystem::path_file_exists(path)) continue;
    if (!utility::image::ResizeAndCompress(picture, path, size.width, size.height,
                                           kPictureQuality)) {
      // Nothing half written may pass for the picture at the next start.
      std::error_code ignored;
      std::filesystem::remove(nbase::WideToUtf8(path), ignored);
      LOG(WARNING) << "resize popup image failed.";
    }
  }
}

}  // namespace

CPopupScheduler::CPopupScheduler(ui::Window& main_window, HWND owner,
                                 std::function<void(HWND)> on_shown)
    : main_window_(main_window), owner_(owner), on_shown_(std::move(on_shown)) {
  main_window_.AddMessageFilter(this);
}

void CPopupScheduler::Start() {
  // The flag is set before the first-start check, so a later call in that same run does not bring
  // the pop-up either.
  if (std::exchange(started_, true)) return;
  if (utility::client::ReadAppState() == utility::client::APP_STATE_FIRST_START) return;
  requests_.AddTaskToken(CDataCenter::GetInstance().RequestPopupList(
      GetLoginToken(), CDataCenter::Parsed(channel::popup_parser::ReadPopupList,
                                           std::bind_front(&CPopupScheduler::OnPopupList, this))));
}

// A list that did not come, or was refused, has no pop-up due: the client starts without one.
void CPopupScheduler::OnPopupList(
    const api::Reply<std::vector<channel::PopupWindowItemStruct>>& list) {
  if (!list.record()) return;
  const auto due = FindDue(*list.record());
  if (!due) return;
  // Copied into the member because `due` ends with this call, while Show needs the item after the
  // picture was loaded and resized.
  item_ = *due;
  picture_request_.Load(item_.icon, CMainPopupWindow::GetImagePath(item_),
                        [this](const WString& path) { PrepareVariants(path); });
}

void CPopupScheduler::PrepareVariants(const WString& picture) {
  const std::array variants = {CMainPopupWindow::Small(), CMainPopupWindow::Large()};
  // Resizing stays off the UI thread. The lambda holds copies, as this method has returned by the
  // time it runs, and posts `show` back because the window has to be made on the UI thread.
  ThreadManager::PostTask(kThreadBannerImage,
                          [picture, variants, show = nbase::Bind(&CPopupScheduler::Show, this)] {
                            WriteVariants(picture, variants);
                            ThreadManager::PostTask(kThreadUi, show);
                          });
}

void CPopupScheduler::Show() {
  popup_ = ui::Window::Create(
      std::make_unique<CMainPopupWindow>(),
      {.kind = ui::WindowKind::kCover, .parent = owner_, .title = EditionName(u"MainPopupWindow")});
  // When the window refuses the item it is never made visible, and on_shown_ is not called.
  if (!popup_ || !popup_->ShowPopup(item_)) return;
  PlacePopup();
  // A dialog that is open keeps the keyboard.
  popup_->Show(main_window_.IsEnabled() ? ui::Activation::kTakeFocus : ui::Activation::kKeepFocus);
  on_shown_(popup_->GetHWND());
}

void CPopupScheduler::PlacePopup() const {
  if (!popup_) return;
  // Both sides must reach their figure: if the theme said 1600 and 900, a window of 1700 by 800
  // would get the small picture. The pop-up itself takes the main window's whole rectangle either
  // way.
  const ui::Size size = main_window_.GetSize();
  // The large picture from the theme's window size on.
  const bool is_large = size.width >= ui::GetClassFigure("main_popup_picture", "largefromwidth") &&
                        size.height >= ui::GetClassFigure("main_popup_picture", "largefromheight");
  popup_->SetImageSize((is_large ? CMainPopupWindow::Large() : CMainPopupWindow::Small()).size);
  popup_->SetRect(main_window_.GetRect());
}

std::optional<LRESULT> CPopupScheduler::FilterMessage(const ui::Message& message) {
  if (message.id == WM_SIZE) PlacePopup();
  return std::nullopt;
}
