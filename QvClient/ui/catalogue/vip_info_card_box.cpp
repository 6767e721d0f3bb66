#include "QvClient/ui/catalogue/vip_info_card_box.h"

#include <glog/logging.h>

#include <algorithm>
#include <cctype>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/login/user.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/model/account_model.h"
#include "utility/file_system.h"
#include "utility/time.h"

namespace {

// The start of the year 2099 in the service's time zone.
constexpr std::int64_t kPermanentFromMs = 4'070'880'000'000;

// The rights, in the order of CVIPInfoCardBox::rights_.
constexpr const char* kRights[] = {"identity", "hotdrama", "4k", "cache"};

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
  const char* title_class;
  ui::Size title;
  const char* tip_class;
  int tip_top;
  ui::Insets rights_margin;
  int rights_height;
  ui::Size medal;
  int medal_left;
  int medal_bottom;  // The medal stands on the card's bottom edge.
};

// By CVIPInfoCardBox::Mode.
// clang-format off
constexpr Metrics kMetrics[] = {
    {"large",  {470, 343}, 48, 65, {29, 22}, 58, 3, 4, 14, "vip_card_title_large", {196, 34}, "vip_card_tip_large", 6, {29, 32}, 87, {135, 150}, 308, 163},
    {"normal", {392, 286}, 40, 53, {24, 18}, 48, 2, 3, 12, "vip_card_title_normal", {164, 28}, "vip_card_tip_normal", 5, {24, 27}, 73, {135, 150}, 257, 136},
    {"small",  {251, 180}, 24, 34, {16, 10}, 31, 1, 2,  8, "vip_card_title_small", {104, 18}, "vip_card_tip_small", 3, {16, 14}, 47, { 86,  96}, 163,  75},
};
// clang-format on

const Metrics& MetricsOf(int mode) {
  return kMetrics[std::clamp(mode, 0, static_cast<int>(std::size(kMetrics)) - 1)];
}

}  // namespace

WString DescribeMembership(const login::VipInfo& vip, std::int64_t now_ms) {
  if (!vip.valid) {
    return vip.expiredTime > 0 ? u"已过期，续费享受以下权益" : u"开通会员，享以下多项权益";
  }
  if (vip.expiredTime >= kPermanentFromMs) return u"永久有效期，已享受以下权益";
  const std::int64_t expiry = vip.expiredTime / 1000;
  const int days = utility::time::GetDaysBetweenTimestamp(now_ms / 1000, expiry);
  return nbase::Utf8ToWide(utility::time::GetDateStringOfTimestampInS(expiry) + "到期，剩余" +
                           std::to_string(days) + "天");
}

std::string GetMedalImage(const login::VipInfo& vip) {
  const auto is_plain = [](unsigned char c) { return c < 0x80 && std::isalnum(c); };
  const bool was_member = vip.valid || vip.expiredTime > 0;
  if (!was_member || vip.level.empty() || !std::ranges::all_of(vip.level, is_plain)) return {};
  return "main/icon/vip_level" + vip.level + (vip.valid ? ".png" : "_expire.png");
}

bool CVIPInfoCardBox::InitBox() {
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
  CCustomBaseBox::Init();
  SetDisplayMode(GetDisplayMode());
  UpdateUserInfo();
}

void CVIPInfoCardBox::UpdateUserInfo() {
  if (!IsInitialized()) return;
  const CAccountModel& account = CAccountModel::GetInstance();
  const login::PersonalInfo user = account.GetUser();
  const bool signed_in = account.IsSignedIn();
  const login::VipInfo& vip = user.vipInfo;
  title_->SetText(signed_in ? user.nickName : u"开通VIP会员");
  tip_->SetText(DescribeMembership(vip, CQvClientEnvManager::GetInstance().GetServerNow()));
  medal_->SetBkImage(GetMedalImage(vip));
  vip_valid_ = vip.valid;

  const WString picture = account.GetHeadImagePath();
  head_picture_ = utility::fs::FileSystem::path_file_exists(picture) ? picture : WString();
  head_image_->SetAttribute("class", vip.valid ? "vip_card_head_member" : "vip_card_head_guest");
  head_image_->SetCursor(signed_in ? ui::Cursor::kArrow : ui::Cursor::kHand);
  ShowPictures();
}

// The skin's pictures for the size; the user's own picture stays at every size.
void CVIPInfoCardBox::ShowPictures() {
  const std::string size = MetricsOf(GetDisplayMode()).size_name;
  background_->SetAttribute("class", (vip_valid_ ? "vip_card_valid_" : "vip_card_expired_") + size);
  head_image_->SetAttribute("class", "vip_card_head_" + size);
  if (!head_picture_.empty()) head_image_->SetBkImage(ui::ImageText(head_picture_));
  for (std::size_t i = 0; i < rights_.size(); ++i) {
    rights_[i]->SetAttribute("class", std::string("vip_right_") + kRights[i] + "_" + size);
  }
}

void CVIPInfoCardBox::SetDisplayMode(int mode) {
  if (!IsInitialized()) return;
  CCustomBaseBox::SetDisplayMode(mode);
  if (mode < kLarge || mode > kSmall) return;

  const Metrics& metrics = kMetrics[mode];
  SetFixedSize(metrics.card);
  background_->SetMargin({.top = metrics.background_top});
  header_->SetFixedHeight(metrics.header_height);
  header_->SetMargin(metrics.header_margin);
  head_image_->SetFixedSize({metrics.picture, metrics.picture});
  head_image_->SetMargin({.top = metrics.picture_top, .bottom = metrics.picture_bottom});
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
  ShowPictures();
}

void CVIPInfoCardBox::OnHeadImageClicked() {
  CLoginInterface* login = CInterfaceComponent::GetLoginInterface();
  if (login && !login->IsLogin()) login->ShowLoginWindow(nullptr, nullptr, true);
}
