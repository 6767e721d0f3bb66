#include "utility/service_config.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(live.ca_file, test::Home() / "etc/ca.pem");
  EXPECT_EQ(live.subtitle_hosts[2], "c");
  EXPECT_EQ(live.stream_iv, "7c1f06d3a98e4b20");

  test::WriteFile(os::DataFolder() + "QV_TEST", "");
  EXPECT_EQ(GetServiceConfig().api_base, "https://test");
  EXPECT_EQ(GetServiceConfig().upload_host, "https://up");
  EXPECT_EQ(GetProductionServiceConfig().api_base, "https://live");
}

TEST(ServiceConfigTest, AnUnusableFileGivesNoSettingsAtAll) {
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
}

}  // namespace
}  // namespace utility
