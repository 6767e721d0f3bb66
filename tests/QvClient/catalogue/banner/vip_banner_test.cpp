/*
 * Checks the banner of the membership page and the card beside it, which shows the state of the
 * user's membership. The texts and medals are tested as plain functions with a given time, the
 * rest in the running client. The carousel timer belongs to the main window here, and the row of
 * dots tells which slide is current. The card is followed from signed out to signed in and back,
 * through the window widths at which its pictures change.
 */
#include "QvClient/data/login/user.h"
#include "QvClient/frame/main/main_frame.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/ui/catalogue/interface_banner.h"
#include "QvClient/ui/catalogue/vip_info_card_box.h"
#include "tests/support/player/player_test.h"

namespace {

using test::WaitFor;
using testing::HasSubstr;
namespace demo = local_service::demo;

TEST(MembershipTest, HasALineAndAMedalForEachState) {
  // Both times are in milliseconds and lie 777'600'000 apart, which is nine days of 86'400'000 and
  // gives the 9 in the first line below.
  constexpr std::int64_t kFebruary20 = 1'771'545'600'000;
  constexpr std::int64_t kMarch1 = 1'772'323'200'000;
  // An expiry of 0 means there never was a membership, while 1 with a false flag is one that has
  // run out. A date far ahead reads as permanent. The level becomes part of the medal's path, so
  // an unknown level must give no picture.
  const struct {
    login::VipInfo vip;
    std::string line;
    std::string medal;
  } cases[] = {
      {{"2", kMarch1, true}, "2026-03-01到期，剩余9天", "main/icon/vip_level2.png"},
      {{"3", 4'070'880'000'000, true}, "永久有效期，已享受以下权益", "main/icon/vip_level3.png"},
      {{"1", 1, false}, "已过期，续费享受以下权益", "main/icon/vip_level1_expire.png"},
      {{"1", 0, false}, "开通会员，享以下多项权益", ""},
      {{"/../../x", 1, false}, "已过期，续费享受以下权益", ""},
  };
  for (const auto& [vip, line, medal] : cases) {
    EXPECT_EQ(nbase::WideToUtf8(DescribeMembership(vip, kFebruary20)), line);
    EXPECT_EQ(GetMedalImage(vip), medal);
  }
}

class VipBannerTest : public test::EditionsTest {
 protected:
  // The card is waited for because the page is filled some time after the click.
  void OpenVipChannel() {
    Start();
    test::Click(u"VIP会员");
    ASSERT_TRUE(test::WaitForControl("vip_banner_info_card"));
  }

  // Fetched anew on each call, so a rebuilt row of dots leaves no stale pointers behind.
  static std::vector<ui::Control*> Dots() {
    return test::Find<ui::Box>("main_banner_list")->GetItems();
  }

  // The marked dots, as in "0100".
  static std::string Marks() {
    std::string marks;
    for (const ui::Control* dot : Dots()) {
      marks += dot->GetStateImage(ui::State::kNormal).ends_with("_hot.png") ? '1' : '0';
    }
    return marks;
  }
};
FOR_BOTH_EDITIONS(VipBannerTest);

TEST_P(VipBannerTest, DotsStepHoldAndLeadToTheDrama) {
  OpenVipChannel();
  // The last of four dots, so the next step has to wrap round to the first.
  test::Hover(Dots()[3]);
  EXPECT_EQ(Marks(), "0001");
  EXPECT_FALSE(main_frame().HasTimer(kCarouselTimer));
  test::MoveMouseAway();
  EXPECT_TRUE(WaitFor([] { return Marks() == "1000"; }));
  EXPECT_TRUE(WaitFor([] { return !test::Find("banner_bk")->GetBkImage().empty(); }));

  test::Click("banner_btn");
  // The log shows that the click followed a link to a drama; the window below shows that the
  // player opened.
  EXPECT_THAT(Log(), HasSubstr("OnPosterClicked play succeed:zelkjump://season"));
  EXPECT_TRUE(WaitFor([] { return test::PlayerWindow().IsVisible(); }));
  // Leaving the page has to stop the timer, or the hidden banner would go on stepping.
  main_frame().ShowChannelPage(1);
  EXPECT_FALSE(main_frame().HasTimer(kCarouselTimer));
}

TEST_P(VipBannerTest, TheCardFollowsTheUserAndKeepsThePictureAtEverySize) {
  OpenVipChannel();
  EXPECT_EQ(test::TextOf("vip_card_title"), "开通VIP会员");
  SignIn(demo::kVipPhone);
  CLoginInterface& login = *CInterfaceComponent::GetLoginInterface();
  const auto shows_user = [&] {
    return test::Find("vip_card_head_img")->GetBkImage() ==
           nbase::WideToUtf8(login.GetHeadImagePath());
  };
  ASSERT_TRUE(WaitFor(shows_user));
  EXPECT_EQ(test::Find("vip_card_title")->GetText(), login.GetUserInfo().nickName);
  EXPECT_THAT(test::TextOf("vip_card_tip_text"), HasSubstr("到期，剩余"));

  // Each size has pictures drawn for it.
  struct Size {
    int window;
    int card;
    std::string pictures;
    int medal_above_bottom;
    int under_picture;
  };
  // The widths lie on both sides of each change: 1160 is the last small one, 1161 the first medium
  // one, 1919 the last medium one and 1920 the first big one.
  for (const Size& size : {Size{1160, 251, "_mini", 75, 2},
                           {1161, 392, "", 136, 3},
                           {1919, 392, "", 136, 3},
                           {1920, 470, "_big", 163, 4}}) {
    main_frame().Resize({size.window, 800});
    // The layout has to be finished before positions are measured.
    test::Settle();
    EXPECT_EQ(test::Find("vip_banner_info_card")->GetWidth(), size.card) << size.window;
    EXPECT_EQ(test::Find("vip_card_bk")->GetBkImage(),
              "main/icon/vip_valid" + size.pictures + "_bg.png");
    EXPECT_EQ(test::Find("vip_right_4k")->GetBkImage(),
              "main/icon/vip_4k" + size.pictures + ".png");
    // The user's own picture must survive the change of size and not fall back to the default.
    EXPECT_TRUE(shows_user());
    EXPECT_EQ(test::Find("vip_banner_info_card")->GetScreenRect().bottom -
                  test::Find("vip_card_medal")->GetScreenRect().bottom,
              size.medal_above_bottom)
        << size.window;
    EXPECT_EQ(test::Find("vip_card_head_img")->GetMargin().bottom, size.under_picture);
    Screenshot("vip-" + std::to_string(size.window));
  }
  EXPECT_EQ(test::Find("vip_banner_info_card")->GetPos().top, 130);

  login.Logout();
  ASSERT_TRUE(test::WaitForText(u"开通VIP会员"));
  EXPECT_EQ(test::Find("vip_card_medal")->GetBkImage(), "");
  // The window is still 1920 wide from the last round, hence the big picture.
  EXPECT_EQ(test::Find("vip_card_bk")->GetBkImage(), "main/icon/vip_expired_big_bg.png");
  EXPECT_EQ(test::Find("vip_card_head_img")->GetBkImage(), "main/login_head_img58.png");
  const auto opened = [] { return test::FindWindow(EditionName("LoginUI")) != nullptr; };
  // While signed out, the head picture leads to the sign-in window.
  test::Click("vip_card_head_img");
  EXPECT_TRUE(WaitFor(opened));
}

}  // namespace
