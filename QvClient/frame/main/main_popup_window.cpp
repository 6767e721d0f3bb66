#include "QvClient/frame/main/main_popup_window.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/data/local/local_data.h"
#include "QvClient/main/analytics/analytics.h"
#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/catalogue/poster_cache.h"
#include "platform/kit/theme.h"
#include "utility/encrypt.h"
#include "utility/file_system.h"
#include "utility/net/url.h"
#include "utility/uuid.h"

namespace {

using utility::fs::FileSystem;

constexpr char kChannel[] = "精选";
constexpr char kPage[] = "首页";
constexpr char kContentType[] = "运营弹窗";

void FollowLink(const std::string& link, const std::string& request_id) {
  utility::url::ParamMap params;
  const std::string target = utility::url::ParseZELKJump(link, params);
  if (target == "season") {
    CCustomBaseBox::DoTargetAction(target, params["seasonId"], request_id);
  } else if (target == "webview") {
    CCustomBaseBox::DoTargetAction(target, utility::encrypt::url::UrlDecode(params["url"]),
                                   request_id);
  }
}

int PictureFigure(std::string_view name) {
  return ui::GetClassFigure("main_popup_picture", name);
}

}  // namespace

CMainPopupWindow::Variant CMainPopupWindow::Small() {
  return {{PictureFigure("smallwidth"), PictureFigure("smallheight")}, u"1600"};
}

CMainPopupWindow::Variant CMainPopupWindow::Large() {
  return {{PictureFigure("largewidth"), PictureFigure("largeheight")}, u"1920"};
}

WString CMainPopupWindow::GetImagePath(const channel::PopupWindowItemStruct& item) {
  if (item.icon.empty()) return {};
  return FileSystem::get_album_cache_dir() +
         nbase::Utf8ToWide(utility::encrypt::md5::GetMD5(item.icon) + GetCacheExtension(item.icon));
}

WString CMainPopupWindow::MakeSizedImagePath(const WString& path, WStringView size_name) {
  const std::size_t last = path.find_last_of(u"./");
  const bool has_extension = last != WString::npos && path[last] == u'.';
  return WString(path).insert(has_extension ? last : path.size(), size_name);
}

std::string CMainPopupWindow::GetWindowClassName() const {
  return EditionName("MainPopupUI");
}

void CMainPopupWindow::InitWindow() {
  ui::Control* close = nullptr;
  if (!Require("main_pupup_img_box", image_box_) || !Require("close_main_popup", close) ||
      !Require("main_pupup", image_)) {
    return;
  }
  image_->AttachClick([this] { OnPopupClicked(); });
  close->AttachClick([this] { Hide(); });
}

LRESULT CMainPopupWindow::HandleMessage(const ui::Message& message) {
  if (message.id == WM_KEYDOWN && message.wparam == VK_ESCAPE) Hide();
  return WindowImplBase::HandleMessage(message);
}

bool CMainPopupWindow::ShowPopup(const channel::PopupWindowItemStruct& item) {
  if (!image_ || !FileSystem::path_file_exists(GetImagePath(item))) return false;
  item_ = item;
  ApplySizedImage();
  CLocalData::GetInstance().InsertPopupInfoIntoDB(item);
  analytics::ReportContentExposure(item.title, std::to_string(item.id), kChannel, kPage,
                                   kContentType);
  return true;
}

void CMainPopupWindow::SetImageSize(ui::Size size) {
  if (!image_) return;
  image_box_->SetFixedSize(size);
  ApplySizedImage();
}

void CMainPopupWindow::ApplySizedImage() {
  const WString full = GetImagePath(item_);
  const Variant variant = image_box_->GetFixedWidth() > Small().size.width ? Large() : Small();
  const WString sized = MakeSizedImagePath(full, variant.name);
  image_->SetBkImage(FileSystem::path_file_exists(sized) ? sized : full);
}

void CMainPopupWindow::OnPopupClicked() {
  Hide();
  const std::string request_id = utility::uuid::GenerateGUID();
  FollowLink(item_.targetId, request_id);
  analytics::ReportContentClick(request_id, item_.title, std::to_string(item_.id), kChannel, kPage,
                                kContentType);
}
