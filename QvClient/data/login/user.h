#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "QvClient/data/http/reply.h"
#include "platform/base/text.h"

namespace login {

// The answer to a login.
struct LoginInfo {
  std::int64_t id = 0;
  std::int64_t createTime = 0;
  std::string loginName;
  std::string nickName;
  std::string mobile;
  std::string email;
  int sex = 0;
  std::string birthday;
  std::string city;
  std::string headImgUrl;
  int level = 0;
  int score = 0;
  bool isConfirmed = false;
  bool isLock = false;
  std::string userCode;
  std::string roleInfo;
  std::string deviceId;
  std::string token;
};

struct VipInfo {
  std::string level;
  std::int64_t expiredTime = 0;  // Milliseconds since 1970; 0 for one who never was a member.
  bool valid = false;
};

// The signed-in user; `id` is 0 when there is none.
struct PersonalInfo {
  int id = 0;
  int level = 0;
  WString nickName;
  std::string headImgUrl;
  int sex = 0;
  std::string birthday;
  VipInfo vipInfo;
};

// What is kept of the last signed-in user, to sign in again at the next start.
struct SavedUserInfo {
  std::uint64_t id = 0;
  std::string token;
};

namespace login_parser {

// A login's answer; one without a token does not read.
api::Reply<LoginInfo> ReadLoginInfo(std::string_view body);
// The signed-in user; one without an id does not read.
api::Reply<PersonalInfo> ReadPersonalInfo(std::string_view body);
// What the login QR code is to show.
api::Reply<std::string> ReadQrMark(std::string_view body);

// The content of the user file, before encryption.
std::string SerializeSavedUserInfo(const SavedUserInfo& user);
SavedUserInfo ParseSavedUserInfo(std::string_view text);

}  // namespace login_parser
}  // namespace login
