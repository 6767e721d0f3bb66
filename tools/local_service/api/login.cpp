// Signing in and out, and the signed-in user.

#include "tools/local_service/api/call.h"
#include "tools/local_service/catalogue/media.h"
#include "tools/local_service/http/crypto.h"
#include "tools/local_service/http/text.h"
#include "tools/local_service/site/site.h"

namespace local_service {
namespace {

json::object VipInfo(const Call& call, const Account& account) {
  using std::chrono::days;
  constexpr std::chrono::sys_days kNever = std::chrono::year(2100) / 1 / 1;
  const auto info = [&](const char* level, std::chrono::milliseconds expiry) {
    return json::object{
        {"level", level}, {"expiredTime", expiry.count()}, {"valid", account.IsVip()}};
  };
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

// As the client counts the length of a name: in UTF-16 units.
std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (const unsigned char c : utf8) {
    if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

json::object User(const Call& call, const Account& account) {
  const std::string head = account.head.empty() ? call.MediaUrl(media::Avatar(account.id))
                                                : StoredFileUrl(call.state, account.head);
  return {{"id", account.id},
          {"nickName", account.name},
          {"mobile", account.phone},
          {"headImgUrl", head},
          {"level", 3},
          {"sex", account.sex},
          {"birthday", account.birthday},
          {"sign", account.sign},
          {"city", account.city},
          {"vipInfo", VipInfo(call, account)}};
}

// A form whose empty fields leave the profile as it is. The head picture must be one that the
// storage holds, and the name one that the client would send.
json::value UpdateUser(const Call& call) {
  std::map<std::string, std::string> form;
  for (const std::string_view pair : Split(call.request.body, "&")) {
    const auto [key, value] = SplitOnce(pair, "=");
    form[std::string(key)] = UrlDecode(std::string(value));
  }
  Account& account = *call.account;
  Account changed = account;
  if (const std::string& name = form["nickName"]; !name.empty()) {
    if (name.find_first_of(" \t\r\n") != name.npos || Utf16Length(name) > 15) {
      throw Refusal{kBadRequest, "昵称不符合要求"};
    }
    changed.name = name;
  }
  if (const std::string& head = form["headImgUrl"]; !head.empty()) {
    if (!IsStoredFile(call.state, head)) throw Refusal{kBadRequest, "头像不存在"};
    changed.head = head;
  }
  for (auto [key, field] : {std::pair{"birthday", &Account::birthday},
                            std::pair{"sign", &Account::sign}, std::pair{"city", &Account::city}}) {
    if (!form[key].empty()) changed.*field = form[key];
  }
  if (const auto sex = ToNumber(form["sex"])) changed.sex = static_cast<int>(*sex);
  account = std::move(changed);
  call.state.accounts.Save();
  return User(call, account);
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
  const std::string& code = call.state.sms_codes[phone] = RandomDigits(6);
  call.state.announce("SMS code for " + phone + ": " + code);
  return nullptr;
}

json::value SignInBySms(const Call& call) {
  const std::string phone = call.request.Param("mobile");
  const auto sent = call.state.sms_codes.find(phone);
  if (sent == call.state.sms_codes.end() || sent->second != call.request.Param("captchaSms")) {
    throw Refusal{kWrongSmsCode, "验证码错误"};
  }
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
  if (!phone) throw Refusal{kQrExpired, "二维码已失效"};
  if (phone->empty()) throw Refusal{kQrWaiting, "等待扫码"};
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

constexpr Endpoint kEndpoints[] = {
    {"GET", "/user/verification-code/sms", SendSmsCode, Needs::kSignature},
    {"POST", "/auth/login/mobile", SignInBySms},
    {"GET", "/scan/mark", IssueQrMark},
    {"GET", "/scan/status", SignInByQr},
    {"POST", "/client/logout", SignOut, Needs::kAccount},
    {"GET", "/client/user/info", UserInfo, Needs::kAccount},
    {"POST", "/user/updateUser", UpdateUser, Needs::kAccount},
};

}  // namespace

std::span<const Endpoint> LoginEndpoints() {
  return kEndpoints;
}

}  // namespace local_service
