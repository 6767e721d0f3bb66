// The client's own requests and parsers against the service. One bad key blanks a whole record, so
// the tests look for records that are full.

#include <gmock/gmock.h>

#include <ctime>
#include <set>

#include "QvClient/data/channel/drama.h"
#include "QvClient/data/channel/drama_filter.h"
#include "QvClient/data/channel/history.h"
#include "QvClient/data/channel/page.h"
#include "QvClient/data/channel/popup.h"
#include "QvClient/data/channel/schedule.h"
#include "QvClient/data/channel/top.h"
#include "QvClient/data/config/edition.h"
#include "QvClient/data/config/global_config.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/http/request_params.h"
#include "QvClient/data/login/user.h"
#include "QvClient/data/search/search.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/data/update/update_info.h"
#include "platform/base/thread.h"
#include "tests/support/api/body_keeper.h"
#include "tests/support/main/environment.h"
#include "tests/support/service/service.h"
#include "tests/tools/local_service/fetch.h"
#include "utility/encrypt.h"
#include "utility/service_config.h"
#include "utility/string.h"

namespace {

using namespace channel;
using namespace local_service;
using login::login_parser::ReadLoginInfo;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;

// The record that was read, or an empty one for a refusal or a failure.
template <typename Record>
Record RecordOf(const api::Reply<Record>& reply) {
  return reply.record() ? *reply.record() : Record();
}

// What the client reads from an answer, which must read.
template <typename Record>
Record Got(const api::Reply<Record>& reply) {
  // The failure is not fatal, so the test goes on with an empty record. Code that then indexes a
  // list checks its size first or uses at(), which throws instead of reading past the end.
  EXPECT_TRUE(reply.IsRead());
  return reply.record() ? *reply.record() : Record();
}

// Takes narrow and wide text alike, since it calls nothing but empty().
bool AllSet(const auto&... texts) {
  return (!texts.empty() && ...);
}

std::string Decrypt(const std::string& url, const std::string& sign) {
  using namespace utility::encrypt;
  // The key is cut from the sign that came with the address: characters 4 to 19, so
  // "abcd0123456789abcdefxyz" would give "0123456789abcdef". An address therefore decrypts only
  // with the sign of its own answer, and a sign of fewer than four characters makes substr throw.
  return aes::PKCS5Decode(base64::Base64Decode(url), sign.substr(4, 16),
                          utility::GetServiceConfig().stream_iv);
}

// The test's thread stands in for all of the client's.
class ClientAgreementTest : public testing::Test {
 protected:
  ClientAgreementTest() {
    // With every id on this thread, what the client posts to any of its threads runs on loop_,
    // which is built before this body. No locking is needed between a completion and the test.
    for (int id = 0; id < kThreadCount; ++id) nbase::ThreadManager::RegisterThread(id);
  }
  ~ClientAgreementTest() override {
    nbase::ThreadManager::UnregisterThread();
    // The members are destroyed after this body, so the data center shuts down while the loop and
    // the service still exist.
    CDataCenter::GetInstance().Shutdown();
    // The edition outlives the fixture. The test that switches to edition A would otherwise pass
    // it on to the next one.
    SetEdition(kEditionB);
  }

  // The first text that the request's completion is given.
  template <typename Method, typename... Arguments>
  std::string Ask(Method method, const Arguments&... arguments) {
    // Tells an empty answer from one that has not come yet. The completion goes in as the last
    // argument, and since default arguments are lost through a member pointer, a call must spell
    // out all the others.
    std::optional<std::string> body;
    (CDataCenter::GetInstance().*method)(arguments..., test::BodyKeeper(body));
    EXPECT_TRUE(test::WaitFor([&] { return body.has_value(); }));
    return body.value_or("");
  }

  DramaDetailStruct Detail(const std::string& token, const DramaQuery& query) {
    return Got(drama_parser::ReadDetail(Ask(&CDataCenter::RequestDramaDetail, token, query)));
  }

  void ExpectServed(const std::string& url) {
    // Many records share a picture, so an address is fetched just the first time that it turns up.
    // The request asks for one byte: 206 shows that the file exists and that ranges work, without
    // loading it whole. A service that ignored the range would answer 200 and fail.
    if (served_.insert(url).second) {
      EXPECT_EQ(Fetch(url, {"Range: bytes=0-0"}).status, 206) << url;
    }
  }

  // An empty list fails too, so that a loop over no cards cannot pass for full records. Covers
  // come without a size suffix, which is added before the fetch.
  void ExpectFull(const std::vector<AlbumStruct>& cards) {
    EXPECT_FALSE(cards.empty());
    for (const AlbumStruct& card : cards) {
      EXPECT_TRUE(card.dramaId > 0 &&
                  AllSet(card.title, card.subTitle, card.year, card.plotTypeList));
      ExpectServed(card.coverUrl + "-w400jpg");
    }
  }

  nbase::MessageLoop loop_;
  test::Service service_;
  // Addresses already checked. Each test has its own fixture, so the set starts empty.
  std::set<std::string> served_;
};

TEST_F(ClientAgreementTest, ChannelsAreFull) {
  const auto channels = Got(navigator_parser::Read(Ask(&CDataCenter::RequestChannelNavigator, "")));
  ASSERT_THAT(channels, SizeIs(8));
  for (const auto& channel : channels) {
    SCOPED_TRACE(channel.target);
    const auto page =
        Got(page_parser::Read(Ask(&CDataCenter::RequestChannelPage, "", channel.target, 1)));
    // Comparing two truth values checks both directions: the named channel and those with an id
    // above 100000000 must have no sections, and any other must have some. The next check does the
    // same for the banners: the default channel has exactly seven, and no other channel may have
    // seven.
    EXPECT_EQ(page.sections.empty(),
              channel.target == demo::kEmptyChannel || channel.id > 100000000);
    EXPECT_EQ(page.bannerTop.banners.size() == 7, channel.isDefault);
    for (const auto& banner : page.bannerTop.banners) {
      EXPECT_TRUE(AllSet(banner.title, banner.cover, banner.redirectUrl));
      ExpectServed(banner.imgUrl + "-w2400jpg");
      // The thumbnail's label names the drama; its picture, unlike the poster, must not.
      ExpectServed(banner.cover + "-w200jpg");
      EXPECT_THAT(banner.cover, Not(HasSubstr("/poster-"))) << banner.targetUrl;
      // An id of 0 stands for no related video, so there is no link to fetch.
      if (banner.relatedVideo.id != 0) ExpectServed(banner.relatedVideo.videoPlayLink);
    }
    for (const auto& section : page.sections) {
      ASSERT_THAT(section.sectionContents, SizeIs(testing::Ge(8)));
      // Tiles in this kind of section are checked for their icons only; the card check and the
      // paging check below are skipped.
      if (section.sectionType == "MAGIC_CUBE") {
        for (const auto& tile : section.sectionContents) ExpectServed(tile.icon + "-w400jpg");
        continue;
      }
      ExpectFull(section.sectionContents);
      // Changing a section by 6 must go on where the first six cards end: the first new card is
      // the one at index 6, the seventh. That index exists because the size check above demands at
      // least eight.
      const auto next = Got(page_parser::ReadSection(
          Ask(&CDataCenter::RequestSectionSearchChange, "", section.id, 6)));
      ASSERT_FALSE(next.empty());
      EXPECT_EQ(next[0].dramaId, section.sectionContents[6].dramaId);
    }
  }
}

TEST_F(ClientAgreementTest, EveryRankingAndEveryFilterOptionFindsDramas) {
  const auto lists = Got(top_parser::ReadTopData(Ask(&CDataCenter::RequestTopHome, "")));
  ASSERT_THAT(lists, SizeIs(6));
  for (const auto& list : lists) {
    EXPECT_FALSE(list.topList.empty());
    for (const auto& tag : list.topList) {
      const auto entries = Got(
          top_parser::ReadTopDramaData(Ask(&CDataCenter::RequestTopDramaList, "", tag.id, 1, 40)));
      ExpectFull({entries.begin(), entries.end()});
    }
  }

  using namespace drama_filter_parser;
  using Query = DramaFilterQueryStruct;
  const auto search = [&](const Query& query) {
    // A refusal becomes an empty list here. The callers notice it through ExpectFull or through
    // the count of dramas.
    return RecordOf(ReadFilteredDrama(
        Ask(&CDataCenter::RequestDramaFilterSearch, SerializeFilterQuery(query))));
  };
  // Reads the whole catalogue in four pages of 40. The insertion fails when a drama is on two
  // pages, and the final count fails when one is missing. Four such pages hold 160 dramas, so a
  // larger catalogue needs more pages here.
  std::set<int> seen;
  for (const int page : {1, 2, 3, 4}) {
    for (const auto& card : search({.page = page, .rows = 40}))
      EXPECT_TRUE(seen.insert(card.dramaId).second);
  }
  EXPECT_THAT(seen, SizeIs(demo::kReleasedDramas));

  // Leads from the type of a filter row to the query field that its options fill. The size check
  // and at() make the test fail when the service offers a row that is not listed here.
  const std::map<std::string, std::string Query::*> fields{
      {"sort", &Query::sort},         {"dramaType", &Query::dramaType},
      {"plotType", &Query::plotType}, {"area", &Query::area},
      {"year", &Query::year},         {"contentLabel", &Query::contentLabel}};
  const auto rows = Got(ReadFilter(Ask(&CDataCenter::RequestDramaFilter)));
  ASSERT_EQ(rows.size(), fields.size());
  for (const auto& row : rows) {
    for (const auto& option : row.dramaFilterItemList) {
      SCOPED_TRACE(option.displayName);
      // One page has to hold the whole catalogue, or the comparison of sizes below breaks; mind
      // this when the number of released dramas nears 100.
      Query query{.page = 1, .rows = 100};
      query.*fields.at(row.filterType) = option.value;
      const auto cards = search(query);
      ExpectFull(cards);
      // An empty value means no restriction and sorting only reorders, so these must find all
      // dramas. Any other option must leave some out: of 90 dramas, an area may find 1 to 89, but
      // neither none, which ExpectFull rejects, nor 90.
      EXPECT_EQ(cards.size() == seen.size(), option.value.empty() || row.filterType == "sort");
    }
  }
}

TEST_F(ClientAgreementTest, SearchesPageByTheirCursorsAndCarryWhatThePagesShow) {
  using namespace search::search_parser;
  const WString paged = nbase::Utf8ToWide(demo::kPagedKeyword);
  std::vector<std::size_t> sizes;
  std::set<std::int64_t> seen;
  std::string cursor;
  do {
    const auto page = Got(ReadSearchResult(Ask(&CDataCenter::Search, "", paged, cursor, 10)));
    sizes.push_back(page.searchDramaList.size());
    for (const auto& hit : page.searchDramaList) {
      EXPECT_TRUE(seen.insert(hit.id).second);
      EXPECT_TRUE(AllSet(hit.title, hit.classify, hit.year, hit.description, hit.cover));
      ExpectServed(hit.cover + "-w400jpg");
    }
    // The cursor for the next page is that of the last hit. The third page still carries one, so
    // it takes the empty fourth answer to end the loop. The limit of ten pages stops a cursor that
    // never runs out.
    cursor = page.searchDramaList.empty() ? "" : page.searchDramaList.back().searchAfter;
  } while (!cursor.empty() && sizes.size() < 10);
  EXPECT_EQ(sizes.size(), 4);  // Three pages and an empty one.
  EXPECT_EQ(sizes.back(), 0);

  const auto reward = Got(ReadSearchResult(
      Ask(&CDataCenter::Search, "", nbase::Utf8ToWide(demo::kRewardKeyword), "", 10)));
  EXPECT_EQ(reward.activityTips.tipsType, "SUCCESS");
  EXPECT_EQ(reward.activityTips.vipDay, demo::kRewardDays);
  // A refused keyword must not carry the success code. The quotes belong to the text that is
  // sought, so that zeros within a longer number do not count.
  EXPECT_TRUE(Ask(&CDataCenter::Search, "", u"违禁", "", 10).find("\"0000\"") == std::string::npos);

  const WString exact = nbase::Utf8ToWide(demo::kExactKeyword);
  const auto mixed =
      Got(ReadMixedSearchResult(Ask(&CDataCenter::RequestMixedSearch, "", exact, "", 10)));
  ASSERT_THAT(mixed.seasonList, SizeIs(3));
  // The title comes with its matches marked up, so what shows it has to deal with the tags.
  EXPECT_NE(mixed.seasonList[0].title.find(u"<em>"), WString::npos);
  ASSERT_THAT(mixed.seriesList, SizeIs(2));
  EXPECT_THAT(mixed.seriesList[0].seasonList, SizeIs(12));
  EXPECT_TRUE(mixed.preciseOperationRecommend.isOperationRecommend);
  ASSERT_THAT(mixed.preciseRecommendList, SizeIs(2));
  ASSERT_THAT(mixed.fuzzySeasonList, SizeIs(10));
  // This cursor includes its own hit, unlike the one of the plain search above, where no hit may
  // come twice. With ten hits on the first page, the second starts with the tenth again, so
  // whoever joins the pages must drop one. The season matches come with the first page and not
  // with this one.
  const auto next = Got(ReadMixedSearchResult(Ask(&CDataCenter::RequestMixedSearch, "", exact,
                                                  mixed.fuzzySeasonList.back().searchAfter, 10)));
  ASSERT_FALSE(next.fuzzySeasonList.empty());
  EXPECT_EQ(next.fuzzySeasonList[0].id, mixed.fuzzySeasonList.back().id);  // A repeat.
  EXPECT_TRUE(next.seasonList.empty());

  const auto related = Got(ReadSearchRecommendList(
      Ask(&CDataCenter::RequestSearchRecommend, "", mixed.preciseRecommendList[0].id)));
  EXPECT_THAT(related, SizeIs(15));

  const auto hot = Got(ReadHotSearchList(Ask(&CDataCenter::RequestHotSearchList, "", 1, 15)));
  ASSERT_THAT(hot, SizeIs(15));
  for (const auto& item : hot) {
    EXPECT_TRUE(item.dramaId > 0 && AllSet(item.title, item.shortDesc, item.sortValue));
    ExpectServed(item.cover + "-w100jpg");
  }
}

TEST_F(ClientAgreementTest, SchedulesCountFromTheServicesToday) {
  // Noon on 30 June 2031, local time.
  std::tm today{.tm_hour = 12, .tm_mday = 30, .tm_mon = 5, .tm_year = 131, .tm_isdst = -1};
  // The scenario takes a distance from the real clock, not a date. In std::tm, years count from
  // 1900 and months from 0, so 131 and 5 are June 2031, and -1 leaves daylight saving to mktime.
  // Noon keeps the running test well away from midnight, where the service's today would change.
  service_.SetScenario(
      {.clock_offset = std::chrono::seconds(std::mktime(&today) - std::time(nullptr))});

  const auto upcoming = [&](const UpcomingQueryStruct& query) {
    return RecordOf(
        upcoming_parser::ReadUpcomingPage(Ask(&CDataCenter::RequestUpcomingDramaList, "", query)));
  };
  EXPECT_FALSE(upcoming({.page = 2}).isEnd);
  EXPECT_TRUE(upcoming({.page = 3}).isEnd);
  // Today is the last day of its month, so the two month filters part at once: type 1 still starts
  // with today, type 2 with 3 July.
  EXPECT_EQ(upcoming({.playMonthType = 1}).content.at(0).firstPlayDesc, "6月30日上线");
  EXPECT_EQ(upcoming({.orderType = 2, .playMonthType = 2}).content.at(0).firstPlayDesc,
            "7月3日上线");
  // The location goes in percent-encoded: E6 97 A5 and E6 9C AC are the UTF-8 bytes of the two
  // characters in the expected area.
  EXPECT_EQ(upcoming({.location = "%E6%97%A5%E6%9C%AC"}).content.at(0).area, "日本");
  const auto all = upcoming({.rows = 100}).content;
  ASSERT_THAT(all, SizeIs(demo::kUpcomingDramas));
  for (const auto& drama : all) {
    EXPECT_TRUE(AllSet(drama.title, drama.intro, drama.dramaTypeDesc));
    // A drama without a preview video has two pictures, one with a preview has a single picture.
    EXPECT_EQ(drama.horizontalImageList.size(), drama.previewInfo.url.empty() ? 2u : 1u);
    for (const auto& picture : drama.horizontalImageList) ExpectServed(picture + "-w1200jpg");
  }

  const std::string token = service_.SignIn(demo::kPlainPhone);
  const auto id = all[0].dramaId;
  // Adds the same favorite twice. The second request gets 3001 instead of success, and the drama
  // must still be marked as subscribed for this token afterwards.
  EXPECT_THAT(Ask(&CDataCenter::RequestAddFavorite, token, id), HasSubstr("0000"));
  EXPECT_THAT(Ask(&CDataCenter::RequestAddFavorite, token, id), HasSubstr("3001"));
  const auto info = Got(upcoming_parser::ReadUpcomingDramaInfo(
      Ask(&CDataCenter::RequestUpcomingDramaInfo, token, id)));
  EXPECT_TRUE(info.dramaDetails.at(0).subscribeFlag);

  const auto day = [&](const char* date, int page) {
    return RecordOf(playdate::read_playdate_page(
        Ask(&CDataCenter::RequestPlayDateSchedule, "", date, page, 20)));
  };
  EXPECT_FALSE(day("2031-06-30", 1).isEnd);
  EXPECT_TRUE(day("2031-06-30", 2).isEnd);
  // Both days count from the clock set above: 23 June is seven days back and reads as already
  // updated, while 6 July is six days ahead and has no entries yet.
  EXPECT_THAT(day("2031-06-23", 1).content.at(0).tvStatusDesc, HasSubstr("已更新"));
  EXPECT_THAT(day("2031-07-06", 1).content, IsEmpty());
}

TEST_F(ClientAgreementTest, EveryDramaPlaysWhatItsAccessAllows) {
  SetEdition(kEditionA);
  // The upper bound is included, so the loop visits one id more than there are released dramas.
  for (int id = demo::kFreeDrama; id <= demo::kFreeDrama + demo::kReleasedDramas; ++id) {
    SCOPED_TRACE(id);
    const auto detail = Detail("", {.dramaId = id});
    const auto& stream = detail.watchInfo.m3u8;
    ASSERT_EQ(detail.dramaInfo.title, service_.DramaTitle(id));
    // The expected access: 0 for the refused drama, 2 from the first trailer-only id upwards, 1
    // for the rest. Only 1 comes with a stream address, and 2 must have a trailer that is served.
    // The checks on the stream below therefore run for 1 alone.
    const int access = id == demo::kRefusedDrama ? 0 : id >= demo::kTrailerOnlyDrama ? 2 : 1;
    ASSERT_EQ(detail.authorityInfo.playRestricted, access);
    EXPECT_EQ(stream.url.empty(), access != 1);
    if (access == 2) ExpectServed(detail.trailerList.at(0).url);
    if (access != 1) continue;

    // The query named no episode, so the address must lead to the first one in the list.
    EXPECT_EQ(Decrypt(stream.url, detail.newSign),
              service_.VideoUrl(id) + "?episode=" + detail.episodeList.at(0).sid);
    ExpectServed(service_.VideoUrl(id));
    // Equality again checks both ways: this one drama has an opening and no other may have one.
    // The next line does the same for missing subtitles.
    EXPECT_EQ(stream.openingLength > 0, id == demo::kPrerollDrama);
    EXPECT_EQ(stream.subtitle.empty(), id == demo::kNoSubtitlesDrama);
  }

  // Without a token, a request for AI4K with the trial flag gets its main stream in HD. The AI4K
  // address comes separately in the trial's own field, encrypted under the same sign.
  const auto detail = Detail("", {.dramaId = demo::kLongDrama, .quality = "AI4K", .tria4k = true});
  EXPECT_EQ(detail.episodeList.at(0).feeMode, "free");
  EXPECT_EQ(detail.watchInfo.m3u8.currentQuality, "HD");
  EXPECT_THAT(Decrypt(detail.tria4kPlayInfo.url, detail.newSign),
              StartsWith(service_.VideoUrl(demo::kLongDrama, "AI4K")));
  EXPECT_THAT(Fetch(detail.watchInfo.m3u8.subtitle.at(2).path).body,
              StartsWith("1\n00:00:00.200 --> 00:00:03.900\nThe wind"));
  EXPECT_EQ(Detail("", {.dramaId = demo::kVipDrama}).episodeList.at(0).feeMode, "vip");

  // Asks for the second episode in AI4K with a member's token. The address must name that episode
  // and quality, not the first episode that a plain detail opens with, and it decrypts with the
  // sign of the play answer, not of an earlier detail.
  const DramaQuery second{demo::kVipDrama, std::to_string(demo::EpisodeId(demo::kVipDrama, 2)),
                          "AI4K"};
  const auto reply = drama_parser::ReadPlay(
      Ask(&CDataCenter::RequestDramaPlay, service_.SignIn(demo::kVipPhone), second, 0));
  ASSERT_TRUE(reply.IsRead());
  const PlayStruct& play = *reply.record();
  EXPECT_TRUE(play.privilege);
  EXPECT_EQ(Decrypt(play.m3u8.url, play.newSign),
            service_.VideoUrl(demo::kVipDrama, "AI4K") + "?episode=" + second.episodeSid);

  const int id = demo::kFreeDrama;
  ExpectServed(Got(drama_parser::ReadDesc(Ask(&CDataCenter::RequestDramaDesc, "", id)))
                   .actorList.at(0)
                   .headUrl);
  const auto seasons =
      drama_parser::ReadSeasonList(Ask(&CDataCenter::RequestDramaSecondaryDetail, "", id));
  ASSERT_TRUE(seasons.IsRead());
  EXPECT_THAT(seasons.record()->dramaSeriesList, SizeIs(3));
  ExpectServed(
      Got(drama_parser::ReadRecommendDramaList(Ask(&CDataCenter::RequestRecommendDramas, "", id)))
          .at(0)
          .coverUrl);
}

TEST_F(ClientAgreementTest, AnSmsCodeSignsInOnceAndLogoutEndsTheToken) {
  const auto user = [&](const std::string& token) {
    return RecordOf(
        login::login_parser::ReadPersonalInfo(Ask(&CDataCenter::RequestUserInfo, token)));
  };
  // Each phone comes with whether its membership is valid now and whether it has an expiry time.
  // The lapsed account tells the two apart: its time is still given although the membership is no
  // longer valid.
  for (const auto& [phone, valid, ever] : {std::tuple{demo::kPlainPhone, false, false},
                                           {demo::kVipPhone, true, true},
                                           {demo::kLapsedPhone, false, true},
                                           {demo::kLifetimePhone, true, true}}) {
    SCOPED_TRACE(phone);
    const auto sign_in = [&](const std::string& code) {
      return RecordOf(ReadLoginInfo(Ask(&CDataCenter::RequestLoginInfo, "+86", phone, code))).token;
    };
    Ask(&CDataCenter::RequestSMSCode, "", "+86", phone);
    const std::string code = service_.SmsCode(phone);
    // The order matters. A wrong code yields no token and must not use up the real one, which then
    // works once; the same code is refused after that. RecordOf turns a refusal into an empty
    // record, hence the empty token here and the id of 0 after the logout.
    EXPECT_EQ(sign_in("1"), "");
    const std::string token = sign_in(code);
    EXPECT_EQ(sign_in(code), "");

    const auto info = user(token);
    ExpectServed(info.headImgUrl);
    EXPECT_EQ(info.vipInfo.valid, valid);
    EXPECT_EQ(info.vipInfo.expiredTime > 0, ever);
    Ask(&CDataCenter::RequestLogout, token);
    EXPECT_EQ(user(token).id, 0);
  }
}

TEST_F(ClientAgreementTest, AQrMarkSignsInOnceConfirmedUnlessItExpired) {
  const auto new_mark = [&] {
    const std::string body = Ask(&CDataCenter::RequestQrCodeLoginMark);
    // Ties the client's answer to the mark that the service remembers, so that the steps below act
    // on the mark that the client was given.
    EXPECT_THAT(body, HasSubstr(service_.LastQrMark()));
    return service_.LastQrMark();
  };
  const auto poll = [&](const std::string& mark) {
    return RecordOf(ReadLoginInfo(Ask(&CDataCenter::RequestQrCodeLoginStatus, mark))).mobile;
  };
  const std::string expired = new_mark();
  // An expired mark can no longer be confirmed, and polling it signs nobody in.
  EXPECT_TRUE(service_.ExpireQrMark(expired));
  EXPECT_FALSE(service_.ConfirmQrMark(expired, demo::kVipPhone));
  EXPECT_EQ(poll(expired), "");

  const std::string mark = new_mark();
  EXPECT_EQ(poll(mark), "");
  // The request names a phone but no mark, so the service has to pick the mark itself. Asking for
  // another mark before this line would change what is tested.
  Fetch(service_.media_base() + "/phone?confirm=" + demo::kVipPhone, {}, "POST");
  // The first poll after the confirmation signs in and uses up the mark; the second gets nothing.
  EXPECT_EQ(poll(mark), demo::kVipPhone);
  EXPECT_EQ(poll(mark), "");
}

TEST_F(ClientAgreementTest, AnAccountKeepsTheNewestRecordOfASeason) {
  const std::string token = service_.SignIn(demo::kPlainPhone);
  const auto watched = [](int position, int time) {
    HistoryAlbumStruct record;
    record.seasonId = "1001";
    record.seekToPosition = position;
    record.localTime = time;
    return std::vector{record};
  };
  // The record with the later local time is sent first. The one sent second is older (10 against
  // 20), so the position must stay at 700: the time in the record decides, not the order of
  // arrival. Both name the same season, so one entry remains, and another account sees none of it.
  Ask(&CDataCenter::UploadHistory, token, watched(700, 20));
  Ask(&CDataCenter::UploadHistory, token, watched(300, 10));
  const auto history = [&](const std::string& owner) {
    return RecordOf(
               historyparser::ReadHistoryData(Ask(&CDataCenter::RequestHistoryData, owner, 1, 20)))
        .content;
  };
  EXPECT_THAT(history(token),
              testing::ElementsAre(testing::Field(&HistoryAlbumStruct::seekToPosition, 700)));
  EXPECT_THAT(history(service_.SignIn(demo::kVipPhone)), IsEmpty());
}

TEST_F(ClientAgreementTest, OffersWhatTheScenarioSaysAndKeepsWhatItIsSent) {
  service_.SetScenario({.popups = true,
                        .update = UpdateOffer{.package = "new"},
                        .global_config = {{"popup_frequency", "9"}}});
  EXPECT_EQ(Got(config::parser::ReadGlobalConfig(Ask(&CDataCenter::RequestGlobalConfig, "")))
                .popup_frequency,
            9);
  ExpectServed(
      Got(popup_parser::ReadPopupList(Ask(&CDataCenter::RequestPopupList, ""))).at(0).icon);

  const std::string url =
      RecordOf(update::parser::ReadUpdateInfo(Ask(&CDataCenter::RequestUpdateInfo, "")))
          .downloadUrl;
  // Both fetches use the same address, before and after the scenario changes. The damaged package
  // keeps the ETag of the sound one, so the header alone does not give the damage away.
  Fetched sound = Fetch(url);
  service_.SetScenario({.update = UpdateOffer{.package = "new", .corrupt = true}});
  Fetched corrupt = Fetch(url);
  EXPECT_EQ(sound.body, "new");
  EXPECT_NE(corrupt.body, "new");
  EXPECT_EQ(corrupt.headers["ETag"], sound.headers["ETag"]);

  // Every episode in every quality plays the chosen file, as it is at each request.
  const auto video = test::Home() / "chosen.mp4";
  test::WriteFile(video, "first");
  service_.SetScenario({.episode_video = video});
  const auto detail = Detail("", {.dramaId = demo::kLongDrama});
  const std::string played = Decrypt(detail.watchInfo.m3u8.url, detail.newSign);
  // With a chosen file, the drama and quality in the expected address need not be those that were
  // asked for: the long drama leads to the same place as the free one in AI4K.
  EXPECT_THAT(played, StartsWith(service_.VideoUrl(demo::kFreeDrama, "AI4K") + "?episode="));
  EXPECT_EQ(Fetch(played).body, "first");
  test::WriteFile(video, "second");
  EXPECT_EQ(Fetch(played).body, "second");

  // Two MiB of zero bytes between pieces that resemble the dashes and line breaks of a multipart
  // form. The upload must neither end at a zero byte nor lose the breaks at either end: 6 +
  // 2097152 + 2 bytes have to arrive.
  const std::string content = "--\r\n\r\n" + std::string(2 << 20, '\0') + "\r\n";
  test::WriteFile(test::Home() / "picture.png", content);
  // Sent without a completion to wait for. It goes out ahead of the picture and is looked for only
  // after the picture's answer has come.
  CDataCenter::GetInstance().UploadTrackingEvent(R"({"event":1})");
  EXPECT_NE(Ask(&CDataCenter::UploadPicture, "",
                utility::string::s2ws((test::Home() / "picture.png").string())),
            "");
  // Compared within EXPECT_TRUE so that a failure does not print megabytes of content.
  EXPECT_TRUE(test::ReadFile(service_.Uploads().at(0)) == content);
  EXPECT_THAT(service_.UsageEvents(), Contains(R"({"event":1})"));
  EXPECT_EQ(Fetch(utility::GetServiceConfig().upload_host + "/", {}, "POST").status, 401);
}

TEST_F(ClientAgreementTest, AProfileChangesOnlyWhereAFieldIsGiven) {
  const std::string token = service_.SignIn(demo::kPlainPhone);
  const auto user = [&] {
    return RecordOf(
        login::login_parser::ReadPersonalInfo(Ask(&CDataCenter::RequestUserInfo, token)));
  };
  const login::PersonalInfo before = user();
  UpdateUserInfoStruct form{.sex = before.sex, .birthday = before.birthday};
  form.nickName = utility::encrypt::url::UrlEncode("新 名");
  // A name with a space is refused. Next, a good name together with an unknown picture is refused
  // as a whole: the name must not change either.
  EXPECT_THAT(Ask(&CDataCenter::RequestUpdateUserInfo, token, form), HasSubstr("\"1003\""));
  form.nickName = utility::encrypt::url::UrlEncode("新名");
  form.headImgUrl = "0123456789abcdef.png";  // Never stored.
  EXPECT_THAT(Ask(&CDataCenter::RequestUpdateUserInfo, token, form), HasSubstr("\"1003\""));
  EXPECT_EQ(user().nickName, before.nickName);

  // An empty field leaves the stored value alone, so the name changes while the picture stays.
  form.headImgUrl.clear();
  EXPECT_THAT(Ask(&CDataCenter::RequestUpdateUserInfo, token, form), HasSubstr("\"0000\""));
  EXPECT_EQ(user().nickName, u"新名");
  EXPECT_EQ(user().headImgUrl, before.headImgUrl);

  test::WriteFile(test::Home() / "head.png", "pixels");
  const std::string key = Ask(&CDataCenter::UploadPicture, token,
                              utility::string::s2ws((test::Home() / "head.png").string()));
  ASSERT_FALSE(key.empty());
  // Starts a new form with nothing but the picture, whose key is the body of the upload's answer.
  // The name and the birthday, now empty in the form, must survive.
  form = {.headImgUrl = key};
  EXPECT_THAT(Ask(&CDataCenter::RequestUpdateUserInfo, token, form), HasSubstr("\"0000\""));
  const login::PersonalInfo after = user();
  EXPECT_EQ(after.nickName, u"新名");
  EXPECT_EQ(after.birthday, before.birthday);
  EXPECT_THAT(after.headImgUrl, testing::EndsWith("/uploads/" + key));
  EXPECT_EQ(Fetch(after.headImgUrl).body, "pixels");
  // Decoded, the name reads ../accounts.json and would lead out of the uploads folder. It is
  // answered as not found.
  EXPECT_EQ(Fetch(utility::GetServiceConfig().upload_host + "/uploads/..%2Faccounts.json").status,
            404);
  // The storage names its upload host only for a token that it granted.
  EXPECT_EQ(Fetch(utility::GetServiceConfig().upload_host + "/v1/hosts?token=unknown").status, 401);
}

TEST_F(ClientAgreementTest, TheDomainListLeadsToTheMirror) {
  // The main address drops its connections before the choice is made, so the selection has to end
  // at the mirror. The optional only marks that the callback has come; the base address then shows
  // the choice.
  service_.Inject(service_.api_base(), Fault::HangUp());
  std::optional<bool> found;
  CDataCenter::GetInstance().SelectDomain([&](bool result) { found = result; });
  ASSERT_TRUE(test::WaitFor([&] { return found.has_value(); }));
  EXPECT_EQ(CDataCenter::GetInstance().GetApiBase(), service_.mirror_base());
}

}  // namespace
