#include "QvClient/data/login/user.h"

#include <boost/json/serialize.hpp>

#include "QvClient/data/json/fields.h"
#include "QvClient/data/json/reply.h"

namespace login {
namespace {

using namespace json_util;

// These replies hold the token or the user's details, so none is quoted whole.
constexpr Complaint kRefused{"parse json failed: ", Complaint::Quote::kMsg};

LoginInfo ReadLogin(const Json& json) {
  using R = LoginInfo;
  static constexpr Field<R> kFields[] = {
      Value<&R::id>("id"),
      Value<&R::createTime>("createTime"),
      Value<&R::loginName>("loginName"),
      Value<&R::nickName>("nickName"),
      Value<&R::mobile>("mobile"),
      Value<&R::email>("email"),
      Value<&R::sex>("sex"),
      Value<&R::birthday>("birthday"),
      Value<&R::city>("city"),
      Value<&R::headImgUrl>("headImgUrl"),
      Value<&R::level>("level"),
      Value<&R::score>("score"),
      Value<&R::isConfirmed>("isConfirmed"),
      Value<&R::isLock>("isLock"),
      Value<&R::userCode>("userCode"),
      Value<&R::roleInfo>("roleInfo"),
      Value<&R::deviceId>("deviceId"),
  };
  R login = Read(At(json, "user"), kFields);
  GetValue(json.as_object(), "token", login.token);
  return login;
}

VipInfo ReadVip(const Json& json) {
  using R = VipInfo;
  static constexpr Field<R> kFields[] = {
      Value<&R::level>("level"),
      Value<&R::expiredTime>("expiredTime"),
      Value<&R::valid>("valid"),
  };
  return Read(json, kFields);
}

PersonalInfo ReadPersonalInfo(const Json& json) {
  using R = PersonalInfo;
  static constexpr Field<R> kFields[] = {
      Value<&R::id>("id"),
      Value<&R::level>("level"),
      Value<&R::nickName>("nickName"),
      Value<&R::headImgUrl>("headImgUrl"),
      Value<&R::sex>("sex"),
      Value<&R::birthday>("birthday"),
      Guarded<&R::vipInfo, ReadVip>("vipInfo"),
  };
  return Read(json, kFields);
}

SavedUserInfo ReadSavedUser(const Json& json) {
  using R = SavedUserInfo;
  static constexpr Field<R> kFields[] = {
      Value<&R::id>("id"),
      Value<&R::token>("token"),
  };
  return Read(json, kFields);
}

}  // namespace

api::Reply<LoginInfo> login_parser::ReadLoginInfo(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "login::login_parser::ParseLoginInfo",
      .refusal = kRefused,
  };
  return ReadReply(kRules, body, [](const Json& data) -> std::optional<LoginInfo> {
    LoginInfo login = ReadLogin(data);
    // Without a token nobody can be signed in.
    if (login.token.empty()) return std::nullopt;
    return login;
  });
}

api::Reply<PersonalInfo> login_parser::ReadPersonalInfo(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "login::login_parser::ParsePersonalInfo",
      .refusal = kRefused,
  };
  return ReadReply(kRules, body, [](const Json& data) -> std::optional<PersonalInfo> {
    PersonalInfo user = login::ReadPersonalInfo(data);
    if (user.id == 0) return std::nullopt;
    return user;
  });
}

api::Reply<std::string> login_parser::ReadQrMark(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "login::login_parser::ParseQrMark",
      .on_exception = OnException::kIgnore,
  };
  return ReadReply(kRules, body, [](const Json& data) { return AsShortText(At(data, "mark")); });
}

std::string login_parser::SerializeSavedUserInfo(const SavedUserInfo& user) {
  return boost::json::serialize(boost::json::object{{"id", user.id}, {"token", user.token}});
}

SavedUserInfo login_parser::ParseSavedUserInfo(std::string_view text) {
  return ParseFile("login::login_parser::ParseSavedUserInfo", text, ReadSavedUser);
}

}  // namespace login
