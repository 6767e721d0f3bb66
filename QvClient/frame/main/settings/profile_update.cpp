/*
 * Prepares a nickname for the service and turns the service's answer to a profile update into a
 * flag and a tip. The name helpers work in order: CleanNickName, CheckNickName on its result, then
 * EncodeNickName for the form that FormFor begins. UpdateCompletion has ReadUpdateAnswer judge the
 * body and passes the outcome on, so that a failed transfer, an unreadable body and a refusal all
 * reach the caller as an UpdateAnswer with a tip.
 */
#include "QvClient/frame/main/settings/profile_update.h"

#include <glog/logging.h>

#include <algorithm>
#include <boost/json/parse.hpp>

#include "QvClient/data/json/reply.h"
#include "utility/encrypt.h"

namespace profile {
namespace {

constexpr char16_t kTryLater[] = u"请稍后重试";

// The characters that the C library of the desktop counts as white space, the ideographic space
// among them; no-break spaces are letters of the name.
bool IsWhiteSpace(char16_t c) {
  constexpr char16_t kSpaces[] = u" \t\n\v\f\r\u0085\u1680\u2028\u2029\u205F\u3000";
  // The ranges stop on either side of U+2007, which is a no-break space; U+00A0 and U+202F are
  // left out of the list for the same reason.
  return std::u16string_view(kSpaces).find(c) != std::u16string_view::npos ||
         (c >= u'\u2000' && c <= u'\u2006') || (c >= u'\u2008' && c <= u'\u200A');
}

}  // namespace

WString CleanNickName(WStringView text) {
  WString cleaned(text);
  std::erase_if(cleaned, IsWhiteSpace);
  return cleaned;
}

std::optional<WString> CheckNickName(WStringView cleaned) {
  // A name typed as nothing but spaces ends here too, since cleaning leaves none of it.
  if (cleaned.empty()) return u"昵称不能为空";
  // Counts UTF-16 units: 15 pass and 16 do not. A character outside the basic plane, such as an
  // emoji, takes two.
  if (cleaned.size() > kMaxNickNameLength) return u"昵称不能超过15个字符";
  return std::nullopt;
}

UpdateUserInfoStruct FormFor(const login::PersonalInfo& user) {
  UpdateUserInfoStruct form;
  form.sex = user.sex;
  form.birthday = user.birthday;
  return form;
}

std::string EncodeNickName(WStringView name) {
  // Percent-encoding works on bytes, so the text becomes UTF-8 first: 中 is encoded from the bytes
  // E4 B8 AD.
  return utility::encrypt::url::UrlEncode(nbase::WideToUtf8(name));
}

UpdateAnswer ReadUpdateAnswer(std::string_view body, std::string_view caller,
                              bool service_message) {
  const auto fail = [&](std::string_view reason, WString tip = kTryLater) {
    LOG(ERROR) << caller << ' ' << reason << json_util::Quote(body);
    return UpdateAnswer{.ok = false, .tip = std::move(tip)};
  };
  if (body.empty()) return fail("request update user info failed.");
  boost::json::error_code error;
  // With the error code passed in, malformed JSON is reported through `error` and does not throw.
  const boost::json::value answer = boost::json::parse(body, error);
  if (error || !answer.is_object()) return fail("parse update user info failed: ");
  const auto& object = answer.get_object();
  const auto* code = object.if_contains("code");
  if (!code) return fail("update user info get no code: ");
  // Only the string "0000" is success; a number 0 is treated as a refusal.
  if (!code->is_string() || code->get_string() != "0000") {
    const auto* msg = object.if_contains("msg");
    const bool has_msg = msg && msg->is_string() && !msg->get_string().empty();
    if (service_message && has_msg) {
      LOG(ERROR) << caller << " update user info get wrong code: " << json_util::Quote(body)
                 << " msg:" << json_util::Quote(msg->get_string());
      return {.ok = false, .tip = nbase::Utf8ToWide(std::string(msg->get_string()))};
    }
    return fail("update user info get wrong code: ");
  }
  // A success code alone is not enough: with "data" missing, null or an array the update counts as
  // failed.
  const auto* data = object.if_contains("data");
  if (!data || !data->is_object()) return fail("update user info get wrong data: ");
  return {.ok = true};
}

CDataCenter::Completion UpdateCompletion(std::string_view caller, bool service_message,
                                         std::function<void(const UpdateAnswer&)> done) {
  return CDataCenter::Parsed(
      [caller, service_message](std::string_view body) {
        // A refusal is a record as well, with `ok` false, so its tip reaches `done`. Only a reply
        // without a record gets the general tip below.
        return api::Reply<UpdateAnswer>(ReadUpdateAnswer(body, caller, service_message));
      },
      [caller, done = std::move(done)](const api::Reply<UpdateAnswer>& reply) {
        if (const UpdateAnswer* answer = reply.record()) return done(*answer);
        LOG(ERROR) << caller << " request update user info failed.";
        done({.ok = false, .tip = kTryLater});
      });
}

}  // namespace profile
