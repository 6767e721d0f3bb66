// The message centre: replies, likes, followers and system notices, and what is unread.

#include <array>
#include <cstdio>
#include <numeric>

#include "tools/local_service/api/call.h"
#include "tools/local_service/catalogue/media.h"
#include "tools/local_service/demo.h"

namespace local_service {
namespace {

// Makes up the message centre from fixed texts: a message is computed from its kind and index, and
// nothing is stored. Messages finds the kind in the table, numbers its messages from 0, cuts the
// requested page and calls the kind's function for the indexes on that page alone. Those functions
// start from Message and then add, replace or erase fields. An index therefore keeps its text from
// call to call, while its time moves along with call.now.
constexpr std::array<std::string_view, 8> kPeople = {"青柠不加糖", "北窗听雨", "追剧的猫",
                                                     "晚风与月",   "一只小鹿", "山海有归期",
                                                     "阿泽同学",   "半糖去冰"};
constexpr std::array<std::string_view, 5> kReviews = {
    "节奏紧凑，每一集都有新线索，结尾的反转让人意想不到。", "配乐很用心",
    "演员的眼神戏太好了，尤其是雨夜那场对峙，看得我屏住了呼吸。摄影也漂亮，每一帧都能截图当壁纸，"
    "唯一的遗憾是中段稍微拖沓了一点，不过整体依然推荐给喜欢悬疑的朋友。",
    "前两集有点慢，坚持看下去会上头。", "比原著改得好"};
constexpr std::array<std::string_view, 4> kReplies = {"同感！我也是看到第三集才入坑的",
                                                      "你说的那个细节我二刷才发现", "哈哈哈哈确实",
                                                      "求问片尾曲叫什么名字？"};
constexpr std::array<std::string_view, 5> kNotices = {
    "您的会员将于 3 天后到期，续费可继续享受 4K 画质与抢先看特权。",
    "您已获得 7 天会员体验，快去看看最新上线的剧集吧。",
    "",  // A notice that says nothing is left out.
    "您关注的剧集已更新至最新一集。",
    "为保障账号安全，我们更新了用户协议与隐私政策。本次更新主要调整了个人信息的收集范围、"
    "第三方共享的说明以及注销账号的流程，您可以在设置页面查看全文。"};

// How many messages the demo accounts have of each kind.
constexpr int kComments = 45;
constexpr int kLikes = 23;
constexpr int kFollowers = 27;
// This is both the length of the notice list and the systemMsgCount that MessageCounts reports, so
// the two agree.
constexpr int kSystem = 30;

// The index wraps round the list: with eight people, index 9 gives the second one. Callers pass
// zero or more, as the remainder is taken unsigned.
std::string Pick(auto list, int index) {
  return std::string(list[index % list.size()]);
}

// "MM-DD" of a day before the service's today, or hours ago for today.
std::string Ago(const Call& call, int hours) {
  // One is added so that the newest message reads as 1 hour old instead of 0.
  if (hours < 24) return std::to_string(hours + 1) + "小时前";
  // The division drops the remainder, so 25 hours and 47 hours both give yesterday, and 50 hours
  // gives two days ago.
  const std::chrono::year_month_day day = call.Date(-hours / 24);
  char text[16];
  std::snprintf(text, sizeof text, "%02u-%02u", static_cast<unsigned>(day.month()),
                static_cast<unsigned>(day.day()));
  return text;
}

// Names repeat after eight people but ids do not: index 8 has the name of index 0 and the id 5008.
json::object Author(const Call& call, int index) {
  return {{"id", 5000 + index},
          {"nickName", Pick(kPeople, index)},
          {"headImgUrl", call.MediaUrl(media::Avatar(index))}};
}

// Messages lie five hours apart, and createTime and createTimeStr both use that distance. Indexes
// 0 to 4 are shown in hours, and index 5, at 25 hours, is the first with a date.
json::object Message(const Call& call, int index, std::string_view action_type) {
  return {{"id", 90000 + index},
          {"createTime", (call.now - std::chrono::hours(index * 5)).count()},
          {"isRead", false},
          {"createTimeStr", Ago(call, index * 5)},
          {"actionType", action_type},
          {"actionId", 0},
          {"author", Author(call, index)},
          {"target", json::object{{"title", Pick(kReviews, index)}}}};
}

// A reply to the user's review or comment, or a comment on the review.
json::object Comment(const Call& call, int index) {
  json::object message = Message(call, index, "comment");
  // Odd indexes are replies, and even ones are comments on the review.
  const bool reply = index % 2 == 1;
  message["content"] = Pick(kReplies, index);
  // A comment scores from 2 to 10: index 8 gives 10 and index 10 gives 3. Both branches are
  // doubles, so the field keeps one JSON type.
  message["score"] = reply ? 0.0 : 2.0 + index % 9;
  if (reply) {
    message["actionId"] = 700 + index;
    message["reply2NickName"] = call.account->name;
  }
  // Pictures do not depend on the reply rule: index 3 is a reply with a still, index 6 a comment
  // with one.
  if (index % 3 == 0) {
    const Drama& drama = ReleasedDramas()[index % ReleasedDramas().size()];
    message["envImgUrl"] = call.MediaUrl(media::Still(drama));
  }
  return message;
}

json::object Like(const Call& call, int index) {
  // A request for "like" gets all three types in turn: index 0 is "like", 1 is "likeComment" and 2
  // is "likeReply". This local list hides the table of the same name inside the function.
  constexpr std::array<std::string_view, 3> kKinds = {"like", "likeComment", "likeReply"};
  const std::string kind = Pick(kKinds, index);
  json::object message = Message(call, index, kind);
  if (kind == "like") {
    message["score"] = 10 - index % 7;
  } else {
    // The parentheses matter: without them the quoted text would be appended to the second
    // alternative only.
    message["content"] =
        (kind == "likeComment" ? "赞了你的评论:" : "赞了你的回复:") + Pick(kReplies, index);
  }
  return message;
}

json::object Follower(const Call& call, int index) {
  json::object message = Message(call, index, "focus_user");
  message["content"] = "关注了你";
  return message;
}

// One to four notices for each day.
json::object Notice(const Call& call, int index) {
  json::object message = Message(call, index, "system_message");
  // Indexes 0 to 2 fall on today, 3 and 4 on yesterday, and 5 to 7 on the day before, since 3 * 2
  // / 5 is 1 and 5 * 2 / 5 is 2.
  const std::chrono::year_month_day day = call.Date(-(index * 2 / 5));
  char text[32];
  std::snprintf(text, sizeof text, "%d年%u月%u日", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  message["createTimeStr"] = text;
  message["content"] = Pick(kNotices, index);
  // Message fills in an author and a target for all kinds, but a notice carries neither.
  message.erase("author");
  message.erase("target");
  return message;
}

struct MessageKind {
  // This is the value that the client asks for; the messages made may carry a narrower type, as
  // Like shows.
  std::string_view action_type;
  int demo_count;
  // Called with indexes from 0 up to, but not including, the count from CountOf.
  json::object (*make)(const Call&, int index);
};

constexpr MessageKind kKinds[] = {
    {"comment", kComments, Comment},
    {"like", kLikes, Like},
    {"focus_user", kFollowers, Follower},
    {"system_message", kSystem, Notice},
};

// Only the plain demo account has followers, so that the others show the empty list.
int CountOf(const Call& call, const MessageKind& kind) {
  if (kind.action_type == "focus_user" && call.account->phone != demo::kPlainPhone) return 0;
  return kind.demo_count;
}

json::value Messages(const Call& call) {
  const std::string action_type = call.request.Param("actionType");
  const auto kind = std::ranges::find(kKinds, action_type, &MessageKind::action_type);
  // A missing or unknown type is refused, not answered with an empty list.
  if (kind == std::end(kKinds)) throw Refusal{kBadRequest, "参数错误：actionType"};
  const Page page(call.Number("page"), call.Number("rows"));
  // A count of zero leaves the vector empty, and the answer is then an empty page with a total of
  // 0.
  std::vector<int> indexes(CountOf(call, *kind));
  std::iota(indexes.begin(), indexes.end(), 0);
  json::array results;
  for (const int index : page.Of(indexes)) results.emplace_back(kind->make(call, index));
  // The total is the length of the whole list, not of this page.
  return page.Wrap("results", std::move(results), indexes.size());
}

json::value MessageCounts(const Call& call) {
  // The same test as in CountOf, so an account with an empty follower list also reports no new
  // followers.
  const bool followers = call.account->phone == demo::kPlainPhone;
  return json::object{{"vipExtensionCount", 120},
                      {"userFeedbackCount", 2},
                      {"replyCount", 7},
                      {"atCount", 3},
                      {"fansMsgCount", followers ? 42 : 0},
                      {"likeCount", 15},
                      {"rewardMsgCount", 0},
                      {"systemMsgCount", kSystem},
                      {"chosenMsgCount", 0}};
}

constexpr Endpoint kEndpoints[] = {
    {"GET", "/user/message", Messages, Needs::kAccount},
    {"GET", "/v3plus/user/msgCount", MessageCounts, Needs::kAccount},
};

}  // namespace

std::span<const Endpoint> MessageEndpoints() {
  return kEndpoints;
}

}  // namespace local_service
