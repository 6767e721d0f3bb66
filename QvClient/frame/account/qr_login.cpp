#include "QvClient/frame/account/qr_login.h"

#include <glog/logging.h>

#include "QvClient/data/http/data_center.h"
#include "QvClient/data/json/envelope.h"
#include "QvClient/data/login/user.h"
#include "QvClient/frame/account/qr_code_bitmap.h"
#include "platform/os/file.h"
#include "utility/file_system.h"

namespace {

constexpr int kPollLimit = 200;
constexpr char kMarkLog[] = "CLoginWindow::OnQrCodeLoginMarkResponse ";
constexpr char kStatusLog[] = "CLoginWindow::OnQrCodeLoginStatusResponse ";

WString PicturePath() {
  return utility::fs::FileSystem::get_user_cache_dir() + u"loginscan.bmp";
}

// Empty, with the reason logged, when the answer holds none.
std::string ReadMark(const std::string& body) {
  const auto envelope = json_util::ParseEnvelope(body);
  if (body.empty()) {
    LOG(ERROR) << kMarkLog << "request scan login mark failed.";
  } else if (!envelope) {
    LOG(ERROR) << kMarkLog << "parse scan login mark failed: " << body;
  } else if (!envelope->Succeeded()) {
    LOG(ERROR) << kMarkLog << "scan login mark get wrong code: " << body;
  } else if (const auto mark = login::login_parser::ParseQrMark(body); !mark) {
    LOG(ERROR) << kMarkLog << "scan login mark get wrong data: " << body;
  } else {
    LOG_IF(ERROR, mark->empty()) << kMarkLog << "scan login mark get empty mark.";
    return *mark;
  }
  return {};
}

// Without a token, and with the reason logged, unless the scan was confirmed. A successful answer
// stays out of the log: it describes the user.
login::LoginInfo ReadStatus(const std::string& body) {
  const auto envelope = json_util::ParseEnvelope(body);
  if (body.empty()) {
    LOG(ERROR) << kStatusLog << "request login status failed.";
  } else if (!envelope) {
    LOG(ERROR) << kStatusLog << "parse request login status failed: " << body.size() << " bytes";
  } else if (!envelope->Succeeded()) {
    LOG(ERROR) << kStatusLog << "request login status get wrong code: " << envelope->code;
  } else {
    login::LoginInfo info = login::login_parser::ParseLoginInfo(body);
    LOG_IF(ERROR, info.token.empty()) << kStatusLog << "request login status get wrong data.";
    return info;
  }
  return {};
}

}  // namespace

CQrLogin::CQrLogin(Callbacks callbacks) : callbacks_(std::move(callbacks)) {
  AddTaskToken(CDataCenter::GetInstance().RequestQrCodeLoginMark(
      std::bind_front(&CQrLogin::OnQrCodeLoginMarkResponse, this)));
}

CQrLogin::~CQrLogin() {
  os::DeleteUnlockedFile(nbase::WideToUtf8(PicturePath()));
}

bool CQrLogin::Poll() {
  if (polls_ >= kPollLimit) return false;
  if (mark_.empty()) return true;
  ++polls_;
  AddTaskToken(CDataCenter::GetInstance().RequestQrCodeLoginStatus(
      mark_, std::bind_front(&CQrLogin::OnQrCodeLoginStatusResponse, this)));
  return true;
}

void CQrLogin::OnQrCodeLoginMarkResponse(const std::string& body) {
  const std::string mark = ReadMark(body);
  if (mark.empty()) return;
  QrCodeBitmap bitmap;
  if (!bitmap.Generate(mark) || !bitmap.SaveToFile(PicturePath())) {
    LOG(ERROR) << kMarkLog << "scan login mark generate bmp failed.";
    return;
  }
  mark_ = mark;
  callbacks_.on_code(PicturePath());
}

void CQrLogin::OnQrCodeLoginStatusResponse(const std::string& body) {
  const login::LoginInfo info = ReadStatus(body);
  // Through a copy, because the callback destroys this object.
  const auto on_confirmed = callbacks_.on_confirmed;
  if (!info.token.empty()) on_confirmed(info);
}
