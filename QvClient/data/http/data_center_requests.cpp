#include <algorithm>
#include <boost/json.hpp>

#include "QvClient/data/channel/history.h"
#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/api_request.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/json/envelope.h"
#include "QvClient/data/json/reply.h"
#include "utility/encrypt.h"

namespace {

namespace json = boost::json;
using api::Query;
using api::Value;

constexpr std::ptrdiff_t kHistoryBatch = 50;
// The "subtitle" value that asks for the subtitles as files of their own.
constexpr int kSeparateSubtitles = 3;

const char* TypeName(CommentKind kind) {
  return kind == CommentKind::kDramaComment ? "DRAMA_COMMENT" : "COMMENT";
}

Query PlayQuery(const DramaQuery& drama, int subtitle) {
  Query query = {{"dramaId", drama.dramaId},   {"episodeSid", drama.episodeSid},
                 {"quality", drama.quality},   {"isAgeLimit", false},
                 {"hsdrOpen", drama.hsdrOpen}, {"tria4k", drama.tria4k}};
  if (drama.retry) query.emplace("retryFlag", true);
  if (GetEdition().has_subtitles && subtitle == kSeparateSubtitles) {
    query.emplace("subtitle", subtitle);
  }
  return query;
}

// Keeps the "/" of a storage key or a date readable; everything else that is no letter, digit or
// mark is escaped once.
std::string FormValue(std::string_view text) {
  std::string encoded;
  for (std::size_t begin = 0;;) {
    const std::size_t slash = std::min(text.find('/', begin), text.size());
    encoded += utility::encrypt::url::UrlEncode(text.substr(begin, slash - begin));
    if (slash == text.size()) return encoded;
    encoded += '/';
    begin = slash + 1;
  }
}

json::array ImageList(const std::vector<std::string>& keys) {
  json::array images;
  for (const std::string& key : keys) {
    images.push_back(json::object{{"url", key}, {"width", 0}, {"height", 0}});
  }
  return images;
}

}  // namespace

// Start-up and the shell.

TaskToken CDataCenter::RequestIpChange(
    Text token, std::function<void(const utility::net::HttpResponse&)> done) {
  return RunTask(api::kIpChange.thread, [this, token, done = std::move(done)]() -> Delivery {
    return [done, response = Perform({api::kIpChange, token})] {
      if (done) done(response);
    };
  });
}

TaskToken CDataCenter::RequestGlobalConfig(Text token, Completion done) {
  return Send({api::kGlobalConfig, token}, done);
}

TaskToken CDataCenter::RequestChannelNavigator(Text token, Completion done) {
  return Send({api::kNavigator, token}, done);
}

TaskToken CDataCenter::RequestTopHome(Text token, Completion done) {
  return Send({api::kTopHome, token}, done);
}

TaskToken CDataCenter::RequestPopupList(Text token, Completion done) {
  return Send({api::kPopups, token}, done);
}

TaskToken CDataCenter::RequestUpdateInfo(Text token, Completion done) {
  return Send({api::kUpdateInfo, token}, done);
}

TaskToken CDataCenter::RequestManualUpdateInfo(Text token, Completion done) {
  Query query = {{"token", token}};
  for (const auto& [key, value] : api::ClientIdentity()) query.emplace(key, value);
  return Send({api::kManualUpdateInfo, token, query}, done);
}

TaskToken CDataCenter::RequestUninstallCancel(Text token, Text json, Completion done) {
  return Send({api::kUninstallCancel, token, {}, json}, done);
}

TaskToken CDataCenter::RequestUploadToken(Text token, Text type, Text file_name, Completion done) {
  return Send({api::kUploadToken, token, {{"originalFilename", file_name}, {"type", type}}}, done);
}

// Catalogue.

TaskToken CDataCenter::RequestChannelPage(Text token, Text position, int page, Completion done) {
  return Send({api::kChannelPage, token, {{"position", position}, {"pageNum", page}}}, done);
}

TaskToken CDataCenter::RequestSectionSearchChange(Text token, Id section, int cursor,
                                                  Completion done) {
  return Send({api::kSectionChange, token, {{"sectionId", section}, {"cursor", cursor}}}, done);
}

TaskToken CDataCenter::RequestTopDramaList(Text token, Id top, int page, int rows,
                                           Completion done) {
  return Send({api::kTopDramas, token, {{"topId", top}, {"pageNum", page}, {"pageSize", rows}}},
              done);
}

TaskToken CDataCenter::RequestDramaFilter(Completion done) {
  return Send({api::kDramaFilter}, done);
}

TaskToken CDataCenter::RequestDramaFilterSearch(Text json, Completion done) {
  return Send({.endpoint = api::kDramaFilterSearch, .body = json}, done);
}

TaskToken CDataCenter::RequestUpcomingDramaList(Text token, const UpcomingQueryStruct& query,
                                                Completion done) {
  const Query values = {{"orderType", query.orderType},
                        {"playMonthType", query.playMonthType},
                        {"location", Value::AlreadyEncoded(query.location)},
                        {"dramaType", query.dramaType},
                        {"page", query.page},
                        {"rows", query.rows}};
  return Send({api::kUpcomingDramas, token, values}, done);
}

TaskToken CDataCenter::RequestUpcomingDramaInfoList(Text token, const std::vector<Id>& dramas,
                                                    Completion done) {
  const std::string body = json::serialize(json::array(dramas.begin(), dramas.end()));
  return Send({api::kUpcomingDramaInfo, token, {}, body}, done);
}

TaskToken CDataCenter::RequestUpcomingDramaInfo(Text token, Id drama, Completion done) {
  return RequestUpcomingDramaInfoList(token, {drama}, done);
}

TaskToken CDataCenter::RequestPlayDateSchedule(Text token, Text date, int page, int rows,
                                               Completion done) {
  const Query query = {{"playShowDate", date}, {"page", page}, {"rows", rows}};
  return Send({api::kPlayDateSchedule, token, query}, done);
}

// One drama, and playing it.

TaskToken CDataCenter::RequestDramaDetail(Text token, const DramaQuery& query, Completion done) {
  return Send({api::kDramaDetail, token, PlayQuery(query, kSeparateSubtitles)}, done);
}

TaskToken CDataCenter::RequestDramaPlay(Text token, const DramaQuery& query, int subtitle,
                                        Completion done) {
  return Send({api::kDramaPlay, token, PlayQuery(query, subtitle)}, done);
}

TaskToken CDataCenter::RequestDramaDesc(Text token, Id drama, Completion done) {
  return Send({api::kDramaIntro, token, {{"dramaId", drama}}}, done);
}

TaskToken CDataCenter::RequestDramaSecondaryDetail(Text token, Id drama, Completion done) {
  return Send({api::kDramaSecondary, token, {{"dramaId", drama}}}, done);
}

TaskToken CDataCenter::RequestRecommendDramas(Text token, Id drama, Completion done) {
  return Send({api::kDramaRecommend, token, {{"dramaId", drama}, {"isRecByUser", true}}}, done);
}

TaskToken CDataCenter::RequestVideoQualityPriorityList(Text token, Id season, bool hdr,
                                                       Completion done) {
  return Send({api::kQualityPriority, token, {{"seasonId", season}, {"hsdrOpen", hdr}}}, done);
}

TaskToken CDataCenter::RequestEpisodeDownloadUrl(Text token, const EpisodeDownloadParam& episode,
                                                 Completion done) {
  const Query query = {{"seasonId", episode.seasonId},
                       {"episodeSid", episode.episodeSid},
                       {"hsdrOpen", episode.hsdrOpen},
                       {"quality", episode.quality},
                       {"subtitle", episode.subtitle}};
  return Send(
      {.endpoint = api::kDramaDownload, .token = token, .query = query, .headers = {{"uet", "8"}}},
      done);
}

// Comments and danmaku.

TaskToken CDataCenter::RequestCommentStatusReport(Text token, Id user, Id drama, Completion done) {
  return Send({api::kCommentStatusReport, token, {{"userId", user}, {"dramaId", drama}}}, done);
}

TaskToken CDataCenter::RequestCommentScore(Text token, Id drama, Completion done) {
  return Send({api::kCommentScore, token, {{"type", "DRAMA_COMMENT"}, {"typeId", drama}}}, done);
}

TaskToken CDataCenter::RequestCommentAuthorDetail(Text token, Id drama, Completion done) {
  return Send({api::kCommentAuthor, token, {{"type", "DRAMA_COMMENT"}, {"typeId", drama}}}, done);
}

TaskToken CDataCenter::RequestDramaCommentList(Text token, Id drama, int page, int rows,
                                               Completion done) {
  const Query query = {{"type", "DRAMA_COMMENT"},
                       {"typeId", drama},
                       {"sort", "likeCount"},
                       {"page", page},
                       {"rows", rows}};
  return Send({api::kDramaComments, token, query}, done);
}

TaskToken CDataCenter::RequestDramaCommentDetail(Text token, Id comment, Completion done) {
  return Send({api::kDramaCommentDetail, token, {{"id", comment}}}, done);
}

TaskToken CDataCenter::RequestCommentListPage(Text token, Id drama, int page, int rows, Text sort,
                                              Completion done) {
  const Query query = {
      {"type", "DRAMA"}, {"typeId", drama}, {"sort", sort}, {"page", page}, {"rows", rows}};
  return Send({api::kComments, token, query}, done);
}

TaskToken CDataCenter::RequestCommentList(Text token, Id comment, Completion done) {
  const Query query = {{"type", "DRAMA_COMMENT"},
                       {"typeId", comment},
                       {"sort", "createTime"},
                       {"page", 1},
                       {"rows", 20},
                       {"spoiler", "true"},
                       {"isShowAllChildId", "true"}};
  return Send({api::kComments, token, query}, done);
}

TaskToken CDataCenter::RequestCommentReplies(Text token, Id comment, int page, int rows,
                                             Completion done) {
  const Query query = {{"id", comment}, {"sort", "createTime"}, {"page", page}, {"rows", rows}};
  return Send({api::kCommentReplies, token, query}, done);
}

TaskToken CDataCenter::UploadDramaComment(Text token, const DramaCommentPost& post,
                                          Completion done) {
  json::object body = {{"content", post.text},
                       {"images", ImageList(post.imageKeys)},
                       {"score", std::to_string(post.score)},
                       {"type", "DRAMA_COMMENT"},
                       {"typeId", post.dramaId},
                       {"source", "win"}};
  if (post.commentId > 0) body["id"] = post.commentId;
  return Send({api::kAddDramaComment, token, {}, json::serialize(body)}, done);
}

TaskToken CDataCenter::UploadCommentReply(Text token, const CommentReplyPost& post,
                                          Completion done) {
  json::object body = {{"type", post.type},
                       {"typeId", post.level == 1 ? post.targetId : 0},
                       {"authorId", post.authorId},
                       {"content", post.text},
                       {"images", ImageList(post.imageKeys)},
                       {"msgLevel", post.level}};
  if (post.level > 1) {
    body["reply2Id"] = post.targetId;
    if (post.authorId > 0) body["reply2UseId"] = post.authorId;
  }
  return Send({api::kAddComment, token, {}, json::serialize(body)}, done);
}

TaskToken CDataCenter::RequestDeleteDramaComment(Text token, Id comment, Completion done) {
  return Send({api::kDeleteDramaComment, token, {{"id", comment}}}, done);
}

TaskToken CDataCenter::RequestDeleteComment(Text token, Id comment, Completion done) {
  return Send({api::kDeleteComment, token, {{"id", comment}}}, done);
}

TaskToken CDataCenter::RequestAddUserLike(Text token, CommentKind kind, Id comment,
                                          Completion done) {
  return Send({api::kAddLike, token, {{"type", TypeName(kind)}, {"targetId", comment}}}, done);
}

TaskToken CDataCenter::RequestCancelUserLike(Text token, CommentKind kind, Id comment,
                                             Completion done) {
  return Send({api::kCancelLike, token, {{"type", TypeName(kind)}, {"targetId", comment}}}, done);
}

TaskToken CDataCenter::RequestReportComment(Text token, CommentKind kind, Id comment,
                                            Completion done) {
  const Query query = {{"accuseType", TypeName(kind)}, {"id", comment}};
  return Send({api::kReportComment, token, query}, done);
}

TaskToken CDataCenter::RequestRealTimeDanmuList(Text drama, Text type, Text type_id, bool choice,
                                                Completion done) {
  const Query query = {
      {"dramaId", drama}, {"type", type}, {"typeId", type_id}, {"choiceDanmu", choice}};
  return Send({.endpoint = api::kRealTimeDanmu, .query = query}, done);
}

TaskToken CDataCenter::UploadDanmu(Text token, const std::map<std::string, std::string>& params,
                                   Completion done) {
  Query query;
  for (const auto& [key, value] : params) query.emplace(key, Value::AlreadyEncoded(value));
  return Send({api::kAddDanmu, token, query}, done);
}

// Search.

TaskToken CDataCenter::Search(Text token, const WString& keyword, Text search_after, int rows,
                              Completion done) {
  const Query query = {{"keywords", nbase::WideToUtf8(keyword)},
                       {"order", "match"},
                       {"search_after", Value::Cursor(search_after)},
                       {"size", rows}};
  return Send({api::kSearch, token, query}, done);
}

TaskToken CDataCenter::RequestMixedSearch(Text token, const WString& keyword, Text search_after,
                                          int rows, Completion done) {
  const Query query = {{"keywords", nbase::WideToUtf8(keyword)},
                       {"size", rows},
                       {"searchAfter", Value::Cursor(search_after)}};
  return Send({api::kMixedSearch, token, query}, done);
}

TaskToken CDataCenter::RequestSearchRecommend(Text token, Id drama, Completion done) {
  return Send({api::kSearchRecommend, token, {{"dramaId", drama}}}, done);
}

TaskToken CDataCenter::SearchLenovo(Text token, const WString& keyword, Completion done) {
  return Send({api::kSearchSuggestions, token, {{"keywords", nbase::WideToUtf8(keyword)}}}, done);
}

TaskToken CDataCenter::RequestHotSearchList(Text token, int page, int rows, Completion done) {
  return Send({api::kHotSearches, token, {{"pageNum", page}, {"pageSize", rows}}}, done);
}

// History and favourites.

TaskToken CDataCenter::RequestHistoryData(Text token, int page, int rows, Completion done) {
  return Send({api::kHistory, token, {{"pageNum", page}, {"pageSize", rows}}}, done);
}

TaskToken CDataCenter::RequestClearHistory(Text token, Completion done) {
  return Send({api::kClearHistory, token}, done);
}

TaskToken CDataCenter::UploadHistory(Text token,
                                     const std::vector<channel::HistoryAlbumStruct>& records,
                                     HistoryCompletion done) {
  struct Outcome {
    api::Reply<api::Ack> last = api::Failure{};
    std::vector<std::string> accepted;
  };
  const auto upload = [this, token, records] {
    Outcome outcome;
    auto first = records.begin();
    do {
      const auto last = first + std::min(kHistoryBatch, records.end() - first);
      const std::string batch = channel::historyparser::SerializeHistory({first, last});
      const utility::net::HttpResponse response = Perform({api::kSaveHistory, token, {}, batch});
      outcome.last = api::IsAnswer(response.status) ? json_util::ReadAck(response.body)
                                                    : api::Reply<api::Ack>(api::Failure{});
      if (!outcome.last.IsRead()) break;
      for (auto record = first; record != last; ++record) {
        outcome.accepted.push_back(record->seasonId);
      }
      first = last;
    } while (first != records.end());
    return outcome;
  };
  return RunTask(api::kSaveHistory.thread, [upload, done]() -> Delivery {
    return [done, outcome = upload()] {
      if (done) done(outcome.last, outcome.accepted);
    };
  });
}

TaskToken CDataCenter::RequestIsFavorite(Text token, Id drama, Completion done) {
  return Send({api::kIsFavorite, token, {{"idString", drama}}}, done);
}

TaskToken CDataCenter::RequestAddFavorite(Text token, Id drama, Completion done) {
  return Send({api::kAddFavorite, token, {{"seasonId", drama}}}, done);
}

TaskToken CDataCenter::RequestDeleteFavorite(Text token, Id drama, Completion done) {
  return Send({api::kDeleteFavorite, token, {{"seasonId", drama}}}, done);
}

TaskToken CDataCenter::RequestFavoriteList(Text token, int page, int rows, bool by_release,
                                           Completion done) {
  const Query query = {{"sort", by_release ? "seasonCreateTime" : "createTime"},
                       {"order", "DESC"},
                       {"page", page},
                       {"rows", rows}};
  return Send({api::kFavorites, token, query}, done);
}

TaskToken CDataCenter::RequestDeleteFavoriteDramas(Text token,
                                                   const std::vector<std::string>& dramas,
                                                   Completion done) {
  if (dramas.empty()) {
    if (done) done(api::Answer());
    return 0;
  }
  std::string ids;
  for (const std::string& drama : dramas) ids += (ids.empty() ? "" : ",") + Value(drama).wire();
  return Send({api::kDeleteFavorites, token, {{"seasonIdStr", Value::AlreadyEncoded(ids)}}}, done);
}

// Account and messages.

TaskToken CDataCenter::RequestSMSCode(Text token, Text country_code, Text mobile, Completion done) {
  return Send({api::kSmsCode, token, {{"countryCode", country_code}, {"mobile", mobile}}}, done);
}

TaskToken CDataCenter::RequestLoginInfo(Text country_code, Text mobile, Text sms_code,
                                        Completion done) {
  const Query query = {{"countryCode", country_code}, {"mobile", mobile}, {"captchaSms", sms_code}};
  return Send({.endpoint = api::kLogin, .query = query}, done);
}

TaskToken CDataCenter::RequestQrCodeLoginMark(Completion done) {
  return Send({api::kQrCodeMark}, done);
}

TaskToken CDataCenter::RequestQrCodeLoginStatus(Text mark, Completion done) {
  return Send({.endpoint = api::kQrCodeStatus, .query = {{"mark", mark}}}, done);
}

TaskToken CDataCenter::RequestUserInfo(Text token, Completion done) {
  return Send({api::kUserInfo, token}, done);
}

TaskToken CDataCenter::RequestLogout(Text token, Completion done) {
  return Send({api::kLogout, token}, done);
}

TaskToken CDataCenter::RequestUpdateUserInfo(Text token, const UpdateUserInfoStruct& info,
                                             Completion done) {
  // The nick name comes encoded already.
  const std::string form =
      "birthday=" + FormValue(info.birthday) + "&city=" + FormValue(info.city) +
      "&deviceId=" + FormValue(info.deviceId) + "&headImgUrl=" + FormValue(info.headImgUrl) +
      "&nickName=" + info.nickName + "&sex=" + std::to_string(info.sex) +
      "&sign=" + FormValue(info.sign);
  return Send({api::kUpdateUser, token, {}, form}, done);
}

TaskToken CDataCenter::RequestUserMessageCount(Text token, Completion done) {
  return Send({api::kMessageCount, token}, done);
}

TaskToken CDataCenter::RequestUserMessages(Text token, Text action_type, int page, int rows,
                                           bool vip_extension, Completion done) {
  const Query query = {{"actionType", action_type},
                       {"vipExtension", vip_extension ? "true" : "false"},
                       {"page", page},
                       {"rows", rows}};
  return Send({api::kMessages, token, query}, done);
}
