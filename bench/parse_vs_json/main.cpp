/*
 * Builds one page of 500 invented cards as JSON text, then times two readers on that same text:
 * Boost.JSON's general parse and channel::page_parser::Read. Each reader runs once a round and
 * checks its own result, and only its fastest round counts. Printed are the record reader's best
 * time in milliseconds and that time divided by the general parse's, so 0.50 means that it took
 * half as long. A wrong result aborts the run before a figure is printed.
 */
#include <algorithm>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "QvClient/data/channel/page.h"

namespace {

namespace json = boost::json;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kSections = 25;
constexpr int kCardsPerSection = 20;
constexpr int kRounds = 300;

// Ids run through the whole page, so the section follows from the id: card 47 has sectionId 47 /
// 20 = 2, the index of the section that Page puts it in.
json::object Card(int id) {
  const std::string picture = "https://pictures.example/posters/" + std::to_string(id) + ".jpg";
  return {
      {"dramaId", id},
      {"title", "长夜将尽 第" + std::to_string(id) + "部"},
      {"subTitle", "小城旧案再起波澜"},
      {"shortDesc", "一封迟到二十年的信，把三个早已各奔东西的人带回了故乡。"},
      {"coverUrl", picture},
      {"dramaType", "TV"},
      {"feeMode", "vip"},
      {"imageList", json::array{json::object{{"url", picture}, {"width", 640}, {"height", 360}}}},
      {"vipFlag", "1"},
      {"cornerMark", "更新至12集"},
      {"year", 2024},
      {"plotTypeList", json::array{"悬疑", "剧情"}},
      {"normalLabelList", json::array{"独播"}},
      {"episodeCount", 24},
      {"score", 8.5},
      {"seasonNo", 1},
      {"targetType", "SEASON"},
      {"targetId", std::to_string(id)},
      {"sectionId", id / kCardsPerSection},
  };
}

std::string Page() {
  json::array sections;
  for (int section = 0; section < kSections; ++section) {
    json::array cards;
    for (int i = 0; i < kCardsPerSection; ++i)
      cards.push_back(Card(section * kCardsPerSection + i));
    sections.push_back(json::object{{"id", section}, {"name", "热播"}, {"sectionContents", cards}});
  }
  const json::object data{{"bannerTop", nullptr}, {"sections", sections}};
  return json::serialize(json::object{{"code", "0000"}, {"data", data}});
}

// `work` answers whether its result is right.
template <typename Work>
Milliseconds Time(Work work) {
  // `work` hands back only a bool, so the time includes destroying what it parsed as well as
  // checking it.
  const auto start = std::chrono::steady_clock::now();
  if (!work()) std::abort();
  return std::chrono::steady_clock::now() - start;
}

}  // namespace

int main() {
  const std::string body = Page();
  const auto parse_json = [&] { return json::parse(body).is_object(); };
  const auto parse_records = [&] {
    const auto page = channel::page_parser::Read(body);
    // Section 0, card 1 has id 0 * 20 + 1 = 1, so this fails if the values were not read, even
    // when the text was accepted.
    return page.record() && page.record()->sections.at(0).sectionContents.at(1).dramaId == 1;
  };

  // In turns, and the best of each, so that a busy machine weighs on neither.
  Milliseconds json_time = Milliseconds::max();
  Milliseconds records_time = Milliseconds::max();
  for (int round = 0; round < kRounds; ++round) {
    json_time = std::min(json_time, Time(parse_json));
    records_time = std::min(records_time, Time(parse_records));
  }
  std::printf("parse_page_ms: %.2f\nparse_vs_json: %.2f\n", records_time.count(),
              records_time / json_time);
}
