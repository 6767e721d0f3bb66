/*
 * Exercises the static FileSystem functions on real files below the test's home folder. A test
 * usually plants files with WriteFile, makes one or two FileSystem calls and then compares what is
 * left on disk through ReadFile, a size query or the returned path. Paths cross the interface as
 * UTF-16, so At converts each name once and the expected values are built the same way. Some tests
 * change state of the whole process, such as an environment variable, a resource limit or a
 * signal's handling, so the order of lines matters inside them.
 */
#include "utility/file_system.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>

#include "platform/os/file.h"
#include "platform/os/folders.h"
#include "tests/support/main/environment.h"
#include "utility/encrypt.h"
#include "utility/string.h"

namespace utility::fs {
namespace {

using std::filesystem::exists;
using test::Home;
using test::ReadFile;
using test::WriteFile;

// The bytes of the name are read as UTF-8, so "剧" becomes one UTF-16 unit. A slash at the end of
// the name survives, which the comparisons with the folder getters rely on.
WString At(std::string_view name) {
  return (Home() / name).u16string();
}

TEST(Folders, LieUnderTheXdgFoldersAndAreNotCreated) {
  EXPECT_EQ(FileSystem::get_dump_dir(), At("data/JzClient/DMP/"));
  EXPECT_EQ(FileSystem::get_local_history_cache_dir(), At("state/JzClient/history/"));
  // Fails because the parent folder is not there yet: one call makes one level. The next line
  // creates that parent, and a second attempt gives false, so true means "created just now" and
  // not "exists".
  EXPECT_FALSE(FileSystem::create_diretory(FileSystem::get_dump_dir()));
  EXPECT_TRUE(FileSystem::create_diretory(FileSystem::get_appdata_dir()));
  EXPECT_FALSE(FileSystem::create_diretory(FileSystem::get_appdata_dir()));
  // An exact comparison: a single permission bit for the group or for others would fail it.
  EXPECT_EQ(std::filesystem::status(os::DataFolder()).permissions(),
            std::filesystem::perms::owner_all);

  // The XDG rules tell programs to ignore a relative path, so the getter falls back to
  // .local/share in the home folder. The new value takes effect at once, which shows that the
  // getter does not keep its first answer.
  setenv("XDG_DATA_HOME", "relative", 1);
  EXPECT_EQ(FileSystem::get_appdata_dir(), At(".local/share/JzClient/"));
}

TEST(Folders, OnlyAMountPointIsADisk) {
  // The root is a mount point, an ordinary folder is not, even with its closing slash, and a drive
  // letter is just an odd file name on this platform.
  EXPECT_TRUE(FileSystem::IsPathOfDisk(u"/"));
  EXPECT_FALSE(FileSystem::IsPathOfDisk(At("data/")));
  EXPECT_FALSE(FileSystem::IsPathOfDisk(u"D:\\"));
}

TEST(WholeFiles, LoadAppendsWhatWasSavedUnlessTheFileIsLocked) {
  // The zero bytes come first so that any step treating the content as a C string would lose all
  // of it, "end" included.
  const std::string data = std::string(40'000, '\0') + "end";
  ASSERT_TRUE(FileSystem::save_local_string_file(At("剧"), data));
  // Loading appends, so this start must survive both the refused load under the lock and the load
  // of a missing file below. The last line then expects "start" followed by the data.
  std::string text = "start";
  {
    // The default lock of an open handle shuts out savers and loaders alike. The braces end the
    // handle's life, and with it the lock, before the next step.
    const auto holder = os::File::Open(Home() / "剧", os::File::Mode::kRead);
    EXPECT_FALSE(FileSystem::save_local_string_file(At("剧"), "other"));
    EXPECT_FALSE(FileSystem::load_local_string_file(At("剧"), text));
  }
  {
    // A shared lock lets another reader in, yet a save is still refused, because it would change
    // the content under the reader.
    const auto reader =
        os::File::Open(Home() / "剧", os::File::Mode::kRead, os::File::Lock::kSharedBrief);
    EXPECT_FALSE(FileSystem::save_local_string_file(At("剧"), "other"));
    std::string shared;
    EXPECT_TRUE(FileSystem::load_local_string_file(At("剧"), shared)) << "Readers share it.";
    EXPECT_EQ(shared, data);
  }
  EXPECT_FALSE(FileSystem::load_local_string_file(At("missing"), text));
  EXPECT_TRUE(FileSystem::load_local_string_file(At("剧"), text));
  EXPECT_EQ(text, "start" + data);
}

TEST(WholeFiles, ASaveThatFailsHalfWayKeepsTheOldFile) {
  WriteFile(Home() / "folder/file", "old");
  rlimit usual{};
  getrlimit(RLIMIT_FSIZE, &usual);
  // Lowers just the soft limit to 100 bytes. The hard limit keeps its value, as an ordinary
  // process could not raise it again afterwards.
  const rlimit small{100, usual.rlim_max};
  // Without this the kernel would end the process with SIGXFSZ at the limit. When the signal is
  // ignored, the write fails with an error that the save can report.
  std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  // 200 bytes against a limit of 100, so the write breaks off midway. The result is kept in a
  // variable and checked later, so that the limit is lifted before anything else has to write.
  const bool saved = FileSystem::save_local_string_file(At("folder/file"), std::string(200, 'x'));
  setrlimit(RLIMIT_FSIZE, &usual);

  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadFile(Home() / "folder/file"), "old");
  // Three bytes are just those of "old", so the failed save left no partial content beside the
  // file.
  EXPECT_EQ(FileSystem::get_directory_size(At("folder")), 3);
}

TEST(WholeFiles, TheStreamFormsThrow) {
  std::string text = "replaced";
  FileSystem::save_string_file(At("file"), "data");
  // Replaces the text, whereas load_local_string_file appends to it.
  FileSystem::load_string_file(At("file"), text);
  EXPECT_EQ(text, "data");
  // These two forms return no verdict, so a path that cannot be opened or read has to surface as
  // an exception.
  EXPECT_THROW(FileSystem::save_string_file(At("no/file"), ""), std::ios_base::failure);
  EXPECT_THROW(FileSystem::load_string_file(At("data"), text), std::ios_base::failure);
}

TEST(Walks, SpareFoldersLockedFilesAndWhatLinksLeadTo) {
  WriteFile(Home() / "tree/a", "1");
  // The byte 0xFF is not valid UTF-8, so the walk cannot count or delete this file if it takes the
  // name through a lossy text conversion.
  WriteFile(Home() / "tree/sub/\xFF", "22");
  WriteFile(Home() / "tree/sub/log", "4444");
  WriteFile(Home() / "outside/precious", "88888888");
  std::filesystem::create_directory_symlink(Home() / "outside", Home() / "tree/link");
  // Must stay open until the end of the test: this handle is what makes clear_directory spare the
  // file.
  const auto log = os::File::Open(Home() / "tree/sub/log", os::File::Mode::kAppend);
  // 1 + 2 + 4 bytes. The 8 bytes behind the link do not count.
  EXPECT_EQ(FileSystem::get_directory_size(At("tree")), 7);

  // Gives true although the locked log stays behind with its 4 bytes. The link may go, but the
  // file it leads to must keep its 8 bytes.
  EXPECT_TRUE(FileSystem::clear_directory(At("tree/")));
  EXPECT_EQ(FileSystem::get_directory_size(At("tree")), 4);
  EXPECT_EQ(FileSystem::get_file_size(At("outside/precious")), 8);
  // A file that does not exist has size 0, so this is the check that "a" was deleted.
  EXPECT_EQ(FileSystem::get_file_size(At("tree/a")), 0);
  EXPECT_FALSE(FileSystem::clear_directory(At("missing/")));
}

TEST(Walks, ByTextStayInTheFolder) {
  for (const char* name : {"d/ep1.tmp", "d/ep1.TMP", "d/xep.tmp", "d/ep0.tmp/ep.tmp"}) {
    WriteFile(Home() / name, "x");
  }
  // Just one of the four fits: ep1.TMP differs in case, xep.tmp has the text in the wrong place,
  // and ep0.tmp is a folder. The file inside that folder must not be found either.
  EXPECT_EQ(FileSystem::find_file_name(At("d/"), u"ep", u".tmp"), At("d/ep1.tmp"));
  EXPECT_TRUE(FileSystem::clear_directory(At("d/"), u".tmp"));
  // An empty first text fits any name, so an empty answer proves that both ep1.tmp and xep.tmp are
  // gone, while the folder ep0.tmp is passed over.
  EXPECT_EQ(FileSystem::find_file_name(At("d/"), u"", u".tmp"), u"");
  EXPECT_TRUE(exists(Home() / "d/ep1.TMP"));
  EXPECT_TRUE(exists(Home() / "d/ep0.tmp/ep.tmp"));
}

TEST(Rename, NeverReplacesAFile) {
  WriteFile(Home() / "a", "A");
  WriteFile(Home() / "b", "B");
  WString path;
  EXPECT_FALSE(FileSystem::rename_local_file(At("missing"), u"c", path));
  EXPECT_FALSE(FileSystem::rename_local_file(At("a"), u"b", path));
  // The path that was aimed at is handed out even when the rename is refused.
  EXPECT_EQ(path, At("b"));
  // The same variable serves as source and as result, so the function has to be done with the
  // source before it writes the result.
  EXPECT_TRUE(FileSystem::rename_local_file(path, u"c", path));
  EXPECT_EQ(ReadFile(Home() / "c"), "B");
  EXPECT_EQ(ReadFile(Home() / "a"), "A");
}

TEST(CacheNames, TakeThePathsExtensionButNoQuery) {
  // Query and fragment are cut off first, so the dot and slash in "?x=1.5/2" do not matter. The
  // dot in the host is no extension, a backslash in the extension drops it, and a text without a
  // scheme gets none.
  const std::pair<const char*, const char*> cases[] = {
      {"http://h.test/a.jpg", ".jpg"},     {"http://h.test/a.jpg?x=1.5/2", ".jpg"},
      {"http://h.test/a.b.png#c", ".png"}, {"http://h.test/a", ""},
      {"http://h.test/a.x\\..\\y", ""},    {"a.jpg", ""},
  };
  for (const auto& [url, extension] : cases) {
    // The hash covers the whole address with its query, so a.jpg and a.jpg?x=1.5/2 get different
    // names with the same extension.
    EXPECT_EQ(string::ws2s(FileSystem::generate_file_name(url)),
              encrypt::md5::GetMD5(url) + extension);
  }
  // An empty address gives an empty name and not the hash of an empty text.
  EXPECT_EQ(FileSystem::generate_file_name(""), u"");
}

TEST(Csv, SplitsOutsideQuotes) {
  // Both \r\n and \n\r count as one line end, and a lone \r is one too. So "a,b\r\n\nc,\n" has a
  // row, an empty row and a row with an empty last cell, and its final line end starts no further
  // row. Quotes stay in the cell.
  const std::pair<const char*, CsvTable> cases[] = {
      {"a,b\r\n\nc,\n", {{"a", "b"}, {}, {"c", ""}}},
      {"a,\"b,c\",d", {{"a", "\"b,c\"", "d"}}},
      {",\n\rx\ry", {{"", ""}, {"x"}, {"y"}}},
      {"", {}},
  };
  for (const auto& [content, table] : cases) {
    WriteFile(Home() / "t.csv", content);
    EXPECT_EQ(FileSystem::read_csv_file(At("t.csv")), table) << content;
  }
}

TEST(Links, EscapeTheirCommand) {
  // The target is hostile to the format on purpose. The dollar sign and the quote get a backslash,
  // which the file format doubles, the percent sign is doubled, and the line break becomes the two
  // characters \n, so "X=1" cannot start a line of its own. The arguments are split outside quotes
  // and each is quoted anew.
  ASSERT_EQ(FileSystem::create_fs_link(u"/o p/$a%\"\nX=1", u"--mode=autorun --channel=\"a b\"",
                                       nullptr, At("剧.desktop").c_str()),
            0U);
  EXPECT_EQ(ReadFile(Home() / "剧.desktop"), R"([Desktop Entry]
Type=Application
Name=剧
Exec="/o p/\\$a%%\\"\nX=1" "--mode=autorun" "--channel=a b"
)");
  EXPECT_EQ(FileSystem::create_fs_link(nullptr, u"", u"", At("l").c_str()), kLinkFailed);
  EXPECT_EQ(FileSystem::create_fs_link(u"/a", u"", u"", At("no/l").c_str()), kLinkFailed);
}

TEST(Webp, IsKnownByItsSignature) {
  // "WEBP" has to stand at byte 8, behind "RIFF" and four bytes of size. "RIFFWEBP" holds both
  // words but is too short, and "WAVE" is another format in the same container.
  for (const auto& [content, is_webp] :
       {std::pair{"RIFF1234WEBPVP8", true}, {"RIFF1234WAVE", false}, {"RIFFWEBP", false}}) {
    WriteFile(Home() / "f", content);
    EXPECT_EQ(FileSystem::is_webp_file(Home() / "f"), is_webp) << content;
  }
}

TEST(Subtitles, AreSortedStablyWithoutNumbers) {
  // Cues b and a both start at one second and keep their order although a ends earlier, so just
  // the start counts. Numbers, the setting "X:1", stray text and a byte order mark are dropped.
  // Line ends inside a cue stay as they are, and a last cue without a blank line gets a plain \n.
  const std::pair<const char*, const char*> cases[] = {
      {"1\n00:00:09.000 --> 00:00:10.000\n晚😀\nlate\n\n\nstray text\n\n"
       "00:00:01.000 --> 00:00:03.000 X:1\nb\n\n3\n00:00:01.000 --> 00:00:02.000\na",
       "00:00:01.000 --> 00:00:03.000\nb\n\n00:00:01.000 --> 00:00:02.000\na\n\n"
       "00:00:09.000 --> 00:00:10.000\n晚😀\nlate\n\n"},
      {"\uFEFF1\r\n00:00:02.000 --> 00:00:03.000\r\nb\r\n\r\n"
       "2\r\n00:00:01.000 --> 00:00:02.000\r\na\r\n",
       "00:00:01.000 --> 00:00:02.000\r\na\r\n\n00:00:02.000 --> 00:00:03.000\r\nb\r\n\n"},
  };
  for (const auto& [before, after] : cases) {
    WriteFile(Home() / "s.srt", before);
    EXPECT_TRUE(FileSystem::sort_srt_subtitle_file(At("s.srt")));
    EXPECT_EQ(ReadFile(Home() / "s.srt"), after);
  }
}

TEST(Subtitles, WithoutAReadableCueStayAsTheyAre) {
  // Among these are a comma before the milliseconds, a time line cut short and text that is not
  // UTF-8. A refused file must keep its exact bytes.
  for (const char* content :
       {"", "1\n00:00:01,000 --> 00:00:02,000\ncomma\n", "+\n00:00:01.000 --> 00:00:02.000\n",
        "1\n00:00:01.000 --> 00:00", "1\n00:00:01.000 --> 00:00:02.000\n\xBE\xE7\n"}) {
    WriteFile(Home() / "s.srt", content);
    EXPECT_FALSE(FileSystem::sort_srt_subtitle_file(At("s.srt"))) << content;
    EXPECT_EQ(ReadFile(Home() / "s.srt"), content);
  }
}

}  // namespace
}  // namespace utility::fs
