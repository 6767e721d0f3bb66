#pragma once

#include <string_view>

#include "QvClient/data/thread_ids.h"

namespace api {

enum class Method { kGet, kPost, kDelete };
enum class Content { kJson, kForm };

// One operation of the service's API.
struct Endpoint {
  Method method;
  std::string_view path;
  Content content = Content::kJson;
  bool is_signed = false;
  ThreadId thread = kThreadNet;

  constexpr Endpoint AsForm() const { return {method, path, Content::kForm, is_signed, thread}; }
  constexpr Endpoint Signed() const { return {method, path, content, true, thread}; }
  constexpr Endpoint On(ThreadId other) const { return {method, path, content, is_signed, other}; }
};

constexpr Endpoint Get(std::string_view path) {
  return {Method::kGet, path};
}
constexpr Endpoint Post(std::string_view path) {
  return {Method::kPost, path};
}
constexpr Endpoint Delete(std::string_view path) {
  return {Method::kDelete, path};
}

// Start-up and the shell.
inline constexpr auto kIpChange = Get("/ip/change");
inline constexpr auto kGlobalConfig = Get("/constant/get/all");
inline constexpr auto kNavigator = Get("/client/navigator").On(kThreadNetChannel);
inline constexpr auto kTopHome = Get("/top/home");
inline constexpr auto kPopups = Get("/client/popups");
inline constexpr auto kUpdateInfo = Get("/getLastestVersion");
inline constexpr auto kManualUpdateInfo = Get("/app/version/check/newest");
inline constexpr auto kUninstallCancel = Post("/behavior/v4/user/uninstall/cancel");
inline constexpr auto kUploadToken = Get("/qiniu/temporary/token").On(kThreadNetChannel);

// Catalogue.
inline constexpr auto kChannelPage = Get("/v3plus/index/channel").On(kThreadNetChannel);
inline constexpr auto kSectionChange = Get("/section/search/change");
inline constexpr auto kTopDramas = Get("/top/drama/list");
inline constexpr auto kDramaFilter = Get("/drama/app/get_drama_filter");
inline constexpr auto kDramaFilterSearch = Post("/drama/app/drama_filter_search");
inline constexpr auto kUpcomingDramas = Get("/schedule/play/upcoming/query");
inline constexpr auto kUpcomingDramaInfo = Post("/activity/task/share-new-drama");
inline constexpr auto kPlayDateSchedule = Get("/schedule/play/date/query");

// One drama, and playing it.
inline constexpr auto kDramaDetail = Get("/app/drama/page").Signed();
inline constexpr auto kDramaPlay = Get("/app/drama/play").Signed();
inline constexpr auto kDramaDownload = Get("/app/drama/download").Signed();
inline constexpr auto kDramaIntro = Get("/drama/detail/intro");
inline constexpr auto kDramaSecondary = Get("/drama/detail/secondary");
inline constexpr auto kDramaRecommend = Get("/drama/detail/recommend");
inline constexpr auto kQualityPriority =
    Get("/watch/v4/priority_video_quality/get_priority_video_quality_config");

// Comments and danmaku.
inline constexpr auto kCommentStatusReport = Get("/drama/comment/status/report");
inline constexpr auto kCommentScore = Get("/drama/comment/qv");
inline constexpr auto kCommentAuthor = Get("/drama/comment/author/detail");
inline constexpr auto kDramaComments = Get("/drama/comment/list");
inline constexpr auto kDramaCommentDetail = Get("/drama/comment/detail");
inline constexpr auto kAddDramaComment = Post("/drama/comment");
inline constexpr auto kDeleteDramaComment = Delete("/drama/comment");
inline constexpr auto kComments = Get("/comment/list");
inline constexpr auto kCommentReplies = Get("/comment/replies");
inline constexpr auto kAddComment = Post("/comment/create");
inline constexpr auto kDeleteComment = Get("/comment/delete");
inline constexpr auto kAddLike = Get("/client/like");
inline constexpr auto kCancelLike = Delete("/client/like");
inline constexpr auto kReportComment = Post("/accuse/create");
inline constexpr auto kRealTimeDanmu = Get("/danmu/5.1-version/realTimeList");
inline constexpr auto kAddDanmu = Post("/danmu/add").AsForm();

// Search.
// An answer of the search itself tells whether the service refuses the word, so a server's error
// page must not pass for one.
inline constexpr auto kSearch = Get("/search/content");
inline constexpr auto kSearchSuggestions = Get("/search/lenovo");
inline constexpr auto kHotSearches = Get("/top/winZelk/drama/list");
inline constexpr auto kMixedSearch = Get("/search/comprehensive/precise-mixed");
inline constexpr auto kSearchRecommend = Get("/search/comprehensive/recommend");

// History and favourites.
inline constexpr auto kHistory = Get("/user/history/list");
inline constexpr auto kSaveHistory = Post("/user/history/save");
inline constexpr auto kClearHistory = Post("/user/history/clear-all").AsForm();
inline constexpr auto kIsFavorite = Get("/behavior/v4/existence/subscriptions/season");
inline constexpr auto kAddFavorite = Post("/behavior/v4/focus/season");
inline constexpr auto kDeleteFavorite = Post("/behavior/v4/focus/cancel-season");
inline constexpr auto kFavorites = Post("/user/v4/subscribe/seasons");
inline constexpr auto kDeleteFavorites = Post("/behavior/v4/favourite/cancel-season");

// Account and messages.
inline constexpr auto kSmsCode = Get("/user/verification-code/sms").Signed();
inline constexpr auto kLogin = Post("/auth/login/mobile").AsForm();
inline constexpr auto kQrCodeMark = Get("/scan/mark");
inline constexpr auto kQrCodeStatus = Get("/scan/status");
inline constexpr auto kUserInfo = Get("/client/user/info");
inline constexpr auto kLogout = Post("/client/logout");
inline constexpr auto kUpdateUser = Post("/user/updateUser").AsForm();
inline constexpr auto kMessageCount = Get("/v3plus/user/msgCount");
inline constexpr auto kMessages = Get("/user/message");

}  // namespace api
