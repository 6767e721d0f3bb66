/*
 * Exercises a registry kept in a JSON file under the home folder: which roots take writes, how
 * names are matched, what simultaneous writers do to one another and what becomes of a file that
 * cannot be parsed.
 */
#include "platform/os/registry_store.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/support/main/environment.h"

namespace os::registry {
namespace {

TEST(RegistryStore, WritesOnlyUnderTheUsersExistingKeys) {
  EXPECT_FALSE(Write(HKEY_CURRENT_USER, "Key", "Name", "text"));
  EXPECT_FALSE(CreateKey(HKEY_LOCAL_MACHINE, "Key"));
  ASSERT_TRUE(CreateKey(HKEY_CURRENT_USER, "Key"));
  EXPECT_TRUE(Write(HKEY_CURRENT_USER, "Key", "Name", "old"));
  // Names match whatever their case, so this replaces "old"; creating the key again below must not
  // empty it.
  EXPECT_TRUE(Write(HKEY_CURRENT_USER, "KEY", "NAME", "new"));
  EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, "key"));
  EXPECT_EQ(Read(HKEY_CURRENT_USER, "Key", "Name"), Value("new"));
  EXPECT_EQ(Read(HKEY_LOCAL_MACHINE, "Key", "Name"), std::nullopt);
}

TEST(RegistryStore, WritersAtTheSameTimeLoseNothing) {
  constexpr std::uint32_t kWriters = 12;
  std::vector<std::jthread> writers;
  for (std::uint32_t i = 0; i < kWriters; ++i) {
    writers.emplace_back([i] {
      // All writers share one key, so one that put back a copy read too early would erase its
      // neighbours' values.
      CreateKey(HKEY_CURRENT_USER, "Key");
      Write(HKEY_CURRENT_USER, "Key", std::to_string(i), i);
    });
  }
  // Destroying a jthread joins it, so the reads below start after the last write.
  writers.clear();
  for (std::uint32_t i = 0; i < kWriters; ++i) {
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "Key", std::to_string(i)), Value(i));
  }
}

TEST(RegistryStore, ADamagedFileIsSetAside) {
  const std::string path = test::Home() / "config/JzClient/registry.json";
  test::WriteFile(path, R"({"Key": {"Name")");
  EXPECT_EQ(Read(HKEY_CURRENT_USER, "Key", "Name"), std::nullopt);
  EXPECT_TRUE(CreateKey(HKEY_CURRENT_USER, "Key"));
  EXPECT_EQ(test::ReadFile(path + ".damaged"), R"({"Key": {"Name")");
}

}  // namespace
}  // namespace os::registry
