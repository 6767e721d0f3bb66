#include "QvClient/frame/account/qr_login.h"

#include <glog/logging.h>

#include "QvClient/data/http/data_center.h"
#include "QvClient/data/json/envelope.h"
#include "QvClient/data/json/reply.h"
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

// A failure, with the reason logged, when the answer holds no mark. On the worker.
api::Reply<std::string> ReadMark(std::string_view body) {
  const auto envelope = json_util::ParseEnvelope(body);
  if (!envelope) {
    LOG(ERROR) << kMarkLog << "parse scan login mark failed: " << json_util::Quote(body);
    return api::Failure{};
  }
  if (!envelope->Succeeded()) {
    LOG(ERROR) << kMarkLog << "scan login mark get wrong code: " << json_util::Quote(body);
    return api::Refusal{envelope->code, envelope->msg};
  }
  api::Reply<std::string> mark = login::login_parser::ReadQrMark(body);
  if (!mark.IsRead()) {
    LOG(ERROR) << kMarkLog << "scan login mark get wrong data: " << json_util::Quote(body);
  } else if (mark.record()->empty()) {
    LOG(ERROR) << kMarkLog << "scan login mark get empty mark.";
    return api::Failure{};
  }
  return mark;
}

// A successful answer stays out of the log: it describes the user. On the worker.
api::Reply<login::LoginInfo> ReadStatus(std::string_view body) {
  const auto envelope = json_util::ParseEnvelope(body);
  if (!envelope) {
    LOG(ERROR) << kStatusLog << "parse request login status failed: " << body.size() << " bytes";
    return api::Failure{};
  }
  if (!envelope->Succeeded()) {
    LOG(ERROR) << kStatusLog
               << "request login status get wrong code: " << json_util::Quote(envelope->code);
    return api::Refusal{envelope->code, envelope->msg};
  }
  api::Reply<login::LoginInfo> info = login::login_parser::ReadLoginInfo(body);
  LOG_IF(ERROR, !info.IsRead()) << kStatusLog << "request login status get wrong data.";
  return info;
}

}  // namespace

CQrLogin::CQrLogin(Callbacks callbacks) : callbacks_(std::move(callbacks)) {
  AddTaskToken(CDataCenter::GetInstance().RequestQrCodeLoginMark(
      CDataCenter::Parsed(ReadMark, std::bind_front(&CQrLogin::OnQrCodeLoginMarkResponse, this))));
}

CQrLogin::~CQrLogin() {
  os::DeleteUnlockedFile(nbase::WideToUtf8(PicturePath()));
}

bool CQrLogin::Poll() {
  if (polls_ >= kPollLimit) return false;
  if (mark_.empty()) return true;
  ++polls_;
  AddTaskToken(CDataCenter::GetInstance().RequestQrCodeLoginStatus(
      mark_, CDataCenter::Parsed(ReadStatus,
                                 std::bind_front(&CQrLogin::OnQrCodeLoginStatusResponse, this))));
  return true;
}

void CQrLogin::OnQrCodeLoginMarkResponse(const api::Reply<std::string>& reply) {
  const std::string* mark = reply.record();
  if (!mark) {
    if (reply.IsFailed()) LOG(ERROR) << kMarkLog << "request scan login mark failed.";
    return callbacks_.on_failed();
  }
  QrCodeBitmap bitmap;
  if (!bitmap.Generate(*mark) || !bitmap.SaveToFile(PicturePath())) {
    LOG(ERROR) << kMarkLog << "scan login mark generate bmp failed.";
    return callbacks_.on_failed();
  }
  mark_ = *mark;
  callbacks_.on_code(PicturePath());
}

// Anything but a confirmed scan, a failure among them, leaves the polling running.
void CQrLogin::OnQrCodeLoginStatusResponse(const api::Reply<login::LoginInfo>& reply) {
  const login::LoginInfo* info = reply.record();
  if (!info) {
    LOG_IF(ERROR, reply.IsFailed()) << kStatusLog << "request login status failed.";
    return;
  }
  // Through a copy, because the callback destroys this object.
  const auto on_confirmed = callbacks_.on_confirmed;
  on_confirmed(*info);
}
