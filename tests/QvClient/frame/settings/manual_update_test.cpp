/*
 * Drives the update button of the settings window against a local service, from the check to the
 * package that is started. A test sets what the service offers, clicks through Check, which also
 * answers the message box, and then looks at the button's text, the requests and the update
 * folder. A download grows under a temporary name and stands under its final name once it has been
 * accepted. Accepting an update ends the client when the package is good, so those tests wait for
 * the exit and restart before they go on.
 */
#include <filesystem>

#include "QvClient/data/env/env_manager.h"
#include "tests/QvClient/frame/settings/settings_test.h"
#include "utility/service_config.h"

namespace {

namespace fs = std::filesystem;
using local_service::Fault;
using local_service::UpdateOffer;

constexpr char kCheck[] = "/app/version/check/newest";
constexpr char kPackage[] = "/update/package";

class ManualUpdateTest : public test::SettingsTest {
 protected:
  void SetUp() override {
    // The check after start-up would offer the same package in a window of its own.
    service().Inject("/getLastestVersion", Fault::Empty());
  }

  // Without an argument, a newer version with an intact package. It may also be called while the
  // client runs, to change what the next check finds.
  void Offer(UpdateOffer offer = {}) {
    service().SetScenario({.banner_videos = false, .update = std::move(offer)});
  }

  // Named after the default offer's version, so it fits the offers here, which leave the version
  // as it is.
  fs::path Folder() const { return DataFolder() / "update" / UpdateOffer().version; }

  // Clicks the update button and answers the box that comes with `answer`; returns the box's
  // text.
  std::string Check(const WString& answer = u"确定") {
    // Shared with the callback, which may outlive this call if no box comes in time.
    auto text = std::make_shared<std::string>();
    // Set up before the click, so that the box can't come unnoticed.
    test::When([] { return test::Find("msg_box_text") != nullptr; },
               [text, answer] {
                 *text = test::TextOf("msg_box_text");
                 test::Click(answer);
               });
    test::Click("more_check_update");
    // The box comes with the service's answer.
    EXPECT_TRUE(test::WaitFor([&] { return !text->empty(); }));
    // Lets the consequences of the answer take place before the caller looks at them.
    test::Settle();
    return *text;
  }

  std::string ButtonText() const { return test::TextOf("more_check_update"); }
};
FOR_BOTH_EDITIONS(ManualUpdateTest);

TEST_P(ManualUpdateTest, ANewerVersionIsDownloadedStartedAndTheClientExits) {
  Offer();
  Start();
  OpenSettings();
  // Declining must leave the button as it was, so its text is kept for comparison.
  const std::string version = ButtonText();
  EXPECT_EQ(Check(u"取消"), "检查到最新版本，确定更新吗？");
  EXPECT_EQ(ButtonText(), version);
  EXPECT_TRUE(service().Requests(kPackage).empty());

  EXPECT_EQ(Check(), "检查到最新版本，确定更新吗？");
  EXPECT_TRUE(WaitForExit());
  const fs::path package = Folder() / "update.manual.exe";
  // Exactly one program was started, the package under its final name and without arguments.
  EXPECT_THAT(Launched(), testing::ElementsAre(os::Command{package, {}}));
  EXPECT_EQ(test::ReadFile(package), UpdateOffer().package);
  EXPECT_EQ(service().Requests(kPackage).back().Header("Referer"),
            "http://" + std::string(GetEdition().program_word) + ".Update.Boost.Beast");
}

TEST_P(ManualUpdateTest, AFailedCheckIsNotTakenForTheNewestVersion) {
  Start();
  OpenSettings();
  EXPECT_EQ(Check(), "已是最新版本！");
  const std::string ct = CQvClientEnvManager::GetInstance().GetClientType();
  // Used as a folder name, this version would climb out: from update/9.0.0, the three steps up
  // lead to update, to the data folder and to the folder above it.
  const std::string escaping = R"({"code":"0000","msg":"","data":{"versionView":{"clientType":")" +
                               ct + R"(","clientVersion":"9.0.0/../../..","downloadUrl":")" +
                               utility::GetServiceConfig().api_base + kPackage + R"("}}})";
  // The version goes into the JSON as it is given, so the caller decides on its type: 9 becomes a
  // number, and with quotes around it a string.
  const auto offer = [&](const std::string& version) {
    return Fault::Reply(R"({"code":"0000","msg":"","data":{"versionView":{"clientType":")" + ct +
                        R"(","clientVersion":)" + version + R"(,"downloadUrl":")" +
                        utility::GetServiceConfig().api_base + kPackage + R"("}}})");
  };
  for (const Fault& fault : {Fault::Empty(), Fault::Fail(), Fault::Refuse(), Fault::Reply(escaping),
                             offer("9"), offer('"' + std::string(100'000, '9') + '"')}) {
    // Applies to one check only, so each round meets its own fault.
    service().Inject(kCheck, fault, 1);
    EXPECT_EQ(Check(), "请稍后重试") << fault.text;
    EXPECT_TRUE(test::Find("more_check_update")->IsEnabled());
  }
  // None of these answers may lead as far as a download.
  EXPECT_TRUE(service().Requests(kPackage).empty());
}

TEST_P(ManualUpdateTest, ABadPackageNeverStartsAndIsDeleted) {
  Offer({.corrupt = true});
  Start();
  OpenSettings();
  Check();
  EXPECT_TRUE(test::WaitFor([&] { return ButtonText() == "下载失败，请重试 >"; }));
  EXPECT_TRUE(test::Find("more_check_update")->IsEnabled());
  EXPECT_TRUE(Launched().empty());
  // Neither name may remain: a leftover temporary file would be resumed, and a final one could be
  // taken for an accepted package.
  EXPECT_FALSE(fs::exists(Folder() / "update.manual.tmp.exe"));
  EXPECT_FALSE(fs::exists(Folder() / "update.manual.exe"));

  // A package that was accepted once is checked again before it starts.
  Offer();
  Check();
  EXPECT_TRUE(WaitForExit());
  Restart();
  test::WriteFile(Folder() / "update.manual.exe", "#!/bin/sh\necho changed\n");
  OpenSettings();
  Check();
  EXPECT_TRUE(WaitForExit());
  // The changed file was replaced by the offered package, not started as it was.
  EXPECT_EQ(test::ReadFile(Folder() / "update.manual.exe"), UpdateOffer().package);
}

TEST_P(ManualUpdateTest, APartialPackageIsResumedOrStartedAnew) {
  Offer();
  const std::string package = UpdateOffer().package;
  Start();
  fs::create_directories(Folder());
  // Longer than the package: the service answers 416, and the file goes.
  test::WriteFile(Folder() / "update.manual.tmp.exe", package + "more");
  OpenSettings();
  Check();
  EXPECT_TRUE(test::WaitFor([&] { return ButtonText() == "下载失败，请重试 >"; }));
  EXPECT_FALSE(fs::exists(Folder() / "update.manual.tmp.exe"));

  // Bytes 0 to 4 are there already, so the download has to ask for the rest from byte 5.
  test::WriteFile(Folder() / "update.manual.tmp.exe", package.substr(0, 5));
  Check();
  EXPECT_TRUE(WaitForExit());
  EXPECT_EQ(service().Requests(kPackage).back().Header("Range"), "bytes=5-");
  // The kept part and the fetched rest together must give the package byte for byte.
  EXPECT_EQ(test::ReadFile(Folder() / "update.manual.exe"), package);
}

}  // namespace
