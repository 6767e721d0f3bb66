/*
 * Calls helpers of the settings page and the installer directly, without a window or a service,
 * and compares what they return with fixed texts and flags. The longer checks run over tables and
 * print the input of a failing row.
 */
#include <gtest/gtest.h>

#include "QvClient/frame/main/settings/auto_start.h"
#include "QvClient/frame/main/settings/cache_cleaner.h"
#include "QvClient/frame/main/settings/profile_update.h"
#include "QvClient/installer/update_package.h"

namespace {

TEST(AutoStartTest, EveryArgumentArrivesAsItStands) {
  // The expected texts are raw strings, so every backslash in them is real. A quote, a dollar or a
  // backtick gains two, and a backslash becomes four, because a desktop entry is unescaped twice:
  // once as a value, once as a quoted argument. A percent sign is doubled, as a single one starts
  // a field code. A line break would begin a new key, so the whole line comes back empty.
  const struct {
    std::string argument;
    std::string exec;
  } kCases[] = {
      {"--channel=a b", R"("/opt/q v" "--channel=a b")"},
      {R"(--channel=";rm -rf ~;")", R"("/opt/q v" "--channel=\\";rm -rf ~;\\"")"},
      {"--channel=$HOME`id`\\", R"("/opt/q v" "--channel=\\$HOME\\`id\\`\\\\")"},
      {"--channel=100%", R"("/opt/q v" "--channel=100%%")"},
      {"--channel=a\nHidden=true", ""},
  };
  for (const auto& [argument, exec] : kCases) {
    EXPECT_EQ(auto_start::ExecLine("/opt/q v", {argument}), exec) << argument;
  }
}

TEST(ProfileTest, NickNamesLoseTheirBlanksAndAreLimited) {
  EXPECT_EQ(profile::CleanNickName(u" a\tb\u3000c\n"), u"abc");
  // A no-break space is not among the blanks removed.
  EXPECT_EQ(profile::CleanNickName(u"a\u00A0b"), u"a\u00A0b");
  EXPECT_EQ(profile::CheckNickName(u""), u"昵称不能为空");
  EXPECT_EQ(profile::CheckNickName(WString(15, u'名')), std::nullopt);
  EXPECT_EQ(profile::CheckNickName(WString(16, u'名')), u"昵称不能超过15个字符");
  // A character beyond the first plane counts twice, as the service counts it.
  EXPECT_EQ(profile::CheckNickName(WString(14, u'名') + u"\U0001F319"), u"昵称不能超过15个字符");
}

TEST(ProfileTest, OnlyASuccessWithDataCountsAsAnUpdate) {
  // Success needs both the code "0000" and data that is not null; the row with that code and null
  // data fails. A refusal without a msg falls back to the general tip.
  const struct {
    const char* body;
    bool ok;
    const char16_t* tip;
  } kCases[] = {
      {"", false, u"请稍后重试"},
      {"[1]", false, u"请稍后重试"},
      {R"({"msg":"x"})", false, u"请稍后重试"},
      {R"({"code":"1003","msg":"昵称不符合要求","data":null})", false, u"昵称不符合要求"},
      {R"({"code":"1003","data":null})", false, u"请稍后重试"},
      {R"({"code":"0000","data":null})", false, u"请稍后重试"},
      {R"({"code":"0000","data":{"id":1}})", true, u""},
  };
  for (const auto& [body, ok, tip] : kCases) {
    const profile::UpdateAnswer answer = profile::ReadUpdateAnswer(body, "Test", true);
    EXPECT_EQ(answer.ok, ok) << body;
    EXPECT_EQ(answer.tip, tip) << body;
  }
  // With the last argument false, the service's own msg is withheld and the general tip takes its
  // place.
  EXPECT_EQ(profile::ReadUpdateAnswer(R"({"code":"1003","msg":"no"})", "Test", false).tip,
            u"请稍后重试");
}

TEST(CacheTest, SizesAreShownInMegabytes) {
  EXPECT_EQ(cache_cleaner::FormatCacheSize(0), u"0.00M >");
  EXPECT_EQ(cache_cleaner::FormatCacheSize(1572864), u"1.50M >");
  // A megabyte is 1,048,576 bytes, and this size does not fit in 32 bits.
  EXPECT_EQ(cache_cleaner::FormatCacheSize(5'000'000'000), u"4768.37M >");
}

TEST(UpdateVersionTest, OnlyFullVersionsNameAPackageFolder) {
  // Three or four numbers pass; blanks, empty parts and full-width digits do not.
  for (const char* good : {"1.2.3", "10.0.0.1"}) EXPECT_TRUE(installer::IsFullVersionText(good));
  for (const char* bad : {"", "9", "1.2", "1.2.3.4.5", "../9.0.0", "9.0.0/..", "1..2.3", "1.2.3.",
                          "１.2.3", "1.2.3 "}) {
    EXPECT_FALSE(installer::IsFullVersionText(bad)) << bad;
  }
}

}  // namespace
