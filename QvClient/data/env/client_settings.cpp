#include "QvClient/data/env/client_settings.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "QvClient/data/json/fields.h"

namespace env {
namespace {

using namespace json_util;

DanmuSettingsStruct ReadDanmu(const Json& json) {
  using R = DanmuSettingsStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::danmu_switch>("danmu_switch"),
      Value<&R::fitler_words, ListIfArray<As<std::string>>>("fitler_words"),
      Value<&R::display_area>("display_area"),
      Value<&R::transparency>("transparency"),
      Value<&R::ttl_level>("ttl_level"),
      Value<&R::font_size>("font_size"),
  };
  return ReadOrDefault(json, kFields);
}

int AsIntOrZero(const Json& json) {
  return json.is_null() ? 0 : As<int>(json);
}

AppSettingsStruct ReadApp(const Json& json) {
  using R = AppSettingsStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::auto_run>("auto_run"),
      IfPresent<&R::main_popup_times_day, AsIntOrZero>("main_popup_times_day"),
      Value<&R::disable_gpu_danmu>("disable_gpu_danmu"),
      Value<&R::client_id>("client_id"),
      Value<&R::video_cache_dir>("video_cache_dir"),
  };
  return ReadOrDefault(json, kFields);
}

PlayerSettingsStruct ReadPlayer(const Json& json) {
  using R = PlayerSettingsStruct;
  static constexpr Field<R> kFields[] = {Value<&R::volume>("volume"),
                                         Value<&R::retry_ts>("retry_ts")};
  return ReadOrDefault(json, kFields);
}

SubtitleSettingsStruct ReadSubtitle(const Json& json) {
  using R = SubtitleSettingsStruct;
  static constexpr Field<R> kFields[] = {Value<&R::mode>("mode"), Value<&R::name>("name")};
  return ReadOrDefault(json, kFields);
}

}  // namespace

ClientSettingsStruct ParseSettings(const std::string& text) {
  return ReadSettings(text).value_or(ClientSettingsStruct());
}

std::optional<ClientSettingsStruct> ReadSettings(const std::string& text) {
  using R = ClientSettingsStruct;
  static constexpr Field<R> kFields[] = {
      Required<&R::danmu, ReadDanmu>("danmu"),
      Required<&R::app, ReadApp>("app"),
      Required<&R::player, ReadPlayer>("player"),
      Required<&R::subtitle, ReadSubtitle>("subtitle"),
      Value<&R::domain>("domain"),
  };
  boost::json::error_code error;
  try {
    return Read(boost::json::parse(text, error), kFields);
  } catch (const std::exception&) {
    return std::nullopt;
  }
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
