#include "QvClient/data/login/user_message.h"

#include "QvClient/data/json/fields.h"
#include "QvClient/data/json/reply.h"

namespace login {
namespace {

using namespace json_util;

constexpr Complaint kWrongCode{"parse json wrong code: "};
constexpr Complaint kWrongData{"parse json wrong data: "};
// A message quotes a comment, which is far shorter; a longer one is no message to draw.
constexpr std::size_t kMaxMessageBytes = 4 * 1024;
constexpr auto AsMessageText = AsBounded<kMaxMessageBytes>;

MessageAuthorStruct ReadAuthor(const Json& json) {
  using R = MessageAuthorStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::nickName, AsShortText>("nickName"),
      Value<&R::headImgUrl, AsAddress>("headImgUrl"),
  };
  return ReadOrDefault(json, kFields);
}

MessageTargetStruct ReadTarget(const Json& json) {
  using R = MessageTargetStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::title, AsMessageText>("title"),
  };
  return ReadOrDefault(json, kFields);
}

UserMessageStruct ReadMessage(const Json& json) {
  using R = UserMessageStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::id>("id"),
      Value<&R::createTime>("createTime"),
      Value<&R::updateTime>("updateTime"),
      Value<&R::isRead>("isRead"),
      Value<&R::score>("score"),
      Value<&R::createTimeStr, AsShortText>("createTimeStr"),
      Value<&R::content, AsMessageText>("content"),
      Value<&R::targetLink, AsAddress>("targetLink"),
      Value<&R::reply2UserId>("reply2UserId"),
      Value<&R::reply2NickName, AsShortText>("reply2NickName"),
      Value<&R::envImgUrl, AsAddress>("envImgUrl"),
      Value<&R::actionType, AsShortText>("actionType"),
      Value<&R::actionId>("actionId"),
      Guarded<&R::author, ReadAuthor>("author"),
      Guarded<&R::target, ReadTarget>("target"),
  };
  return ReadOrDefault(json, kFields);
}

UserMessagePageStruct ReadPage(const Json& json) {
  using R = UserMessagePageStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::currentPage>("currentPage"),
      Guarded<&R::results, ListOf<ReadMessage>>("results"),
      Value<&R::isEnd>("isEnd"),
  };
  return Read(json, kFields);
}

UserMessageCountStruct ReadCounts(const Json& json) {
  using R = UserMessageCountStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::vipExtensionCount>("vipExtensionCount"),
      Value<&R::userFeedbackCount>("userFeedbackCount"),
      Value<&R::replyCount>("replyCount"),
      Value<&R::atCount>("atCount"),
      Value<&R::fansMsgCount>("fansMsgCount"),
      Value<&R::likeCount>("likeCount"),
      Value<&R::rewardMsgCount>("rewardMsgCount"),
      Value<&R::systemMsgCount>("systemMsgCount"),
      Value<&R::chosenMsgCount>("chosenMsgCount"),
  };
  return Read(json, kFields);
}

}  // namespace

api::Reply<UserMessagePageStruct> user_message::ReadUserMessagePage(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "login::user_message::ParseUserMessagePage",
      .data = Shape::kObject,
      .bad_data = kWrongData,
      .refusal = kWrongCode,
      .refusal_has_msg = false,
  };
  return ReadReply(kRules, body, ReadPage);
}

api::Reply<UserMessageCountStruct> user_message::ReadUserMessageCount(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "login::user_message::ParseUserMessageCount",
      .data = Shape::kObject,
      .bad_data = kWrongData,
      .refusal = kWrongCode,
      .refusal_has_msg = false,
  };
  return ReadReply(kRules, body, ReadCounts);
}

}  // namespace login
