/*
 * Checks how programs are started and how addresses and folders reach xdg-open. Real child
 * processes run in two places: `touch` in the first test, and a shell script that the fixture puts
 * first in PATH in place of the opener. The middle test swaps in a recorder, so nothing is started
 * there. Children finish in their own time, so the tests wait for a file or for the result
 * callback before they look at what a child did.
 */
#include "platform/os/launcher.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <cstring>
#include <future>

#include "platform/os/folders.h"
#include "tests/support/main/environment.h"

namespace os {
namespace {

TEST(Launcher, PassesArgumentsAsTheyStand) {
  // A shell would split this name at the space and the semicolon and expand `$(c)`. The file
  // appears under this exact name only if the argument reaches `touch` in one piece.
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
  // Two entries in all: the refused texts above started nothing, and the address kept its
  // capitals, its space and its `&`.
  EXPECT_EQ(started, (std::vector<Command>{{"xdg-open", {"HTTPS://a.test/?q=a b&c"}},
                                           {"xdg-open", {test::Home()}}}));
}

// An opener in PATH that notes its argument and ends with `code`.
class OpenerTest : public testing::Test {
 protected:
  void UseOpener(int code) {
    const std::filesystem::path bin = test::Home() / "bin";
    std::filesystem::create_directories(bin);
    test::WriteFile(bin / "xdg-open", "#!/bin/sh\nprintf %s \"$1\" > \"" + argument_.string() +
                                          "\"\nexit " + std::to_string(code) + "\n");
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    // The folder goes in front so that this xdg-open is found before an installed one. Building on
    // the saved `path_` keeps a second call from adding the folder twice.
    setenv("PATH", (bin.string() + ":" + path_).c_str(), 1);
  }
  ~OpenerTest() override { setenv("PATH", path_.c_str(), 1); }

  // What the opener said, once it has said it.
  std::optional<bool> Open(std::string_view url) {
    std::promise<bool> shown;
    EXPECT_TRUE(OpenPrivateAddressInBrowser(url, [&](bool result) { shown.set_value(result); }));
    // Blocks until the callback has run, which is what lets the callback write to a local by
    // reference.
    return shown.get_future().get();
  }

  const std::filesystem::path argument_ = test::Home() / "argument";
  const std::string path_ = std::getenv("PATH");
};

TEST_F(OpenerTest, APrivateAddressReachesTheBrowserOnlyThroughAPageOfTheUsers) {
  UseOpener(0);
  EXPECT_EQ(Open("https://a.test/list?token=se\"cret&ct=a<b"), true);
  const std::string page = test::ReadFile(argument_);
  // Other users can often read a process's arguments, so the token belongs in the page and the
  // opener gets just the page's address.
  EXPECT_EQ(page.find("secret"), std::string::npos);
  ASSERT_TRUE(page.starts_with("file://" + RuntimeFolder())) << page;
  const std::filesystem::path file = page.substr(std::strlen("file://"));
  EXPECT_EQ(std::filesystem::status(file).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // Inside the attribute the quote, `&` and `<` must be escaped, or the address would end at `se`.
  EXPECT_THAT(test::ReadFile(file),
              testing::HasSubstr("url=https://a.test/list?token=se&quot;cret&amp;ct=a&lt;b\""));

  // An opener that finds no browser is a failure, and its page goes at once; the others go at the
  // next start at the latest.
  UseOpener(3);
  EXPECT_EQ(Open("https://a.test/list?token=secret"), false);
  const std::string failed = test::ReadFile(argument_).substr(std::strlen("file://"));
  EXPECT_TRUE(test::WaitFor([&] { return !std::filesystem::exists(failed); }));
  EXPECT_TRUE(std::filesystem::exists(file)) << "The browser may still be reading it.";
  // Stands for whatever else lives in the runtime folder: the clean-up must take the pages and
  // leave this.
  test::WriteFile(RuntimeFolder() + "lock", "");
  DeleteForwardingPages();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(std::filesystem::exists(RuntimeFolder() + "lock"));
}

}  // namespace
}  // namespace os
