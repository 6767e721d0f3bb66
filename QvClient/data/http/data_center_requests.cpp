#include <algorithm>
#include <boost/json.hpp>

#include "QvClient/data/channel/history.h"
#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/api_request.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/http/worker.h"
#include "QvClient/data/json/envelope.h"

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

json::array ImageList(const std::vector<std::string>& keys) {
  json::array images;
  for (const std::string& key : keys) {
    images.push_back(json::object{{"url", key}, {"width", 0}, {"height", 0}});
  }
  return images;
}

}  // namespace

// Start-up and the shell.

void CDataCenter::RequestIpChange(Text token,
                                  std::function<void(const utility::net::HttpResponse&)> done) {
  api::RunOn(
      api::kIpChange.thread,
      [this, token] {
        return Perform({api::kIpChange, token});
      },
      [done = std::move(done)](const utility::net::HttpResponse& response) {
        if (done) done(response);
      });
}

void CDataCenter::RequestGlobalConfig(Text token, Completion done) {
  Send({api::kGlobalConfig, token}, done);
}

void CDataCenter::RequestChannelNavigator(Text token, Completion done) {
  Send({api::kNavigator, token}, done);
}

void CDataCenter::RequestTopHome(Text token, Completion done) {
  Send({api::kTopHome, token}, done);
}

void CDataCenter::RequestPopupList(Text token, Completion done) {
  Send({api::kPopups, token}, done);
}

void CDataCenter::RequestUpdateInfo(Text token, Completion done) {
  Send({api::kUpdateInfo, token}, done);
}

void CDataCenter::RequestManualUpdateInfo(Text token, Completion done) {
  Query query = {{"token", token}};
  for (const auto& [key, value] : api::ClientIdentity()) query.emplace(key, value);
  Send({api::kManualUpdateInfo, token, query}, done);
}

void CDataCenter::RequestUninstallCancel(Text token, Text json, Completion done) {
  Send({api::kUninstallCancel, token, {}, json}, done);
}

void CDataCenter::RequestUploadToken(Text token, Text type, Text file_name, Completion done) {
  Send({api::kUploadToken, token, {{"originalFilename", file_name}, {"type", type}}}, done);
}

// Catalogue.

void CDataCenter::RequestChannelPage(Text token, Text position, int page, Completion done) {
  Send({api::kChannelPage, token, {{"position", position}, {"pageNum", page}}}, done);
}

void CDataCenter::RequestSectionSearchChange(Text token, Id section, int cursor, Completion done) {
  Send({api::kSectionChange, token, {{"sectionId", section}, {"cursor", cursor}}}, done);
}

void CDataCenter::RequestTopDramaList(Text token, Id top, int page, int rows, Completion done) {
  Send({api::kTopDramas, token, {{"topId", top}, {"pageNum", page}, {"pageSize", rows}}}, done);
}

void CDataCenter::RequestDramaFilter(Completion done) {
  Send({api::kDramaFilter}, done);
}

void CDataCenter::RequestDramaFilterSearch(Text json, Completion done) {
  Send({.endpoint = api::kDramaFilterSearch, .body = json}, done);
}

void CDataCenter::RequestUpcomingDramaList(Text token, const UpcomingQueryStruct& query,
                                           Completion done) {
  const Query values = {{"orderType", query.orderType},
                        {"playMonthType", query.playMonthType},
                        {"location", Value::AlreadyEncoded(query.location)},
                        {"dramaType", query.dramaType},
                        {"page", query.page},
                        {"rows", query.rows}};
  Send({api::kUpcomingDramas, token, values}, done);
}

void CDataCenter::RequestUpcomingDramaInfoList(Text token, const std::vector<Id>& dramas,
                                               Completion done) {
  const std::string body = json::serialize(json::array(dramas.begin(), dramas.end()));
  Send({api::kUpcomingDramaInfo, token, {}, body}, done);
}

void CDataCenter::RequestUpcomingDramaInfo(Text token, Id drama, Completion done) {
  RequestUpcomingDramaInfoList(token, {drama}, done);
}

void CDataCenter::RequestPlayDateSchedule(Text token, Text date, int page, int rows,
                                          Completion done) {
  const Query query = {{"playShowDate", date}, {"page", page}, {"rows", rows}};
  Send({api::kPlayDateSchedule, token, query}, done);
}

// One drama, and playing it.

void CDataCenter::RequestDramaDetail(Text token, const DramaQuery& query, Completion done) {
  Send({api::kDramaDetail, token, PlayQuery(query, kSeparateSubtitles)}, done);
}

void CDataCenter::RequestDramaPlay(Text token, const DramaQuery& query, int subtitle,
                                   Completion done) {
  Send({api::kDramaPlay, token, PlayQuery(query, subtitle)}, done);
}

void CDataCenter::RequestDramaDesc(Text token, Id drama, Completion done) {
  Send({api::kDramaIntro, token, {{"dramaId", drama}}}, done);
}

TaskToken CDataCenter::RequestDramaDescWithToken(Text token, Id drama, TokenCompletion done) {
  return SendCancelable({api::kDramaIntro, token, {{"dramaId", drama}}}, done);
}

void CDataCenter::RequestDramaSecondaryDetail(Text token, Id drama, Completion done) {
  Send({api::kDramaSecondary, token, {{"dramaId", drama}}}, done);
}

void CDataCenter::RequestRecommendDramas(Text token, Id drama, Completion done) {
  Send({api::kDramaRecommend, token, {{"dramaId", drama}, {"isRecByUser", true}}}, done);
}

void CDataCenter::RequestVideoQualityPriorityList(Text token, Id season, bool hdr,
                                                  Completion done) {
  Send({api::kQualityPriority, token, {{"seasonId", season}, {"hsdrOpen", hdr}}}, done);
}

void CDataCenter::RequestEpisodeDownloadUrl(Text token, const EpisodeDownloadParam& episode,
                                            Completion done) {
  const Query query = {{"seasonId", episode.seasonId},
                       {"episodeSid", episode.episodeSid},
                       {"hsdrOpen", episode.hsdrOpen},
                       {"quality", episode.quality},
                       {"subtitle", episode.subtitle}};
  Send({.endpoint = api::kDramaDownload, .token = token, .query = query, .headers = {{"uet", "8"}}},
       done);
}

// Comments and danmaku.

void CDataCenter::RequestCommentStatusReport(Text token, Id user, Id drama, Completion done) {
  Send({api::kCommentStatusReport, token, {{"userId", user}, {"dramaId", drama}}}, done);
}

void CDataCenter::RequestCommentScore(Text token, Id drama, Completion done) {
  Send({api::kCommentScore, token, {{"type", "DRAMA_COMMENT"}, {"typeId", drama}}}, done);
}

void CDataCenter::RequestCommentAuthorDetail(Text token, Id drama, Completion done) {
  Send({api::kCommentAuthor, token, {{"type", "DRAMA_COMMENT"}, {"typeId", drama}}}, done);
}

void CDataCenter::RequestDramaCommentList(Text token, Id drama, int page, int rows,
                                          Completion done) {
  const Query query = {{"type", "DRAMA_COMMENT"},
                       {"typeId", drama},
                       {"sort", "likeCount"},
                       {"page", page},
                       {"rows", rows}};
  Send({api::kDramaComments, token, query}, done);
}

void CDataCenter::RequestDramaCommentDetail(Text token, Id comment, Completion done) {
  Send({api::kDramaCommentDetail, token, {{"id", comment}}}, done);
}

void CDataCenter::RequestCommentListPage(Text token, Id drama, int page, int rows, Text sort,
                                         Completion done) {
  const Query query = {
      {"type", "DRAMA"}, {"typeId", drama}, {"sort", sort}, {"page", page}, {"rows", rows}};
  Send({api::kComments, token, query}, done);
}

void CDataCenter::RequestCommentList(Text token, Id comment, Completion done) {
  const Query query = {{"type", "DRAMA_COMMENT"},
                       {"typeId", comment},
                       {"sort", "createTime"},
                       {"page", 1},
                       {"rows", 20},
                       {"spoiler", "true"},
                       {"isShowAllChildId", "true"}};
  Send({api::kComments, token, query}, done);
}

void CDataCenter::RequestCommentReplies(Text token, Id comment, int page, int rows,
                                        Completion done) {
  const Query query = {{"id", comment}, {"sort", "createTime"}, {"page", page}, {"rows", rows}};
  Send({api::kCommentReplies, token, query}, done);
}

void CDataCenter::UploadDramaComment(Text token, const DramaCommentPost& post, Completion done) {
  json::object body = {{"content", post.text},
                       {"images", ImageList(post.imageKeys)},
                       {"score", std::to_string(post.score)},
                       {"type", "DRAMA_COMMENT"},
                       {"typeId", post.dramaId},
                       {"source", "win"}};
  if (post.commentId > 0) body["id"] = post.commentId;
  Send({api::kAddDramaComment, token, {}, json::serialize(body)}, done);
}

void CDataCenter::UploadCommentReply(Text token, const CommentReplyPost& post, Completion done) {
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
  Send({api::kAddComment, token, {}, json::serialize(body)}, done);
}

void CDataCenter::RequestDeleteDramaComment(Text token, Id comment, Completion done) {
  Send({api::kDeleteDramaComment, token, {{"id", comment}}}, done);
}

void CDataCenter::RequestDeleteComment(Text token, Id comment, Completion done) {
  Send({api::kDeleteComment, token, {{"id", comment}}}, done);
}

void CDataCenter::RequestAddUserLike(Text token, CommentKind kind, Id comment, Completion done) {
  Send({api::kAddLike, token, {{"type", TypeName(kind)}, {"targetId", comment}}}, done);
}

void CDataCenter::RequestCancelUserLike(Text token, CommentKind kind, Id comment, Completion done) {
  Send({api::kCancelLike, token, {{"type", TypeName(kind)}, {"targetId", comment}}}, done);
}

TaskToken CDataCenter::RequestReportComment(Text token, CommentKind kind, Id comment,
                                            TokenCompletion done) {
  const Query query = {{"accuseType", TypeName(kind)}, {"id", comment}};
  return SendCancelable({api::kReportComment, token, query}, done);
}

void CDataCenter::RequestRealTimeDanmuList(Text drama, Text type, Text type_id, bool choice,
                                           Completion done) {
  const Query query = {
      {"dramaId", drama}, {"type", type}, {"typeId", type_id}, {"choiceDanmu", choice}};
  Send({.endpoint = api::kRealTimeDanmu, .query = query}, done);
}

void CDataCenter::UploadDanmu(Text token, const std::map<std::string, std::string>& params,
                              Completion done) {
  Query query;
  for (const auto& [key, value] : params) query.emplace(key, Value::AlreadyEncoded(value));
  Send({api::kAddDanmu, token, query}, done);
}

// Search.

void CDataCenter::Search(Text token, const WString& keyword, Text search_after, int rows,
                         Completion done) {
  const Query query = {{"keywords", nbase::WideToUtf8(keyword)},
                       {"order", "match"},
                       {"search_after", Value::Cursor(search_after)},
                       {"size", rows}};
  Send({api::kSearch, token, query}, done);
}

void CDataCenter::RequestMixedSearch(Text token, const WString& keyword, Text search_after,
                                     int rows, Completion done) {
  const Query query = {{"keywords", nbase::WideToUtf8(keyword)},
                       {"size", rows},
                       {"searchAfter", Value::Cursor(search_after)}};
  Send({api::kMixedSearch, token, query}, done);
}

void CDataCenter::RequestSearchRecommend(Text token, Id drama, Completion done) {
  Send({api::kSearchRecommend, token, {{"dramaId", drama}}}, done);
}

void CDataCenter::SearchLenovo(Text token, const WString& keyword, Completion done) {
  Send({api::kSearchSuggestions, token, {{"keywords", nbase::WideToUtf8(keyword)}}}, done);
}

void CDataCenter::RequestHotSearchList(Text token, int page, int rows, Completion done) {
  Send({api::kHotSearches, token, {{"pageNum", page}, {"pageSize", rows}}}, done);
}

// History and favourites.

void CDataCenter::RequestHistoryData(Text token, int page, int rows, Completion done) {
  Send({api::kHistory, token, {{"pageNum", page}, {"pageSize", rows}}}, done);
}

void CDataCenter::RequestClearHistory(Text token, Completion done) {
  Send({api::kClearHistory, token}, done);
}

void CDataCenter::UploadHistory(Text token, const std::vector<channel::HistoryAlbumStruct>& records,
                                HistoryCompletion done) {
  const auto upload = [this, token, records] {
    std::string answer;
    auto first = records.begin();
    do {
      const auto last = first + std::min(kHistoryBatch, records.end() - first);
      const std::string batch = channel::historyparser::SerializeHistory({first, last});
      answer = Perform({api::kSaveHistory, token, {}, batch}).body;
      first = last;
    } while (first != records.end() && json_util::IsSuccessReply(answer));
    return answer;
  };
  std::vector<std::string> seasons;
  for (const auto& record : records) seasons.push_back(record.seasonId);
  api::RunOn(api::kSaveHistory.thread, upload, [done, seasons](const std::string& body) {
    if (done) done(body, seasons);
  });
}

void CDataCenter::RequestIsFavorite(Text token, Id drama, Completion done) {
  Send({api::kIsFavorite, token, {{"idString", drama}}}, done);
}

void CDataCenter::RequestAddFavorite(Text token, Id drama, Completion done) {
  Send({api::kAddFavorite, token, {{"seasonId", drama}}}, done);
}

void CDataCenter::RequestDeleteFavorite(Text token, Id drama, Completion done) {
  Send({api::kDeleteFavorite, token, {{"seasonId", drama}}}, done);
}

void CDataCenter::RequestFavoriteList(Text token, int page, int rows, bool by_release,
                                      Completion done) {
  const Query query = {{"sort", by_release ? "seasonCreateTime" : "createTime"},
                       {"order", "DESC"},
                       {"page", page},
                       {"rows", rows}};
  Send({api::kFavorites, token, query}, done);
}

void CDataCenter::RequestDeleteFavoriteDramas(Text token, const std::vector<std::string>& dramas,
                                              Completion done) {
  if (dramas.empty()) {
    if (done) done("");
    return;
  }
  std::string ids;
  for (const std::string& drama : dramas) ids += (ids.empty() ? "" : ",") + Value(drama).wire();
  Send({api::kDeleteFavorites, token, {{"seasonIdStr", Value::AlreadyEncoded(ids)}}}, done);
}

// Account and messages.

void CDataCenter::RequestSMSCode(Text token, Text country_code, Text mobile, Completion done) {
  Send({api::kSmsCode, token, {{"countryCode", country_code}, {"mobile", mobile}}}, done);
}

void CDataCenter::RequestLoginInfo(Text country_code, Text mobile, Text sms_code, Completion done) {
  const Query query = {{"countryCode", country_code}, {"mobile", mobile}, {"captchaSms", sms_code}};
  Send({.endpoint = api::kLogin, .query = query}, done);
}

TaskToken CDataCenter::RequestQrCodeLoginMark(TokenCompletion done) {
  return SendCancelable({api::kQrCodeMark}, done);
}

TaskToken CDataCenter::RequestQrCodeLoginStatus(Text mark, TokenCompletion done) {
  return SendCancelable({.endpoint = api::kQrCodeStatus, .query = {{"mark", mark}}}, done);
}

void CDataCenter::RequestUserInfo(Text token, Completion done) {
  Send({api::kUserInfo, token}, done);
}

void CDataCenter::RequestLogout(Text token, Completion done) {
  Send({api::kLogout, token}, done);
}

TaskToken CDataCenter::RequestUpdateUserInfo(Text token, const UpdateUserInfoStruct& info,
                                             TokenCompletion done) {
  const std::string form = "birthday=" + info.birthday + "&city=" + info.city +
                           "&deviceId=" + info.deviceId + "&headImgUrl=" + info.headImgUrl +
                           "&nickName=" + info.nickName + "&sex=" + std::to_string(info.sex) +
                           "&sign=" + info.sign;
  return SendCancelable({api::kUpdateUser, token, {}, form}, done);
}

void CDataCenter::RequestUserMessageCount(Text token, Completion done) {
  Send({api::kMessageCount, token}, done);
}

void CDataCenter::RequestUserMessages(Text token, Text action_type, int page, int rows,
                                      bool vip_extension, Completion done) {
  const Query query = {{"actionType", action_type},
                       {"vipExtension", vip_extension ? "true" : "false"},
                       {"page", page},
                       {"rows", rows}};
  Send({api::kMessages, token, query}, done);
}
