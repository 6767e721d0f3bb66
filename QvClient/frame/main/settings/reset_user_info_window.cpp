/*
 * Lets the signed-in user replace the head picture. A chosen file is copied, previewed and
 * uploaded straight away; confirming only sends the key that the upload returned, inside a profile
 * update. `chosen_` names the picture on show and `uploads_` keeps the state of each upload by
 * path, so both must use the same path for a picture. After a successful update the account is
 * refreshed, the parent is told the path and the window hides.
 */
#include "QvClient/frame/main/settings/reset_user_info_window.h"

#include <glog/logging.h>

#include <filesystem>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/http/picture_upload.h"
#include "QvClient/frame/main/settings/profile_update.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/model/account_model.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/button.h"
#include "platform/kit/desktop/desktop.h"
#include "platform/kit/image_text.h"
#include "platform/os/tick_count.h"
#include "utility/encrypt.h"
#include "utility/file_system.h"

namespace {

using utility::fs::FileSystem;

ui::ImageText PictureOf(const WString& path) {
  return ui::MakeImageText(path, {.cover = true});
}

}  // namespace

std::string CResetUserInfoWindow::GetWindowClassName() const {
  return EditionName("ResetUserInfoWindowClass");
}

void CResetUserInfoWindow::InitWindow() {
  ui::Button* close = nullptr;
  ui::Button* cancel = nullptr;
  if (!Require("wnd_close", close) || !Require("upload_new_headimg", upload_) ||
      !Require("cancel_change_headimg", cancel) || !Require("confirm_change_headimg", confirm_) ||
      !Require("head_img1", previews_[0]) || !Require("head_img2", previews_[1]) ||
      !Require("head_img3", previews_[2])) {
    // `confirm_` doubles as the sign that the layout is complete. It may have been found before a
    // later control was missing, so it is cleared here; the other methods test it before they
    // touch `upload_` or the previews.
    confirm_ = nullptr;
    return;
  }
  close->AttachClick(nbase::Bind(&CResetUserInfoWindow::OnCloseClicked, this));
  cancel->AttachClick(nbase::Bind(&CResetUserInfoWindow::OnCloseClicked, this));
  upload_->AttachClick(nbase::Bind(&CResetUserInfoWindow::OnUploadNewHeadImgClicked, this));
  confirm_->AttachClick(nbase::Bind(&CResetUserInfoWindow::OnConfirmNewHeadImgClicked, this));
  confirm_->SetEnabled(false);
}

void CResetUserInfoWindow::OnBeforeShow() {
  const CAccountModel& account = CAccountModel::GetInstance();
  if (account.IsSignedIn() && !account.GetUser().headImgUrl.empty()) {
    ShowHeadImagePreview(account.GetSquareHeadImagePath());
  }
  // Each showing starts with nothing to confirm; choosing a file enables the button.
  if (confirm_) confirm_->SetEnabled(false);
}

// On false nothing has changed, `chosen_` included, so `chosen_` is either empty or names a file
// that existed when it was shown.
bool CResetUserInfoWindow::ShowHeadImagePreview(const WString& path) {
  if (!confirm_ || path.empty() || !FileSystem::path_file_exists(path)) return false;
  chosen_ = path;
  upload_->SetBkImage(PictureOf(path));
  upload_->SetText(u"");
  upload_->SetAttribute("icon", "");
  for (ui::Button* preview : previews_) preview->SetBkImage(PictureOf(path));
  return true;
}

void CResetUserInfoWindow::OnUploadNewHeadImgClicked() {
  const nbase::WeakPtr<CResetUserInfoWindow> self = this;
  const auto file = ui::Desktop::Get().ChooseFile(
      GetHWND(),
      {{u"Image Files (*.jpg;*.jpeg;*.png)", u"*.jpg;*.jpeg;*.png"}, {u"All Files (*.*)", u"*.*"}});
  // The window may have been destroyed while the file dialog was open, so `self` is tested before
  // any member is used. No file means there is nothing to change.
  if (!self || !file) return;
  const WString chosen = nbase::Utf8ToWide(*file);
  if (!FileSystem::path_file_exists(chosen)) return;
  if (!picture_upload::IsUploadable(chosen))
    return ShowSidebarTip(picture_upload::kNotAPicture, NoticeKind::kFailure);
  // Preview and upload must get this same path. The preview stores it in `chosen_`, the upload
  // files its state under it, and confirming looks up the one in the other; with two different
  // paths it would find no upload and report a failure.
  const WString path = CopyToUserFolder(chosen);
  ShowHeadImagePreview(path);
  StartUpload(path);
  // Enabled while the upload may still be running; a click that comes too early is answered with a
  // tip.
  if (confirm_) confirm_->SetEnabled(true);
}

WString CResetUserInfoWindow::CopyToUserFolder(const WString& chosen) {
  namespace fs = std::filesystem;
  const fs::path source = nbase::WideToUtf8(chosen);
  // The tick count makes the same file, chosen again later, a new copy with an entry of its own in
  // `uploads_`, apart from an upload that is still running. The extension is kept: a copy of
  // me.png still ends in .png.
  const std::string name =
      utility::encrypt::md5::GetMD5(source.string() + std::to_string(os::GetTickCount64())) +
      source.extension().string();
  const fs::path copy = nbase::WideToUtf8(FileSystem::get_user_cache_dir()) + name;
  std::error_code error;
  fs::copy_file(source, copy, fs::copy_options::overwrite_existing, error);
  LOG_IF(WARNING, error) << "CResetUserInfoWindow::CopyToUserFolder " << error.message();
  // A failed copy does not stop the change: the chosen file itself is then previewed and uploaded,
  // and its own path becomes the key in `uploads_`.
  return error ? chosen : nbase::Utf8ToWide(copy.string());
}

bool CResetUserInfoWindow::StartUpload(const WString& path) {
  const std::string token = CAccountModel::GetInstance().GetToken();
  if (token.empty()) return false;
  // Replaces any older entry. When copying failed, the path is the chosen file's own and may have
  // been uploaded before; that key must not pass for the new upload's.
  uploads_[path] = {};
  // The data centre copies what it needs and keeps the upload under this window's token, so an
  // answer that comes after the window is gone is dropped.
  AddTaskToken(CDataCenter::GetInstance().UploadPicture(
      token, path, std::bind_front(&CResetUserInfoWindow::OnUploadResult, this, path)));
  return true;
}

void CResetUserInfoWindow::OnUploadResult(const WString& path, const std::string& key) {
  // `path` was bound when the upload began, so a late answer goes to its own entry even if the
  // user has chosen another picture since.
  Upload& upload = uploads_[path];
  upload.key = key;
  // An empty key is how a failed upload arrives.
  upload.state = key.empty() ? UploadState::kFailed : UploadState::kUploaded;
  LOG(INFO) << "CResetUserInfoWindow::OnUploadResult " << (key.empty() ? "failed: " : "stored: ")
            << nbase::WideToUtf8(path);
  if (key.empty()) ShowSidebarTip(u"图片上传失败", NoticeKind::kFailure);
}

void CResetUserInfoWindow::OnConfirmNewHeadImgClicked() {
  constexpr char kName[] = "CResetUserInfoWindow::OnConfirmNewHeadImgClicked";
  // One copy serves the sign-in check, the token and the form, so all three belong to the same
  // user.
  const Account account = CAccountModel::GetInstance().Get();
  if (!account.IsSignedIn()) return ShowSidebarTip(u"请先登录", NoticeKind::kFailure);
  if (chosen_.empty()) {
    LOG(WARNING) << kName << " GetStateImage new headimg is empty.";
    return ShowSidebarTip(u"图片格式不对，请重新上传", NoticeKind::kFailure);
  }
  // Uses find, since [] would add an entry. The account's own picture, shown by OnBeforeShow, has
  // none and so counts as not uploaded.
  const auto upload = uploads_.find(chosen_);
  if (upload == uploads_.end() || upload->second.state == UploadState::kFailed) {
    // A failed upload is retried by choosing the file again.
    LOG(WARNING) << kName << " 上传文件失败:" << nbase::WideToUtf8(chosen_);
    return ShowSidebarTip(u"图片上传失败，请稍后重试", NoticeKind::kFailure);
  }
  if (upload->second.state != UploadState::kUploaded) {
    LOG(WARNING) << kName << " 文件还没上传成功:" << nbase::WideToUtf8(chosen_);
    return ShowSidebarTip(u"正在上传图片，请稍后", NoticeKind::kFailure);
  }
  if (upload->second.key.empty()) {
    LOG(WARNING) << kName << " 上传文件URL为空:" << nbase::WideToUtf8(chosen_);
    return ShowSidebarTip(u"图片上传失败，请稍后重试", NoticeKind::kFailure);
  }
  UpdateUserInfoStruct form = profile::FormFor(account.user);
  // FormFor carries over only sex and birthday, so the unchanged nickname has to be put in here.
  form.nickName = profile::EncodeNickName(account.user.nickName);
  form.headImgUrl = upload->second.key;
  // The callback holds a copy of `chosen_`, so the parent hears of the picture that was sent, even
  // if another is chosen before the answer. With `false`, a refusal shows the general tip and not
  // the service's own message.
  AddTaskToken(CDataCenter::GetInstance().RequestUpdateUserInfo(
      account.token, form,
      profile::UpdateCompletion(
          "CResetUserInfoWindow::OnUpdateUserInfoResponse", false,
          std::bind_front(&CResetUserInfoWindow::OnUpdateUserInfoResponse, this, chosen_))));
}

void CResetUserInfoWindow::OnUpdateUserInfoResponse(const WString& path,
                                                    const profile::UpdateAnswer& answer) {
  // The window stays open and the upload keeps its key, so the user can confirm again without
  // another upload.
  if (!answer.ok) return ShowSidebarTip(answer.tip, NoticeKind::kFailure);
  ShowSidebarTip(u"修改成功", NoticeKind::kSuccess);
  if (confirm_) confirm_->SetEnabled(false);
  // The account's record names the new picture, which the top bar and the personal centre follow.
  if (CLoginInterface* login = CInterfaceComponent::GetLoginInterface()) login->RefreshUserInfo();
  NotifyParent(kNotifyHeadImageChanged, path);
  OnCloseClicked();
}

void CResetUserInfoWindow::OnCloseClicked() {
  // Hiding leaves `chosen_` and `uploads_` as they are for the next showing. The parent's cover
  // has to go as well, or it would stay over the parent.
  Hide();
  RequestParentHideCover();
}
