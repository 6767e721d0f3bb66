/*
 * Drives the settings window of a running client with clicks and typed text, against a local
 * service that records requests and can refuse or hold them. Each test starts the client signed in
 * or signed out, opens the window through OpenSettings, and compares what the controls show with
 * what the models, the files and the recorded requests hold. A click that opens a message box is
 * answered from inside the box's own loop, so the answer has to be registered before the click.
 * Faults are likewise injected before the action that meets them, and results that arrive later
 * are polled for with WaitFor.
 */
#include <algorithm>
#include <filesystem>
#include <set>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/local/local_data.h"
#include "QvClient/frame/main/settings/auto_start.h"
#include "QvClient/frame/main/settings/cache_cleaner.h"
#include "QvClient/model/watch_history_model.h"
#include "QvClient/ui/catalogue/poster_loader.h"
#include "platform/kit/button.h"
#include "platform/kit/rich_edit.h"
#include "platform/os/folders.h"
#include "tests/QvClient/frame/settings/settings_test.h"
#include "utility/encrypt.h"
#include "utility/file_system.h"
#include "utility/time.h"

namespace {

namespace fs = std::filesystem;
namespace demo = local_service::demo;
using local_service::Fault;
using testing::HasSubstr;
using utility::fs::FileSystem;

// A picture of one pixel, which the picture loader can decode.
constexpr char kPixel[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00"
    "\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\x64\x60"
    "\xf8\x5f\x0f\x00\x02\x87\x01\x80\xeb\x47\xba\x92\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60"
    "\x82";

fs::path Folder(const WString& folder) {
  return nbase::WideToUtf8(folder);
}

// The pictures in the poster cache, without those still being downloaded.
std::set<fs::path> Posters() {
  std::set<fs::path> files;
  // With an error code, a folder that cannot be opened gives an end iterator instead of an
  // exception, so a cache folder that does not exist yet counts as empty and callers can go on
  // polling.
  std::error_code error;
  for (const auto& entry :
       fs::directory_iterator(Folder(FileSystem::get_album_cache_dir()), error)) {
    if (entry.path().extension() != ".tmp") files.insert(entry.path());
  }
  return files;
}

// Those of them that the cards on screen show.
std::set<fs::path> PostersOnShow() {
  std::set<fs::path> shown;
  for (const fs::path& file : Posters()) {
    for (const ui::Control* poster : test::FindAll("poster")) {
      // The path is searched for rather than compared, since the text of a background image can
      // hold more than the path.
      if (poster->GetBkImage().find(file.string()) != std::string::npos) shown.insert(file);
    }
  }
  return shown;
}

// Empties the field first, because an editor that stays open after a refusal still holds the last
// text and the typing would add to it. The click gives the field the focus that the typed keys
// need.
void TypeInto(const char* edit, WStringView text) {
  test::Find<ui::RichEdit>(edit)->SetText(u"");
  test::Click(edit);
  test::Type(text);
}

class SettingsWindowTest : public test::SettingsTest {};
FOR_BOTH_EDITIONS(SettingsWindowTest);

TEST_P(SettingsWindowTest, OneWindowIsKeptOverTheCover) {
  Start();
  // Held weakly: a raw pointer to a destroyed window could equal that of a new one at the same
  // address, and the comparison after reopening would then prove nothing.
  const nbase::WeakPtr<ui::Window> settings = OpenSettings();
  ASSERT_TRUE(settings);
  EXPECT_TRUE(IsCoverUp());
  EXPECT_EQ(test::TextOf("nich_name"), "未登录");
  for (const char* control : {"logout", "head_img", "change_head_img", "nich_name"}) {
    EXPECT_FALSE(test::Find(control)->IsEnabled()) << control;
  }
  EXPECT_THAT(test::TextOf("more_check_update"), testing::EndsWith(" >"));
  Screenshot("settings-signed-out");

  test::Click("wnd_close");
  EXPECT_FALSE(settings->IsVisible());
  EXPECT_FALSE(IsCoverUp());
  // Closing only hides the window, so opening it again has to give the same object and raise the
  // cover once more.
  EXPECT_EQ(OpenSettings(), settings.get());
  EXPECT_TRUE(IsCoverUp());
}

TEST_P(SettingsWindowTest, ANickNameIsCheckedAndSentWithoutBlanks) {
  StartSignedIn();
  OpenSettings();
  const std::string before = NickName();
  EXPECT_EQ(test::TextOf("nich_name"), before);

  test::Click("change_nick_name");
  EXPECT_FALSE(test::Find("change_nickname_btn_save")->IsEnabled());
  // The first name consists of blanks alone, among them an ideographic space, and is empty once
  // cleaned. The second has 16 characters, one over the limit.
  const struct {
    const char16_t* typed;
    const char16_t* tip;
  } kRefused[] = {{u" \u3000 ", u"昵称不能为空"},
                  {u"一二三四五六七八九十一二三四五六", u"昵称不能超过15个字符"}};
  for (const auto& [typed, tip] : kRefused) {
    TypeInto("setting_nick_name_edit", typed);
    test::Click("change_nickname_btn_save");
    EXPECT_TRUE(test::WaitForText(tip));
  }
  service().Inject("/user/updateUser", Fault::Refuse(), 1);
  // Typed with two blanks this is 17 characters, and 15 without them, so it passes only if the
  // limit is applied after cleaning. The service refuses it once: its own message shows, the
  // editor stays open and the account keeps the old name.
  TypeInto("setting_nick_name_edit", u" 月光 行者一二三四五六七八九十一");
  test::Click("change_nickname_btn_save");
  EXPECT_TRUE(test::WaitForText(u"服务繁忙"));
  EXPECT_TRUE(test::Find("setting_nick_name_edit"));
  EXPECT_EQ(NickName(), before);

  // The refusal was good for one request and the editor still holds the name, so a second click is
  // enough to send it again.
  test::Click("change_nickname_btn_save");
  EXPECT_TRUE(test::WaitForText(u"修改成功"));
  const std::string sent = "月光行者一二三四五六七八九十一";  // 15 characters.
  EXPECT_FALSE(test::Find("setting_nick_name_edit"));
  // A user record that was on its way before the change may show the old name for a moment; the
  // record asked for after it has the new one.
  EXPECT_TRUE(test::WaitFor([&] { return NickName() == sent; }));
  EXPECT_TRUE(test::WaitFor([&] { return test::TextOf("nich_name") == sent; }));
  const auto updates = service().Requests("/user/updateUser");
  // One refused and one accepted. The two names that failed the check in the window never reached
  // the service.
  ASSERT_EQ(updates.size(), 2u);
  // The picture field goes out empty when only the name changes. The closing "&" pins the end of
  // the name, so a longer one would not match.
  EXPECT_THAT(updates.back().body,
              HasSubstr("&headImgUrl=&nickName=" + utility::encrypt::url::UrlEncode(sent) + "&"));
  Screenshot("settings-signed-in");
}

TEST_P(SettingsWindowTest, ANewHeadPictureIsUploadedAndShownEverywhere) {
  StartSignedIn();
  const fs::path picture = DataFolder() / "my head.png";
  // The length is given because the picture contains zero bytes, at which a plain C string would
  // end; the 1 taken off is the literal's own terminator.
  test::WriteFile(picture, std::string_view(kPixel, sizeof kPixel - 1));
  desktop().chosen_file = picture.string();
  OpenSettings();
  test::Click("change_head_img");
  ASSERT_TRUE(test::WaitForControl("upload_new_headimg"));
  EXPECT_FALSE(test::Find("confirm_change_headimg")->IsEnabled());

  // The token is refused: the failure shows, and confirming does not wait for it.
  service().Inject("/qiniu/temporary/token", Fault::Refuse(), 1);
  test::Click("upload_new_headimg");
  EXPECT_TRUE(test::WaitForText(u"图片上传失败"));
  // The button was disabled until a picture was chosen, and a failed upload does not disable it
  // again. The longer tip is the answer to confirming; the shorter one came from the upload
  // itself.
  test::Click("confirm_change_headimg");
  EXPECT_TRUE(test::WaitForText(u"图片上传失败，请稍后重试"));

  // A new choice uploads again; confirming before the upload is done sends nothing.
  service().Inject("/v1/hosts", Fault::Hold(), 1);
  test::Click("upload_new_headimg");
  // Only when the held request has arrived is the upload sure to be under way. Confirming earlier
  // or after the release would not test the state in between.
  ASSERT_TRUE(WaitForRequest("/v1/hosts"));
  test::Click("confirm_change_headimg");
  EXPECT_TRUE(test::WaitForText(u"正在上传图片，请稍后"));
  EXPECT_TRUE(service().Requests("/user/updateUser").empty());
  service().Release();
  // Exactly one file: the first attempt ended at the refused token and stored nothing.
  ASSERT_TRUE(test::WaitFor([&] { return service().Uploads().size() == 1; }));
  EXPECT_EQ(test::ReadFile(service().Uploads()[0]), std::string_view(kPixel, sizeof kPixel - 1));
  Screenshot("head-picture");

  // The storage has the file a moment before the window has heard of it.
  ASSERT_TRUE(test::WaitFor([&] { return Log().find("OnUploadResult stored: ") != Log().npos; }));
  test::Click("confirm_change_headimg");
  ASSERT_TRUE(test::WaitFor([] { return !test::Find("upload_new_headimg"); }));
  // The settings window may still need the cover, so the cover alone is no failure; it may only
  // not be up together with a picture page that is still there.
  EXPECT_FALSE(IsCoverUp() && test::Find("confirm_change_headimg"));
  // The storage names the file after its key. The update request has to carry that bare key, while
  // the account afterwards holds an address that ends in "/uploads/" and the key.
  const std::string key = service().Uploads()[0].filename().string();
  const auto updates = service().Requests("/user/updateUser");
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_THAT(updates[0].body, HasSubstr("city=&deviceId=&headImgUrl=" + key + "&nickName="));
  // The account follows, and with it the top bar; its picture comes from the storage.
  EXPECT_TRUE(test::WaitFor([&] {
    return CAccountModel::GetInstance().GetUser().headImgUrl.ends_with("/uploads/" + key) &&
           FileSystem::path_file_exists(CAccountModel::GetInstance().GetHeadImagePath());
  }));
  EXPECT_TRUE(WaitForRequest("/uploads/" + key));
}

TEST_P(SettingsWindowTest, AFileThatIsNoPictureIsNotUploaded) {
  StartSignedIn();
  const fs::path text = DataFolder() / "notes.jpg";
  // The name says JPEG and the content does not, so the file can only be turned away by its
  // content.
  test::WriteFile(text, "not a picture");
  desktop().chosen_file = text.string();
  OpenSettings();
  test::Click("change_head_img");
  ASSERT_TRUE(test::WaitForControl("upload_new_headimg"));
  test::Click("upload_new_headimg");
  EXPECT_TRUE(test::WaitForText(u"图片格式不对，请重新上传"));
  EXPECT_FALSE(test::Find("confirm_change_headimg")->IsEnabled());
  // The absence of a request cannot be waited for. Pending work is let run first, or the checks
  // below could pass before a wrongly started upload had asked for its token.
  test::Settle();
  EXPECT_TRUE(service().Requests("/qiniu/temporary/token").empty());
  EXPECT_TRUE(service().Uploads().empty());
}

TEST_P(SettingsWindowTest, TheAutostartEntryFollowsTheBox) {
  Start();
  OpenSettings();
  const fs::path entry = auto_start::EntryPath();
  ASSERT_FALSE(entry.empty());
  // Reads the setting anew on each call, so that every check sees the value after the latest
  // click.
  const auto auto_run = [] { return CSettingsModel::GetInstance().Get().app.auto_run; };

  test::Click("auto_run_on_start");
  EXPECT_TRUE(fs::is_regular_file(entry));
  // The mode and the channel are quoted as separate arguments. The channel's value is left open
  // here.
  EXPECT_THAT(test::ReadFile(entry), HasSubstr("\"--mode=autorun\" \"--channel="));
  EXPECT_EQ(auto_run(), 1);
  test::Click("auto_run_on_start");
  EXPECT_FALSE(fs::exists(entry));
  EXPECT_EQ(auto_run(), 0);

  // Where no entry can be written the box stays unticked, and the setting as it was.
  fs::create_directories(entry);
  // A directory now stands where the entry file belongs, so writing the file fails for any user,
  // even one whom missing write permission would not stop.
  test::Click("auto_run_on_start");
  EXPECT_FALSE(test::Find<ui::CheckBox>("auto_run_on_start")->IsSelected());
  EXPECT_EQ(auto_run(), 0);
  EXPECT_TRUE(fs::is_directory(entry));
}

TEST_P(SettingsWindowTest, OnlyOkClearsTheCacheAndTheLoginStays) {
  StartSignedIn();
  // The file lies one folder down, so both the count and the clearing have to descend. Clearing
  // removes the file and leaves its folder.
  const fs::path search = Folder(FileSystem::get_search_cache_dir()) / "deep" / "words.dat";
  // 10 << 20 bytes are 10.00M. Checking only for "10." leaves room for less than one megabyte of
  // other files in the cache.
  test::WriteFile(search, std::string(10 << 20, 'x'));
  OpenSettings();
  EXPECT_TRUE(test::WaitFor([] { return test::TextOf("more_clear_cache").starts_with("10."); }))
      << test::TextOf("more_clear_cache");

  test::AnswerWith("msg_box_text", u"取消");
  test::Click("more_clear_cache");
  // Escape has to count as a refusal just like the cancel button. The file is checked after both,
  // as neither may clear anything.
  test::When([] { return test::Find("msg_box_text") != nullptr; },
             [] { test::PressKey(VK_ESCAPE); });
  test::Click("more_clear_cache");
  EXPECT_TRUE(fs::exists(search));

  test::AnswerWith("msg_box_text", u"确定");
  test::Click("more_clear_cache");
  EXPECT_TRUE(test::WaitForText(u"0M >"));
  EXPECT_FALSE(fs::exists(search));
  EXPECT_TRUE(fs::is_directory(search.parent_path()));
  EXPECT_TRUE(CAccountModel::GetInstance().IsSignedIn());
  // The login was also in memory, so only a new start shows that its stored copy survived the
  // clearing.
  Restart();
  EXPECT_TRUE(test::WaitFor([] { return CAccountModel::GetInstance().IsSignedIn(); }));
}

// The pictures on show are fetched again, or their cards would be blank until the next start.
TEST_P(SettingsWindowTest, ThePostersOnShowComeBackAfterClearing) {
  Start();
  // Waits for some posters to be on show: an empty set is included in every other, and the last
  // check would then pass without any picture coming back.
  ASSERT_TRUE(test::WaitFor([&] { return PostersOnShow().size() >= 3; }));
  const std::set<fs::path> shown = PostersOnShow();

  OpenSettings();
  ASSERT_TRUE(test::WaitFor([] { return test::TextOf("more_clear_cache").ends_with("M >"); }));
  test::AnswerWith("msg_box_text", u"确定");
  test::Click("more_clear_cache");
  EXPECT_TRUE(test::WaitForText(u"0M >"));
  // Inclusion rather than equality, because other cards may fetch posters in the meantime. The
  // algorithm needs sorted ranges, which the sets are.
  EXPECT_TRUE(test::WaitFor([&] { return std::ranges::includes(Posters(), shown); }));
}

// What the client keeps in the cache folders and is using stays through a clear and a restart;
// the posters go, and the size counts only what clearing can free.
TEST_P(SettingsWindowTest, ClearingTheCacheSparesWhatIsInUse) {
  StartSignedIn();
  const std::string uid = std::to_string(CAccountModel::GetInstance().GetUser().id);
  channel::HistoryAlbumStruct watched{
      .title = "千嶂归鸿",
      .seasonId = std::to_string(demo::kFreeDrama),
      .episodeId = std::to_string(demo::EpisodeId(demo::kFreeDrama, 2)),
      .episode = 2,
      .totalLen = 20'000,
      .seekToPosition = 10'000,
      .type = 2,
      .localTime = utility::time::GetCurrentTimestampInMS()};
  CWatchHistoryModel::GetInstance().Record(watched);
  // Another episode and another position than in the record above, so the 12,345 read back after
  // the restart cannot be mistaken for the 10,000 of the watch history.
  channel::HistoryAlbumStruct played = watched;
  played.uid = uid;
  played.episodeId = std::to_string(demo::EpisodeId(demo::kFreeDrama, 3));
  played.seekToPosition = 12'345;
  ASSERT_TRUE(CLocalData::GetInstance().InsertPlayInfoIntoDB(played));
  const fs::path episode = DataFolder() / "episodes" / "2.mp4";
  fs::create_directories(episode.parent_path());
  // The five bytes written agree with the fileSize of 5 in the download task below.
  test::WriteFile(episode, "video");
  ASSERT_TRUE(
      CLocalData::GetInstance().InsertDownloadTask({.uid = uid,
                                                    .seasonId = watched.seasonId,
                                                    .episodeId = watched.episodeId,
                                                    .title = "千嶂归鸿",
                                                    .quality = "HD",
                                                    .localPath = episode.string(),
                                                    .state = channel::DownloadTaskState::kFinished,
                                                    .fileSize = 5}));
  local_data::AddSearchHistory(u"悬疑");
  // The search history may reach its file only after the call has returned. Clearing before that
  // would not show whether the file is spared.
  ASSERT_TRUE(test::WaitFor([] {
    return fs::exists(Folder(FileSystem::get_history_cache_dir()) / "search_history.dat");
  }));
  const fs::path poster = Folder(FileSystem::get_album_cache_dir()) / "poster.jpg";
  // Exactly 1.00M, while the label is expected to start with "1.". Everything else that clearing
  // can free, such as the posters of the cards, must therefore stay below another megabyte.
  test::WriteFile(poster, std::string(1 << 20, 'x'));
  const WString head = CAccountModel::GetInstance().GetHeadImagePath();
  // The head picture has to be on disk before the clearing, or there would be nothing to spare.
  ASSERT_TRUE(test::WaitFor([&] { return FileSystem::path_file_exists(head); }));
  const std::set<fs::path> shown = PostersOnShow();

  OpenSettings();
  EXPECT_TRUE(test::WaitFor([] { return test::TextOf("more_clear_cache").starts_with("1."); }))
      << test::TextOf("more_clear_cache");
  test::AnswerWith("msg_box_text", u"确定");
  test::Click("more_clear_cache");
  EXPECT_TRUE(test::WaitForText(u"0M >"));
  EXPECT_FALSE(fs::exists(poster));
  EXPECT_TRUE(FileSystem::path_file_exists(head));
  // The posters on show come back, and only they count. Cards still asking for theirs may add
  // more, so the count waits until nothing is on its way.
  ASSERT_TRUE(test::WaitFor([&] {
    return std::ranges::includes(Posters(), shown) && CPosterLoader::GetShared()->IsIdle();
  }));
  // Only the posters are summed. The head picture and the search history are still on disk, so a
  // label that counted them as well would show a larger size whenever they change the second
  // decimal.
  std::int64_t bytes = 0;
  for (const fs::path& file : Posters()) bytes += fs::file_size(file);
  // The label still shows the result of the clearing; opening the window again makes it count
  // anew.
  test::Click("wnd_close");
  OpenSettings();
  EXPECT_TRUE(test::WaitForText(cache_cleaner::FormatCacheSize(bytes)));
  EXPECT_THAT(test::Find("head_img")->GetBkImage(), HasSubstr(nbase::WideToUtf8(head)));

  // What is read from here on has to be loaded again by the restarted client, so it shows that the
  // files survived and not merely what was in memory.
  Restart();
  const auto titles = [] {
    std::vector<std::string> titles;
    for (const auto& entry : CWatchHistoryModel::GetInstance().GetList())
      titles.push_back(entry.title);
    return titles;
  };
  EXPECT_THAT(titles(), testing::Contains("千嶂归鸿"));
  channel::HistoryAlbumStruct position;
  EXPECT_TRUE(CLocalData::GetInstance().LoadPlayInfoFromDB(uid, demo::kFreeDrama, played.episodeId,
                                                           position));
  EXPECT_EQ(position.seekToPosition, 12'345);
  CLocalData::DownloadTasks finished;
  EXPECT_TRUE(CLocalData::GetInstance().LoadDownloadTasks(
      uid, channel::DownloadTaskState::kFinished, finished));
  EXPECT_EQ(finished.size(), 1u);
  EXPECT_THAT(local_data::GetSearchHistory(), testing::ElementsAre(u"悬疑"));
}

TEST_P(SettingsWindowTest, OnlyOkSignsOut) {
  StartSignedIn();
  OpenSettings();
  // Closing the message box from the desktop presses none of its buttons and has to count as a
  // refusal: the user stays signed in and the settings window stays open.
  test::When(
      [] { return test::Find("msg_box_text") != nullptr; },
      [] { test::CloseFromDesktop(test::FindWindow(EditionName("MessageBoxFrame"))->GetHWND()); });
  test::Click("logout");
  EXPECT_TRUE(CAccountModel::GetInstance().IsSignedIn());
  EXPECT_TRUE(test::Find("logout"));

  test::AnswerWith("msg_box_text", u"确定");
  test::Click("logout");
  EXPECT_TRUE(test::WaitFor([] { return !CAccountModel::GetInstance().IsSignedIn(); }));
  // Signing out also takes the settings window away and lifts the cover, which would otherwise
  // stay over the main window.
  EXPECT_FALSE(test::Find("logout"));
  EXPECT_FALSE(IsCoverUp());
}

}  // namespace
