/*
 * Checks the short texts on the poster boxes, the parsing of links into the client, and the names
 * under which posters are cached. The tests call these functions directly, without a window. The
 * values sit on the edges where a format changes, and file names are compared with an MD5 worked
 * out here.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/catalogue/poster_cache.h"
#include "utility/encrypt.h"
#include "utility/file_system.h"

namespace {

using nbase::WideToUtf8;
using utility::encrypt::md5::GetMD5;

// Takes the month from 1 to 12 and the full year, while tm counts months from 0 and years from
// 1900. The -1 lets mktime find out whether summer time applies, and the result is widened before
// it is multiplied, so milliseconds fit.
std::int64_t LocalTimeMs(int year, int month, int day, int hour, int minute, int second = 0) {
  std::tm time{second, minute, hour, day, month - 1, year - 1900};
  time.tm_isdst = -1;
  return std::int64_t{std::mktime(&time)} * 1000;
}

TEST(BoxTexts, CountsAreShortened) {
  // Exact multiples have no decimal, others are rounded to one: 12345 gives 1.2 and 99999 gives
  // 10.0. Above 100000 the text stays the same with a plus.
  const std::pair<int, const char*> cases[] = {{-5, ""},         {0, ""},         {9999, "9999"},
                                               {10000, "1W"},    {10001, "1.0W"}, {12345, "1.2W"},
                                               {99999, "10.0W"}, {100000, "10W"}, {100001, "10W+"}};
  for (const auto& [count, text] : cases) {
    EXPECT_EQ(WideToUtf8(CCustomBaseBox::FormatCount(count)), text) << count;
  }
}

TEST(BoxTexts, TimesSayWhatTellsThemFromTheServersNow) {
  // The formatter compares with the server's time, so fixing it makes the results independent of
  // the day the test runs.
  CQvClientEnvManager::GetInstance().SetServerTimestamp(LocalTimeMs(2024, 3, 7, 12, 0));
  // A time ahead of the server's or 30 seconds behind it reads as just now, 61 seconds behind as a
  // clock time. An earlier day gives month and day, an earlier year the full date.
  const std::pair<std::int64_t, const char*> cases[] = {
      {LocalTimeMs(2024, 3, 7, 13, 0), "刚刚"},       {LocalTimeMs(2024, 3, 7, 11, 59, 30), "刚刚"},
      {LocalTimeMs(2024, 3, 7, 11, 58, 59), "11:58"}, {LocalTimeMs(2024, 3, 7, 9, 5), "09:05"},
      {LocalTimeMs(2024, 3, 6, 23, 59), "03-06"},     {LocalTimeMs(2024, 2, 7, 12, 0), "02-07"},
      {LocalTimeMs(2023, 3, 7, 12, 0), "2023-03-07"}};
  for (const auto& [time, text] : cases) {
    EXPECT_EQ(WideToUtf8(CCustomBaseBox::FormatTimeText(time)), text);
  }
}

TEST(BoxTexts, DeepLinksGiveKindAndValue) {
  // The value is read from the parameter that belongs to the kind: a season with id instead of
  // seasonId keeps its kind but has no value. Without any parameter both are empty, and the scheme
  // must be in lower case.
  const std::pair<const char*, JumpTarget> cases[] = {
      {"zelkjump://season?seasonId=123", {"season", "123"}},
      {"zelkjump://season?id=5", {"season", ""}},
      {"zelkjump://webview?url=https%3A%2F%2Fexample.test%2Fa",
       {"webview", "https://example.test/a"}},
      {"zelkjump://html?url=x", {"html", ""}},
      {"zelkjump://", {}},
      {"zelkjump://season", {}},
      {"zelkjump://season?", {}},
      {"ZELKJUMP://season?seasonId=1", {}}};
  for (const auto& [link, target] : cases) {
    EXPECT_EQ(CCustomBaseBox::ParseJumpUrl(link), target) << link;
  }
}

TEST(PosterCache, TheServiceCannotShapeAPath) {
  // The extension starts at the last dot. A slash, backslash, quote or line break in it makes it
  // empty, and so do more than 63 characters after the dot.
  const std::pair<std::string, std::string> cases[] = {
      {"http://img.test/abc.jpg", ".jpg"},
      {"http://img.test/abc.jpg?v=1.5", ".5"},
      {"http://img.test/abc.jpg?size=2", ".jpg?size=2"},
      {"http://img.test/abc", ""},
      {"http://img.test/a./../../profile", ""},
      {"a.x\\y", ""},
      {"a.jpg' color='red", ""},
      {"a.jpg\"", ""},
      {"a.jp\ng", ""},
      {"a." + std::string(63, 'x'), "." + std::string(63, 'x')},
      {"a." + std::string(64, 'x'), ""}};
  for (const auto& [url, extension] : cases) EXPECT_EQ(GetCacheExtension(url), extension) << url;
}

TEST(PosterCache, BothNamingFormsStay) {
  const std::string folder = WideToUtf8(utility::fs::FileSystem::get_album_cache_dir());
  // The key is the URL with the size's suffix, so each size of a poster gets a file of its own.
  const auto named = [&](const std::string& key) { return folder + GetMD5(key); };
  const auto image_path = [](const char* url) {
    return WideToUtf8(CCustomBaseBox::GenerateImgPath(url, kPosterW100));
  };

  EXPECT_EQ(WideToUtf8(GetAlbumCachePath("http://i.test/a.jpg", kPosterW400)),
            named("http://i.test/a.jpg-w400jpg") + ".jpg");
  // A URL without any dot gets no path at all.
  EXPECT_EQ(GetAlbumCachePath("http://localhost/a", kPosterW400), u"");

  // This form adds the extension without its dot and takes jpg, not the 5 after the last dot.
  // Files already cached are found only if both forms keep their names.
  EXPECT_EQ(image_path("http://i.test/a.jpg?x=1.5"),
            named("http://i.test/a.jpg?x=1.5-w100jpg") + "jpg");
  EXPECT_EQ(image_path("http://i.test/a"), named("http://i.test/a-w100jpg"));
  EXPECT_EQ(image_path("http://i.test/a."), named("http://i.test/a.-w100jpg"));
  EXPECT_EQ(image_path(""), "");
}

}  // namespace
