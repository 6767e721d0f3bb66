#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/request_params.h"
#include "platform/base/text.h"
#include "utility/net/download_client.h"
#include "utility/net/http_client.h"

namespace channel {
struct HistoryAlbumStruct;
}

namespace api {
struct Request;
}

// The client of the service's API, and of the hosts that hold pictures and other files.
//
// Every request is called on the UI thread and returns at once. Its arguments are the login token
// (empty when nobody is signed in), its own values, and last the completion, which may be empty.
// The transfer runs on a worker; the completion runs on the UI thread with the body of the answer,
// which is empty when none came. Bind it weakly, together with whatever else it needs to know:
//
//   CDataCenter::GetInstance().RequestChannelPage(
//       token, position, 1, nbase::Bind(&CPage::OnResponse, this, position));
//
// Values are given as plain text and encoded here, unless their comment says otherwise.
class CDataCenter {
 public:
  using Completion = std::function<void(const std::string& body)>;
  // Of a request that returns its task token. Dropped when that token was cancelled.
  using TokenCompletion = std::function<void(TaskToken, const std::string& body)>;
  using FileCompletion = std::function<void(bool ok, std::int64_t bytes, const WString& path)>;
  using TokenFileCompletion =
      std::function<void(bool ok, std::int64_t bytes, const WString& path, TaskToken)>;
  using Id = std::int64_t;
  using Text = const std::string&;

  static CDataCenter& GetInstance();

  // Call it before stopping the workers. Gives what is being sent a moment to get out; after that
  // running transfers are cut, queued ones skipped, and neither completes. The object is then as
  // new, for workers that are started afresh.
  void Shutdown();

  // Finds an API host that answers: the one last used, the default, then those of the domain list.
  // The winner serves all later requests and is saved in the settings.
  void SelectDomain(std::function<void(bool found)> done);
  // "scheme://host:port". Any thread.
  std::string GetApiBase() const;

  void CancelTask(TaskToken token);

  // Start-up and the shell.

  // The response's "ServerTimeStamp" header carries the service's clock.
  void RequestIpChange(Text token, std::function<void(const utility::net::HttpResponse&)> done);
  void RequestGlobalConfig(Text token, Completion done);
  void RequestChannelNavigator(Text token, Completion done);
  void RequestTopHome(Text token, Completion done);
  void RequestPopupList(Text token, Completion done);
  void RequestUpdateInfo(Text token, Completion done);
  void RequestManualUpdateInfo(Text token, Completion done);
  void RequestUninstallCancel(Text token, Text json, Completion done);
  // Any thread. The answer is dropped.
  void UploadTrackingEvent(Text json);

  // Catalogue.

  void RequestChannelPage(Text token, Text position, int page, Completion done);
  void RequestSectionSearchChange(Text token, Id section, int cursor, Completion done);
  void RequestTopDramaList(Text token, Id top, int page, int rows, Completion done);
  void RequestDramaFilter(Completion done);
  void RequestDramaFilterSearch(Text json, Completion done);
  void RequestUpcomingDramaList(Text token, const UpcomingQueryStruct& query, Completion done);
  void RequestUpcomingDramaInfoList(Text token, const std::vector<Id>& dramas, Completion done);
  void RequestUpcomingDramaInfo(Text token, Id drama, Completion done);
  void RequestPlayDateSchedule(Text token, Text date, int page, int rows, Completion done);

  // One drama, and playing it.

  void RequestDramaDetail(Text token, const DramaQuery& query, Completion done);
  void RequestDramaPlay(Text token, const DramaQuery& query, int subtitle, Completion done);
  void RequestDramaDesc(Text token, Id drama, Completion done);
  TaskToken RequestDramaDescWithToken(Text token, Id drama, TokenCompletion done);
  void RequestDramaSecondaryDetail(Text token, Id drama, Completion done);
  void RequestRecommendDramas(Text token, Id drama, Completion done);
  void RequestVideoQualityPriorityList(Text token, Id season, bool hdr, Completion done);
  void RequestEpisodeDownloadUrl(Text token, const EpisodeDownloadParam& episode, Completion done);

  // Comments and danmaku.

  void RequestCommentStatusReport(Text token, Id user, Id drama, Completion done);
  void RequestCommentScore(Text token, Id drama, Completion done);
  void RequestCommentAuthorDetail(Text token, Id drama, Completion done);
  void RequestDramaCommentList(Text token, Id drama, int page, int rows, Completion done);
  void RequestDramaCommentDetail(Text token, Id comment, Completion done);
  // The comments on a drama.
  void RequestCommentListPage(Text token, Id drama, int page, int rows, Text sort, Completion done);
  // The first comments on a drama comment.
  void RequestCommentList(Text token, Id comment, Completion done);
  void RequestCommentReplies(Text token, Id comment, int page, int rows, Completion done);
  void UploadDramaComment(Text token, const DramaCommentPost& post, Completion done);
  void UploadCommentReply(Text token, const CommentReplyPost& post, Completion done);
  void RequestDeleteDramaComment(Text token, Id comment, Completion done);
  void RequestDeleteComment(Text token, Id comment, Completion done);
  void RequestAddUserLike(Text token, CommentKind kind, Id comment, Completion done);
  void RequestCancelUserLike(Text token, CommentKind kind, Id comment, Completion done);
  TaskToken RequestReportComment(Text token, CommentKind kind, Id comment, TokenCompletion done);
  void RequestRealTimeDanmuList(Text drama, Text type, Text type_id, bool choice, Completion done);
  // The values of `params` are already percent-encoded.
  void UploadDanmu(Text token, const std::map<std::string, std::string>& params, Completion done);

  // Search.

  // `search_after` is empty for the first page, else the cursor of the last hit. The service reads
  // it back as it wrote it, so only what would break the query is encoded.
  void Search(Text token, const WString& keyword, Text search_after, int rows, Completion done);
  void SearchLenovo(Text token, const WString& keyword, Completion done);
  void RequestHotSearchList(Text token, int page, int rows, Completion done);
  // Edition A's search: exact hits, series and fuzzy hits in one answer. Only the fuzzy hits page,
  // and `search_after` is the cursor of the last of them.
  void RequestMixedSearch(Text token, const WString& keyword, Text search_after, int rows,
                          Completion done);
  // The dramas related to one series of a mixed search.
  void RequestSearchRecommend(Text token, Id drama, Completion done);

  // History and favourites.

  void RequestHistoryData(Text token, int page, int rows, Completion done);
  void RequestClearHistory(Text token, Completion done);
  // Sends the records in batches and stops at the first that the service does not accept; `body`
  // is the last answer, and `seasons` those of all the records.
  using HistoryCompletion =
      std::function<void(const std::string& body, const std::vector<std::string>& seasons)>;
  void UploadHistory(Text token, const std::vector<channel::HistoryAlbumStruct>& records,
                     HistoryCompletion done);
  void RequestIsFavorite(Text token, Id drama, Completion done);
  void RequestAddFavorite(Text token, Id drama, Completion done);
  void RequestDeleteFavorite(Text token, Id drama, Completion done);
  void RequestFavoriteList(Text token, int page, int rows, bool by_release, Completion done);
  // An empty list sends nothing and completes at once, with an empty body.
  void RequestDeleteFavoriteDramas(Text token, const std::vector<std::string>& dramas,
                                   Completion done);

  // Account and messages.

  void RequestSMSCode(Text token, Text country_code, Text mobile, Completion done);
  void RequestLoginInfo(Text country_code, Text mobile, Text sms_code, Completion done);
  TaskToken RequestQrCodeLoginMark(TokenCompletion done);
  TaskToken RequestQrCodeLoginStatus(Text mark, TokenCompletion done);
  void RequestUserInfo(Text token, Completion done);
  void RequestLogout(Text token, Completion done);
  TaskToken RequestUpdateUserInfo(Text token, const UpdateUserInfoStruct& info,
                                  TokenCompletion done);
  void RequestUserMessageCount(Text token, Completion done);
  void RequestUserMessages(Text token, Text action_type, int page, int rows, bool vip_extension,
                           Completion done);

  // Files. These go to other hosts, without the API's headers.

  // Straight into `path`: callers pass a temporary name and move the file themselves.
  void DownloadPosterImage(Text url, const WString& path, FileCompletion done);
  TaskToken DownloadPosterImageWithToken(Text url, const WString& path, TokenFileCompletion done);
  // `path` is replaced only by a whole file.
  void DownloadDanmuFile(Text episode, const WString& path, FileCompletion done);
  void DownloadChoiceDanmuFile(Text episode, const WString& path, FileCompletion done);
  void RequestPlainBody(Text url, Completion done);
  // These two resume at `offset`. `progress` runs on the worker, and is all that they report to.
  void DownloadUpdatePackage(Text url, const WString& path, std::int64_t offset,
                             utility::net::DownloadCallback progress);
  void DownloadEpisodeFile(Text url, const WString& path, std::int64_t offset,
                           utility::net::DownloadCallback progress);

  // Cloud storage.

  void RequestUploadToken(Text token, Text type, Text file_name, Completion done);
  // Asks for an upload token and stores the picture with it. `key` is empty when either failed.
  void UploadPicture(Text token, const WString& path,
                     std::function<void(const std::string& key)> done);

 private:
  CDataCenter() = default;

  // On a worker.
  utility::net::HttpResponse Perform(const api::Request& request) const;
  void Send(const api::Request& request, Completion done);
  TaskToken SendCancelable(const api::Request& request, TokenCompletion done);

  TaskToken BeginTask();
  bool IsTaskCanceled(TaskToken token) const;
  // False when the task was cancelled meanwhile.
  bool EndTask(TaskToken token);

  mutable std::mutex mutex_;
  std::string api_base_;  // Empty: the default.
  TaskToken last_token_ = 0;
  std::set<TaskToken> open_tasks_;
};
