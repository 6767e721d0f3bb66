/*
 * Checks digests, Base64, URL escapes and AES against fixed results, including what each function
 * returns for bad input, which is mostly an empty string. Most expected values are literals; the
 * hasher fed in pieces is instead compared with the hash of the same file. File digests go through
 * one scratch file in the test's home, so order matters within a test.
 */
#include "utility/encrypt.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "platform/os/file.h"
#include "tests/support/main/environment.h"

namespace utility::encrypt {
namespace {

using base64::Base64Decode;
using base64::Base64Encode;

// The key has 32 characters, so its prefixes of 16, 24 and 32 serve the three AES key sizes. It
// must stay above kShortKey, which is cut from it during initialisation.
const std::string kKey = "0123456789abcdefghijklmnopqrstuv";
const std::string kShortKey = kKey.substr(0, 16);
const std::string kIv = "fedcba9876543210";

// Each call overwrites the same file, so a path returned earlier then leads to the new content.
// The wide type of the result also selects the digest overload that reads a file and not the text
// itself.
WString FileHolding(std::string_view content) {
  test::WriteFile(test::Home() / "file", content);
  return (test::Home() / "file").u16string();
}

TEST(Digests, AgreeWithPublishedVectors) {
  // The two MD5 overloads print differently. The text form reverses the bytes in each group of
  // four, so 90015098 becomes 98500190, while the file form on the next line prints the usual
  // order. Their results cannot be compared with each other.
  EXPECT_EQ(md5::GetMD5("abc"), "98500190B04FD23C7D3F96D6727FE128");
  EXPECT_EQ(md5::GetMD5(FileHolding("abc")), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(Base64Encode(sha1::GetSHA1("abc")), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
  // Empty input gives an empty result here and not the digest of nothing, unlike the HMAC below,
  // which does yield one.
  EXPECT_EQ(sha1::GetSHA1(""), "");
  // RFC 4231, case 2.
  EXPECT_EQ(Base64Encode(hmac::HMacSha256("what do ya want for nothing?", "Jefe")),
            "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM=");
  EXPECT_EQ(Base64Encode(hmac::HMacSha256({}, {})), "thNnmggU2ex3L5XXeMNfxf8Wl8STcVZTxscSFEKSxa0=");
}

TEST(Digests, OfFilesAroundTheBlockSize) {
  constexpr std::size_t kBlock = 4 * 1024 * 1024;
  EXPECT_EQ(etag::GetETag(FileHolding("")), "Fto5o-5ea0sNMlW_75VgGJCv2AcJ");
  EXPECT_EQ(etag::GetETag(FileHolding("abc")), "FqmZPjZHBoFquj4lcXhQwmyc0Nid");
  // Exactly one block still uses the one-level hash, which starts with F. One more byte makes a
  // second block and the two-level form, which starts with l.
  EXPECT_EQ(etag::GetETag(FileHolding(std::string(kBlock, 'x'))), "Fkk5OW5+chpF3A0VKM4zZIOjd06h");
  const WString two_blocks = FileHolding(std::string(kBlock + 1, 'x'));
  EXPECT_EQ(etag::GetETag(two_blocks), "lpjo84MHk/xWLfYFddxpcNLmxdDB");
  EXPECT_EQ(md5::GetMD5(two_blocks), "C37E28FDAFDB7319C5822431121BF043");
}

// Bytes hashed as they come, in uneven pieces, with blocks handed to another thread, to one that
// never runs them, or to none, and after a first part read from a file, give the file's hash.
TEST(Digests, OfBytesInPiecesAreTheFilesWhateverRunsTheBlocks) {
  constexpr std::size_t kBlock = 4 * 1024 * 1024;
  // Six blocks and a remainder make seven, the last of them partial. The varied bytes make a
  // swapped or repeated block change the hash.
  std::string content(6 * kBlock + 12345, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7919 >> 5);
  const WString file = FileHolding(content);
  const std::string expected = etag::GetETag(file);
  ASSERT_FALSE(expected.empty());

  std::vector<std::thread> threads;
  // Finish must give the right hash even though this work has not run by then, so it cannot simply
  // wait for the runner.
  std::vector<std::function<void()>> never_run;
  const std::pair<const char*, etag::Hasher::Runner> runners[] = {
      {"inline", {}},
      {"threads", [&](std::function<void()> work) { threads.emplace_back(std::move(work)); }},
      {"never", [&](std::function<void()> work) { never_run.push_back(std::move(work)); }},
  };
  for (const auto& [name, run] : runners) {
    // The first part ends before any byte, inside the first block, or three bytes into the second,
    // so that Add has to continue from each of these positions.
    for (const std::size_t from_file : {std::size_t{0}, std::size_t{1000}, kBlock + 3}) {
      SCOPED_TRACE(std::string(name) + " from the file: " + std::to_string(from_file));
      etag::Hasher hasher(run);
      ASSERT_TRUE(hasher.AddFrom(file, from_file));
      // The pieces grow from 1 byte by 65537 each time, so their edges fall at uneven places in
      // the blocks. at advances by the old step before step grows, and substr shortens the last
      // piece.
      for (std::size_t at = from_file, step = 1; at < content.size(); at += step, step += 65537) {
        hasher.Add(std::string_view(content).substr(at, step));
      }
      EXPECT_EQ(hasher.size(), content.size());
      EXPECT_EQ(hasher.Finish(), expected);
    }
  }
  // The threads are joined after all the hashers are gone, so their work may also outlive its
  // hasher.
  for (std::thread& thread : threads) thread.join();
  // Work that runs after its hasher is gone finds nothing left to do.
  for (const auto& work : never_run) work();
  // Asking for one byte more than the file holds must fail instead of hashing a shorter part.
  EXPECT_FALSE(etag::Hasher().AddFrom(file, content.size() + 1));
  EXPECT_EQ(etag::Hasher().Finish(), "Fto5o-5ea0sNMlW_75VgGJCv2AcJ");
}

// A server's tag is compared only when it is such a hash; the store writes it URL-safe.
TEST(Digests, AnETagIsComparedOnlyInTheFormOfTheHash) {
  const std::string hash = "lpjo84MHk/xWLfYFddxpcNLmxdDB";
  // An accepted tag has 28 characters of either Base64 alphabet and starts with F or l. The others
  // are one character short, start with X, contain padding, or are an MD5, a quoted weak tag or
  // nothing.
  const std::pair<std::string, bool> tags[] = {{hash, true},
                                               {"lpjo84MHk_xWLfYFddxpcNLmxdDB", true},
                                               {"Fto5o-5ea0sNMlW_75VgGJCv2AcJ", true},
                                               {"lpjo84MHk/xWLfYFddxpcNLmxdD", false},
                                               {"Xpjo84MHk/xWLfYFddxpcNLmxdDB", false},
                                               {"lpjo84MHk/xWLfYFddxpcNLmxd=B", false},
                                               {"C37E28FDAFDB7319C5822431121BF043", false},
                                               {"W/\"lpjo84MHk/xWLfYFddxpcNLmxd\"", false},
                                               {"", false}};
  for (const auto& [tag, is_hash] : tags) EXPECT_EQ(etag::IsContentHash(tag), is_hash) << tag;
  EXPECT_TRUE(etag::Matches(hash, "lpjo84MHk_xWLfYFddxpcNLmxdDB"));
  EXPECT_TRUE(etag::Matches(hash, hash));
  EXPECT_FALSE(etag::Matches(hash, "lpjo84MHk_xWLfYFddxpcNLmxdDC"));
  // Two empty strings are equal but do not match, so a hash that could not be computed does not
  // confirm a missing tag.
  EXPECT_FALSE(etag::Matches("", ""));
}

TEST(Digests, OfAMissingUnreadableOrLockedFileAreEmpty) {
  const WString locked = FileHolding("abc");
  // The open handle is what locks the file, even in read mode, so holder has to live until the
  // loop is done.
  const auto holder = os::File::Open(test::Home() / "file", os::File::Mode::kRead);
  for (const WString& path : {locked + u".missing", test::Home().u16string(), locked}) {
    EXPECT_EQ(md5::GetMD5(path), "");
    EXPECT_EQ(etag::GetETag(path), "");
  }
}

TEST(Base64, RoundTripsAndStopsAtAForeignCharacter) {
  // The last case gives its length because its bytes include a null. It also yields both '+' and
  // '/', the two characters that differ in the URL alphabet.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {{"\xFB\xFF\0", 3}, "+/8A"}};
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Base64Encode(bytes), text);
    EXPECT_EQ(Base64Decode(text), bytes);
  }
  // Decoding stops at the line break and keeps what came before it. A single leftover character
  // carries 6 bits, too few for a byte, while two carry 12 and give the "b" even without padding.
  EXPECT_EQ(Base64Decode("Zm9v\nYmFy"), "foo");
  EXPECT_EQ(Base64Decode("Zm9vY"), "foo");
  EXPECT_EQ(Base64Decode("Zm9vYg"), "foob");
}

TEST(Url, EncodesBytesAndPassesMalformedEscapes) {
  EXPECT_EQ(url::UrlEncode("a b+~*'()-_.!/剧"), "a%20b%2B~*'()-_.!%2F%E5%89%A7");
  // A plus becomes a space, and hex digits count in either case. "%zz", "%-1", "%1x" and the cut
  // "%4" pass through unchanged, so a sign is not taken as part of a number.
  EXPECT_EQ(url::UrlDecode("%e5%89%A7+%2B%zz%-1%1x%41%4"), "剧 +%zz%-1%1xA%4");
}

TEST(Aes, AgreesWithTheOpensslTool) {
  const std::pair<std::size_t, const char*> cases[] = {
      {16, "Nsuiisa/4UmRVVfGejSdkbUOBGdWvNFk2c+p38Z1nHQ="},
      {24, "bc7MNeAL53gPQqkcXY3SOImvHBwiC9/Qq1MeW/QcQEs="},
      {32, "WEMyQpzHtPV1leOKOnRVTEaRb03GEAZTuHUTwq5gyHo="}};
  for (const auto& [key_size, cipher_text] : cases) {
    const std::string key = kKey.substr(0, key_size);
    // Just the first 16 bytes of the vector count, so the added "more" changes nothing. A message
    // of one full block gains a whole block of fill, which makes 32 bytes.
    EXPECT_EQ(Base64Encode(aes::AESEncode("sixteen byte msg", key, kIv + "more")), cipher_text);
    // The four extra bytes do not fill a block and are ignored after the 32 that do.
    EXPECT_EQ(aes::AESDecode(Base64Decode(cipher_text) + "tail", key, kIv), "sixteen byte msg");
  }
  // This text was encrypted with the first 16 bytes of the key but is decoded with all 32, so
  // PKCS5Decode uses just the first 16.
  EXPECT_EQ(aes::PKCS5Decode(Base64Decode(cases[0].second), kKey, kIv), "sixteen byte msg");
}

TEST(Aes, RefusesBadKeysVectorsAndLengths) {
  const std::string block = aes::AESEncode("text", kShortKey, kIv);
  // Each call breaks one length: a key of 20 bytes, a vector of 15, a cipher text of 15 and a key
  // of 15.
  EXPECT_EQ(aes::AESEncode("text", kKey.substr(0, 20), kIv), "");
  EXPECT_EQ(aes::AESEncode("text", kKey, kIv.substr(1)), "");
  EXPECT_EQ(aes::AESDecode(block.substr(1), kShortKey, kIv), "");
  EXPECT_EQ(aes::PKCS5Decode(block, kKey.substr(0, 15), kIv), "");
}

TEST(Aes, TheTwoDecodersDifferOnAnImpossibleFill) {
  // Cutting off the second block removes the fill, so the decrypted text ends in "g", which is 103
  // and cannot be a fill length for blocks of 16. AESDecode then returns the bytes as they are,
  // while PKCS5Decode returns nothing.
  const std::string unfilled = aes::AESEncode("sixteen byte msg", kShortKey, kIv).substr(0, 16);
  EXPECT_EQ(aes::AESDecode(unfilled, kShortKey, kIv), "sixteen byte msg");
  EXPECT_EQ(aes::PKCS5Decode(unfilled, kShortKey, kIv), "");
}

}  // namespace
}  // namespace utility::encrypt
