/*
 * Checks what the parsers make of good, refused and damaged replies, one area of the service at a
 * time. Most tests take a sample's data, change one piece of it with Edited, wrap it in the reply
 * envelope and look at the outcome, which is a record, a refusal that keeps the service's message,
 * or a failure. The tests also pin down how far damage spreads: to one field, to one item of a
 * list, or to the whole answer. The fixture collects log lines, so tests can check what is logged
 * and what stays silent. Parsing depends on the process-wide edition, which the fixture sets back
 * after each test.
 */
#include <glog/logging.h>
#include <gmock/gmock.h>

#include <functional>

#include "QvClient/data/channel/comment.h"
#include "QvClient/data/channel/danmu.h"
#include "QvClient/data/channel/domain.h"
#include "QvClient/data/channel/download.h"
#include "QvClient/data/channel/drama.h"
#include "QvClient/data/channel/drama_filter.h"
#include "QvClient/data/channel/favorite.h"
#include "QvClient/data/channel/history.h"
#include "QvClient/data/channel/page.h"
#include "QvClient/data/channel/popup.h"
#include "QvClient/data/channel/schedule.h"
#include "QvClient/data/channel/stream_url.h"
#include "QvClient/data/channel/top.h"
#include "QvClient/data/config/edition.h"
#include "QvClient/data/json/envelope.h"
#include "QvClient/data/login/user.h"
#include "QvClient/data/login/user_message.h"
#include "QvClient/data/search/search.h"
#include "QvClient/data/update/update_info.h"
#include "tests/QvClient/data/records/samples.h"

namespace channel {
namespace {

using sample::Reply;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::Key;
using testing::Pair;
using testing::StartsWith;

// Acts as its own log sink, so a test can read in log_ what the parsers logged since it began or
// since it last cleared the list.
class Parsers : public testing::Test, private google::LogSink {
 protected:
  Parsers() { google::AddLogSink(this); }
  // glog keeps a plain pointer to the sink, so it must be removed before the object goes away. The
  // edition is set back here because a test may have switched it.
  ~Parsers() override {
    google::RemoveLogSink(this);
    SetEdition(kEditionB);
  }

  std::vector<std::string> log_;

 private:
  void send(google::LogSeverity, const char*, const char*, int, const google::LogMessageTime&,
            const char* message, std::size_t length) override {
    // Copies the text, since the pointer is good only during the call and the length, not a
    // terminator, marks its end.
    log_.emplace_back(message, length);
  }
};

// The reply for `data`, with its first `from` replaced.
std::string Edited(std::string_view data, std::string_view from, std::string_view to) {
  // `from` must occur in the data: if it does not, find returns npos and replace throws
  // std::out_of_range, so a changed sample fails the test instead of leaving it to run on unedited
  // data. The edit is made before the envelope is added, so it cannot touch the envelope.
  std::string text(data);
  return Reply(text.replace(text.find(from), from.size(), to));
}

// The record of a reply that must have been read; an empty one once that has failed.
template <typename Record>
Record Got(const api::Reply<Record>& reply) {
  // This is an EXPECT because the ASSERT macros work only in functions that return void. After a
  // failure the test goes on with a default record, and at() on its empty lists throws instead of
  // reading out of bounds.
  EXPECT_TRUE(reply.IsRead());
  return reply.record() ? *reply.record() : Record();
}

// The title comes before the members under test and serves as a witness: it reads "kept" if the
// card survived and is empty if the card was reset.
AlbumStruct Card(const std::string& members) {
  return Got(drama_filter_parser::ReadFilteredDrama(Reply(R"([{"title":"kept",)" + members + "}]")))
      .at(0);
}

TEST_F(Parsers, OneMemberThatDoesNotFitResetsItsCard) {
  // A number in quotes, a fraction or a value out of range does not fit an integer: 3000000000 is
  // above the int limit of 2147483647, and 9223372036854775808 is one above the signed 64-bit
  // limit. Text that is far too long counts as a misfit too, even where the type is right.
  for (const std::string& bad : std::initializer_list<std::string>{
           R"("episodeCount":"5")", R"("episodeCount":5.5)", R"("episodeCount":3000000000)",
           R"("dramaId":-1)", R"("dramaId":9223372036854775808)", R"("icon":1)", R"("score":"abc")",
           R"("score":"1e99")", R"("plotTypeList":[1])", R"("imageList":[{"width":"1"}])",
           R"("imageList":{})", R"("score":")" + std::string(100'000, '9') + '"',
           R"("coverUrl":"https://)" + std::string(100'000, 'c') + '"',
           R"("subTitle":")" + std::string(100'000, 's') + '"',
           R"("icon":")" + std::string(100'000, 'i') + '"'}) {
    EXPECT_EQ(Card(bad).title, u"") << bad.substr(0, 40);
  }
  // A number written with a zero fraction still counts as whole, while 5.5 above does not. A null
  // member is treated as if it were absent and leaves the card intact.
  EXPECT_EQ(Card(R"("episodeCount":5.0)").episodeCount, 5);
  EXPECT_EQ(Card(R"("imageList":null,"icon":null)").title, u"kept");

  const auto entries =
      Got(navigator_parser::Read(Reply(R"([{"id":null},{"isDefault":1},7,{"id":2}])")));
  // Items that cannot be read keep their place in the list as default entries with id -1, so the
  // positions of the others do not shift. A null id is different: the entry is read and its id
  // becomes 0.
  EXPECT_THAT(
      entries,
      ElementsAre(Field(&ChannelNavigatorStruct::id, 0), Field(&ChannelNavigatorStruct::id, -1),
                  Field(&ChannelNavigatorStruct::id, -1), Field(&ChannelNavigatorStruct::id, 2)));
  EXPECT_THAT(log_, IsEmpty());
}

TEST_F(Parsers, ScoreAndYearComeInTwoKinds) {
  // A score may be a number or text. Blanks before the number and a unit after it are accepted,
  // and both empty text and a value of another kind count as 0 without resetting the card. Text
  // that holds no number, such as "abc" in the test above, does reset it.
  const std::pair<std::string, float> kScores[] = {
      {"8.5", 8.5}, {"9", 9}, {R"(" 8.5分")", 8.5}, {R"("")", 0}, {"true", 0}};
  for (const auto& [json, score] : kScores) {
    const AlbumStruct card = Card(R"("score":)" + json);
    EXPECT_EQ(card.score, score) << json;
    EXPECT_EQ(card.title, u"kept") << json;
  }
  EXPECT_EQ(Card(R"("year":2024)").year, "2024");
  EXPECT_EQ(Card(R"("year":"90年代")").year, "90年代");
  // A year is taken from text or from a whole number. 2024.0 is neither, so the year stays empty.
  EXPECT_EQ(Card(R"("year":2024.0)").year, "");
}

TEST_F(Parsers, EachFailureHasItsOwnLogLine) {
  const std::string refused = R"({"code":"1001","msg":"why"})";
  // Without msg, a parser that wants to report the message runs into an exception instead of a
  // plain refusal, so the same body leads to different lines in different parsers.
  const std::string bare_refusal = R"({"code":"1001"})";
  const std::string no_data = Reply("null");
  const std::string page = "channel::page_parser::Parse ";
  // The expected line is a prefix of the logged one. Texts that are no JSON log nothing, and
  // neither does the second body, whose 32 arrays inside the envelope's object make 33 levels. A
  // code that is the number 0 instead of text takes the exception path.
  const struct {
    std::function<void(std::string_view)> parse;
    std::string body;
    std::string line;  // Empty for none.
  } kCases[] = {
      {page_parser::Read, "<html>", ""},
      {page_parser::Read, Reply(std::string(32, '[') + std::string(32, ']')), ""},
      {page_parser::Read, refused, page + "parse json failed: " + refused},
      {page_parser::Read, no_data, page + "parse json failed: " + no_data},
      {page_parser::Read, bare_refusal, page + "parse json exception: "},
      {page_parser::Read, R"({"code":0})", page + "parse json exception: "},
      {page_parser::Read, Reply(R"({"bannerTop":[]})"), page + "parse json exception: "},
      {top_parser::ReadTopData, Reply("[]"), ""},
      {comment_parser::ReadCommentPage, Reply("[]"),
       "channel::comment_parser::ParseCommentPage parse json key data failed: " + Reply("[]")},
      {drama_parser::ReadQualityList, no_data,
       "channel::drama_parser::ParseQualityList parse json key failed: " + no_data},
      {drama_parser::ReadRecommendDramaList, Reply(R"({"content":{}})"),
       "channel::drama_parser::ParseRecommendDramaList parse json key failed: "},
      {drama_parser::ReadDownloadSruct, bare_refusal,
       "channel::drama_parser::ParseDownloadSruct parse json failed: " + bare_refusal},
      {drama_parser::ReadSeasonList, Reply(R"({"dramaSeriesList":null})"), ""},
      {favorite_parser::ReadFavoriteDramaList, refused,
       "channel::favorite_parser::ParseFavoriteDramaList parse json failed, msg=why"},
      {historyparser::ReadHistoryData, Reply("{}"), ""},
      {danmu_parser::ParseDanmu, "{}", "channel::danmu_parser::ParseDanmu parse json exception: "},
      {danmu_parser::ReadRealTimeDanmu, Reply(R"({"danmuList":null})"), ""},
      {parse_download_extra, "", ""},
      {login::login_parser::ReadLoginInfo, refused,
       "login::login_parser::ParseLoginInfo parse json failed: why"},
  };
  for (const auto& [parse, body, line] : kCases) {
    // The sink gathers lines across cases, so without this a line from an earlier case would count
    // against the next one.
    log_.clear();
    parse(body);
    if (line.empty()) {
      EXPECT_THAT(log_, IsEmpty()) << body;
    } else {
      // ElementsAre with one matcher also checks that there is exactly one line, so a parser that
      // reports the same failure twice is caught.
      EXPECT_THAT(log_, ElementsAre(StartsWith(line))) << body;
    }
  }
}

TEST_F(Parsers, ASectionRefreshIsReadRefusedOrFailed) {
  EXPECT_EQ(Got(page_parser::ReadSection(Reply(R"([{"title":"甲"}])"))).at(0).title, u"甲");
  EXPECT_EQ(page_parser::ReadSection(R"({"code":"1001","msg":"why"})").refusal()->msg, "why");
  // No envelope, and a card that would show blank.
  for (const std::string& body :
       {std::string("{}"), std::string("not json"), Reply(R"([{"title":"甲"},{"title":1}])")}) {
    // A section is stricter than a filtered list. There a card that does not read becomes an empty
    // card among the others, while here a single one fails the whole section, although the first
    // card is good.
    EXPECT_TRUE(page_parser::ReadSection(body).IsFailed()) << body;
  }
}

TEST_F(Parsers, EnvelopeAlone) {
  EXPECT_TRUE(json_util::IsSuccessReply(R"({"code":"0000"})"));
  // Success needs the code as the text "0000"; the number 0 is not accepted, and neither is a body
  // that is no object.
  for (const char* body : {"", "[]", R"({"code":0})", R"({"code":"1001"})"}) {
    EXPECT_FALSE(json_util::IsSuccessReply(body)) << body;
  }
  EXPECT_EQ(json_util::ParseEnvelope(R"({"code":"1001","msg":"why"})").value().msg, "why");
}

TEST_F(Parsers, ChannelPage) {
  const ChannelPageStruct page = Got(page_parser::Read(Reply(sample::kPage)));
  // The cover comes from the wide picture when there is one. The banner helper below shows the
  // fallback: with the wide address emptied, the tall picture is used.
  EXPECT_EQ(page.bannerTop.banners.at(0).cover, "wide.jpg");
  EXPECT_EQ(page.bannerTop.banners.at(0).relatedVideo.videoPlayLink, "v.mp4");
  EXPECT_EQ(page.sections.at(0).sectionContents.at(0).year, "1999");
  EXPECT_EQ(page.sections.at(1).name, u"空");

  // Reads the page with one edit and returns its first banner. Got reports a failure first if the
  // edited page does not read at all.
  const auto banner = [](std::string_view from, std::string_view to) {
    return Got(page_parser::Read(Edited(sample::kPage, from, to))).bannerTop.banners.at(0);
  };
  EXPECT_EQ(banner("wide.jpg", "").cover, "tall.jpg");
  // One record of the wrong shape spoils the page, which would otherwise show a blank tile.
  for (const auto& [from, to] : {std::pair<std::string, std::string>{R"("v.mp4")", "1"},
                                 {"\"dramaId\":8,", "\"dramaId\":\"8\","},
                                 {"wide.jpg", std::string(100'000, 'w')}}) {
    EXPECT_TRUE(page_parser::Read(Edited(sample::kPage, from, to)).IsFailed()) << to.substr(0, 9);
  }

  const AlbumStruct card = Got(drama_filter_parser::ReadFilteredDrama(Reply(sample::kCards))).at(0);
  // This id is above the largest signed 32-bit number, so it would turn negative in an int. The
  // moon in the title takes two UTF-16 units, which checks that characters outside the basic plane
  // are converted whole.
  EXPECT_EQ(card.dramaId, 4000000000);
  EXPECT_EQ(card.title, u"长夜🌙");
  EXPECT_EQ(card.subTitle, u"第二季");
  EXPECT_EQ(card.imageList.at(0).width, 640);
  EXPECT_THAT(card.plotTypeList, ElementsAre("悬疑"));
}

TEST_F(Parsers, EditionAKnowsFewerKeys) {
  // The edition is looked up while parsing, so it has to be switched before the first read. The
  // fixture's destructor sets it back.
  SetEdition(kEditionA);
  const ChannelPageStruct page = Got(page_parser::Read(Reply(sample::kPage)));
  // The same sample gives other values here than in the tests for edition B: the wide cover is
  // ignored in favour of the tall one, the year stays empty, and the second section is left at its
  // defaults with id -1.
  EXPECT_EQ(page.bannerTop.banners.at(0).cover, "tall.jpg");
  EXPECT_EQ(page.sections.at(0).sectionContents.at(0).year, "");
  EXPECT_EQ(page.sections.at(1).id, -1);

  const auto ranked = Got(top_parser::ReadTopDramaData(Reply(sample::kTopDramas)));
  // The short description is not read in this edition. The second drama, which has no year, is
  // kept with id 10, while edition B resets it to id 0.
  EXPECT_EQ(ranked.at(0).shortDesc, u"");
  EXPECT_EQ(ranked.at(1).dramaId, 10);
  EXPECT_EQ(Got(historyparser::ReadHistoryData(Reply(sample::kHistory))).content.at(0).coverUrl,
            "c.jpg");
  // An empty time before the comma empties the map here, while edition B counts it as second 0.
  EXPECT_THAT(danmu_parser::ParseDanmu(R"([{"p":",1"}])"), IsEmpty());
}

TEST_F(Parsers, RankLists) {
  const auto groups = Got(top_parser::ReadTopData(Reply(sample::kTopHome)));
  // The order of the tags in the reply is kept, so these matchers check both the sort type of each
  // tag and its position.
  EXPECT_THAT(groups.at(0).topList, ElementsAre(Field(&TopTagStruct::sortType, SortType::kScore),
                                                Field(&TopTagStruct::sortType, SortType::kMinority),
                                                Field(&TopTagStruct::sortType, SortType::kNormal)));
  EXPECT_EQ(groups.at(1).name, "");

  const auto ranked = Got(top_parser::ReadTopDramaData(Reply(sample::kTopDramas)));
  EXPECT_EQ(ranked.at(0).subTitle, u"short");
  // In edition B the subtitle and the short description hold different texts, so the two must not
  // be filled from the same key.
  EXPECT_EQ(ranked.at(0).shortDesc, u"long");
  EXPECT_EQ(ranked.at(0).coverUrl, "c.jpg");
  EXPECT_EQ(ranked.at(0).sortType, SortType::kHot);
  EXPECT_EQ(ranked.at(1).dramaId, 0) << "it has no year";
  // A picture address too long to be one, which would go to the log whole.
  const std::string huge(100'000, 'c');
  const auto pictured =
      top_parser::ReadTopDramaData(Edited(sample::kTopDramas, R"("c.jpg")", '"' + huge + '"'));
  // Either outcome is accepted: the reply is not read, or the drama's address is blank. What must
  // not happen is that the long text ends up in the record. The null check comes first because a
  // failed reply has no record to look into.
  EXPECT_TRUE(!pictured.record() || pictured.record()->at(0).coverUrl.empty());
}

TEST_F(Parsers, Filters) {
  const auto rows = Got(drama_filter_parser::ReadFilter(Reply(sample::kFilters)));
  EXPECT_EQ(rows.at(0).dramaFilterItemList.at(1).filterType, "area");
  EXPECT_EQ(rows.at(1).filterType, "year");
  EXPECT_EQ(rows.at(2).filterType, "");
  // sortName is only for display and is left out of the query. Filters that are not set are still
  // sent as empty text, and a quote inside a value is escaped.
  EXPECT_EQ(drama_filter_parser::SerializeFilterQuery(
                {.sort = "hot", .sortName = "最热", .area = "北\"方", .page = 2, .rows = 30}),
            R"({"sort":"hot","dramaType":"","plotType":"","area":"北\"方","year":"",)"
            R"("contentLabel":"","page":2,"rows":30})");
}

TEST_F(Parsers, Comments) {
  // The record is used without a check, so this test relies on the sample being readable.
  const CommentStruct comment =
      *comment_parser::ReadCommentDetailPage(Reply(sample::kComment)).record();
  EXPECT_EQ(comment.id, 5000000000);
  EXPECT_EQ(comment.score, 8);
  EXPECT_EQ(comment.author.nickName, "阿青");
  // The second picture stays in the list with an empty address, so the number of pictures is
  // unchanged.
  EXPECT_THAT(comment.images, ElementsAre(Field(&CommentImageStruct::width, 720),
                                          Field(&CommentImageStruct::url, "")));
  EXPECT_EQ(comment.replies.at(0).content, "同意");

  // A comment of a page that does not read costs only its row, which has no id.
  const CommentPageStruct page =
      *comment_parser::ReadCommentPage(Reply(sample::kCommentPage)).record();
  EXPECT_TRUE(page.isEnd);
  // Three rows stay three rows: the two that did not read have id 0, by which a reader of the list
  // can tell them from real comments.
  EXPECT_THAT(page.content, ElementsAre(Field(&CommentStruct::id, 1), Field(&CommentStruct::id, 0),
                                        Field(&CommentStruct::id, 0)));
  EXPECT_EQ(comment_parser::ReadCommentScore(Reply(sample::kCommentScore))
                .record()
                ->levelUserCountDtos.at(0)
                .count,
            40);
  EXPECT_EQ(comment_parser::ReadUploadedComment(R"({"code":"2","msg":"太快了"})").refusal()->msg,
            "太快了");
  // The record here is an optional inside the reply. Data that is null is a successful answer
  // saying that there is no review, which is not the same as a failed read, where there would be
  // no record at all.
  EXPECT_EQ(comment_parser::ReadOwnReview(Reply("null")).record()->has_value(), false);
  EXPECT_EQ(comment_parser::ReadOwnReview(Reply(sample::kComment)).record()->value().id,
            5000000000);

  // What does not read is a failure, never an empty page, comment or score.
  const struct {
    std::function<bool(std::string_view)> failed;
    std::string body;
  } kFailures[] = {
      {[](auto body) { return comment_parser::ReadCommentPage(body).IsFailed(); }, "<html>"},
      {[](auto body) { return comment_parser::ReadCommentPage(body).IsFailed(); },
       Reply(R"({"total":23})")},
      {[](auto body) { return comment_parser::ReadCommentPage(body).IsFailed(); },
       Reply(R"({"total":23,"content":{}})")},
      {[](auto body) { return comment_parser::ReadCommentPage(body).IsFailed(); },
       Reply(R"({"total":"23","content":[]})")},
      {[](auto body) { return comment_parser::ReadCommentDetailPage(body).IsFailed(); },
       Reply(R"({"id":5})")},
      {[](auto body) { return comment_parser::ReadCommentDetailPage(body).IsFailed(); },
       Reply(R"({"id":0,"author":{}})")},
      {[](auto body) { return comment_parser::ReadUploadedComment(body).IsFailed(); },
       Reply("null")},
      {[](auto body) { return comment_parser::ReadOwnReview(body).IsFailed(); },
       Reply(R"({"id":"x"})")},
      {[](auto body) { return comment_parser::ReadCommentScore(body).IsFailed(); },
       Reply(R"({"qvScore":8.7})")},
      {[](auto body) { return comment_parser::ReadCommentScore(body).IsFailed(); },
       Reply(R"({"levelUserCountDtos":{}})")},
  };
  for (const auto& failure : kFailures) {
    EXPECT_TRUE(failure.failed(failure.body)) << failure.body.substr(0, 80);
  }
}

TEST_F(Parsers, DanmuIsGroupedBySecondAndOneBadItemEmptiesIt) {
  const DanmuMap seconds = danmu_parser::ParseDanmu(sample::kDanmuFile);
  // The keys are whole seconds in rising order, and seconds without any item have no entry. Items
  // of the same second share one list, as the two at second 5 do.
  ASSERT_THAT(seconds, ElementsAre(Key(0), Key(3), Key(5)));
  EXPECT_EQ(seconds.at(0).size(), 2);
  EXPECT_THAT(seconds.at(5),
              ElementsAre(Field(&DanmuStruct::d, "一"), Field(&DanmuStruct::d, "三")));
  // In edition B an item whose time is empty before the comma is placed at second 0.
  EXPECT_THAT(danmu_parser::ParseDanmu(R"([{"p":",1"}])"), ElementsAre(Key(0)));
  EXPECT_THAT(*danmu_parser::ReadRealTimeDanmu(Reply(sample::kRealTimeDanmu)).record(),
              ElementsAre(Key(12)));
  // A null list means that there is nothing to show and reads as an empty map. A list of the wrong
  // kind, or an item whose text is a number, is a failure.
  EXPECT_THAT(*danmu_parser::ReadRealTimeDanmu(Reply(R"({"danmuList":null})")).record(), IsEmpty());
  EXPECT_TRUE(danmu_parser::ReadRealTimeDanmu(Reply(R"({"danmuList":{}})")).IsFailed());
  EXPECT_TRUE(danmu_parser::ReadRealTimeDanmu(Reply(R"({"danmuList":[{"d":1}]})")).IsFailed());
  // The first item is good, yet the result is empty, so one bad time discards the items read
  // before it as well. 2147483648 is one above the largest int, and 1e30 is far outside it, so
  // neither can become a second.
  for (const char* time : {"abc,", "nan,", "1e30,", "2147483648,"}) {
    EXPECT_THAT(danmu_parser::ParseDanmu(R"([{"p":"1,"},{"p":")" + std::string(time) + R"("}])"),
                IsEmpty())
        << time;
  }
}

TEST_F(Parsers, Domains) {
  EXPECT_THAT(domain_parser::ParseDomain(sample::kDomainFile),
              ElementsAre(Field(&DomainStruct::scheme, "https"),
                          Field(&DomainStruct::domain, "b.example")));
  // The first entry would read on its own, but the second has a number as its domain and the whole
  // list is dropped.
  EXPECT_THAT(domain_parser::ParseDomain(R"([{"domain":"a"},{"domain":1}])"), IsEmpty());
}

TEST_F(Parsers, DramaDetail) {
  const auto read = drama_parser::ReadDetail(Reply(sample::kDetail));
  ASSERT_TRUE(read.IsRead());
  // This reference points into the reply held by read, which therefore has to stay a named
  // variable for as long as detail is used.
  const DramaDetailStruct& detail = *read.record();
  EXPECT_EQ(detail.authorityInfo.playRestricted, 2);
  EXPECT_EQ(detail.watchInfo.m3u8.subtitle.at(0).track, -1);
  EXPECT_EQ(detail.watchInfo.sortedItems.at(0).qualityDescription, u"高清");
  EXPECT_EQ(detail.tria4kPlayInfo.mediaId, 5000000001);
  EXPECT_EQ(detail.dramaInfo.imageList.size(), 2);
  // Episodes and trailers carry the id of the drama they belong to, here 77. The case without
  // imageList further down shows where it comes from: the drama's own record is then reset, and
  // its episodes get -1.
  EXPECT_EQ(detail.episodeList.at(0).dramaId, 77);
  // The second episode could not be read and is left at its defaults, while the first one and the
  // rest of the page remain.
  EXPECT_EQ(detail.episodeList.at(1).episodeNo, -1);
  EXPECT_EQ(detail.trailerList.at(0).dramaId, 77);

  // Renames the first occurrence of a key, which to the parser is the same as leaving the member
  // out. The key must not occur earlier in the sample, or another member would be the one renamed.
  const auto without = [](const std::string& key) {
    return drama_parser::ReadDetail(Edited(sample::kDetail, key, "other"));
  };
  EXPECT_EQ(without("imageList").record()->episodeList.at(0).dramaId, -1);
  // A missing subtitle list resets only the record that holds the address. The sign next to it is
  // still read, so the loss does not spread to the rest of the details.
  EXPECT_EQ(without("subtitle").record()->watchInfo.m3u8.url, "");
  EXPECT_EQ(without("subtitle").record()->newSign, "sign");
  EXPECT_EQ(without("tria4kPlayInfo").record()->newSign, "sign");
  // Without the episode list the answer as a whole is a failure, unlike the parts above, which
  // merely fall back to their defaults.
  EXPECT_TRUE(without("episodeList").IsFailed());
  EXPECT_TRUE(drama_parser::ReadDetail("").IsFailed());
  EXPECT_EQ(drama_parser::ReadDetail(R"({"code":"1001","msg":"why"})").refusal()->msg, "why");
}

TEST_F(Parsers, PlayAndDownloadAddresses) {
  EXPECT_EQ(drama_parser::ReadPlay(Reply(sample::kPlay)).record()->m3u8.url, "secret");
  // The same gap that only blanks the address in a drama's details fails this reply, because here
  // the address is what was asked for.
  EXPECT_TRUE(drama_parser::ReadPlay(Edited(sample::kPlay, "subtitle", "other")).IsFailed());
  EXPECT_EQ(drama_parser::ReadQualityList(Reply(sample::kPlay)).record()->at(0).qualityCode, "SD");
  // A reply without data is a failure, so the caller can tell it from a drama that offers an empty
  // list of qualities.
  EXPECT_TRUE(drama_parser::ReadQualityList(Reply("null")).IsFailed());
  EXPECT_EQ(drama_parser::ReadQualityList(R"({"code":"1001","msg":"why"})").refusal()->msg, "why");

  const auto download = drama_parser::ReadDownloadSruct(Reply(sample::kPlay));
  ASSERT_TRUE(download.IsRead());
  EXPECT_EQ(download.record()->mediaId, 5000000000);
  EXPECT_EQ(download.record()->newSign, "sign");
  // The size is text, and this checks only that something was filled in, not how it is written.
  EXPECT_FALSE(download.record()->size.empty());
  // Without its sign the address cannot be decrypted: a failure, not an empty address.
  EXPECT_TRUE(
      drama_parser::ReadDownloadSruct(Edited(sample::kPlay, "newSign", "other")).IsFailed());
  EXPECT_EQ(drama_parser::ReadDownloadSruct(R"({"code":"1001","msg":"why"})").refusal()->code,
            "1001");
}

// One such answer once put an episode id of 33,339 characters into the play records, and from
// there into every later request for the drama and the log.
TEST_F(Parsers, APlayAnswerWithAnOddIdOrAHugeTextIsNotRead) {
  // The text consists of digits, so as an id it passes a check for digits and can be turned down
  // only for its length.
  const std::string huge(100 * 1024, '7');
  const std::string played =
      Edited(sample::kPlay, R"("subtitle")", R"("episodeSid":"12345678901234567890","subtitle")");
  // The unedited answer must read before the cases below mean anything. It also shows that an id
  // of 20 digits is still accepted; one of the cases adds a digit and is refused.
  ASSERT_EQ(drama_parser::ReadPlay(played).record()->m3u8.episodeSid, "12345678901234567890");
  for (const auto& [from, to] : std::initializer_list<std::pair<std::string, std::string>>{
           {"12345678901234567890", huge},
           {"12345678901234567890", "123456789012345678901"},
           {"12345678901234567890", "12 OR 1"},
           {"12345678901234567890", "-1"},
           {R"("secret")", '"' + huge + '"'},
           {R"("sign")", '"' + huge + '"'},
           {R"("SD")", '"' + huge + '"'},
       }) {
    // Edits the finished reply instead of calling Edited, which would wrap it in a second
    // envelope. The 20 digits must therefore not appear anywhere else in the sample.
    std::string text = played;
    text.replace(text.find(from), from.size(), to);
    EXPECT_TRUE(drama_parser::ReadPlay(text).IsFailed()) << to.substr(0, 30);
  }
  // The failures above may log, but a line must stay short even though some of the bodies hold 100
  // KB of text.
  for (const std::string& line : log_) EXPECT_LT(line.size(), 2048u);

  // In a drama's details such an episode is one that could not be read.
  const DramaDetailStruct detail = Got(drama_parser::ReadDetail(
      Edited(sample::kDetail, R"("sid":"11")", R"("sid":")" + huge + '"')));
  // The id and the sid are both back at their defaults, so the episode is reset as a whole and
  // does not keep the parts that were fine. The address of the drama is not affected.
  EXPECT_EQ(detail.episodeList.at(0).sid, "");
  EXPECT_EQ(detail.episodeList.at(0).id, -1);
  EXPECT_EQ(detail.watchInfo.m3u8.url, "secret");

  // Nor is a drama whose title would go to the store and every later read of it, nor a picture
  // whose address would go to the log.
  const DramaDetailStruct titled =
      Got(drama_parser::ReadDetail(Edited(sample::kDetail, R"("长夜")", '"' + huge + '"')));
  // The title belongs to the drama's own record, so an oversized one resets that record and the id
  // becomes -1.
  EXPECT_EQ(titled.dramaInfo.dramaId, -1);
  EXPECT_EQ(titled.dramaInfo.title, "");
  const DramaDetailStruct pictured =
      Got(drama_parser::ReadDetail(Edited(sample::kDetail, R"("i.jpg")", '"' + huge + '"')));
  // An oversized picture address costs only that picture: the title next to it is still there.
  EXPECT_EQ(pictured.dramaInfo.title, "长夜");
  EXPECT_EQ(pictured.dramaInfo.imageList.at(0).url, "");
  // Nor an address that would go to the log whole, nor its query, which grants access.
  const DramaDetailStruct trailed = Got(drama_parser::ReadDetail(
      Edited(sample::kDetail, R"("duration":"01:30")", R"("url":")" + huge + '"')));
  EXPECT_EQ(trailed.trailerList.at(0).id, 0);
  EXPECT_EQ(trailed.trailerList.at(0).url, "");
  // Two limits are checked. The address is cut, so 100 KB of it leaves fewer than 1100 characters,
  // and in the second call the query is removed up to the next blank while the text around the
  // address stays.
  const std::string logged = channel::WithoutQueries("https://h/" + huge + "?key=secret");
  EXPECT_LT(logged.size(), 1100u);
  EXPECT_EQ(channel::WithoutQueries("a https://h/v.mp4?key=secret b"), "a https://h/v.mp4 b");
}

TEST_F(Parsers, SeasonsRecommendationsAndDescription) {
  // The second season did not read and stays in the list with id 0.
  EXPECT_THAT(drama_parser::ReadSeasonList(Reply(sample::kSeasons)).record()->dramaSeriesList,
              ElementsAre(Field(&SeasonTitle::dramaId, 78), Field(&SeasonTitle::dramaId, 0)));
  EXPECT_THAT(
      drama_parser::ReadSeasonList(Reply(R"({"dramaSeriesList":null})")).record()->dramaSeriesList,
      IsEmpty());
  EXPECT_TRUE(drama_parser::ReadSeasonList(Reply("{}")).IsFailed());

  const auto read = drama_parser::ReadRecommendDramaList(Reply(sample::kRecommendations));
  ASSERT_TRUE(read.record());
  const auto& cards = *read.record();
  // Angle brackets that are not part of a mark must survive in the text, or a tag such as this one
  // would lose half of its content.
  EXPECT_EQ(cards.at(0).hitTag, "同导演 <> 1<2");
  EXPECT_TRUE(cards.at(0).favorite);
  EXPECT_EQ(cards.at(1).dramaId, 2);
  EXPECT_TRUE(drama_parser::ReadRecommendDramaList(Reply(R"({"content":{}})")).IsFailed());
  // An empty list is a valid answer; only a member of the wrong kind, as in the line above, is a
  // failure.
  EXPECT_TRUE(drama_parser::ReadRecommendDramaList(Reply(R"({"content":[]})")).record()->empty());

  const DramaDescStruct desc = Got(drama_parser::ReadDesc(Reply(sample::kDesc)));
  EXPECT_EQ(desc.author.id, -1);
  EXPECT_EQ(desc.actorList.at(0).chineseName, u"林");
  // The description is read strictly: a number where a boolean belongs, or a missing author, fails
  // the whole answer instead of leaving a default in place.
  EXPECT_TRUE(drama_parser::ReadDesc(Edited(sample::kDesc, "true", "1")).IsFailed());
  EXPECT_TRUE(drama_parser::ReadDesc(Edited(sample::kDesc, "author", "other")).IsFailed());
}

// Drama ids keep their width in every record, as far as the card that plays them.
TEST_F(Parsers, DramaIdsBeyondThirtyTwoBitsStayWhole) {
  // An id cut to 32 bits would come back as 705032781, which is 5000000077 less 4294967296, so a
  // narrowing anywhere on the way shows as a different number.
  constexpr std::int64_t kWide = 5'000'000'077;
  const std::string wide = std::to_string(kWide);
  const auto page =
      Got(page_parser::Read(Edited(sample::kPage, "\"dramaId\":8,", "\"dramaId\":" + wide + ",")));
  // The values come from different records, and the casts bring those of another integer type to a
  // common one for the array. The last entry does not parse anything: it checks the conversion
  // from a schedule entry to a card.
  const std::int64_t kIds[] = {
      static_cast<std::int64_t>(page.sections.at(0).sectionContents.at(0).dramaId),
      Got(drama_parser::ReadDesc(Edited(sample::kDesc, "77", wide))).dramaId,
      Got(drama_parser::ReadDesc(Edited(sample::kDesc, R"("id":1)", R"("id":)" + wide)))
          .actorList.at(0)
          .id,
      search::search_parser::ReadHotSearchList(
          Edited(sample::kHotSearch, "\"dramaId\":1", "\"dramaId\":" + wide))
          .record()
          ->at(0)
          .dramaId,
      static_cast<std::int64_t>(PlayDateAlbumStruct{.dramaId = kWide}.ToAlbumStruct().dramaId),
  };
  // The index is printed because the expected value is the same for each entry and would not tell
  // which record cut the id.
  for (std::size_t i = 0; i < std::size(kIds); ++i) EXPECT_EQ(kIds[i], kWide) << i;
}

TEST_F(Parsers, Favorites) {
  using namespace favorite_parser;
  // The result maps a drama's id, as text, to whether it is a favorite. A 0 in place of false is
  // not accepted and fails the whole answer.
  EXPECT_THAT(Got(ReadFavoriteState(Reply(sample::kFavoriteState))),
              ElementsAre(Pair("123", true), Pair("456", false)));
  EXPECT_TRUE(ReadFavoriteState(Edited(sample::kFavoriteState, "false", "0")).IsFailed());
  // The second favorite did not read and keeps its place with id 0.
  EXPECT_THAT(Got(ReadFavoriteDramaList(Reply(sample::kFavorites))).results,
              ElementsAre(Field(&FavoriteAlbumStruct::horizontalUrl, "h.jpg"),
                          Field(&FavoriteAlbumStruct::id, 0)));
  // The list may be missing, and the total is then still read. A list that is present but null is
  // a failure, unlike the null season list, which reads as empty.
  EXPECT_EQ(Got(ReadFavoriteDramaList(Reply(R"({"total":4})"))).total, 4);
  EXPECT_TRUE(ReadFavoriteDramaList(Reply(R"({"total":4,"results":null})")).IsFailed());
}

TEST_F(Parsers, HistoryPage) {
  const HistoryPageStruct page = Got(historyparser::ReadHistoryData(Reply(sample::kHistory)));
  const HistoryAlbumStruct& entry = page.content.at(0);
  EXPECT_EQ(entry.coverUrl, "v.jpg");
  EXPECT_EQ(entry.totalLen, 99);
  // The value is 2 to the power of 24, plus 1, the first whole number that a float cannot hold;
  // through a float it would come back as 16777216.
  EXPECT_EQ(entry.seekToPosition, 16777217) << "more digits than a float has";
  EXPECT_EQ(entry.state, HistoryState::kFromService);
  // An entry that does not read equals a default one in full, so no part of the damaged record is
  // left in it.
  EXPECT_EQ(page.content.at(1), HistoryAlbumStruct());
  EXPECT_TRUE(historyparser::ReadHistoryData(Edited(sample::kHistory, "true", "null")).IsFailed());
  // A record with an id that is no number is one that could not be read.
  for (const char* id : {R"(5\r\n)", "05 OR 1", "123456789012345678901"}) {
    const std::string odd = Edited(sample::kHistory, R"("5")", '"' + std::string(id) + '"');
    EXPECT_EQ(Got(historyparser::ReadHistoryData(odd)).content.at(0), HistoryAlbumStruct()) << id;
  }
}

TEST_F(Parsers, SchedulesAndPopups) {
  EXPECT_TRUE(Got(playdate::read_playdate_page(Reply(sample::kPlayDates))).isEnd);
  // When both spellings are present, isEnd decides and end is ignored.
  EXPECT_FALSE(Got(playdate::read_playdate_page(Reply(R"({"end":true,"isEnd":false})"))).isEnd);

  const auto upcoming =
      Got(upcoming_parser::ReadUpcomingPage(Reply(sample::kUpcoming))).content.at(0);
  EXPECT_THAT(upcoming.horizontalImageList, ElementsAre("h.jpg"));
  EXPECT_EQ(upcoming.previewInfo.url, "p.mp4");
  const std::string huge = std::string(100'000, 'p');
  // Either oversized address resets the whole card: the preview address is also empty when only
  // the picture was too long. The check on the picture list passes for an empty list too.
  for (const char* from : {R"("p.mp4")", R"("h.jpg")"}) {
    const auto card =
        Got(upcoming_parser::ReadUpcomingPage(Edited(sample::kUpcoming, from, '"' + huge + '"')))
            .content.at(0);
    EXPECT_EQ(card.previewInfo.url, "") << from;
    EXPECT_THAT(card.horizontalImageList, testing::Each(testing::SizeIs(testing::Lt(100u))));
  }
  EXPECT_THAT(Got(upcoming_parser::ReadUpcomingDramaInfo(Reply(sample::kShareReward))).dramaDetails,
              ElementsAre(Field(&UpcomingScheduleStruct::favoriteNum, 1.5)));
  EXPECT_EQ(Got(popup_parser::ReadPopupList(Reply(sample::kPopups))).at(0).id, 5000000000);
}

TEST_F(Parsers, Account) {
  using namespace login::login_parser;
  using namespace login::user_message;
  const auto info = ReadLoginInfo(Reply(sample::kLogin));
  ASSERT_TRUE(info.IsRead());
  EXPECT_EQ(info.record()->id, 42);
  EXPECT_EQ(info.record()->token, "t0");
  EXPECT_EQ(ReadPersonalInfo(Reply(sample::kUser)).record()->vipInfo.expiredTime, 1900000000000);
  EXPECT_EQ(*ReadQrMark(Reply(R"({"mark":"scan-1"})")).record(), "scan-1");
  // A damaged answer is a failure, not an empty record; a refusal keeps the service's word.
  for (const std::string& body :
       {Reply("{}"), Reply(R"({"token":"t","user":{"id":9223372036854775808}})"),
        Reply(R"({"token":"","user":{}})"), std::string("<html>")}) {
    EXPECT_TRUE(ReadLoginInfo(body).IsFailed()) << body;
  }
  // An id of 0 is treated as no account at all, and a nickname of the wrong kind fails the answer
  // although the id is fine.
  EXPECT_TRUE(ReadPersonalInfo(Reply(R"({"id":0})")).IsFailed());
  EXPECT_TRUE(ReadPersonalInfo(Reply(R"({"id":1,"nickName":7})")).IsFailed());
  EXPECT_EQ(ReadPersonalInfo(R"({"code":"1001","msg":"过期"})").refusal()->msg, "过期");
  // The mark has to be text of a sensible length: a number is refused, and so are 2000 characters.
  for (const std::string& mark : {std::string("7"), '"' + std::string(2000, 'm') + '"'}) {
    EXPECT_TRUE(ReadQrMark(Reply(R"({"mark":)" + mark + "}")).IsFailed()) << mark;
  }
  // The saved form is JSON, so a quote inside the token has to be escaped when written and
  // restored when read.
  EXPECT_EQ(ParseSavedUserInfo(SerializeSavedUserInfo({42, "t\"0"})).token, "t\"0");
  EXPECT_EQ(ReadUserMessagePage(Reply(sample::kMessages)).record()->results.at(0).target.title,
            "好看");
  EXPECT_EQ(ReadUserMessageCount(Reply(sample::kMessageCounts)).record()->chosenMsgCount, 9);
  EXPECT_TRUE(ReadUserMessageCount(Reply(R"({"likeCount":"9"})")).IsFailed());
  // A message too long to be one is not drawn.
  const std::string huge = '"' + std::string(100 * 1024, 'x') + '"';
  // The first case makes the title of the target too long; the second adds an oversized content
  // member next to the type. In both the page still reads and just this message is blank, so the
  // title is empty even where only the content was too long.
  for (const auto& [from, to] : {std::pair<std::string, std::string>{R"("好看")", huge},
                                 {R"("like")", R"("like","content":)" + huge}}) {
    const auto page = ReadUserMessagePage(Edited(sample::kMessages, from, to));
    ASSERT_TRUE(page.IsRead()) << from;
    EXPECT_EQ(page.record()->results.at(0).target.title, "") << from;
    EXPECT_EQ(page.record()->results.at(0).content, "") << from;
  }
}

TEST_F(Parsers, Search) {
  using namespace search::search_parser;
  const auto read = ReadSearchResult(Reply(sample::kSearch));
  ASSERT_TRUE(read.record());
  const search::SearchResultStruct& result = *read.record();
  // An ASSERT, because the lines below index the list with [], which does not check its bounds.
  ASSERT_EQ(result.searchDramaList.size(), 2);
  EXPECT_EQ(result.searchDramaList[0].id, 5000000000);
  EXPECT_EQ(result.searchDramaList[0].searchAfter, "c1");
  // This result holds its values under other keys than the first one, yet has to fill the same
  // fields. The cursor in searchAfter is read for both.
  const search::SearchAlbumStruct& under_other_keys = result.searchDramaList[1];
  EXPECT_EQ(under_other_keys.id, 2);
  EXPECT_EQ(under_other_keys.title, u"别名");
  EXPECT_EQ(under_other_keys.cover, "c.jpg");
  EXPECT_EQ(under_other_keys.searchAfter, "c2");
  EXPECT_EQ(result.activityTips.activityTipsTitle, "送会员");
  EXPECT_EQ(ReadHotSearchList(Reply(sample::kHotSearch)).record()->at(0).markType, "HOT");
  EXPECT_THAT(ReadSearchLenovo(Reply(sample::kSuggestions)).record()->searchTips,
              ElementsAre(u"长夜", u"长河"));
  // An empty list is a real answer, namely that nothing was found, and must stay distinct from the
  // failures below.
  EXPECT_THAT(ReadSearchResult(Reply(R"({"searchDramaList":[]})")).record()->searchDramaList,
              IsEmpty());

  // What does not read is no result, never an empty one nor blank cards.
  const struct {
    std::function<bool(std::string_view)> failed;
    std::string body;
  } kFailures[] = {
      {[](auto body) { return ReadSearchResult(body).IsFailed(); }, "<html>"},
      {[](auto body) { return ReadSearchResult(body).IsFailed(); },
       Reply(R"({"searchDramaList":{}})")},
      {[](auto body) { return ReadSearchResult(body).IsFailed(); }, Reply(R"({})")},
      {[](auto body) { return ReadSearchResult(body).IsFailed(); },
       Reply(R"({"searchDramaList":[{},{},{}]})")},
      {[](auto body) { return ReadSearchResult(body).IsFailed(); },
       Reply(R"({"searchDramaList":[{"id":3}]})")},
      {[](auto body) { return ReadSearchResult(body).IsFailed(); },
       Reply(R"({"searchDramaList":[{"id":3,"title":"a","cover":[]}]})")},
      {[](auto body) { return ReadHotSearchList(body).IsFailed(); }, Reply(R"({"content":{}})")},
      {[](auto body) { return ReadHotSearchList(body).IsFailed(); },
       Reply(R"({"content":[{"dramaId":"x"}]})")},
      {[](auto body) { return ReadSearchLenovo(body).IsFailed(); },
       Reply(R"({"searchTips":{"a":1}})")},
      // Texts too long to be a title or an address, which would be drawn and logged whole.
      {[](auto body) { return ReadSearchResult(body).IsFailed(); },
       Reply(R"({"searchDramaList":[{"id":3,"title":")" + std::string(100'000, 't') + "\"}]}")},
      {[](auto body) { return ReadHotSearchList(body).IsFailed(); },
       Reply(R"({"content":[{"dramaId":1,"cover":")" + std::string(100'000, 'c') + "\"}]}")},
  };
  for (const auto& failure : kFailures) EXPECT_TRUE(failure.failed(failure.body)) << failure.body;
  EXPECT_EQ(ReadSearchResult(R"({"code":"0001","msg":"no"})").refusal()->msg, "no");
}

TEST_F(Parsers, MixedSearchKeepsItsPartsApartAndOneBadPartFailsAll) {
  using namespace search::search_parser;
  // Puts each part of the answer in one text, with a few variations: an id given as text, a series
  // with two ids, one with a null id, and match marks in several places.
  const std::string data = R"({
      "seasonList":[{"id":1,"title":"<em>山</em>海"}],
      "fuzzySeasonList":[{"dramaId":"2","title":"二","recommendInfo":"<em>a</em>","searchAfter":"c2"}],
      "seriesList":[{"id":7,"dramaId":9,"name":"系列","count":3,"seasonList":[{"id":3,"title":"三"}]},
                    {"id":7,"dramaId":null}],
      "preciseRecommendList":[{"id":5,"name":"推荐"}],
      "preciseOperationRecommend":{"id":6,"title":"六","recommendInfo":"<em>好</em>看<em>极</em>了"},
      "activityTips":{"activityType":"VIP","tipsType":"SUCCESS","vipActivityTipsTitle":"t","vipDay":7}
  })";
  const auto read = ReadMixedSearchResult(Reply(data));
  ASSERT_TRUE(read.record());
  const search::MixedSearchResultStruct& result = *read.record();
  // The marks around matching words stay in titles and in the recommendation of an ordinary
  // result, where they show what matched. The promotion's recommendation is the exception: its
  // marks are stripped, as checked further down.
  EXPECT_EQ(result.seasonList.at(0).title, u"<em>山</em>海");
  EXPECT_EQ(result.fuzzySeasonList.at(0).recommendInfo, u"<em>a</em>");
  EXPECT_EQ(result.fuzzySeasonList.at(0).searchAfter, "c2");
  EXPECT_FALSE(result.fuzzySeasonList.at(0).isOperationRecommend);
  // A series takes its id from dramaId, so the first one is 9 and not 7. Where dramaId is null, id
  // is used instead.
  EXPECT_THAT(result.seriesList, ElementsAre(Field(&search::SearchSeriesStruct::id, 9),
                                             Field(&search::SearchSeriesStruct::id, 7)));
  EXPECT_EQ(result.seriesList[0].count, 3);
  EXPECT_EQ(result.seriesList[0].seasonList.at(0).id, 3);
  EXPECT_EQ(result.preciseRecommendList.at(0).name, u"推荐");
  // The flag is set for the promotion and stays false for the ordinary result checked above, so a
  // list that mixes the two can still tell them apart.
  EXPECT_TRUE(result.preciseOperationRecommend.isOperationRecommend);
  EXPECT_EQ(result.preciseOperationRecommend.recommendInfo, u"好看极了");
  EXPECT_EQ(result.activityTips.vipDay, 7);
  EXPECT_EQ(result.activityTips.activityTipsTitle, "t");
  EXPECT_THAT(log_, IsEmpty());

  // A promotion that is no object is none; alone, it makes no result.
  const auto promotion = ReadMixedSearchResult(
      Reply(R"({"fuzzySeasonList":[],"preciseOperationRecommend":[{"id":6}]})"));
  ASSERT_TRUE(promotion.record());
  EXPECT_FALSE(promotion.record()->preciseOperationRecommend.isOperationRecommend);
  EXPECT_TRUE(promotion.record()->IsEmpty());
  // Even a promotion that reads well does not count as a result: the record is still empty when
  // the lists are.
  EXPECT_TRUE(ReadMixedSearchResult(Reply(R"({"fuzzySeasonList":[],)"
                                          R"("preciseOperationRecommend":{"id":6,"title":"六"}})"))
                  .record()
                  ->IsEmpty());

  // One part that does not read fails the whole answer, with the log line of the parser.
  for (const std::string& broken :
       {std::string(R"({"seasonList":[{"id":1,"title":"一"}],"fuzzySeasonList":{}})"),
        std::string(R"({"seasonList":[{"id":1,"title":"一"}]})"),
        std::string(R"({"fuzzySeasonList":[],"seriesList":[{"id":8,"count":"3"}]})"),
        std::string(R"({"fuzzySeasonList":[],"seriesList":[{"name":"无号"}]})"),
        std::string(R"({"fuzzySeasonList":[{"id":2}]})")}) {
    EXPECT_TRUE(ReadMixedSearchResult(Reply(broken)).IsFailed()) << broken;
  }
  EXPECT_THAT(log_, testing::Each(StartsWith("search::search_parser::ParseMixedSearchResult "
                                             "parse json exception:")));
  // The check on each line would also pass for an empty log. The count makes sure that each of the
  // five bodies wrote one line.
  EXPECT_EQ(log_.size(), 5u);
  log_.clear();

  EXPECT_TRUE(ReadMixedSearchResult(R"({"code":"0001","msg":"no"})").IsRefused());
  // A refusal logs the body it received, not just its message, which is why the code appears in
  // the line.
  EXPECT_THAT(log_, ElementsAre(testing::HasSubstr(R"(parse json failed: {"code":"0001")")));
  log_.clear();
  // An answer of the wrong outer shape, or one that is no JSON, fails without a log line, in
  // contrast to the broken parts above.
  EXPECT_TRUE(ReadMixedSearchResult(Reply("[]")).IsFailed());
  EXPECT_TRUE(ReadMixedSearchResult("not json").IsFailed());
  EXPECT_THAT(log_, IsEmpty());

  // The second entry has no title, so its alias is used. An entry with an alias but no id fails
  // the whole list.
  EXPECT_THAT(
      *ReadSearchRecommendList(Reply(R"([{"id":4,"title":"四"},{"id":5,"alias":"a"}])")).record(),
      ElementsAre(Field(&search::SearchAlbumStruct::id, 4),
                  Field(&search::SearchAlbumStruct::title, u"a")));
  EXPECT_TRUE(ReadSearchRecommendList(Reply(R"({"id":4})")).IsFailed());
  EXPECT_TRUE(ReadSearchRecommendList(Reply(R"([{"alias":"a"}])")).IsFailed());
  // Taking out the inner mark joins the pieces around it into a new <em>, which has to go as well.
  // A single pass from left to right would leave it in the text.
  EXPECT_EQ(search::StripMatchMarks(u"<<em>em>a</em></em>"), u"a");
}

TEST_F(Parsers, Updates) {
  using namespace update::parser;
  const update::UpdateInfo info = *ReadUpdateInfo(Reply(sample::kUpdate)).record();
  EXPECT_EQ(info.clientVersion, "1.2.3");
  EXPECT_TRUE(info.needForceUpdate);
  EXPECT_EQ(ReadManualUpdateInfo(Reply(sample::kUpdate)).record()->downloadUrl, "u");
  // A version object without an address is a valid answer with nothing to download, while a reply
  // that lacks the object altogether is a failure in the cases below.
  EXPECT_EQ(ReadManualUpdateInfo(Reply(R"({"versionView":{}})")).record()->downloadUrl, "");
  // A damaged answer is a failure, not an answer that offers nothing.
  for (const std::string& view :
       {std::string("{}"), std::string(R"({"versionView":{"clientVersion":9}})"),
        R"({"versionView":{"clientVersion":")" + std::string(100'000, '9') + R"("}})",
        R"({"versionView":{"downloadUrl":")" + std::string(10'000, 'u') + R"("}})"}) {
    EXPECT_TRUE(ReadManualUpdateInfo(Reply(view)).IsFailed()) << view.substr(0, 80);
    EXPECT_TRUE(ReadUpdateInfo(Reply(view)).IsFailed()) << view.substr(0, 80);
  }
}

}  // namespace
}  // namespace channel
