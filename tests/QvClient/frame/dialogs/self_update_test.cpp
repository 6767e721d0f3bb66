/*
 * Lets the local service offer an update and follows it from the check through the download and
 * the dialog to the launch of the package. Offer sets what the service announces, StartAndCheck
 * starts the client and lets the check through, and AnswerDialog then acts inside the dialog.
 * Offer has to come before StartAndCheck, but stays in force over a Stop, so a second
 * StartAndCheck meets the same update. The package on disk, the launched commands, the log and the
 * service's requests show how far the client got.
 */
#include "QvClient/main/interfaces/player_interface.h"
#include "tests/QvClient/frame/dialogs/dialog_test.h"

namespace {

using local_service::Fault;
using local_service::UpdateOffer;

constexpr char kCheck[] = "/getLastestVersion";

class SelfUpdateTest : public test::EditionsTest {
 protected:
  void Offer(UpdateOffer offer) {
    service().SetScenario({.banner_videos = false, .update = std::move(offer)});
  }

  // The folder is named after the version of a default offer, so a test that offers another
  // version has to build its path itself.
  std::filesystem::path Package(const char* name = "update.exe") const {
    return DataFolder() / "update" / UpdateOffer().version / name;
  }

  // Holds the check back until the client is up, so that no dialog blocks Start.
  void StartAndCheck() {
    service().Inject(kCheck, Fault::Hold(), 1);
    // Counted before Start, since the requests of an earlier run are still listed. After one check
    // in the first run, the second run waits for number two.
    const std::size_t checks = service().Requests(kCheck).size();
    Start();
    ASSERT_TRUE(WaitForRequest(kCheck, checks + 1));
    service().Release();
  }

  void ExpectNoOffer() {
    bool offered = false;
    // Ties the callback to this scope. It stays registered after the function returns and would
    // otherwise write to a local that no longer exists.
    const nbase::WeakCallbackFlag scope;
    test::When([] { return test::Find("update_reason") != nullptr; }, scope.ToWeakCallback([&] {
      offered = true;
      // An unexpected dialog would block the wait below, so the client is made to exit.
      main_frame().Exit();
    }));
    // The check's answer, and the package that an offer would have fetched.
    ASSERT_TRUE(test::WaitForThreads({kThreadNet, kThreadLargeFile}));
    EXPECT_FALSE(offered);
  }
};
FOR_BOTH_EDITIONS(SelfUpdateTest);

TEST_P(SelfUpdateTest, CanBePutOffAndIsTakenAtTheNextStart) {
  Offer({});
  StartAndCheck();
  test::AnswerDialog("update_reason", [&] {
    EXPECT_EQ(test::TextOf("update_reason"), UpdateOffer().notice);
    Screenshot("update");
    test::Click(u"暂不更新");
  });
  EXPECT_TRUE(test::IsFreeAgain(main_frame()));
  EXPECT_TRUE(Launched().empty());

  Stop();
  StartAndCheck();
  test::AnswerDialog("update_reason", [] { test::Click(u"立即更新"); });
  EXPECT_TRUE(WaitForExit());
  EXPECT_THAT(Launched(), testing::ElementsAre(os::Command{Package(), {}}));
}

TEST_P(SelfUpdateTest, AForcedUpdateNeedNotBeNewerAndCannotBePutOff) {
  std::string notice;
  // Six lines make the notice longer than the list can show, which the scroll range below
  // confirms.
  for (int line = 1; line < 7; ++line) notice += std::to_string(line) + ". 修复了一些播放问题\n";
  Offer({.version = "0.1", .notice = notice, .forced = true});
  StartAndCheck();
  test::AnswerDialog("update_reason", [&] {
    EXPECT_FALSE(test::Find("cancel_update"));
    EXPECT_GT(test::Find<ui::ListBox>("reason_list_box")->GetScrollRange().y, 0);
    Screenshot("update-forced");
    test::PressKey(VK_ESCAPE);
    // Escape has not closed the dialog, or Enter would have nothing to act on. Enter is pressed
    // again until the package has been launched.
    EXPECT_TRUE(test::WaitFor([&] {
      test::PressKey(VK_RETURN);
      return !Launched().empty();
    }));
  });
  EXPECT_TRUE(WaitForExit());
}

class SelfUpdateFlowTest : public SelfUpdateTest {};
INSTANTIATE_TEST_SUITE_P(B, SelfUpdateFlowTest, testing::Values(EditionId::kB));

TEST_P(SelfUpdateFlowTest, WaitsForTheCoverAndSurvivesAPackageThatWillNotStart) {
  // An empty notice makes the dialog fall back on a text of its own, checked below.
  Offer({.notice = ""});
  StartAndCheck();
  // While the cover is up, no dialog may open. The download goes on behind it, and hiding the
  // cover lets the offer appear.
  main_frame().ShowObscureCover();
  ASSERT_TRUE(test::WaitFor([&] { return exists(Package()); }));
  // Until the finished download has been handed over.
  ASSERT_TRUE(test::WaitForThreads({kThreadLargeFile}));

  // Makes launches fail until the end of the test, so that the client must recover from a package
  // that does not start.
  const os::ScopedLauncher failing([](auto&) { return false; });
  main_frame().HideObscureCover();
  std::string notice;
  test::AnswerDialog("update_reason", [&] {
    EXPECT_EQ(test::TextOf("update_reason"), "Quorra有更新，请升级新版本！");
    // The message box opens from within the click on the update button, so its answer has to be
    // registered before that click.
    test::When([] { return test::Find("msg_box_text") != nullptr; },
               [&] {
                 notice = test::TextOf("msg_box_text");
                 Screenshot("update-not-started");
                 test::Click("msg_box_btn_ok");
               });
    test::Click("update");
  });
  EXPECT_EQ(notice, "更新未能启动，请稍后重试");
  EXPECT_TRUE(test::IsFreeAgain(main_frame()));
  EXPECT_TRUE(main_frame().IsVisible());
  ExpectNoOffer();
}

TEST_P(SelfUpdateFlowTest, OverThePlayerItBlocksThePlayersControlsToo) {
  Offer({});
  StartAndCheck();
  const CPlayerInterface& player = *CInterfaceComponent::GetPlayerInterface();
  ui::ShowWindow(player.GetWindowHandle());
  test::AnswerDialog("update_reason", [&] {
    EXPECT_EQ(test::Find("update_reason")->GetWindow()->GetParent(), player.GetWindowHandle());
    // Neither of the two may be enabled: the player's cover window holds its controls, and the
    // main window is behind it.
    EXPECT_FALSE(ui::IsWindowEnabled(player.GetCoverWindowHandle()) || main_frame().IsEnabled());
    test::PressKey(VK_ESCAPE);
  });
  EXPECT_TRUE(test::IsFreeAgain(main_frame()));
  EXPECT_TRUE(ui::IsWindowEnabled(player.GetCoverWindowHandle()));
}

TEST_P(SelfUpdateFlowTest, NeitherACorruptNorAnOldVersionIsOffered) {
  Offer({.corrupt = true});
  StartAndCheck();
  EXPECT_TRUE(test::WaitFor([&] { return Log().find("check etag failed.") != std::string::npos; }));
  ExpectNoOffer();
  EXPECT_FALSE(exists(Package()));

  Stop();
  // The client's own version is 1.0.0, so this offer is not newer, and not even its folder is
  // created.
  Offer({.version = "1.0.0"});
  StartAndCheck();
  ExpectNoOffer();
  EXPECT_FALSE(exists(DataFolder() / "update" / "1.0.0"));
}

TEST_P(SelfUpdateFlowTest, ExitsInTheMiddleOfTheDownloadAndResumes) {
  Offer({.package = std::string(600'000, '#')});
  // Sends the first 300,000 of 600,000 bytes and then nothing more, which leaves half a package in
  // the temporary file when the client stops. The next run asks for the rest, from byte 300000 on.
  service().Inject("/update/", Fault::Stall(300'000), 1);
  StartAndCheck();
  ASSERT_TRUE(test::WaitFor([&] {
    std::error_code error;
    // The file may not exist yet. With an error code the call does not throw but returns a value
    // that differs from 300,000, so the wait goes on.
    return file_size(Package("update.tmp.exe"), error) == 300'000;
  }));
  Stop();

  StartAndCheck();
  test::AnswerDialog("update_reason", [&] { main_frame().Exit(); });
  EXPECT_TRUE(WaitForExit());
  EXPECT_EQ(service().Requests("/update/").back().Header("Range"), "bytes=300000-");
}

}  // namespace
