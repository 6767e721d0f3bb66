#include "QvClient/data/env/client_settings.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>

#include "QvClient/data/json/fields.h"

namespace env {
namespace {

using namespace json_util;

// Reads each key apart, so that one that cannot be read keeps its default and costs nothing
// else; its name, under `group`, goes to `unread`.
template <typename Record, std::size_t kCount>
Record ReadEachKey(const Json& json, std::string_view group, const Field<Record> (&fields)[kCount],
                   std::vector<std::string>& unread) {
  Record record;
  if (!json.is_object()) {
    unread.emplace_back(group);
    return record;
  }
  for (const Field<Record>& field : fields) {
    try {
      field.read(json, field.key, record);
    } catch (const std::exception&) {
      unread.push_back(std::string(group) + "." + std::string(field.key));
    }
  }
  return record;
}

DanmuSettingsStruct ReadDanmu(const Json& json, std::vector<std::string>& unread) {
  using R = DanmuSettingsStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::danmu_switch>("danmu_switch"),
      Value<&R::fitler_words, ListIfArray<As<std::string>>>("fitler_words"),
      Value<&R::display_area>("display_area"),
      Value<&R::transparency>("transparency"),
      Value<&R::ttl_level>("ttl_level"),
      Value<&R::font_size>("font_size"),
  };
  return ReadEachKey(json, "danmu", kFields, unread);
}

int AsIntOrZero(const Json& json) {
  return json.is_null() ? 0 : As<int>(json);
}

AppSettingsStruct ReadApp(const Json& json, std::vector<std::string>& unread) {
  using R = AppSettingsStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::auto_run>("auto_run"),
      IfPresent<&R::main_popup_times_day, AsIntOrZero>("main_popup_times_day"),
      Value<&R::disable_gpu_danmu>("disable_gpu_danmu"),
      Value<&R::client_id>("client_id"),
      Value<&R::video_cache_dir>("video_cache_dir"),
  };
  return ReadEachKey(json, "app", kFields, unread);
}

PlayerSettingsStruct ReadPlayer(const Json& json, std::vector<std::string>& unread) {
  using R = PlayerSettingsStruct;
  static constexpr Field<R> kFields[] = {Value<&R::volume>("volume"),
                                         Value<&R::retry_ts>("retry_ts")};
  return ReadEachKey(json, "player", kFields, unread);
}

SubtitleSettingsStruct ReadSubtitle(const Json& json, std::vector<std::string>& unread) {
  using R = SubtitleSettingsStruct;
  static constexpr Field<R> kFields[] = {Value<&R::mode>("mode"), Value<&R::name>("name")};
  return ReadEachKey(json, "subtitle", kFields, unread);
}

}  // namespace

ClientSettingsStruct ParseSettings(const std::string& text) {
  return ReadSettings(text).settings;
}

SettingsRead ReadSettings(const std::string& text) {
  boost::json::error_code error;
  const Json json = boost::json::parse(text, error);
  const boost::json::object* top = error ? nullptr : json.if_object();
  static constexpr const char* kGroups[] = {"danmu", "app", "player", "subtitle"};
  if (!top || !std::ranges::all_of(kGroups, [&](const char* key) { return top->contains(key); })) {
    return {.settings = {}, .unread = {"*"}};
  }
  SettingsRead read;
  auto& [danmu, app, player, subtitle, domain] = read.settings;
  danmu = ReadDanmu(top->at("danmu"), read.unread);
  app = ReadApp(top->at("app"), read.unread);
  player = ReadPlayer(top->at("player"), read.unread);
  subtitle = ReadSubtitle(top->at("subtitle"), read.unread);
  try {
    if (const Json* value = top->if_contains("domain"); value && !value->is_null()) {
      domain = As<std::string>(*value);
    }
  } catch (const std::exception&) {
    read.unread.emplace_back("domain");
  }
  return read;
}

std::string SerializeSettings(const ClientSettingsStruct& settings) {
  using boost::json::array;
  using boost::json::object;
  const auto& [danmu, app, player, subtitle, domain] = settings;
  return boost::json::serialize(
      object{{"danmu",
              object{{"danmu_switch", danmu.danmu_switch},
                     {"fitler_words", array(danmu.fitler_words.begin(), danmu.fitler_words.end())},
                     {"display_area", danmu.display_area},
                     {"transparency", danmu.transparency},
                     {"ttl_level", danmu.ttl_level},
                     {"font_size", danmu.font_size}}},
             {"app", object{{"auto_run", app.auto_run},
                            {"main_popup_times_day", app.main_popup_times_day},
                            {"disable_gpu_danmu", app.disable_gpu_danmu},
                            {"client_id", app.client_id},
                            {"video_cache_dir", nbase::WideToUtf8(app.video_cache_dir)}}},
             {"player", object{{"volume", player.volume}, {"retry_ts", player.retry_ts}}},
             {"subtitle", object{{"mode", subtitle.mode}, {"name", subtitle.name}}},
             {"domain", domain}});
}

}  // namespace env
