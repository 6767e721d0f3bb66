#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/text.h"

// Digests, encodings and ciphers over byte strings. An empty result is the only sign of failure.
// Any thread.
namespace utility::encrypt {

// Good enough for keys.
std::string RandomBytes(std::size_t count);

namespace md5 {

// Upper-case hex with each group of four bytes reversed: ids and cache names depend on that.
std::string GetMD5(std::string_view text);

// Of a file's content: upper-case hex in the usual order.
std::string GetMD5(const WString& path);

}  // namespace md5

namespace sha1 {

// The raw digest; empty for an empty text.
std::string GetSHA1(std::string_view text);

}  // namespace sha1

namespace etag {

// The object store's hash of a file, but in the standard Base64 alphabet.
std::string GetETag(const WString& path);

// Whether a server's ETag has the form of that hash, in either alphabet. Other tags say nothing
// about the bytes that GetETag reads.
bool IsContentHash(std::string_view etag);

// Whether `hash` of GetETag is `etag`, which the store writes in the URL-safe alphabet.
bool Matches(std::string hash, std::string_view etag);

// GetETag of bytes that come in pieces, such as a transfer's, so that they need not be read again
// from the file. Each block of the hash is a digest of its own: given a `run` that hands work to
// another thread, full blocks are hashed there while more bytes come, and Finish only waits for
// the last ones. A block that `run` has not begun when it is wanted, or when too many wait, is
// hashed by the caller, so a thread that never runs it costs time, not the answer. One thread
// calls it at a time.
class Hasher {
 public:
  using Runner = std::function<void(std::function<void()> work)>;

  explicit Hasher(Runner run = {});
  ~Hasher();
  Hasher(const Hasher&) = delete;
  Hasher& operator=(const Hasher&) = delete;

  void Add(std::string_view bytes);
  // Adds the first `size` bytes of the file; false when it is shorter or cannot be read.
  bool AddFrom(const WString& path, std::uint64_t size);
  // What GetETag would answer for the bytes added; empty when a digest failed.
  std::string Finish();
  // The bytes added so far.
  std::uint64_t size() const { return size_; }

 private:
  struct Blocks;
  void EndBlock();

  const Runner run_;
  const std::shared_ptr<Blocks> blocks_;
  std::string block_;  // The bytes of the block that is not full yet.
  std::uint64_t size_ = 0;
};

}  // namespace etag

namespace hmac {

// The raw digest.
std::string HMacSha256(std::string_view data, std::string_view key);

}  // namespace hmac

namespace base64 {

std::string Base64Encode(std::string_view bytes);

// Stops at the first character outside the alphabet.
std::string Base64Decode(std::string_view text);

}  // namespace base64

namespace url {

std::string UrlEncode(std::string_view text);

// Also turns "+" into a blank.
std::string UrlDecode(std::string_view text);

}  // namespace url

// CBC mode. The vector needs at least 16 bytes, and the fill is never checked.
namespace aes {

// PKCS#7 fill, with a key of 16, 24 or 32 bytes.
std::string AESEncode(std::string_view data, std::string_view key, std::string_view iv);
std::string AESDecode(std::string_view cipher_text, std::string_view key, std::string_view iv);

// For the service's stream addresses: AES-128 with the first 16 bytes of the key.
std::string PKCS5Decode(std::string_view cipher_text, std::string_view key, std::string_view iv);

}  // namespace aes

}  // namespace utility::encrypt
