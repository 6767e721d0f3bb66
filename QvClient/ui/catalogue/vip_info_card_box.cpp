/*
 * Shows the user's membership in one of three sizes. Two things change the card, and both end in
 * ShowPictures: SetDisplayMode applies the figures of a mode, and UpdateUserInfo, which also runs
 * on the account model's notifications, sets the texts and stores vip_valid_ and head_picture_.
 * ShowPictures combines those two fields with the current mode, so neither path needs to know the
 * other's input. Init runs both once the controls exist.
 */
#include "QvClient/ui/catalogue/vip_info_card_box.h"

#include <glog/logging.h>

#include <algorithm>
#include <cctype>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/login/user.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/model/account_model.h"
#include "platform/kit/theme.h"
#include "utility/file_system.h"
#include "utility/time.h"

namespace {

// The start of the year 2099 in the service's time zone.
constexpr std::int64_t kPermanentFromMs = 4'070'880'000'000;

// The rights, in the order of CVIPInfoCardBox::rights_.
constexpr const char* kRights[] = {"identity", "hotdrama", "4k", "cache"};

// All figures of one mode, gathered by MetricsOf so that SetDisplayMode can apply them in one
// pass.
struct Metrics {
  // Ends the names of the classes that give the pictures, each drawn for its size.
  const char* size_name;
  ui::Size card;
  int background_top;
  int header_height;
  ui::Insets header_margin;
  int picture;  // The width of the head image and of each right, and the gap between the rights.
  int picture_top;
  int picture_bottom;
  int title_left;
  std::string title_class;
  ui::Size title;
  std::string tip_class;
  int tip_top;
  ui::Insets rights_margin;
  int rights_height;
  ui::Size medal;
  int medal_left;
  int medal_bottom;  // The medal stands on the card's bottom edge.
};

// By CVIPInfoCardBox::Mode.
constexpr const char* kSizeNames[] = {"large", "normal", "small"};

// The figures of a mode are the theme's "vip_card_<size>".
Metrics MetricsOf(int mode) {
  // Clamped, as ShowPictures passes on whatever mode is current: -1 gives large and 7 gives small,
  // so the index stays inside the array.
  const char* size = kSizeNames[std::clamp(mode, 0, static_cast<int>(std::size(kSizeNames)) - 1)];
  const std::string figures = std::string("vip_card_") + size;
  const auto figure = [&figures](std::string_view name) {
    return ui::GetClassFigure(figures, name);
  };
  return {.size_name = size,
          .card = {figure("width"), figure("height")},
          .background_top = figure("backgroundtop"),
          .header_height = figure("headerheight"),
          .header_margin = {figure("headerleft"), figure("headertop")},
          .picture = figure("picture"),
          .picture_top = figure("picturetop"),
          .picture_bottom = figure("picturebottom"),
          .title_left = figure("titleleft"),
          .title_class = std::string("vip_card_title_") + size,
          .title = {figure("titlewidth"), figure("titleheight")},
          .tip_class = std::string("vip_card_tip_") + size,
          .tip_top = figure("tiptop"),
          .rights_margin = {figure("rightsleft"), figure("rightstop")},
          .rights_height = figure("rightsheight"),
          .medal = {figure("medalwidth"), figure("medalheight")},
          .medal_left = figure("medalleft"),
          .medal_bottom = figure("medalbottom")};
}

}  // namespace

WString DescribeMembership(const login::VipInfo& vip, std::int64_t now_ms) {
  // For a membership that is not valid, the expiry time tells one that has run out from one that
  // never was: 0 means never a member.
  if (!vip.valid) {
    return vip.expiredTime > 0 ? u"已过期，续费享受以下权益" : u"开通会员，享以下多项权益";
  }
  if (vip.expiredTime >= kPermanentFromMs) return u"永久有效期，已享受以下权益";
  // Milliseconds become whole seconds for the time helpers: 1700000000500 gives 1700000000.
  const std::int64_t expiry = vip.expiredTime / 1000;
  const int days = utility::time::GetDaysBetweenTimestamp(now_ms / 1000, expiry);
  return nbase::Utf8ToWide(utility::time::GetDateStringOfTimestampInS(expiry) + "到期，剩余" +
                           std::to_string(days) + "天");
}

std::string GetMedalImage(const login::VipInfo& vip) {
  // The level becomes part of a file name, so only ASCII letters and digits pass. The unsigned
  // type matters, as isalnum is undefined for negative values.
  const auto is_plain = [](unsigned char c) { return c < 0x80 && std::isalnum(c); };
  const bool was_member = vip.valid || vip.expiredTime > 0;
  // The test for empty is needed, since all_of holds for an empty text. Level 5 gives
  // vip_level5.png while valid and vip_level5_expire.png after; otherwise the result is empty.
  if (!was_member || vip.level.empty() || !std::ranges::all_of(vip.level, is_plain)) return {};
  return "main/icon/vip_level" + vip.level + (vip.valid ? ".png" : "_expire.png");
}

bool CVIPInfoCardBox::InitBox() {
  // The four rights are fetched in the order of kRights, because ShowPictures pairs the two by
  // index.
  return LoadSkin() && Require("vip_card_bk", background_) &&
         Require("vip_card_header_box", header_) && Require("vip_card_head_img", head_image_) &&
         Require("title_box", title_box_) && Require("vip_card_title", title_) &&
         Require("vip_card_tip_text", tip_) && Require("vip_card_medal", medal_) &&
         Require("vip_rights_box", rights_box_) && Require("vip_right_identity", rights_[0]) &&
         Require("vip_right_hotdrama", rights_[1]) && Require("vip_right_4k", rights_[2]) &&
         Require("vip_right_cache", rights_[3]);
}

bool CVIPInfoCardBox::BindEvents() {
  head_image_->AttachClick(nbase::Bind(&CVIPInfoCardBox::OnHeadImageClicked, this));
  CAccountModel::GetInstance().Subscribe(nbase::Bind(&CVIPInfoCardBox::UpdateUserInfo, this));
  return true;
}

void CVIPInfoCardBox::Init() {
  // Must come first: the two calls below return at once while the box is not initialised.
  CCustomBaseBox::Init();
  SetDisplayMode(GetDisplayMode());
  UpdateUserInfo();
}

void CVIPInfoCardBox::UpdateUserInfo() {
  if (!IsInitialized()) return;
  const CAccountModel& account = CAccountModel::GetInstance();
  // A copy that has to live as long as vip, which refers into it.
  const login::PersonalInfo user = account.GetUser();
  const bool signed_in = account.IsSignedIn();
  const login::VipInfo& vip = user.vipInfo;
  title_->SetText(signed_in ? user.nickName : u"开通VIP会员");
  tip_->SetText(DescribeMembership(vip, CQvClientEnvManager::GetInstance().GetServerNow()));
  medal_->SetBkImage(GetMedalImage(vip));
  vip_valid_ = vip.valid;

  const WString picture = account.GetHeadImagePath();
  // Empty when there is no such file, which leaves the head image to the skin's class.
  head_picture_ = utility::fs::FileSystem::path_file_exists(picture) ? picture : WString();
  head_image_->SetAttribute("class", vip.valid ? "vip_card_head_member" : "vip_card_head_guest");
  // The hand goes with OnHeadImageClicked, which opens the login window only for a user who is not
  // logged in.
  head_image_->SetCursor(signed_in ? ui::Cursor::kArrow : ui::Cursor::kHand);
  ShowPictures();
}

// The skin's pictures for the size; the user's own picture stays at every size.
void CVIPInfoCardBox::ShowPictures() {
  const std::string size = MetricsOf(GetDisplayMode()).size_name;
  background_->SetAttribute("class", (vip_valid_ ? "vip_card_valid_" : "vip_card_expired_") + size);
  head_image_->SetAttribute("class", "vip_card_head_" + size);
  // After the class, so that the user's picture is set last.
  if (!head_picture_.empty()) head_image_->SetBkImage(ui::ImageText(head_picture_));
  for (std::size_t i = 0; i < rights_.size(); ++i) {
    // Gives names such as vip_right_4k_small.
    rights_[i]->SetAttribute("class", std::string("vip_right_") + kRights[i] + "_" + size);
  }
}

void CVIPInfoCardBox::SetDisplayMode(int mode) {
  if (!IsInitialized()) return;
  CCustomBaseBox::SetDisplayMode(mode);
  // A mode outside the three is passed to the base class, but the card's figures stay as they
  // were.
  if (mode < kLarge || mode > kSmall) return;

  const Metrics metrics = MetricsOf(mode);
  SetFixedSize(metrics.card);
  background_->SetMargin({.top = metrics.background_top});
  header_->SetFixedHeight(metrics.header_height);
  header_->SetMargin(metrics.header_margin);
  head_image_->SetFixedSize({metrics.picture, metrics.picture});
  head_image_->SetMargin({.top = metrics.picture_top, .bottom = metrics.picture_bottom});
  // Half the side makes the square a circle: 40 gives 20.
  head_image_->SetBorderRound(metrics.picture / 2);
  title_box_->SetMargin({.left = metrics.title_left});
  title_->SetAttribute("class", metrics.title_class);
  title_->SetFixedSize(metrics.title);
  tip_->SetAttribute("class", metrics.tip_class);
  tip_->SetMargin({.top = metrics.tip_top});
  rights_box_->SetMargin(metrics.rights_margin);
  rights_box_->SetFixedHeight(metrics.rights_height);
  rights_box_->SetChildMargin(metrics.picture);
  for (ui::Label* right : rights_) {
    right->SetFixedWidth(metrics.picture);
    right->SetAttribute("class", metrics.tip_class);
  }
  medal_->SetFixedSize(metrics.medal);
  medal_->SetMargin({.left = metrics.medal_left, .bottom = metrics.medal_bottom});
  // The pictures are drawn for one size each, so a new mode needs them chosen again.
  ShowPictures();
}

void CVIPInfoCardBox::OnHeadImageClicked() {
  CLoginInterface* login = CInterfaceComponent::GetLoginInterface();
  if (login && !login->IsLogin()) login->ShowLoginWindow(nullptr, nullptr, true);
}
