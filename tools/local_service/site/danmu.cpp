/*
 * Computes danmaku lists as JSON from fixed texts and running counters, with nothing random, so a
 * given episode yields the same bytes each time. FileOf and RealTimeListOf check the episode first
 * and then build their items through Item; AllItems relies on that check.
 */
#include "tools/local_service/site/danmu.h"

#include <boost/json/array.hpp>
#include <boost/json/serialize.hpp>
#include <charconv>
#include <cstdio>

namespace local_service::danmu {
namespace {

namespace json = boost::json;

constexpr std::string_view kTexts[] = {
    "前方高能",       "这段配乐太好听了", "来了来了",       "第一次看，好紧张",
    "名场面预定",     "哈哈哈哈哈哈",     "这个镜头绝了",   "山好美",
    "回头看我就哭了", "弹幕护体",         "又来重温了",     "主角好帅",
    "这里伏笔了吧",   "看到这里的举手",   "𠮷祥如意，撒花", "剧情开始加速",
};

bool IsNumber(std::string_view text) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

json::object Item(std::string_view text, int second, int millisecond) {
  char properties[64];
  std::snprintf(properties, sizeof properties, "%d.%03d,1,25,16777215", second, millisecond);
  return {{"d", text}, {"p", properties}, {"a", ""}, {"e", ""}};
}

// Items numbered over the whole episode, so that the selected ones are a fixed part of them.
json::array AllItems(std::string_view episode, bool selected) {
  json::array items;
  int number = 0;
  const auto add = [&](int second, int millisecond) {
    if (!selected || number % kSelectedEvery == 0) {
      std::string text(kTexts[number % std::size(kTexts)]);
      // The 60 crowded items reuse 16 texts, so the number tells them apart.
      if (second == kCrowdedSecond) text += " #" + std::to_string(number);
      items.push_back(Item(text, second, millisecond));
    }
    ++number;
  };
  // Needs a non-empty string that ends in a digit, which IsNumber ensures. Just the parity counts:
  // episode "12" gives two items to even seconds, "7" to odd ones.
  const int offset = static_cast<int>(episode.back() - '0');
  for (int second = 1; second < kSeconds; ++second) {
    if (second == kCrowdedSecond) {
      // Spread from 0 to 59 * 1000 / 60 = 983, so all stay within the second.
      for (int i = 0; i < kCrowdedCount; ++i) add(second, i * 1000 / kCrowdedCount);
      continue;
    }
    add(second, 100);
    if ((second + offset) % 2 == 0) add(second, 600);
  }
  return items;
}

}  // namespace

std::string FileOf(std::string_view episode, bool selected) {
  if (!IsNumber(episode)) return {};
  return json::serialize(AllItems(episode, selected));
}

std::string RealTimeListOf(std::string_view episode) {
  if (!IsNumber(episode)) return "[]";
  json::array items;
  // Seconds 3, 10, 17 and so on up to 325: 47 items, none of them in the crowded second 12.
  for (int second = 3; second < kSeconds; second += 7) {
    items.push_back(Item("实时：" + std::string(kTexts[second % std::size(kTexts)]), second, 300));
  }
  return json::serialize(items);
}

}  // namespace local_service::danmu
