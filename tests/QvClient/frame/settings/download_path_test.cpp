#include <filesystem>

#include "QvClient/data/config/edition.h"
#include "platform/kit/label.h"
#include "platform/kit/rich_edit.h"
#include "tests/QvClient/frame/settings/settings_test.h"

namespace {

namespace fs = std::filesystem;

class DownloadPathTest : public test::SettingsTest {
 protected:
  static WString Stored() { return CSettingsModel::GetInstance().Get().app.video_cache_dir; }

  // Opens the dialog from the settings and runs `steps` inside it.
  void InDialog(const std::function<void()>& steps) {
    const auto done = std::make_shared<bool>();
    test::When([] { return test::Find("download_path_edit") != nullptr; },
               [steps, done] {
                 steps();
                 *done = true;
               });
    test::Click("set_download_path");
    EXPECT_TRUE(*done);
    EXPECT_FALSE(test::Find("download_path_edit"));
  }

  // Types `folder`, presses OK and, when a message box comes, answers it and returns its text.
  static std::string TryFolder(const fs::path& folder) {
    auto* edit = test::Find<ui::RichEdit>("download_path_edit");
    edit->SetText(nbase::Utf8ToWide(folder.string()));
    auto message = std::make_shared<std::string>();
    const nbase::WeakCallbackFlag scope;
    test::When([] { return test::Find("msg_box_text") != nullptr; },
               scope.ToWeakCallback([message] {
                 *message = test::TextOf("msg_box_text");
                 // The box has one line: a text cut short by its ellipsis says only half of why.
                 const auto* text = test::Find<ui::Label>("msg_box_text");
                 EXPECT_LE(text->GetContentWidth(), text->GetWidth()) << *message;
                 test::Click("msg_box_btn_ok");
               }));
    test::Click("ok");
    return *message;
  }
};
FOR_BOTH_EDITIONS(DownloadPathTest);

TEST_P(DownloadPathTest, AFolderIsCheckedBeforeItIsStored) {
  Start();
  OpenSettings();
  const WString before = Stored();
  const fs::path chosen = DataFolder() / "downloads";
  fs::create_directories(chosen);
  test::WriteFile(chosen / "a.mp4", "x");

  InDialog([&] {
    EXPECT_EQ(test::TextOf("download_path_edit"), nbase::WideToUtf8(before));
    EXPECT_EQ(TryFolder(""), "所选目录不存在，请换个目录");
    EXPECT_EQ(TryFolder(chosen / "missing"), "所选目录不存在，请换个目录");
    EXPECT_EQ(TryFolder(chosen / "a.mp4"), "请选择一个目录");
    // Relative to wherever the program happened to start.
    EXPECT_EQ(TryFolder("dl"), "请填写以 / 开头的完整目录路径");
    EXPECT_EQ(TryFolder("."), "请填写以 / 开头的完整目录路径");
    EXPECT_EQ(TryFolder("/proc/self"), "所选目录无法写入，请换个目录");
    EXPECT_EQ(Stored(), before);
    // Browsing only fills the edit.
    desktop().chosen_folder = chosen.string();
    test::Click("download_path_browse");
    EXPECT_EQ(test::TextOf("download_path_edit"), chosen.string());
    EXPECT_EQ(Stored(), before);
    Screenshot("download-folder");
    test::Click(u"确定");
  });
  EXPECT_EQ(Stored(), nbase::Utf8ToWide(chosen.string() + "/"));
  EXPECT_EQ(test::TextOf("set_download_path"), chosen.string() + "/ >");

  Restart();
  EXPECT_EQ(Stored(), nbase::Utf8ToWide(chosen.string() + "/"));
}

TEST_P(DownloadPathTest, CancelAndCloseStoreNothing) {
  Start();
  OpenSettings();
  const WString before = Stored();
  for (const char* leave : {"cancel", "wnd_close"}) {
    InDialog([&] {
      test::Find<ui::RichEdit>("download_path_edit")
          ->SetText(nbase::Utf8ToWide(DataFolder().string()));
      test::Click(leave);
    });
    EXPECT_EQ(Stored(), before) << leave;
  }
}

TEST_P(DownloadPathTest, AFailedSaveKeepsTheDialogOpen) {
  Start();
  OpenSettings();
  // Settings that cannot be written: a folder stands where the file would be replaced.
  const fs::path settings_file = DataFolder() / (std::string(GetEdition().program_word) + ".json");
  fs::remove(settings_file);
  fs::create_directories(settings_file / "in the way");

  InDialog([&] {
    EXPECT_EQ(TryFolder(DataFolder()), "设置保存失败，请稍后重试");
    EXPECT_TRUE(test::Find("download_path_edit"));
    test::Click("cancel");
  });
  fs::remove_all(settings_file);
}

}  // namespace
