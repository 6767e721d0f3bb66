#include "QvClient/frame/shell/download_path_window.h"

#include <glog/logging.h>
#include <unistd.h>

#include <filesystem>

#include "QvClient/data/config/edition.h"
#include "QvClient/frame/shell/message_box.h"
#include "QvClient/model/settings_model.h"
#include "platform/kit/button.h"
#include "platform/kit/desktop/desktop.h"
#include "platform/kit/rich_edit.h"
#include "platform/os/file.h"

namespace {

constexpr int kStored = 0;

WString StoredFolder() {
  return CSettingsModel::GetInstance().Get().app.video_cache_dir;
}

}  // namespace

bool CSettingsDownloadPathWindow::Run(HWND parent) {
  const WString before = StoredFolder();
  CModalWindowImplBase::Run(std::make_unique<CSettingsDownloadPathWindow>(), parent,
                            EditionName(u"DownloadPathhSettingWindow"));
  return StoredFolder() != before;
}

void CSettingsDownloadPathWindow::InitWindow() {
  ui::Button* close = nullptr;
  ui::Button* browse = nullptr;
  ui::Button* ok = nullptr;
  ui::Button* cancel = nullptr;
  if (!Require("wnd_close", close) || !Require("download_path_browse", browse) ||
      !Require("ok", ok) || !Require("cancel", cancel) || !Require("download_path_edit", edit_)) {
    return;
  }
  close->AttachClick(nbase::Bind(&CSettingsDownloadPathWindow::Finish, this, kDismissed));
  cancel->AttachClick(nbase::Bind(&CSettingsDownloadPathWindow::Finish, this, kDismissed));
  browse->AttachClick(nbase::Bind(&CSettingsDownloadPathWindow::OnBrowseClick, this));
  ok->AttachClick(nbase::Bind(&CSettingsDownloadPathWindow::OnOkClick, this));
  edit_->SetText(StoredFolder());
}

void CSettingsDownloadPathWindow::OnBrowseClick() {
  const nbase::WeakPtr<CSettingsDownloadPathWindow> self = this;
  const auto folder = ui::Desktop::Get().ChooseFolder(GetHWND(), u"请选择下载目录");
  if (self && folder && edit_) edit_->SetText(nbase::Utf8ToWide(*folder));
}

std::optional<WString> CSettingsDownloadPathWindow::CheckFolder(const WString& text) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path path = nbase::WideToUtf8(text);
  // A relative path would mean whatever folder the program was started in.
  if (!text.empty() && !path.is_absolute()) return u"请填写以 / 开头的完整目录路径";
  if (text.empty() || !fs::exists(path, error)) return u"所选目录不存在，请换个目录";
  if (!fs::is_directory(path, error)) return u"请选择一个目录";
  // Only writing tells: permissions, a read-only mount and the kernel's own folders all refuse.
  std::string probe = path.string() + "/.write-test-XXXXXX";
  if (!os::File::CreateUnique(probe)) return u"所选目录无法写入，请换个目录";
  unlink(probe.c_str());
  return std::nullopt;
}

void CSettingsDownloadPathWindow::OnOkClick() {
  if (!edit_) return;
  WString folder = edit_->GetText();
  if (folder == StoredFolder()) return Finish(kStored);
  if (const auto problem = CheckFolder(folder)) {
    CMessageBoxWindow::Notice(GetHWND(), *problem, u"确定");
    return;
  }
  folder = nbase::Utf8ToWide(
      std::filesystem::path(nbase::WideToUtf8(folder)).lexically_normal().string());
  if (!folder.ends_with(u'/')) folder += u'/';
  const bool saved = CSettingsModel::GetInstance().Change(
      [&](env::ClientSettingsStruct& settings) { settings.app.video_cache_dir = folder; });
  if (!saved) {
    LOG(ERROR) << "CSettingsDownloadPathWindow::OnOkClick save settings failed.";
    CMessageBoxWindow::Notice(GetHWND(), u"设置保存失败，请稍后重试", u"确定");
    return;
  }
  Finish(kStored);
}
