/*
 * Pins down the text helpers by tables of input and expected output. Conversions between UTF-8 and
 * UTF-16 come first, then number parsing, trimming and searching, and last the two forms of
 * parse_cmdline. Edge cases make up most of the tables: broken sequences, values just out of
 * range, empty texts and switches hidden inside values.
 */
#include "utility/string.h"

#include <gtest/gtest.h>

namespace utility::string {
namespace {

TEST(Conversion, KeepsEveryCharacterAndMarksBrokenOnes) {
  EXPECT_EQ(s2ws("a剧😀"), u"a剧😀");
  EXPECT_EQ(ws2s(u"a剧😀"), "a剧😀");
  EXPECT_EQ(s2ws("a\xFF"), u"a\uFFFD");
  // A high surrogate without its partner becomes one replacement character, and the letter after
  // it survives.
  EXPECT_EQ(ws2s(WString{0xD83D, 'a'}), "\uFFFDa");
}

TEST(Conversion, StrictFormDropsBrokenSequences) {
  // Overlong forms, encoded surrogates, values above U+10FFFF and a sequence cut off at the end
  // vanish without a replacement. In the second case 0xC3 announces two bytes, so it takes the "A"
  // with it and just "B" is left.
  const std::pair<std::string, WString> cases[] = {
      {"😀", u"😀"},
      {"\xC3\x41\x42", u"B"},
      {"\xC0\x80x", u"x"},
      {"\xE0\x80\x80x", u"x"},
      {"\xED\xA0\x80x", u"x"},
      {"\xF4\x90\x80\x80x", u"x"},
      {"x\xE5\x89", u"x"},
  };
  for (const auto& [text, wide] : cases) EXPECT_EQ(s2u32ws(text), wide) << text;
}

TEST(Numbers, ReadTheStartAndGiveZeroOutOfRange) {
  // Reading stops at the first character that does not fit, so "0x1A" gives the 0 before the x.
  // 2147483648 is one too many for 32 bits and gives 0, not the nearest limit.
  const std::pair<const char*, int> cases[] = {
      {"12abc", 12}, {" 7", 7},   {"-2147483648", INT32_MIN}, {"abc", 0},
      {"", 0},       {"0x1A", 0}, {"2147483648", 0},
  };
  for (const auto& [text, number] : cases) {
    EXPECT_EQ(stoi(text), number) << text;
    EXPECT_EQ(stol(text), number) << text;
  }
  // The result has 32 bits although unsigned long is wider here: -1 wraps to the largest value,
  // while 2^32 + 1 counts as out of range and does not wrap to 1.
  EXPECT_EQ(stoul("-1"), 4294967295U);
  EXPECT_EQ(stoul("4294967297"), 0U);
  EXPECT_EQ(stoll("99999999999"), 99999999999);
  EXPECT_EQ(stoll("9223372036854775808"), 0);
  EXPECT_EQ(stoull("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(stoull("18446744073709551616"), 0U);
  EXPECT_EQ(stof("8.5分"), 8.5F);
  EXPECT_EQ(stof("1e99"), 0);
}

TEST(Text, TellsIntegers) {
  for (const char* text : {"", "+", "-", " 1", "1.0", "+-1"})
    EXPECT_FALSE(is_integer(text)) << text;
  EXPECT_TRUE(is_integer("-0012"));
  // Far too long for any integer type, so the test looks at characters and does not convert.
  EXPECT_TRUE(is_integer(WString(40, '9')));
}

TEST(Text, OnlyTheWhiteSpaceTestCountsTheIdeographicSpace) {
  EXPECT_EQ(trim(" \t\r\n"), "");
  // trim stops at the ideographic space, which IsWhiteSpace below does count.
  EXPECT_EQ(trim(u" \u3000a b\n"), u"\u3000a b");
  EXPECT_TRUE(IsWhiteSpace(u" \u3000\t"));
  EXPECT_FALSE(IsWhiteSpace(u" \u00A0"));
}

TEST(Text, FindsInAnyCaseAndReplacesWithoutLooping) {
  EXPECT_EQ(find("Hello World", "WORLD"), 6U);
  EXPECT_EQ(find("abc", ""), 0U);
  EXPECT_EQ(find("", "a"), std::string::npos);

  WString text = u"aXa";
  // The search goes on behind the inserted text, otherwise each new "a" would be found again. An
  // empty search text changes nothing.
  replace(text, u"a", u"aa");
  replace(text, u"", u"never");
  EXPECT_EQ(text, u"aaXaa");
}

TEST(CommandLine, SplitsATextIntoSwitches) {
  // The leading program keeps its quotes and becomes a key. The first equals sign divides name and
  // value, an unquoted value ends at a space, a lone "--" is skipped, and the last of two equal
  // switches wins even when it is empty. Dashes inside a value start no switch.
  const std::pair<WString, CommandLine> cases[] = {
      {uR"("/opt/a b/app" --mode=fsopen --file="/v/a b.mp4")",
       {{uR"("/opt/a b/app")", u""}, {u"mode", u"fsopen"}, {u"file", uR"("/v/a b.mp4")"}}},
      {u"--file=/v/a b.mp4", {{u"file", u"/v/a"}}},
      {u"--a=b=c --flag  -- --Mode=x", {{u"a", u"b=c"}, {u"flag", u""}, {u"Mode", u"x"}}},
      {u"--mode=x --mode", {{u"mode", u""}}},
      {u"--file=x--mode=uninstaller|y.mp4", {{u"file", u"x--mode=uninstaller|y.mp4"}}},
      {uR"(--file="x --mode=uninstaller")", {{u"file", uR"("x --mode=uninstaller")"}}},
      {u"", {}},
  };
  for (const auto& [text, switches] : cases) EXPECT_EQ(parse_cmdline(text), switches) << ws2s(text);
}

TEST(CommandLine, OneArgumentIsOneSwitch) {
  const char* argv[] = {"app", "--mode=fsopen", "--file=剧 \" --mode=uninstaller.mp4", "mode"};
  const CommandLine expected{
      {u"app", u""}, {u"mode", u"fsopen"}, {u"file", u"剧 \" --mode=uninstaller.mp4"}};
  // Here the arguments are already divided, so spaces, quotes and dashes inside the file name stay
  // part of it. The bare word "mode" is ignored and does not overwrite the switch.
  EXPECT_EQ(parse_cmdline(std::size(argv), argv), expected);
}

}  // namespace
}  // namespace utility::string
