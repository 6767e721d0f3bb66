/*
 * Checks when the promotional pop-up of the main window comes, which picture it draws and what a
 * click on it opens. It is not asked for on the first start, so the tests start the client and
 * then restart it, and what was shown before the restart counts towards the day's allowance. The
 * replies of the service are replaced where a test needs several items or a certain picture.
 */
#include "QvClient/frame/main/main_frame.h"
#include "QvClient/frame/main/main_popup_window.h"
#include "QvClient/main/interfaces/banner_player_interface.h"
#include "tests/support/player/player_test.h"
#include "utility/file_system.h"

namespace {

using local_service::Fault;
using testing::EndsWith;

constexpr char kPopupList[] = "/client/popups";

TEST(PopupPathTest, PutsTheSizeBeforeTheFilesOwnExtension) {
  // The size goes before the last dot of the file name. In the second path the only dot belongs to
  // the folder, so the size is added at the end.
  EXPECT_EQ(CMainPopupWindow::MakeSizedImagePath(u"/a.b/c.png", u"1600"), u"/a.b/c1600.png");
  EXPECT_EQ(CMainPopupWindow::MakeSizedImagePath(u"/a.b/c", u"1920"), u"/a.b/c1920");
}

// Banner videos are off, so the pop-up is the only extra the service offers.
class PopupTest : public test::ClientTest {
 protected:
  PopupTest() : ClientTest(kEditionB, {.banner_videos = false, .popups = true}) {}

  // Whether no pop-up follows the next start.
  bool RestartsQuietly() {
    // Counted before the restart, so that the wait below needs a new request and is not met by an
    // old one.
    const std::size_t asked = service().Requests(kPopupList).size();
    Restart();
    EXPECT_TRUE(WaitForRequest(kPopupList, asked + 1));
    // The list, the picture's check in the cache or its download, and its sizes.
    EXPECT_TRUE(
        test::WaitForThreads({kThreadNet, kThreadBannerImage, kThreadPosterImage1,
                              kThreadPosterImage2, kThreadPosterImage3, kThreadBannerImage}));
    // The absence means something only now that the work which could still have opened the pop-up
    // is done.
    return !test::Find("main_pupup");
  }
};

TEST_F(PopupTest, ComesOnceADayFromTheSecondStartAndPlaysItsDrama) {
  Start();
  Restart();
  ASSERT_TRUE(test::WaitForControl("main_pupup"));
  // One request after two starts: the first start did not ask.
  EXPECT_EQ(service().Requests(kPopupList).size(), 1u);
  Screenshot("popup");
  EXPECT_FALSE(CInterfaceComponent::GetBannerPlayerInterface()->CanPlay());
  EXPECT_THAT(test::Find("main_pupup")->GetBkImage(), EndsWith("1600.jpg"));
  // The open pop-up has to change to the wider picture when the window grows.
  main_frame().Resize({1920, 1000});
  EXPECT_THAT(test::Find("main_pupup")->GetBkImage(), EndsWith("1920.jpg"));

  test::Click("main_pupup");
  EXPECT_FALSE(test::Find("main_pupup"));
  EXPECT_TRUE(test::WaitFor([] { return test::PlayerWindow().IsVisible(); }));
  EXPECT_EQ(WaitForUsageEvent("UM_Event_ContentClick")["UM_Key_ContentType"], "运营弹窗");
  EXPECT_EQ(std::ranges::count(UsageEvents("UM_Event_ContentExposure"), "运营弹窗",
                               [](test::UsageEvent event) { return event["UM_Key_ContentType"]; }),
            1);
  EXPECT_TRUE(RestartsQuietly());
}

TEST_F(PopupTest, TakesTheNextItemUntilTheDaysAllowanceIsUsed) {
  // Allows two pop-ups a day, one less than the items in the list.
  service().SetScenario({.banner_videos = false, .global_config = {{"popup_frequency", "2"}}});
  const auto item = [&](const std::string& id) {
    // The id is also the end of the link, so the launched address tells which item was clicked.
    return R"({"id":)" + id +
           R"(,"title":"t","targetId":"zelkjump://webview?url=https%3A%2F%2Fa.test%2F)" + id +
           R"(","icon":")" + service().media_base() + R"(/pictures/popup.jpg"})";
  };
  service().Inject(kPopupList, Fault::Reply(R"({"code":"0000","data":[)" + item("1") + "," +
                                            item("2") + "," + item("3") + "]}"));
  Start();
  Restart();
  test::Click("close_main_popup");
  EXPECT_TRUE(CInterfaceComponent::GetBannerPlayerInterface()->CanPlay());
  // Closing opens nothing, yet it uses up the first item and one of the two showings.
  EXPECT_TRUE(Launched().empty());

  Restart();
  test::Click("main_pupup");
  ASSERT_EQ(Launched().size(), 1u);
  // The second restart brings item 2. With that the allowance is used, and item 3 must not follow.
  EXPECT_EQ(Launched()[0].arguments.back(), "https://a.test/2");
  EXPECT_TRUE(RestartsQuietly());
}

TEST_F(PopupTest, SaysSoWhenASizeCannotBeWrittenAndLeavesNothingInItsPlace) {
  channel::PopupWindowItemStruct item;
  item.icon = service().media_base() + "/pictures/popup.jpg";
  service().Inject(
      kPopupList,
      Fault::Reply(R"({"code":"0000","data":[{"id":1,"title":"t",)"
                   R"("targetId":"zelkjump://webview?url=https%3A%2F%2Fa.test%2F","icon":")" +
                   item.icon + R"("}]})"));
  Start();
  // A link to itself can be neither read nor replaced.
  const std::filesystem::path small = nbase::WideToUtf8(CMainPopupWindow::MakeSizedImagePath(
      CMainPopupWindow::GetImagePath(item), CMainPopupWindow::Small().name));
  std::filesystem::create_directories(small.parent_path());
  // The target is the bare file name, which is resolved in the link's own folder and so leads back
  // to the link.
  std::filesystem::create_symlink(small.filename(), small);
  Restart();
  ASSERT_TRUE(test::WaitForControl("main_pupup"));
  const std::string warnings = nbase::WideToUtf8(utility::fs::FileSystem::get_log_dir()) +
                               std::string(GetEdition().program_word) + "-WARNING.log";
  EXPECT_THAT(test::ReadFile(warnings), testing::HasSubstr("resize popup image failed."));
  // The failed write must also remove the link; otherwise it would stay where a picture is
  // expected.
  EXPECT_FALSE(std::filesystem::is_symlink(small));
}

}  // namespace
