/*
 * Checks how settings are read from the JSON file that QV_SERVICE_CONFIG names: which keys the
 * test marker replaces, what makes a file unusable and when a change takes effect. The tests write
 * a file under the test home and then compare GetServiceConfig, which follows the marker, with
 * GetProductionServiceConfig, which ignores it.
 */
#include "utility/service_config.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "platform/os/folders.h"
#include "tests/support/main/environment.h"

namespace utility {
namespace {

void UseSettings(std::string_view text) {
  test::WriteFile(test::Home() / "etc/service.json", text);
  setenv("QV_SERVICE_CONFIG", (test::Home() / "etc/service.json").c_str(), 1);
}

TEST(ServiceConfigTest, TheTestMarkerOverridesOnlyTheKeysThatItsSetNames) {
  UseSettings(R"({"api_base": "https://live", "upload_host": "https://up", "ca_file": "ca.pem",
                  "subtitle_hosts": ["a", "b", "c"], "test": {"api_base": "https://test"}})");
  const ServiceConfig live = GetServiceConfig();
  EXPECT_TRUE(live.loaded);
  EXPECT_EQ(live.api_base, "https://live");
  // A relative ca_file is taken from the folder of the settings file, not from the working
  // directory.
  EXPECT_EQ(live.ca_file, test::Home() / "etc/ca.pem");
  EXPECT_EQ(live.subtitle_hosts[2], "c");
  EXPECT_EQ(live.stream_iv, "7c1f06d3a98e4b20");

  test::WriteFile(os::DataFolder() + "QV_TEST", "");
  EXPECT_EQ(GetServiceConfig().api_base, "https://test");
  // The test set does not name upload_host, so the live value stays.
  EXPECT_EQ(GetServiceConfig().upload_host, "https://up");
  EXPECT_EQ(GetProductionServiceConfig().api_base, "https://live");
}

TEST(ServiceConfigTest, AnUnusableFileGivesNoSettingsAtAll) {
  // One fault spoils the whole file: the last two texts hold a good api_base, yet a vip_page of
  // the wrong type or a list with a single host drops it as well.
  for (const char* text :
       {"", "[]", R"({"api_base": "https://h")", R"({"api_base": "https://h", "vip_page": 1})",
        R"({"api_base": "https://h", "subtitle_hosts": ["a"]})"}) {
    UseSettings(text);
    EXPECT_FALSE(GetServiceConfig().loaded) << text;
    EXPECT_EQ(GetServiceConfig().api_base, "") << text;
  }
  UseSettings("{}");
  std::filesystem::remove_all(test::Home() / "etc");
  EXPECT_FALSE(GetServiceConfig().loaded);

  // A broken set of test keys spoils only the settings that use it.
  UseSettings(R"({"api_base": "https://live", "test": ["https://test"]})");
  EXPECT_TRUE(GetServiceConfig().loaded);
  test::WriteFile(os::DataFolder() + "QV_TEST", "");
  EXPECT_FALSE(GetServiceConfig().loaded);
  EXPECT_EQ(GetProductionServiceConfig().api_base, "https://live");
}

// The file is kept between calls, but each change to it counts from the next call on, however
// soon it comes and whatever it keeps of the file's size and time.
TEST(ServiceConfigTest, EachChangeOfTheFileCountsAtTheNextCall) {
  const auto path = test::Home() / "etc/service.json";
  const auto an_hour_ago = std::filesystem::last_write_time(test::Home()) - std::chrono::hours(1);
  // Gives the file one fixed old time. After the step to "ccc" it has the same size and time as it
  // had with "bbb", so a check of these two alone would keep the old text.
  const auto settle = [&] { std::filesystem::last_write_time(path, an_hour_ago); };
  const std::vector<std::pair<std::function<void()>, std::string>> steps = {
      {[] { UseSettings(R"({"api_base": "https://aaa"})"); }, "https://aaa"},
      {[] { UseSettings(R"({"api_base": "https://bbb"})"); }, "https://bbb"},
      {settle, "https://bbb"},
      {[&] { UseSettings(R"({"api_base": "https://ccc"})"), settle(); }, "https://ccc"},
      {[] { UseSettings(R"({"api_base": 7})"); }, ""},
      {[] { UseSettings(R"({"api_base": "https://ddd"})"); }, "https://ddd"},
      {[] {
         test::WriteFile(test::Home() / "other.json", R"({"api_base": "https://eee"})");
         setenv("QV_SERVICE_CONFIG", (test::Home() / "other.json").c_str(), 1);
       },
       "https://eee"},
  };
  for (const auto& [change, api_base] : steps) {
    change();
    EXPECT_EQ(GetServiceConfig().api_base, api_base);
    // An empty api_base in the table marks a step whose file cannot be used.
    EXPECT_EQ(GetProductionServiceConfig().loaded, !api_base.empty()) << api_base;
  }
}

}  // namespace
}  // namespace utility
