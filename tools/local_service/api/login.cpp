// Signing in and out, and the signed-in user.

#include "tools/local_service/api/call.h"
#include "tools/local_service/catalogue/media.h"
#include "tools/local_service/http/crypto.h"

namespace local_service {
namespace {

// Signs users in, by a texted code or by a scanned mark, signs them out again, and describes the
// account behind a call. Both ways in end in SignIn, which finds the account by phone and answers
// a new token with the same user object that UserInfo gives. SendSmsCode has to run before
// SignInBySms, and IssueQrMark before SignInByQr, because the two steps meet only in call.state.
json::object VipInfo(const Call& call, const Account& account) {
  using std::chrono::days;
  constexpr std::chrono::sys_days kNever = std::chrono::year(2100) / 1 / 1;
  const auto info = [&](const char* level, std::chrono::milliseconds expiry) {
    return json::object{
        {"level", level}, {"expiredTime", expiry.count()}, {"valid", account.IsVip()}};
  };
  // The level and date come from the membership, but "valid" comes from account.IsVip(). An
  // account without a membership gets level 0 and an expiry of zero milliseconds.
  switch (account.membership) {
    case Membership::kLapsed:
      return info("1", call.now - days(30));
    case Membership::kValid:
      return info("2", call.now + days(200));
    case Membership::kLifetime:
      return info("3", kNever.time_since_epoch());
    case Membership::kNone:
      break;
  }
  return info("0", {});
}

json::object User(const Call& call, const Account& account) {
  return {{"id", account.id},
          {"nickName", account.name},
          {"mobile", account.phone},
          {"headImgUrl", call.MediaUrl(media::Avatar(account.id))},
          {"level", 3},
          {"sex", 0},
          {"birthday", "1996-05-20"},
          {"vipInfo", VipInfo(call, account)}};
}

json::value SignIn(const Call& call, const std::string& phone) {
  Account& account = call.state.accounts.ByPhone(phone);
  return {{"token", call.state.accounts.IssueToken(account)}, {"user", User(call, account)}};
}

json::value SendSmsCode(const Call& call) {
  const std::string phone = call.request.Param("mobile");
  if (call.request.Param("countryCode") != "+86" || phone.size() != 11 ||
      phone.find_first_not_of("0123456789") != phone.npos) {
    throw Refusal{kBadRequest, "手机号格式不正确"};
  }
  // A second request for the same phone overwrites its code, so only the latest one signs in.
  const std::string& code = call.state.sms_codes[phone] = RandomDigits(6);
  call.state.announce("SMS code for " + phone + ": " + code);
  return nullptr;
}

json::value SignInBySms(const Call& call) {
  const std::string phone = call.request.Param("mobile");
  const auto sent = call.state.sms_codes.find(phone);
  // A phone that never asked and a wrong code get the same refusal. A wrong code stays stored, so
  // the user can try again.
  if (sent == call.state.sms_codes.end() || sent->second != call.request.Param("captchaSms")) {
    throw Refusal{kWrongSmsCode, "验证码错误"};
  }
  // Erasing the code makes it work once.
  call.state.sms_codes.erase(sent);
  return SignIn(call, phone);
}

json::value IssueQrMark(const Call& call) {
  call.state.announce("To scan the QR code, open " + call.MediaUrl("phone"));
  return json::object{{"mark", call.state.qr_marks.Issue()}};
}

json::value SignInByQr(const Call& call) {
  const std::string mark = call.request.Param("mark");
  const std::string* phone = call.state.qr_marks.Find(mark);
  // Null means that the mark is not known, an empty phone that nobody has confirmed it yet.
  if (!phone) throw Refusal{kQrExpired, "二维码已失效"};
  if (phone->empty()) throw Refusal{kQrWaiting, "等待扫码"};
  // The phone is read through the pointer from Find, so signing in comes before the mark expires.
  json::value login = SignIn(call, *phone);
  call.state.qr_marks.Expire(mark);
  return login;
}

json::value SignOut(const Call& call) {
  call.account->tokens.erase(call.request.Header("token"));
  call.state.accounts.Save();
  return nullptr;
}

json::value UserInfo(const Call& call) {
  return User(call, *call.account);
}

// SignOut and UserInfo dereference call.account without a check, so their rows must keep
// Needs::kAccount.
constexpr Endpoint kEndpoints[] = {
    {"GET", "/user/verification-code/sms", SendSmsCode, Needs::kSignature},
    {"POST", "/auth/login/mobile", SignInBySms},
    {"GET", "/scan/mark", IssueQrMark},
    {"GET", "/scan/status", SignInByQr},
    {"POST", "/client/logout", SignOut, Needs::kAccount},
    {"GET", "/client/user/info", UserInfo, Needs::kAccount},
};

}  // namespace

std::span<const Endpoint> LoginEndpoints() {
  return kEndpoints;
}

}  // namespace local_service
