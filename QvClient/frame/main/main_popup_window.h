#pragma once

#include "QvClient/data/channel/popup.h"
#include "platform/kit/window.h"

// The operations pop-up: a picture with a link, over the dimmed main window. It only ever hides
// itself. UI thread only.
class CMainPopupWindow : public ui::WindowImplBase {
 public:
  // The sizes that the picture is shown in, the theme's, and what their files are called.
  struct Variant {
    ui::Size size;
    WStringView name;
  };
  static Variant Small();
  static Variant Large();

  // In the album cache. Empty for an item without a picture.
  static WString GetImagePath(const channel::PopupWindowItemStruct& item);
  // Puts `size_name` before the file's extension.
  static WString MakeSizedImagePath(const WString& path, WStringView size_name);

  std::string GetWindowClassName() const override;

  // Takes the item, and records and reports its showing. False when its picture is not cached.
  bool ShowPopup(const channel::PopupWindowItemStruct& item);
  void SetImageSize(ui::Size size);

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "MainPopup.xml"; }
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;

  void ApplySizedImage();
  void OnPopupClicked();

  ui::HBox* image_box_ = nullptr;
  ui::Control* image_ = nullptr;  // Null unless the skin is complete.
  channel::PopupWindowItemStruct item_;
};
