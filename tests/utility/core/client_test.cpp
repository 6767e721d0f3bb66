/*
 * Checks how the client identifies itself, remembers its launches, reads the registry and compares
 * versions. Nothing is mocked: the tests write small files or registry values and then call the
 * real functions. Tests that begin by expecting a missing value rely on a home that no earlier
 * test has filled.
 */
#include "utility/client.h"

#include <gmock/gmock.h>

#include "tests/support/main/environment.h"
#include "utility/encrypt.h"
#include "utility/registry.h"
#include "utility/version.h"

namespace utility::client {
namespace {

using test::Home;
using test::WriteFile;

constexpr WStringView kProductKey = uR"(SOFTWARE\JzClient\JzClient)";

TEST(ClientId, DigestsAdaptersInNameOrderAndTheFirmwareUuid) {
  // wlan0 is written before eth0, yet eth0 must come first in the digest. The loopback's zero
  // address is left out, the others turn to upper case with dashes, and all parts are joined
  // without a separator or line end.
  WriteFile(Home() / "class/net/wlan0/address", "66:77:88:99:aa:bb\n");
  WriteFile(Home() / "class/net/lo/address", "00:00:00:00:00:00\n");
  WriteFile(Home() / "class/net/eth0/address", "00:11:22:33:44:55\n");
  WriteFile(Home() / "class/dmi/id/product_uuid", "0a1b2c3d-0000-1111-2222-333344445555\n");
  EXPECT_EQ(GenerateClientID(Home()), encrypt::md5::GetMD5("00-11-22-33-44-5566-77-88-99-AA-BB"
                                                           "0A1B2C3D-0000-1111-2222-333344445555"));
}

TEST(ClientId, IsARandomUuidWithoutIdentifiers) {
  // A firmware UUID of all f counts as none, and there are no adapters, so the id falls back to a
  // random version 4 UUID and differs from call to call.
  WriteFile(Home() / "class/dmi/id/product_uuid", "ffffffff-ffff-ffff-ffff-ffffffffffff\n");
  const std::string id = GenerateClientID(Home());
  EXPECT_THAT(id, testing::MatchesRegex(
                      "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
  EXPECT_NE(GenerateClientID(Home()), id);
}

TEST(ClientId, IsStoredButReadsAsMissingWhenTooLong) {
  EXPECT_EQ(ReadClientID(), "");
  ASSERT_TRUE(Write32ClientID(std::string(256, 'a')));
  EXPECT_EQ(ReadClientID(), std::string(256, 'a'));
  // The limit of 256 characters applies on reading: writing 257 succeeds, but reading then gives
  // the same empty string as a missing id.
  ASSERT_TRUE(WriteClientID(std::string(257, 'a')));
  EXPECT_EQ(ReadClientID(), "");
}

TEST(LaunchState, TellsMissingEmptyAndNumbersApart) {
  EXPECT_EQ(ReadAppState(), APP_STATE_MISSING);
  ASSERT_TRUE(WriteAppState(AppState{-1}));
  EXPECT_EQ(ReadAppState(), -1);
  // Writing the registry text directly allows values that a number could not produce. A leading
  // plus is accepted, while a trailing letter makes the whole value count as missing.
  for (const auto& [text, state] : {std::pair{u"", APP_STATE_EMPTY},
                                    {u"+3", APP_STATE_LATER_START},
                                    {u"2x", APP_STATE_MISSING}}) {
    ASSERT_TRUE(registry::WriteString(HKEY_CURRENT_USER, kProductKey, u"AppState", text));
    EXPECT_EQ(ReadAppState(), state);
  }
}

TEST(Registry, ReadsAValueOnlyAsItsOwnType) {
  ASSERT_TRUE(registry::CreateRegistryKey(HKEY_CURRENT_USER, u"k"));
  ASSERT_TRUE(registry::WriteDWORD(HKEY_CURRENT_USER, u"k", u"number", UINT32_MAX));
  // 5000 characters show that a long text comes back whole.
  ASSERT_TRUE(registry::WriteString(HKEY_CURRENT_USER, u"k", u"text", WString(5000, u'剧')));
  std::uint32_t number = 0;
  WString text;
  EXPECT_TRUE(registry::ReadDWORD(HKEY_CURRENT_USER, u"k", u"number", number));
  // The failed read must also leave its output alone, which the check of number below proves.
  EXPECT_FALSE(registry::ReadDWORD(HKEY_CURRENT_USER, u"k", u"text", number));
  EXPECT_TRUE(registry::ReadString(HKEY_CURRENT_USER, u"k", u"text", text));
  EXPECT_EQ(number, UINT32_MAX);
  EXPECT_EQ(text, WString(5000, u'剧'));
}

TEST(Registry, TheStartupFolderIsTheAutostartFolderAndExists) {
  WString folder;
  EXPECT_TRUE(registry::ReadSmallString(HKEY_CURRENT_USER, registry::kShellFoldersKey,
                                        registry::kStartupValue, folder));
  // The stored path ends in a slash, and a comparison without it would fail.
  EXPECT_EQ(folder, (Home() / "config/autostart/").u16string());
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(Version, ParsesUpToFourParts) {
  // Missing, empty and non-numeric parts become 0, and a fifth part is dropped. A text without any
  // dot gives all zeros. Parts wrap at 16 bits: 70000 - 65536 = 4464.
  const std::pair<const char*, const char*> cases[] = {
      {"1.2.3", "1.2.3.0"}, {"1.2.3.4.5", "1.2.3.4"}, {"1.2", "1.2.0.0"},
      {"7", "0.0.0.0"},     {"1..5.6", "1.0.5.6"},    {"70000.x.3", "4464.0.3.0"},
  };
  for (const auto& [text, version] : cases) EXPECT_EQ(ParseClientVersion(text).ToString(), version);
}

TEST(Version, TheShortComparisonsIgnoreTheRevision) {
  // The second part decides, 3 against 2, so the larger later parts of the other version do not
  // matter.
  EXPECT_TRUE(BiggerThan3({1, 3, 0, 0}, {1, 2, 9, 9}));
  EXPECT_FALSE(BiggerThan3({1, 2, 3, 9}, {1, 2, 3, 0}));
  EXPECT_TRUE(BiggerThan({1, 2, 3, 9}, {1, 2, 3, 0}));
  EXPECT_TRUE(Equals3({1, 2, 3, 9}, {1, 2, 3, 0}));
  EXPECT_FALSE(Equals({1, 2, 3, 9}, {1, 2, 3, 0}));
}

TEST(Version, ComesFromTheProgramFile) {
  EXPECT_GE(GetClientVersion(), (ClientVersion{1, 0, 0, 0}));

  // The first 4096 bytes keep the start of a real program but not its version. Like plain text, a
  // missing file, a folder and a library without a version, they must read as zeros and not fail.
  WriteFile(Home() / "cut", test::ReadFile("/proc/self/exe").substr(0, 4096));
  WriteFile(Home() / "text", "1.2.3.4");
  for (const auto& path : {Home() / "cut", Home() / "text", Home() / "missing", Home(),
                           test::BinFolder() / "libutility.so"}) {
    EXPECT_EQ(GetFileVersion(path.u16string()).ToString(), "0.0.0.0") << path;
  }
}

}  // namespace
}  // namespace utility::client
