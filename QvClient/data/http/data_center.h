#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/reply.h"
#include "QvClient/data/http/request_params.h"
#include "QvClient/data/thread_ids.h"
#include "platform/base/text.h"
#include "utility/net/download_client.h"
#include "utility/net/http_client.h"

namespace channel {
struct HistoryAlbumStruct;
}

namespace api {
struct Request;
}

class RequestCompletion;

// What a request does with its answer. CDataCenter::Parsed makes it: it reads the answer into an
// api::Reply on the worker and hands that over on the UI thread. There is no completion of the bare
// body, which would take an empty one for a failure.
class RequestCompletion {
 public:
  using Delivery = std::function<void()>;

  RequestCompletion() = default;
  RequestCompletion(std::nullptr_t) {}
  explicit operator bool() const { return static_cast<bool>(receive_); }
  // Hands over at once.
  void operator()(api::Answer answer) const {
    if (receive_) receive_(std::move(answer))();
  }
  // On the worker: makes what then runs on the UI thread.
  Delivery Receive(api::Answer answer) const {
    return receive_ ? receive_(std::move(answer)) : Delivery([] {});
  }

 private:
  friend class CDataCenter;
  struct Receiver {
    std::function<Delivery(api::Answer answer)> receive;
  };
  explicit RequestCompletion(Receiver receiver) : receive_(std::move(receiver.receive)) {}

  std::function<Delivery(api::Answer answer)> receive_;
};

// The client of the service's API, and of the hosts that hold pictures and other files.
//
// Every request is called on the UI thread and returns at once, with its task token. Its arguments
// are the login token (empty when nobody is signed in), its own values, and last the completion,
// which may be empty. The transfer runs on a worker; the completion runs on the UI thread with an
// api::Reply, unless the task was cancelled by then.
//
// The owner of a request keeps its token in its CancelableClient part, so that the completion
// never runs once the owner is gone. Page windows have that part already; others hold one:
//
//   AddTaskToken(CDataCenter::GetInstance().RequestChannelPage(
//       token, position, 1,
//       CDataCenter::Parsed(channel::page_parser::Read,
//                           std::bind_front(&CPage::OnResponse, this, position))));
//
// The reader runs on the worker and makes the api::Reply that the completion then receives: a
// failure without calling it when no answer came, else what it reads of the body.
//
// Values are given as plain text and encoded here, unless their comment says otherwise.
class CDataCenter {
 public:
  using Completion = RequestCompletion;

  // A completion that receives `read(body)`, an api::Reply, on the UI thread; or a failure when
  // no answer came. `read` runs on the worker, so it must be a function of the body alone and
  // touch no window.
  template <typename Read, typename Done>
  requires api::IsReply<std::invoke_result_t<Read&, std::string_view>>::value static Completion
  Parsed(Read read, Done done) {
    using Reply = std::invoke_result_t<Read&, std::string_view>;
    return Completion(Completion::Receiver{[read = std::move(read),
                                            done = std::move(done)](api::Answer answer) mutable {
      Reply reply = answer.arrived ? read(std::string_view(answer.body)) : Reply(api::Failure{});
      return Completion::Delivery([done, reply = std::move(reply)] { done(reply); });
    }});
  }
  // The body as it came, for an answer that is not an envelope (a picture, a page).
  static api::Reply<std::string> ReadText(std::string_view body) { return std::string(body); }

  using FileCompletion = std::function<void(bool ok, std::int64_t bytes, const WString& path)>;
  using Id = std::int64_t;
  using Text = const std::string&;

  static CDataCenter& GetInstance();

  // Call it before stopping the workers. Gives what is being sent a moment to get out; after that
  // running transfers are cut, queued ones skipped, and neither completes. The object is then as
  // new, for workers that are started afresh.
  void Shutdown();

  // Finds an API host that answers: the one last used, the default, then those of the domain list.
  // The winner serves all later requests and is saved in the settings.
  TaskToken SelectDomain(std::function<void(bool found)> done);
  // "scheme://host:port". Any thread.
  std::string GetApiBase() const;

  // The completion will not run, and a file that is not being fetched yet is not. UI thread.
  void CancelTask(TaskToken token);

  // Start-up and the shell.

  // The response's "ServerTimeStamp" header carries the service's clock.
  TaskToken RequestIpChange(Text token,
                            std::function<void(const utility::net::HttpResponse&)> done);
  TaskToken RequestGlobalConfig(Text token, Completion done);
  TaskToken RequestChannelNavigator(Text token, Completion done);
  TaskToken RequestTopHome(Text token, Completion done);
  TaskToken RequestPopupList(Text token, Completion done);
  TaskToken RequestUpdateInfo(Text token, Completion done);
  TaskToken RequestManualUpdateInfo(Text token, Completion done);
  TaskToken RequestUninstallCancel(Text token, Text json, Completion done);
  // Any thread. The answer is dropped.
  void UploadTrackingEvent(Text json);

  // Catalogue.

  TaskToken RequestChannelPage(Text token, Text position, int page, Completion done);
  TaskToken RequestSectionSearchChange(Text token, Id section, int cursor, Completion done);
  TaskToken RequestTopDramaList(Text token, Id top, int page, int rows, Completion done);
  TaskToken RequestDramaFilter(Completion done);
  TaskToken RequestDramaFilterSearch(Text json, Completion done);
  TaskToken RequestUpcomingDramaList(Text token, const UpcomingQueryStruct& query, Completion done);
  TaskToken RequestUpcomingDramaInfoList(Text token, const std::vector<Id>& dramas,
                                         Completion done);
  TaskToken RequestUpcomingDramaInfo(Text token, Id drama, Completion done);
  TaskToken RequestPlayDateSchedule(Text token, Text date, int page, int rows, Completion done);

  // One drama, and playing it.

  TaskToken RequestDramaDetail(Text token, const DramaQuery& query, Completion done);
  TaskToken RequestDramaPlay(Text token, const DramaQuery& query, int subtitle, Completion done);
  TaskToken RequestDramaDesc(Text token, Id drama, Completion done);
  TaskToken RequestDramaSecondaryDetail(Text token, Id drama, Completion done);
  TaskToken RequestRecommendDramas(Text token, Id drama, Completion done);
  TaskToken RequestVideoQualityPriorityList(Text token, Id season, bool hdr, Completion done);
  TaskToken RequestEpisodeDownloadUrl(Text token, const EpisodeDownloadParam& episode,
                                      Completion done);

  // Comments and danmaku.

  TaskToken RequestCommentStatusReport(Text token, Id user, Id drama, Completion done);
  TaskToken RequestCommentScore(Text token, Id drama, Completion done);
  TaskToken RequestCommentAuthorDetail(Text token, Id drama, Completion done);
  TaskToken RequestDramaCommentList(Text token, Id drama, int page, int rows, Completion done);
  TaskToken RequestDramaCommentDetail(Text token, Id comment, Completion done);
  // The comments on a drama.
  TaskToken RequestCommentListPage(Text token, Id drama, int page, int rows, Text sort,
                                   Completion done);
  // The first comments on a drama comment.
  TaskToken RequestCommentList(Text token, Id comment, Completion done);
  TaskToken RequestCommentReplies(Text token, Id comment, int page, int rows, Completion done);
  TaskToken UploadDramaComment(Text token, const DramaCommentPost& post, Completion done);
  TaskToken UploadCommentReply(Text token, const CommentReplyPost& post, Completion done);
  TaskToken RequestDeleteDramaComment(Text token, Id comment, Completion done);
  TaskToken RequestDeleteComment(Text token, Id comment, Completion done);
  TaskToken RequestAddUserLike(Text token, CommentKind kind, Id comment, Completion done);
  TaskToken RequestCancelUserLike(Text token, CommentKind kind, Id comment, Completion done);
  TaskToken RequestReportComment(Text token, CommentKind kind, Id comment, Completion done);
  TaskToken RequestRealTimeDanmuList(Text drama, Text type, Text type_id, bool choice,
                                     Completion done);
  // The values of `params` are already percent-encoded.
  TaskToken UploadDanmu(Text token, const std::map<std::string, std::string>& params,
                        Completion done);

  // Search.

  // `search_after` is empty for the first page, else the cursor of the last hit. The service reads
  // it back as it wrote it, so only what would break the query is encoded.
  TaskToken Search(Text token, const WString& keyword, Text search_after, int rows,
                   Completion done);
  TaskToken SearchLenovo(Text token, const WString& keyword, Completion done);
  TaskToken RequestHotSearchList(Text token, int page, int rows, Completion done);
  // Edition A's search: exact hits, series and fuzzy hits in one answer. Only the fuzzy hits page,
  // and `search_after` is the cursor of the last of them.
  TaskToken RequestMixedSearch(Text token, const WString& keyword, Text search_after, int rows,
                               Completion done);
  // The dramas related to one series of a mixed search.
  TaskToken RequestSearchRecommend(Text token, Id drama, Completion done);

  // History and favourites.

  TaskToken RequestHistoryData(Text token, int page, int rows, Completion done);
  TaskToken RequestClearHistory(Text token, Completion done);
  // Sends the records in batches and stops at the first that the service does not accept; `last`
  // is what became of the last batch, and `seasons` those of the records whose own batch was
  // accepted.
  using HistoryCompletion = std::function<void(const api::Reply<api::Ack>& last,
                                               const std::vector<std::string>& seasons)>;
  TaskToken UploadHistory(Text token, const std::vector<channel::HistoryAlbumStruct>& records,
                          HistoryCompletion done);
  TaskToken RequestIsFavorite(Text token, Id drama, Completion done);
  TaskToken RequestAddFavorite(Text token, Id drama, Completion done);
  TaskToken RequestDeleteFavorite(Text token, Id drama, Completion done);
  TaskToken RequestFavoriteList(Text token, int page, int rows, bool by_release, Completion done);
  // An empty list sends nothing and completes at once, with an empty body and the token 0.
  TaskToken RequestDeleteFavoriteDramas(Text token, const std::vector<std::string>& dramas,
                                        Completion done);

  // Account and messages.

  TaskToken RequestSMSCode(Text token, Text country_code, Text mobile, Completion done);
  TaskToken RequestLoginInfo(Text country_code, Text mobile, Text sms_code, Completion done);
  TaskToken RequestQrCodeLoginMark(Completion done);
  TaskToken RequestQrCodeLoginStatus(Text mark, Completion done);
  TaskToken RequestUserInfo(Text token, Completion done);
  TaskToken RequestLogout(Text token, Completion done);
  TaskToken RequestUpdateUserInfo(Text token, const UpdateUserInfoStruct& info, Completion done);
  TaskToken RequestUserMessageCount(Text token, Completion done);
  TaskToken RequestUserMessages(Text token, Text action_type, int page, int rows,
                                bool vip_extension, Completion done);

  // Files. These go to other hosts, without the API's headers.

  // Straight into `path`: callers pass a temporary name and move the file themselves.
  TaskToken DownloadPosterImage(Text url, const WString& path, FileCompletion done);
  // `path` is replaced only by a whole file.
  TaskToken DownloadDanmuFile(Text episode, const WString& path, FileCompletion done);
  TaskToken DownloadChoiceDanmuFile(Text episode, const WString& path, FileCompletion done);
  TaskToken RequestPlainBody(Text url, Completion done);
  // `progress` runs on the worker, and is all that these report to. This one resumes at `offset`,
  // and follows a redirect only to an https address.
  void DownloadUpdatePackage(Text url, const WString& path, std::int64_t offset,
                             utility::net::DownloadCallback progress);
  // Resumes where the file at `path` ends when the transfer begins. It is measured there, on the
  // download thread, because a transfer that was stopped before may still be writing until then.
  void DownloadEpisodeFile(Text url, const WString& path, utility::net::DownloadCallback progress,
                           utility::net::BodyObserver observe = {});

  // Cloud storage.

  TaskToken RequestUploadToken(Text token, Text type, Text file_name, Completion done);
  // Asks for an upload token and stores the picture with it. `key` is empty when either failed.
  TaskToken UploadPicture(Text token, const WString& path,
                          std::function<void(const std::string& key)> done);

 private:
  friend class CancelableClient;
  using Delivery = Completion::Delivery;
  // On the worker: returns what is to run on the UI thread, or null when a later step goes on.
  using Step = std::function<Delivery()>;

  CDataCenter() = default;

  // On a worker.
  utility::net::HttpResponse Perform(const api::Request& request) const;
  TaskToken Send(const api::Request& request, Completion done);

  // Whether a task that is cancelled before its worker comes to it is carried out. What the user
  // asked for is sent all the same; a fetch that nobody waits for would only delay the next.
  enum class WhenUnwanted { kSend, kSkip };

  // Runs `step` on `thread`, and what it returns on the UI thread unless the task has been
  // cancelled by then. Continue is for a step that a step starts.
  TaskToken RunTask(ThreadId thread, Step step, WhenUnwanted unwanted = WhenUnwanted::kSend);
  void Continue(TaskToken token, ThreadId thread, Step step,
                WhenUnwanted unwanted = WhenUnwanted::kSend);

  TaskToken BeginTask();
  // Any thread.
  bool IsTaskCanceled(TaskToken token) const;
  // UI thread, when the answer is delivered. False when the task was cancelled meanwhile; else the
  // task is over and its owner lets go of it.
  bool EndTask(TaskToken token);
  // UI thread. False when the task is already over.
  bool AdoptTask(TaskToken token, CancelableClient* owner);

  mutable std::mutex mutex_;
  std::string api_base_;  // Empty: the default.
  TaskToken last_token_ = 0;
  std::map<TaskToken, CancelableClient*> open_tasks_;  // With their owners, once they have one.
};
