#pragma once

#include <optional>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QvClient/data/http/reply.h"

namespace login {

struct MessageAuthorStruct {
  std::string nickName;
  std::string headImgUrl;
};

struct MessageTargetStruct {
  std::string title;  // The text of the comment that the message is about.
};

// One message of the message centre.
struct UserMessageStruct {
  std::int64_t id = 0;
  std::int64_t createTime = 0;
  std::int64_t updateTime = 0;
  bool isRead = false;
  float score = 0;
  std::string createTimeStr;
  std::string content;
  std::string targetLink;
  std::int64_t reply2UserId = 0;
  std::string reply2NickName;
  std::string envImgUrl;
  std::string actionType;
  std::int64_t actionId = 0;
  MessageAuthorStruct author;
  MessageTargetStruct target;
};

struct UserMessagePageStruct {
  int currentPage = 0;
  std::vector<UserMessageStruct> results;
  bool isEnd = false;
};

// Unread messages, by kind.
struct UserMessageCountStruct {
  int vipExtensionCount = 0;
  int userFeedbackCount = 0;
  int replyCount = 0;
  int atCount = 0;
  int fansMsgCount = 0;
  int likeCount = 0;
  int rewardMsgCount = 0;
  int systemMsgCount = 0;
  int chosenMsgCount = 0;
};

namespace user_message {

// Nothing for a reply that was refused or whose data did not read.
api::Reply<UserMessagePageStruct> ReadUserMessagePage(std::string_view body);
api::Reply<UserMessageCountStruct> ReadUserMessageCount(std::string_view body);

}  // namespace user_message
}  // namespace login
