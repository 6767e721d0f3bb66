#pragma once

#include <functional>
#include <string>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/reply.h"
#include "platform/base/text.h"

namespace login {
struct LoginInfo;
}

// One QR code of the login window: fetches it, and asks whether a phone has scanned it. Nothing is
// called back once it is destroyed, which on_confirmed may do. UI thread only.
class CQrLogin : private CancelableClient {
 public:
  struct Callbacks {
    std::function<void(const WString& picture)> on_code;
    // No code could be had: the answer failed, was refused or could not be drawn.
    std::function<void()> on_failed;
    std::function<void(const login::LoginInfo&)> on_confirmed;
  };

  explicit CQrLogin(Callbacks callbacks);
  // Deletes the picture.
  ~CQrLogin() override;

  // False, and nothing is asked, once the code has expired.
  bool Poll();

 private:
  void OnQrCodeLoginMarkResponse(const api::Reply<std::string>& reply);
  void OnQrCodeLoginStatusResponse(const api::Reply<login::LoginInfo>& reply);

  const Callbacks callbacks_;
  std::string mark_;
  int polls_ = 0;
};
