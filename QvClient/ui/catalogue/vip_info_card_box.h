#pragma once

#include <array>
#include <cstdint>

#include "QvClient/ui/catalogue/custom_base_box.h"
#include "platform/kit/button.h"

namespace login {
struct VipInfo;
}

// The card on the VIP banner that tells users of their membership, or invites them to one. It
// follows who is signed in by itself. UI thread only.
class CVIPInfoCardBox : public CCustomBaseBox {
 public:
  // The display modes.
  enum Mode { kLarge = 0, kNormal = 1, kSmall = 2 };

  void Init() override;
  void UpdateUserInfo();
  void SetDisplayMode(int mode) override;

 private:
  std::string GetSkinFile() const override { return "ctx/VIPInfoCardUI.xml"; }
  bool InitBox() override;
  bool BindEvents() override;

  void OnHeadImageClicked();
  void ShowPictures();

  ui::VBox* background_ = nullptr;
  ui::HBox* header_ = nullptr;
  ui::Button* head_image_ = nullptr;
  ui::VBox* title_box_ = nullptr;
  ui::Button* title_ = nullptr;
  ui::Label* tip_ = nullptr;
  ui::Label* medal_ = nullptr;
  ui::HBox* rights_box_ = nullptr;
  std::array<ui::Label*, 4> rights_{};
  bool vip_valid_ = false;
  WString head_picture_;  // Empty while there is none.
};

// The line under the user's name.
WString DescribeMembership(const login::VipInfo& vip, std::int64_t now_ms);
// Empty for one who never was a member, and for a level that is not letters and digits.
std::string GetMedalImage(const login::VipInfo& vip);
