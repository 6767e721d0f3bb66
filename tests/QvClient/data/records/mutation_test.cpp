/*
 * Feeds damaged versions of good replies to the parsers and checks that no exception leaves them.
 * SamplesAndParsers pairs each good text with a parser, MutationsOf derives the damaged texts from
 * it, and the test runs each pair through them, once per edition. What a parser returns is
 * ignored, since other tests check the values. The edition and the log level are process-wide, so
 * the fixture sets them before a run and puts them back afterwards.
 */
#include <glog/logging.h>
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <functional>
#include <vector>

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
#include "QvClient/data/channel/top.h"
#include "QvClient/data/config/edition.h"
#include "QvClient/data/login/user.h"
#include "QvClient/data/login/user_message.h"
#include "QvClient/data/search/search.h"
#include "QvClient/data/update/update_info.h"
#include "tests/QvClient/data/records/samples.h"

namespace channel {
namespace {

using sample::Reply;
using Parser = std::function<void(std::string_view)>;

// A parser is covered by this test only if it is listed here. Several entries share one sample
// because their parsers read different parts of it. The entries without Reply are texts that come
// without the envelope. Each text must be valid JSON, since MutationsOf parses it and would throw
// otherwise.
std::vector<std::pair<std::string, Parser>> SamplesAndParsers() {
  return {
      {Reply(sample::kNavigator), navigator_parser::Read},
      {Reply(sample::kPage), page_parser::Read},
      {Reply(sample::kCards), drama_filter_parser::ReadFilteredDrama},
      {Reply(sample::kCards), page_parser::ReadSection},
      {Reply(sample::kTopHome), top_parser::ReadTopData},
      {Reply(sample::kTopDramas), top_parser::ReadTopDramaData},
      {Reply(sample::kFilters), drama_filter_parser::ReadFilter},
      {Reply(sample::kComment), comment_parser::ReadCommentDetailPage},
      {Reply(sample::kComment), comment_parser::ReadUploadedComment},
      {Reply(sample::kComment), comment_parser::ReadOwnReview},
      {Reply(sample::kCommentPage), comment_parser::ReadCommentPage},
      {Reply(sample::kCommentScore), comment_parser::ReadCommentScore},
      {Reply(sample::kRealTimeDanmu), danmu_parser::ReadRealTimeDanmu},
      {Reply(sample::kDetail), drama_parser::ReadDetail},
      {Reply(sample::kDetail), drama_parser::ReadDetail},
      {Reply(sample::kPlay), drama_parser::ReadPlay},
      {Reply(sample::kPlay), drama_parser::ReadQualityList},
      {Reply(sample::kPlay), drama_parser::ReadDownloadSruct},
      {Reply(sample::kSeasons), drama_parser::ReadSeasonList},
      {Reply(sample::kRecommendations), drama_parser::ReadRecommendDramaList},
      {Reply(sample::kDesc), drama_parser::ReadDesc},
      {Reply(sample::kFavoriteState), favorite_parser::ReadFavoriteState},
      {Reply(sample::kFavorites), favorite_parser::ReadFavoriteDramaList},
      {Reply(sample::kHistory), historyparser::ReadHistoryData},
      {Reply(sample::kPlayDates), playdate::read_playdate_page},
      {Reply(sample::kUpcoming), upcoming_parser::ReadUpcomingPage},
      {Reply(sample::kShareReward), upcoming_parser::ReadUpcomingDramaInfo},
      {Reply(sample::kPopups), popup_parser::ReadPopupList},
      {Reply(sample::kLogin), login::login_parser::ReadLoginInfo},
      {Reply(sample::kUser), login::login_parser::ReadPersonalInfo},
      {Reply(R"({"mark":"m"})"), login::login_parser::ReadQrMark},
      {Reply(sample::kMessages), login::user_message::ReadUserMessagePage},
      {Reply(sample::kMessageCounts), login::user_message::ReadUserMessageCount},
      {Reply(sample::kSearch), search::search_parser::ReadSearchResult},
      {Reply(sample::kHotSearch), search::search_parser::ReadHotSearchList},
      {Reply(sample::kSuggestions), search::search_parser::ReadSearchLenovo},
      {Reply(sample::kUpdate), update::parser::ReadUpdateInfo},
      {Reply(sample::kUpdate), update::parser::ReadManualUpdateInfo},
      {std::string(sample::kDanmuFile), danmu_parser::ParseDanmu},
      {std::string(sample::kDomainFile), domain_parser::ParseDomain},
      {serialize_download_extra({"高清"}), parse_download_extra},
      {login::login_parser::SerializeSavedUserInfo({1, "t"}),
       login::login_parser::ParseSavedUserInfo},
  };
}

// What a value is replaced with: every kind, numbers that fit nothing, bad texts, a deep nest.
std::vector<std::string> HostileValues() {
  // These are raw pieces of JSON, pasted in as text, so they can hold what a serializer would not
  // write, such as 1e999, half a surrogate pair or broken UTF-8. 2147483648 is one more than the
  // largest 32-bit int, and 18446744073709551615 is the largest unsigned 64-bit number.
  return {"null",        "true",
          "-1",          "0.5",
          "2147483648",  "18446744073709551615",
          "-1e308",      "1e999",
          R"("")",       R"("nan,")",
          R"("1e99,")",  R"("\u0000<")",
          R"("\ud800")", "\"\xC3\x28\xFF\"",
          "[]",          "[null]",
          "{}",          std::string(5000, '[') + std::string(5000, ']')};
}

// Calls `visit` with every value of a document, the outermost included.
void ForEachValue(boost::json::value& value,
                  const std::function<void(boost::json::value&)>& visit) {
  // The visit comes before the descent, so a visitor that changes the value must restore it before
  // it returns; otherwise the children would not be reached.
  visit(value);
  if (auto* array = value.if_array()) {
    for (auto& element : *array) ForEachValue(element, visit);
  } else if (auto* object = value.if_object()) {
    for (auto& member : *object) ForEachValue(member.value(), visit);
  }
}

// A text of n characters gives 2n mutations, and each JSON value in it gives 18 more. For example,
// [1] has three characters and two values, the array and the number, which makes 6 + 36 = 42.
std::vector<std::string> MutationsOf(const std::string& text) {
  std::vector<std::string> mutations;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Cuts the text short at each length, from the empty text up to one character less than the
    // whole.
    mutations.push_back(text.substr(0, i));
    // Renames a key, or breaks a number, a UTF-8 sequence or the syntax.
    mutations.emplace_back(text)[i] = 'x';
  }

  // The quotes belong to the pattern, so replacing it removes them too and a number or an array
  // can take the place of the string. The samples must not contain this text themselves, because
  // the first match is the one replaced.
  static constexpr std::string_view kHole = R"("@hole")";
  boost::json::value document = boost::json::parse(text);
  ForEachValue(document, [&](boost::json::value& value) {
    // The document is serialized with one value swapped for the marker and then restored, so each
    // mutation differs from the sample in a single place. With the marker, {"a":1} becomes
    // {"a":"@hole"}, and then for instance {"a":[null]}.
    boost::json::value original = std::exchange(value, "@hole");
    const std::string holed = boost::json::serialize(document);
    value = std::move(original);
    for (const std::string& hostile : HostileValues()) {
      mutations.emplace_back(holed).replace(holed.find(kHole), kHole.size(), hostile);
    }
  });
  return mutations;
}

class Mutation : public testing::TestWithParam<const Edition*> {
 protected:
  Mutation() { SetEdition(*GetParam()); }
  // Edition B is the one the other tests expect to find, whichever edition this run used.
  ~Mutation() override {
    SetEdition(kEditionB);
    FLAGS_minloglevel = log_level_;
  }

 private:
  // Silences the log lines that so many failed parses would write. The initializer runs before the
  // constructor's body and keeps the earlier level for the destructor.
  const int log_level_ = std::exchange(FLAGS_minloglevel, google::GLOG_FATAL);
};

// The sanitizers watch for what does not show as a crash.
TEST_P(Mutation, NoReplyCrashesAParserOrMakesItThrow) {
  for (const auto& [text, parse] : SamplesAndParsers()) {
    for (const std::string& mutation : MutationsOf(text)) {
      // The text is cut because some mutations hold 10,000 brackets. The first throw ends the run
      // for this edition.
      ASSERT_NO_THROW(parse(mutation)) << mutation.substr(0, 1000);
    }
  }
}

// The edition's word becomes part of the test name, so it must differ between the editions and
// consist of characters that GoogleTest allows in names.
INSTANTIATE_TEST_SUITE_P(Editions, Mutation, testing::Values(&kEditionA, &kEditionB),
                         [](const auto& info) { return std::string(info.param->program_word); });

}  // namespace
}  // namespace channel
