#include "QvClient/frame/shell/self_update.h"

#include <glog/logging.h>

#include <utility>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/json/reply.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/frame/shell/update_window.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "QvClient/main/interfaces/player_interface.h"
#include "platform/base/thread.h"
#include "utility/file_system.h"

namespace {

// Lets the home page's requests go first.
constexpr nbase::Milliseconds kCheckDelay{1500};
constexpr char16_t kDefaultNotice[] = u"Quorra有更新，请升级新版本！";

HWND VisiblePlayerWindow() {
  const CPlayerInterface* player = CInterfaceComponent::GetPlayerInterface();
  const HWND window = player ? player->GetWindowHandle() : nullptr;
  return ui::IsWindowVisible(window) ? window : nullptr;
}

}  // namespace

CSelfUpdate::CSelfUpdate(CMainInterface& main, std::function<bool()> is_web_window_visible)
    : main_(main), is_web_window_visible_(std::move(is_web_window_visible)) {
  nbase::ThreadManager::PostDelayedTask(kThreadUi, nbase::Bind(&CSelfUpdate::Check, this),
                                        kCheckDelay);
}

void CSelfUpdate::OnCoverHidden() {
  if (!deferred_) return;
  // Posted, so that whoever hid the cover finishes before the next dialog's loop begins.
  nbase::ThreadManager::PostTask(
      kThreadUi, nbase::Bind(&CSelfUpdate::ShowUpateWindow, this, *std::exchange(deferred_, {})));
}

void CSelfUpdate::Check() {
  requests_.AddTaskToken(CDataCenter::GetInstance().RequestUpdateInfo(
      GetLoginToken(),
      CDataCenter::Parsed(update::parser::ReadUpdateInfo,
                          std::bind_front(&CSelfUpdate::OnUpdateInfoResponse, this))));
}

// Nothing is shown for a check that failed: the next start asks again.
void CSelfUpdate::OnUpdateInfoResponse(const api::Reply<update::UpdateInfo>& reply) {
  const update::UpdateInfo* read = reply.record();
  if (!read) {
    LOG(ERROR) << "CSelfUpdate::OnUpdateInfoResponse get "
               << (reply.IsFailed() ? "empty json str." : "a refusal.");
    return;
  }
  const update::UpdateInfo& info = *read;
  if (!installer::IsForThisClient(info)) {
    LOG(ERROR) << "CSelfUpdate::OnUpdateInfoResponse info.download_url="
               << json_util::Quote(info.downloadUrl) << " ct=" << json_util::Quote(info.clientType);
    return;
  }
  force_ = info.needForceUpdate;
  if (!force_ && !installer::IsNewerVersion(info)) return;
  notice_ = info.updateNotice.empty() ? kDefaultNotice : nbase::Utf8ToWide(info.updateNotice);
  installer::FetchUpdatePackage(info, installer::UpdateKind::kAutomatic,
                                nbase::Bind(&CSelfUpdate::OnPackageFetched, this));
}

void CSelfUpdate::OnPackageFetched(std::optional<installer::UpdatePackage> package) {
  if (package) ShowUpateWindow(*package);
}

void CSelfUpdate::ShowUpateWindow(const installer::UpdatePackage& package) {
  if (is_web_window_visible_()) return;
  if (ui::IsWindowVisible(main_.GetObscureCoverHwnd())) {
    deferred_ = package;
    return;
  }
  if (utility::fs::FileSystem::get_file_size(package.path) != package.size) {
    LOG(ERROR) << "CSelfUpdate::ShowUpateWindow update package file size changed, skip update.";
    return;
  }
  const nbase::WeakPtr<CSelfUpdate> self = this;
  main_.ShowObscureCover();
  RunUpdateWindow(package.path);
  if (self) main_.HideObscureCover();
}

// Over the player while that is open, because that is where the user is looking.
void CSelfUpdate::RunUpdateWindow(const WString& path) {
  const HWND cover = main_.GetObscureCoverHwnd();
  const HWND owner = cover ? cover : main_.GetHwnd();
  const HWND player = VisiblePlayerWindow();
  // That takes in the player's pop-ups and the main window.
  auto* blocked = dynamic_cast<CModalParentWindow*>(ui::Window::FromHandle(player));
  if (blocked) blocked->DisableForModal();
  CModalWindowImplBase::Run(std::make_unique<CUpdateWindow>(path, notice_, force_),
                            player ? player : owner, EditionName(u"UpdateWindow"));
  if (blocked && ui::IsWindow(player)) blocked->EnableAfterModal();
}
