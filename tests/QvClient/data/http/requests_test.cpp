#include <glog/logging.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

#include "QvClient/data/channel/drama.h"
#include "QvClient/data/channel/history.h"
#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/json/reply.h"
#include "tests/support/api/api_fixture.h"
#include "tests/support/main/log_text.h"
#include "utility/encrypt.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using Completion = CDataCenter::Completion;

constexpr char kJson[] = "application/json";
constexpr char kForm[] = "application/x-www-form-urlencoded";

struct Case {
  std::function<void(CDataCenter&, Completion)> call;
  std::string request_line;
  std::string body = "";
  std::string content_type = kJson;
  std::string token = "T";
};

#define CALL(...) [](CDataCenter& api, Completion done) { api.__VA_ARGS__; }

// clang-format off
const Case kCases[] = {
  {CALL(RequestGlobalConfig("T", done)), "GET /constant/get/all"},
  {CALL(RequestChannelNavigator("T", done)), "GET /client/navigator"},
  {CALL(RequestTopHome("T", done)), "GET /top/home"},
  {CALL(RequestPopupList("T", done)), "GET /client/popups"},
  {CALL(RequestUpdateInfo("T", done)), "GET /getLastestVersion"},
  {CALL(RequestManualUpdateInfo("T", done)),
   "GET /app/version/check/newest?&aliId=DEVICE&ct=win_jz&cv=0.0.0&token=T"},
  {CALL(RequestUninstallCancel("T", "{}", done)), "POST /behavior/v4/user/uninstall/cancel", "{}"},
  {CALL(RequestUploadToken("T", "comment", "a&b#.png", done)),
   "GET /qiniu/temporary/token?&originalFilename=a%26b%23.png&type=comment"},

  {CALL(RequestChannelPage("T", "HOME", 1, done)),
   "GET /v3plus/index/channel?&pageNum=1&position=HOME"},
  {CALL(RequestSectionSearchChange("T", 7, 2, done)),
   "GET /section/search/change?&cursor=2&sectionId=7"},
  {CALL(RequestTopDramaList("T", 7, 1, 40, done)),
   "GET /top/drama/list?&pageNum=1&pageSize=40&topId=7"},
  {CALL(RequestDramaFilter(done)), "GET /drama/app/get_drama_filter", "", kJson, ""},
  {CALL(RequestDramaFilterSearch("{}", done)),
   "POST /drama/app/drama_filter_search", "{}", kJson, ""},
  {CALL(RequestUpcomingDramaList("T", {2, 0, "%E7%BE%8E", "", 3, 10}, done)),
   "GET /schedule/play/upcoming/query"
   "?&dramaType=&location=%E7%BE%8E&orderType=2&page=3&playMonthType=0&rows=10"},
  {CALL(RequestUpcomingDramaInfoList("T", {1, 5000000000}, done)),
   "POST /activity/task/share-new-drama", "[1,5000000000]"},
  {CALL(RequestUpcomingDramaInfo("T", 7, done)), "POST /activity/task/share-new-drama", "[7]"},
  {CALL(RequestPlayDateSchedule("T", "2024-05-06", 1, 20, done)),
   "GET /schedule/play/date/query?&page=1&playShowDate=2024-05-06&rows=20"},

  {CALL(RequestDramaDetail("T", {7, "", "HD", true, false, true}, done)),
   "GET /app/drama/page"
   "?&dramaId=7&episodeSid=&hsdrOpen=0&isAgeLimit=0&quality=HD&retryFlag=1&tria4k=1"},
  {CALL(RequestDramaPlay("T", {7, "8", "HD", false, true, false}, 3, done)),
   "GET /app/drama/play?&dramaId=7&episodeSid=8&hsdrOpen=1&isAgeLimit=0&quality=HD&tria4k=0"},
  {CALL(RequestDramaDesc("T", 7, done)), "GET /drama/detail/intro?&dramaId=7"},
  {CALL(RequestDramaSecondaryDetail("T", 7, done)), "GET /drama/detail/secondary?&dramaId=7"},
  {CALL(RequestRecommendDramas("T", 7, done)),
   "GET /drama/detail/recommend?&dramaId=7&isRecByUser=1"},
  {CALL(RequestVideoQualityPriorityList("T", 7, true, done)),
   "GET /watch/v4/priority_video_quality/get_priority_video_quality_config?&hsdrOpen=1&seasonId=7"},
  {CALL(RequestEpisodeDownloadUrl("T", {"7", "8", "title", "tag", "cover", "HD"}, done)),
   "GET /app/drama/download?&episodeSid=8&hsdrOpen=0&quality=HD&seasonId=7&subtitle=0"},

  {CALL(RequestCommentStatusReport("T", 5, 7, done)),
   "GET /drama/comment/status/report?&dramaId=7&userId=5"},
  {CALL(RequestCommentScore("T", 7, done)), "GET /drama/comment/qv?&type=DRAMA_COMMENT&typeId=7"},
  {CALL(RequestCommentAuthorDetail("T", 7, done)),
   "GET /drama/comment/author/detail?&type=DRAMA_COMMENT&typeId=7"},
  {CALL(RequestDramaCommentList("T", 7, 2, 10, done)),
   "GET /drama/comment/list?&page=2&rows=10&sort=likeCount&type=DRAMA_COMMENT&typeId=7"},
  {CALL(RequestDramaCommentDetail("T", 9, done)), "GET /drama/comment/detail?&id=9"},
  {CALL(RequestCommentListPage("T", 7, 2, 10, "id", done)),
   "GET /comment/list?&page=2&rows=10&sort=id&type=DRAMA&typeId=7"},
  {CALL(RequestCommentList("T", 9, done)),
   "GET /comment/list"
   "?&isShowAllChildId=true&page=1&rows=20&sort=createTime&spoiler=true&type=DRAMA_COMMENT&typeId=9"},
  {CALL(RequestCommentReplies("T", 9, 2, 10, done)),
   "GET /comment/replies?&id=9&page=2&rows=10&sort=createTime"},
  {CALL(UploadDramaComment("T", {0, 7, 8, "\"好\"", {"k"}}, done)), "POST /drama/comment",
   R"({"content":"\"好\"","images":[{"url":"k","width":0,"height":0}],"score":"8",)"
   R"("type":"DRAMA_COMMENT","typeId":7,"source":"win"})"},
  {CALL(UploadDramaComment("T", {9, 7, 2, "", {}}, done)), "POST /drama/comment",
   R"({"content":"","images":[],"score":"2","type":"DRAMA_COMMENT","typeId":7,"source":"win","id":9})"},
  {CALL(UploadCommentReply("T", {7, 5, 1, "DRAMA", "a", {}}, done)), "POST /comment/create",
   R"({"type":"DRAMA","typeId":7,"authorId":5,"content":"a","images":[],"msgLevel":1})"},
  {CALL(UploadCommentReply("T", {9, 5, 2, "DRAMA", "a", {}}, done)), "POST /comment/create",
   R"({"type":"DRAMA","typeId":0,"authorId":5,"content":"a","images":[],"msgLevel":2,)"
   R"("reply2Id":9,"reply2UseId":5})"},
  {CALL(RequestDeleteDramaComment("T", 9, done)), "DELETE /drama/comment?&id=9"},
  {CALL(RequestDeleteComment("T", 9, done)), "GET /comment/delete?&id=9"},
  {CALL(RequestAddUserLike("T", CommentKind::kComment, 9, done)),
   "GET /client/like?&targetId=9&type=COMMENT"},
  {CALL(RequestCancelUserLike("T", CommentKind::kDramaComment, 9, done)),
   "DELETE /client/like?&targetId=9&type=DRAMA_COMMENT"},
  {CALL(RequestReportComment("T", CommentKind::kComment, 9, done)),
   "POST /accuse/create?&accuseType=COMMENT&id=9"},
  {CALL(RequestRealTimeDanmuList("7", "EPISODE", "8", true, done)),
   "GET /danmu/5.1-version/realTimeList?&choiceDanmu=1&dramaId=7&type=EPISODE&typeId=8",
   "", kJson, ""},
  {CALL(UploadDanmu("T", {{"content", "%E5%A5%BD"}, {"timeline", "4"}}, done)),
   "POST /danmu/add?&content=%E5%A5%BD&timeline=4", "", kForm},

  // The service's cursor goes back as it came, but for what would break the query.
  {CALL(Search("T", u"好&", "[1,\"a b\"]&x=#9%+/é", 20, done)),
   "GET /search/content?&keywords=%E5%A5%BD%26&order=match"
   "&search_after=[1,\"a%20b\"]%26x=%239%+/%C3%A9&size=20"},
  {CALL(SearchLenovo("T", u"好", done)), "GET /search/lenovo?&keywords=%E5%A5%BD"},
  {CALL(RequestHotSearchList("T", 1, 10, done)),
   "GET /top/winZelk/drama/list?&pageNum=1&pageSize=10"},
  {CALL(RequestMixedSearch("T", u"山 海", "", 10, done)),
   "GET /search/comprehensive/precise-mixed?&keywords=%E5%B1%B1%20%E6%B5%B7&searchAfter=&size=10"},
  {CALL(RequestMixedSearch("T", u"a", "7\t8", 10, done)),
   "GET /search/comprehensive/precise-mixed?&keywords=a&searchAfter=7%098&size=10"},
  {CALL(RequestSearchRecommend("T", 7, done)), "GET /search/comprehensive/recommend?&dramaId=7"},

  {CALL(RequestHistoryData("T", 1, 10, done)), "GET /user/history/list?&pageNum=1&pageSize=10"},
  {CALL(RequestClearHistory("T", done)), "POST /user/history/clear-all", "", kForm},
  {CALL(RequestIsFavorite("T", 7, done)),
   "GET /behavior/v4/existence/subscriptions/season?&idString=7"},
  {CALL(RequestAddFavorite("T", 7, done)), "POST /behavior/v4/focus/season?&seasonId=7"},
  {CALL(RequestDeleteFavorite("T", 7, done)), "POST /behavior/v4/focus/cancel-season?&seasonId=7"},
  {CALL(RequestFavoriteList("T", 1, 10, true, done)),
   "POST /user/v4/subscribe/seasons?&order=DESC&page=1&rows=10&sort=seasonCreateTime"},
  {CALL(RequestDeleteFavoriteDramas("T", {"7", "8&"}, done)),
   "POST /behavior/v4/favourite/cancel-season?&seasonIdStr=7,8%26"},

  {CALL(RequestSMSCode("T", "+86", "139", done)),
   "GET /user/verification-code/sms?&countryCode=%2B86&mobile=139"},
  {CALL(RequestLoginInfo("+86", "139", "1&2", done)),
   "POST /auth/login/mobile?&captchaSms=1%262&countryCode=%2B86&mobile=139", "", kForm, ""},
  {CALL(RequestQrCodeLoginMark(done)), "GET /scan/mark", "", kJson, ""},
  {CALL(RequestQrCodeLoginStatus("a=b", done)),
   "GET /scan/status?&mark=a%3Db", "", kJson, ""},
  {CALL(RequestUserInfo("T", done)), "GET /client/user/info"},
  {CALL(RequestLogout("T", done)), "POST /client/logout"},
  {CALL(RequestUpdateUserInfo("T", {1, "%E5", "b", "c", "s", "d", "k"}, done)),
   "POST /user/updateUser",
   "birthday=b&city=c&deviceId=d&headImgUrl=k&nickName=%E5&sex=1&sign=s", kForm},
  {CALL(RequestUpdateUserInfo("T", {0, "a", "1996/05 20", "", "&", "", "up/a&b=c.jpg"}, done)),
   "POST /user/updateUser",
   "birthday=1996/05%2020&city=&deviceId=&headImgUrl=up/a%26b%3Dc.jpg&nickName=a&sex=0&sign=%26",
   kForm},
  {CALL(RequestUserMessageCount("T", done)), "GET /v3plus/user/msgCount"},
  {CALL(RequestUserMessages("T", "like", 1, 20, true, done)),
   "GET /user/message?&actionType=like&page=1&rows=20&vipExtension=true"},
};
// clang-format on

TEST_F(ApiTest, EveryRequestGoesOutInItsShapeAndCompletesOnTheUiThread) {
  for (const Case& expected : kCases) {
    SCOPED_TRACE(expected.request_line);
    expected.call(api_, Keep());
    ASSERT_EQ(Answer(), kAccepted);
    const test::ReceivedRequest request = LastRequest();
    EXPECT_EQ(request.method + " " + request.target, expected.request_line);
    EXPECT_EQ(request.body, expected.body);
    EXPECT_EQ(request.Field("Content-Type"), expected.content_type);
    EXPECT_EQ(request.Field("token"), expected.token);
    EXPECT_EQ(request.Field("aliId") + request.Field("ct") + request.Field("cv"),
              "DEVICEwin_jz0.0.0");
    const bool is_signed =
        request.Path().starts_with("/app/drama/") || request.Path().ends_with("/sms");
    EXPECT_EQ(request.Field("x-ca-sign").empty(), !is_signed);
    EXPECT_EQ(request.Field("uet"), request.Path() == "/app/drama/download" ? "8" : "");
  }
}

TEST_F(ApiTest, SignatureCoversTheSentQueryAndTheServersTime) {
  constexpr std::int64_t kServerTime = 1'000'000'000'000;
  CQvClientEnvManager::GetInstance().SetServerTimestamp(kServerTime);
  api_.RequestSMSCode("T", "+86", "", Keep());
  Answer();

  const std::string time = LastRequest().Field("t");
  EXPECT_NEAR(std::stoll(time), kServerTime, 60'000);
  const std::string source = "GET\naliId:DEVICE\nct:win_jz\ncv:0.0.0\nt:" + time +
                             "\n/user/verification-code/sms?countryCode=%2B86&mobile";
  EXPECT_EQ(utility::encrypt::base64::Base64Decode(LastRequest().Field("x-ca-sign")),
            utility::encrypt::hmac::HMacSha256(source, "secret"));
}

TEST_F(ApiTest, EditionAAsksForSubtitlesAndDeclaresOnlyRealBodies) {
  SetEdition(kEditionA);
  api_.RequestDramaDetail("T", {}, Keep());
  Answer();
  EXPECT_THAT(LastRequest().target, HasSubstr("&subtitle=3"));
  EXPECT_EQ(LastRequest().Field("Content-Type"), "");

  api_.RequestDramaPlay("T", {}, 0, Keep());
  Answer();
  EXPECT_THAT(LastRequest().target, Not(HasSubstr("subtitle")));

  api_.RequestDramaFilterSearch("{}", Keep());
  Answer();
  EXPECT_EQ(LastRequest().Field("Content-Type"), kJson);
}

TEST_F(ApiTest, AnErrorBodyIsHandedOverAndABrokenAnswerIsEmpty) {
  script_ = [](const test::ReceivedRequest& request) {
    if (request.Path() == "/top/home") return test::Reply{"", test::Reply::Ending::kReset};
    return test::Reply::Http(500, "busy", {"ServerTimeStamp: 42"});
  };
  api_.RequestTopHome("", Keep());
  EXPECT_EQ(Answer(), "");
  api_.RequestIpChange("", [done = Keep()](const utility::net::HttpResponse& response) {
    done(response.body + response.headers.at("ServerTimeStamp"));
  });
  EXPECT_EQ(Answer(), "busy42");

  api_.RequestDeleteFavoriteDramas("T", {}, Keep());
  EXPECT_EQ(Answer(), "");
  EXPECT_EQ(server_.Requests().size(), 2u);
}

TEST_F(ApiTest, ADestroyedOwnerReceivesNothing) {
  std::vector<std::string> completed;
  const auto record = [&](const char* name) {
    return CDataCenter::Parsed(CDataCenter::ReadText,
                               [&completed, name](const auto&) { completed.push_back(name); });
  };
  CancelableClient survivor;
  const TaskToken kept = api_.RequestQrCodeLoginMark(record("kept"));
  survivor.AddTaskToken(kept);
  {
    CancelableClient owner;
    owner.AddTaskToken(api_.RequestReportComment("T", CommentKind::kComment, 9, record("gone")));
  }
  Drain(kThreadNet);

  EXPECT_THAT(completed, testing::ElementsAre("kept"));
  EXPECT_EQ(LastRequest().Path(), "/accuse/create") << "what the user asked for is still sent";
  EXPECT_FALSE(survivor.RemoveTaskToken(kept)) << "a completed request's token leaves by itself";
}

// The answer is already queued for the UI thread when its owner goes, and when the owner gives up
// its earlier requests.
TEST_F(ApiTest, AnAnswerOnItsWayToTheUiThreadIsDroppedWithItsOwner) {
  std::vector<std::string> completed;
  const auto record = [&](const char* name) {
    return CDataCenter::Parsed(CDataCenter::ReadText,
                               [&completed, name](const auto&) { completed.push_back(name); });
  };
  CancelableClient kept_requests;
  auto owner = std::make_unique<CancelableClient>();
  owner->AddTaskToken(api_.RequestTopHome("T", record("destroyed")));
  kept_requests.AddTaskToken(api_.RequestPopupList("T", record("given up")));
  CancelableClient survivor;
  survivor.AddTaskToken(api_.RequestUserInfo("T", record("kept")));
  // Tasks of one thread run in order, so the answers wait on the UI thread once this has run. The
  // UI thread does not run them meanwhile: it only waits here.
  std::promise<void> posted;
  nbase::ThreadManager::PostTask(kThreadNet, [&posted] { posted.set_value(); });
  posted.get_future().wait();

  owner = nullptr;
  kept_requests.CancelTaskTokens();
  Drain(kThreadNet);

  EXPECT_THAT(completed, testing::ElementsAre("kept"));
  EXPECT_EQ(server_.Requests().size(), 3u);
}

TEST_F(ApiTest, AParsedRecordArrivesWholeOnTheUiThread) {
  script_ = [](const test::ReceivedRequest&) {
    return test::Reply::Http(200,
                             R"({"code":"0000","data":{"dramaId":7,"title":"长夜","author":{},)"
                             R"("actorList":[{"chineseName":"甲"},{"chineseName":"乙"}]}})");
  };
  std::atomic<bool> parsed_on_ui = true;
  const auto parse = [&](std::string_view body) {
    parsed_on_ui = nbase::ThreadManager::IsCurrentThread(kThreadUi);
    return channel::drama_parser::ReadDesc(body);
  };
  std::optional<channel::DramaDescStruct> desc;
  api_.RequestDramaDesc("T", 7, CDataCenter::Parsed(parse, [&, done = Keep()](const auto& reply) {
                          if (reply.record()) desc = *reply.record();
                          done("parsed");
                        }));

  ASSERT_EQ(Answer(), "parsed");
  EXPECT_FALSE(parsed_on_ui);
  EXPECT_EQ(desc->dramaId, 7);
  EXPECT_EQ(desc->title, u"长夜");
  ASSERT_EQ(desc->actorList.size(), 2u);
  EXPECT_EQ(desc->actorList[1].chineseName, u"乙");
}

// What a completion learns: a reply that failed, one the service refused with its own word, or a
// record. Nothing that did not come or did not read reaches it as an empty record.
TEST_F(ApiTest, ACompletionLearnsWhetherItsRequestFailedWasRefusedOrWasRead) {
  struct Case {
    const char* name;
    test::Reply reply;
    std::string outcome;
  };
  const std::string desc =
      R"({"code":"0000","data":{"dramaId":7,"title":"长夜","author":{},"actorList":[]}})";
  const std::vector<Case> cases = {
      {"read", test::Reply::Http(200, desc), "read 7"},
      {"refused", test::Reply::Http(200, R"({"code":"2004","msg":"已下架"})"),
       "refused 2004 已下架"},
      {"refused, even beside an error status", test::Reply::Http(404, R"({"code":"1","msg":"无"})"),
       "refused 1 无"},
      {"no answer", test::Reply{"", test::Reply::Ending::kReset}, "failed"},
      {"a server error", test::Reply::Http(503, desc), "failed"},
      {"an HTML page", test::Reply::Http(200, "<html>Access denied</html>"), "failed"},
      {"data of the wrong shape", test::Reply::Http(200, R"({"code":"0000","data":[]})"), "failed"},
      {"a code that is no text", test::Reply::Http(200, R"({"code":0,"data":{}})"), "failed"},
      {"a word too long to show",
       test::Reply::Http(200, R"({"code":"2004","msg":")" + std::string(1025, 'x') + R"("})"),
       "failed"},
  };
  for (const Case& each : cases) {
    script_ = [&](auto&) { return each.reply; };
    api_.RequestDramaDesc(
        "T", 7,
        CDataCenter::Parsed(channel::drama_parser::ReadDesc, [done = Keep()](const auto& reply) {
          done(reply.Match(
              [](const channel::DramaDescStruct& d) { return "read " + std::to_string(d.dramaId); },
              [](const api::Refusal& no) { return "refused " + no.code + " " + no.msg; },
              [] { return std::string("failed"); }));
        }));
    EXPECT_EQ(Answer(), each.outcome) << each.name;
  }
}

TEST_F(ApiTest, AnAcknowledgementIsAcceptedOnlyForTheSuccessCode) {
  EXPECT_TRUE(json_util::ReadAck(kAccepted).IsRead());
  EXPECT_EQ(json_util::ReadAck(R"({"code":"3001","msg":"未登录"})").refusal()->msg, "未登录");
  EXPECT_TRUE(json_util::ReadAck("").IsFailed());
  EXPECT_TRUE(json_util::ReadAck(R"({"data":{}})").IsFailed());
  EXPECT_TRUE(json_util::ReadAck(R"({"code":"3001","msg":")" + std::string(1025, 'x') + R"("})")
                  .IsFailed());
}

// However long the reply, its log line quotes only its beginning, and cuts no character in two.
TEST_F(ApiTest, ALogLineQuotesAtMostAKibibyteOfAReply) {
  std::string huge(1023, 'x');
  while (huge.size() < 100'000) huge += "长";
  huge += "长夜";
  const std::string lines[] = {
      R"({"code":"3001","msg":")" + huge + R"("})",
      R"({"code":")" + huge + R"(","msg":"无"})",
  };
  for (const std::string& reply : lines) {
    LogText log;
    EXPECT_FALSE(channel::drama_parser::ReadDesc(reply).IsRead());
    std::istringstream text(log.Get());
    int quoted = 0;
    for (std::string line; std::getline(text, line);) {
      EXPECT_LT(line.size(), 1200u) << line.substr(0, 80);
      EXPECT_THAT(line, Not(HasSubstr("长夜")));
      quoted += line.find("xxx") != std::string::npos;
    }
    EXPECT_EQ(quoted, 1) << reply.substr(0, 40);
  }
  EXPECT_EQ(json_util::Quote(std::string(1023, 'x') + "长"), std::string(1023, 'x') + "...");
}

TEST_F(ApiTest, HistoryGoesOutInBatchesUntilOneIsRefusedAndNamesTheAcceptedSeasons) {
  std::atomic<int> accepted = 4;
  script_ = [&](auto&) {
    return test::Reply::Http(200, accepted-- > 0 ? kAccepted : R"({"code":"1"})");
  };
  channel::HistoryList records(101);
  for (std::size_t i = 0; i < records.size(); ++i) records[i].seasonId = std::to_string(i);
  const auto upload = [&] {
    api_.UploadHistory("T", records, [done = Keep()](auto& last, auto& seasons) {
      const std::string outcome = last.IsRead()    ? "accepted"
                                  : last.refusal() ? "refused " + last.refusal()->code
                                                   : "failed";
      done(outcome + " " + std::to_string(seasons.size()));
    });
    return Answer();
  };

  EXPECT_EQ(upload(), "accepted 101");
  std::vector<long> sizes;
  for (const auto& request : server_.Requests())
    sizes.push_back(std::ranges::count(request.body, '{'));
  EXPECT_THAT(sizes, testing::ElementsAre(50, 50, 1));
  EXPECT_THAT(LastRequest().body, HasSubstr(R"("seasonId":"100")"));

  // One batch more is accepted, and only its seasons count as uploaded.
  EXPECT_EQ(upload(), "refused 1 50");
  EXPECT_EQ(server_.Requests().size(), 5u);
}

TEST_F(ApiTest, TheLogHoldsNoSecret) {
  LogText log;
  api_.RequestLoginInfo("+86", "SECRET", "SECRET", {});
  api_.RequestQrCodeLoginStatus("SECRET&x=SECRET", {});
  api_.RequestManualUpdateInfo("SECRET", {});
  Drain(kThreadNet);

  EXPECT_THAT(log.Get(), HasSubstr("mobile?&captchaSms=***&countryCode=%2B86&mobile=*** takes "));
  EXPECT_THAT(log.Get(), Not(HasSubstr("SECRET")));
}

}  // namespace
