#include "platform/os/launcher.h"

#include <gtest/gtest.h>

#include "tests/support/main/environment.h"

namespace os {
namespace {

TEST(Launcher, PassesArgumentsAsTheyStand) {
  const std::string path = test::Home() / "a b;$(c) 剧";
  ASSERT_TRUE(Launch({"touch", {path}}));
  EXPECT_TRUE(test::WaitFor([&] { return std::filesystem::exists(path); }));
  EXPECT_FALSE(Launch({test::Home() / "missing"}));
}

TEST(Launcher, OpensOnlyWebAddressesAndFolders) {
  std::vector<Command> started;
  const ScopedLauncher recorder([&](const Command& command) {
    started.push_back(command);
    return true;
  });
  for (const char* text : {"file:///etc/passwd", "/bin/sh", "--help", " http://a.test", "http://",
                           "httpx://a.test", "http://a.test/\nb"}) {
    EXPECT_FALSE(OpenInBrowser(text)) << text;
  }
  EXPECT_FALSE(OpenFolder("/bin/sh"));

  EXPECT_TRUE(OpenInBrowser("HTTPS://a.test/?q=a b&c"));
  EXPECT_TRUE(OpenFolder(test::Home()));
  EXPECT_EQ(started, (std::vector<Command>{{"xdg-open", {"HTTPS://a.test/?q=a b&c"}},
                                           {"xdg-open", {test::Home()}}}));
}

}  // namespace
}  // namespace os
