/*
 * Computes digests, content hashes, text encodings and AES-CBC over byte strings, mostly through
 * OpenSSL. The content hash has two routes that must agree: GetETag reads a file block by block,
 * while Hasher gathers bytes into blocks of the same size and may have them digested on other
 * threads. Both end in ETagOf. Hasher's threads meet in Blocks, whose mutex guards the queue, the
 * digest slots and the count of running work.
 */
#include "utility/encrypt.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <boost/algorithm/hex.hpp>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/os/file.h"
#include "utility/string.h"

namespace utility::encrypt {
namespace {

// Must divide kETagBlockSize, here 64 times, so that AddFrom can stop exactly at the end of a
// block.
constexpr std::size_t kFilePieceSize = 64 * 1024;
constexpr std::size_t kAesBlockSize = 16;

const unsigned char* Bytes(std::string_view text) {
  // To OpenSSL a null pointer often means "as before" rather than "empty".
  return reinterpret_cast<const unsigned char*>(text.empty() ? "" : text.data());
}

unsigned char* Buffer(std::string& text) {
  return reinterpret_cast<unsigned char*>(text.data());
}

class Digest {
 public:
  explicit Digest(const EVP_MD* kind)
      : sound_(context_ && EVP_DigestInit_ex(context_.get(), kind, nullptr)) {}

  // After a failure further bytes are ignored and Finish answers the empty string, so calls can be
  // chained without checks.
  Digest& Add(std::string_view bytes) {
    sound_ = sound_ && EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size());
    return *this;
  }

  // Adds at most `limit` bytes, a multiple of the piece size. Answers their count; nothing when a
  // read fails.
  std::optional<std::uint64_t> AddFrom(os::File& file, std::uint64_t limit = UINT64_MAX) {
    std::vector<char> piece(kFilePieceSize);
    std::uint64_t total = 0;
    while (const auto count = file.Read(piece)) {
      Add({piece.data(), *count});
      total += *count;
      // A piece that is not full is taken as the end of the file. At the limit it returns without
      // reading on, which leaves the file at the start of the next block.
      if (*count < piece.size() || total >= limit) return total;
    }
    return std::nullopt;
  }

  std::string Finish() {
    std::string digest(EVP_MAX_MD_SIZE, '\0');
    unsigned size = 0;
    if (!sound_ || !EVP_DigestFinal_ex(context_.get(), Buffer(digest), &size)) return {};
    return digest.substr(0, size);
  }

 private:
  // Declared before sound_, because members are initialised in that order and sound_ is worked out
  // from the context.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context_{EVP_MD_CTX_new(),
                                                                   EVP_MD_CTX_free};
  bool sound_;
};

std::optional<os::File> OpenForDigest(const WString& path) {
  return os::File::Open(string::ws2s(path), os::File::Mode::kRead);
}

bool IsAlphanumericOr(std::string_view others, char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         others.find(c) != std::string_view::npos;
}

// The byte that a "%XX" at the start of `text` stands for.
std::optional<char> DecodeEscape(std::string_view text) {
  if (text.size() < 3 || text[0] != '%') return std::nullopt;
  unsigned char byte = 0;
  const char* end = text.data() + 3;
  // Both digits must be used up: "%4G" stops after the 4 and is no escape.
  if (std::from_chars(text.data() + 1, end, byte, 16).ptr != end) return std::nullopt;
  return byte;
}

const EVP_CIPHER* CipherFor(std::string_view key) {
  switch (key.size()) {
    case 16:
      return EVP_aes_128_cbc();
    case 24:
      return EVP_aes_192_cbc();
    case 32:
      return EVP_aes_256_cbc();
    default:
      return nullptr;
  }
}

enum class Direction { kDecrypt, kEncrypt };

// Encrypting adds the fill. Decrypting leaves it in, and passes over an incomplete last block.
std::string RunCipher(Direction direction, std::string_view input, std::string_view key,
                      std::string_view iv) {
  const EVP_CIPHER* cipher = CipherFor(key);
  // OpenSSL counts in int, and the output can be one block longer than the input, hence the limit.
  if (!cipher || iv.size() < kAesBlockSize || input.size() > INT_MAX - kAesBlockSize) return {};
  const bool encrypting = direction == Direction::kEncrypt;
  if (!encrypting) input.remove_suffix(input.size() % kAesBlockSize);

  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> owner(EVP_CIPHER_CTX_new(),
                                                                              EVP_CIPHER_CTX_free);
  EVP_CIPHER_CTX* context = owner.get();
  // Encrypting 16 bytes yields 32, as a full block gets a whole block of fill.
  std::string output(input.size() + kAesBlockSize, '\0');
  int body = 0;
  int tail = 0;
  // With padding on, OpenSSL would refuse a last block whose fill is malformed; when decrypting it
  // is off, and the callers cut the fill by StatedFill.
  const bool done =
      context && EVP_CipherInit_ex(context, cipher, nullptr, Bytes(key), Bytes(iv), encrypting) &&
      EVP_CIPHER_CTX_set_padding(context, encrypting) &&
      EVP_CipherUpdate(context, Buffer(output), &body, Bytes(input), input.size()) &&
      EVP_CipherFinal_ex(context, Buffer(output) + body, &tail);
  output.resize(done ? body + tail : 0);
  return output;
}

// The cast keeps a last byte of 0x80 or more from turning negative and then into a huge size.
std::size_t StatedFill(std::string_view plain) {
  return plain.empty() ? 0 : static_cast<unsigned char>(plain.back());
}

}  // namespace

std::string RandomBytes(std::size_t count) {
  std::string bytes(count, '\0');
  const bool ok = RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) == 1;
  return ok ? bytes : std::string();
}

std::string md5::GetMD5(std::string_view text) {
  std::string digest = Digest(EVP_md5()).Add(text).Finish();
  // The 16 bytes make four groups: a digest that begins D4 1D 8C D9 comes out as D98C1DD4. A
  // failed digest is empty and skips the loop.
  for (auto group = digest.begin(); group != digest.end(); group += 4) {
    std::reverse(group, group + 4);
  }
  return boost::algorithm::hex(digest);
}

std::string md5::GetMD5(const WString& path) {
  auto file = OpenForDigest(path);
  Digest digest(EVP_md5());
  return file && digest.AddFrom(*file) ? boost::algorithm::hex(digest.Finish()) : "";
}

std::string sha1::GetSHA1(std::string_view text) {
  return text.empty() ? "" : Digest(EVP_sha1()).Add(text).Finish();
}

namespace {

constexpr std::uint64_t kETagBlockSize = 4 * 1024 * 1024;
constexpr char kETagOneBlock = '\x16';
constexpr char kETagManyBlocks = '\x96';
constexpr char kETagOfEmptyFile[] = "Fto5o-5ea0sNMlW_75VgGJCv2AcJ";

// Either form is a kind byte and 20 bytes of SHA-1. A file of 10 MiB has blocks of 4, 4 and 2 MiB,
// whose three digests, 60 bytes together, are hashed once more.
std::string ETagOf(const std::string& digests, std::size_t blocks) {
  if (blocks == 0) return kETagOfEmptyFile;
  return base64::Base64Encode(blocks == 1 ? kETagOneBlock + digests
                                          : kETagManyBlocks + sha1::GetSHA1(digests));
}

}  // namespace

std::string etag::GetETag(const WString& path) {
  auto file = OpenForDigest(path);
  if (!file) return {};
  std::string digests;
  std::size_t blocks = 0;
  for (;; ++blocks) {
    Digest block(EVP_sha1());
    const auto size = block.AddFrom(*file, kETagBlockSize);
    if (!size) return {};
    // A file of exactly 8 MiB fills two blocks; the third reads nothing and ends the loop
    // uncounted.
    if (*size == 0) break;
    digests += block.Finish();
  }
  return ETagOf(digests, blocks);
}

// The blocks that wait for their digest, and the digests, in the order of the blocks. Shared with
// the work handed to other threads, which may run after the hasher has gone.
struct etag::Hasher::Blocks {
  // Hashes the first block that waits, if any.
  void HashOne() {
    std::unique_lock lock(mutex);
    if (waiting.empty()) return;
    auto [index, bytes] = std::move(waiting.front());
    waiting.pop_front();
    // Raised under the same lock that takes the block from the queue, so Finish cannot find the
    // queue empty and nothing running while a block is still in hand.
    ++running;
    // Hashing happens outside the lock, so several threads can work on different blocks and Add
    // can queue more.
    lock.unlock();
    std::string digest = Digest(EVP_sha1()).Add(bytes).Finish();
    lock.lock();
    // The index puts the digest in its place whichever thread ends first. The lock is needed even
    // for a slot of one's own, since EndBlock may move the vector as it grows.
    digests[index] = std::move(digest);
    --running;
    if (running == 0) all_done.notify_all();
  }

  std::mutex mutex;
  std::condition_variable all_done;
  std::deque<std::pair<std::size_t, std::string>> waiting;
  std::vector<std::string> digests;  // Empty for a block not hashed yet, or whose digest failed.
  std::size_t running = 0;
};

etag::Hasher::Hasher(Runner run) : run_(std::move(run)), blocks_(std::make_shared<Blocks>()) {}

etag::Hasher::~Hasher() = default;

void etag::Hasher::Add(std::string_view bytes) {
  size_ += bytes.size();
  while (!bytes.empty()) {
    // EndBlock gives the buffer away with the block, so each new block needs its room again.
    if (block_.capacity() < kETagBlockSize) block_.reserve(kETagBlockSize);
    // Takes only what still fits: 6 MiB added to an empty block end one block and leave 2 MiB in
    // the next.
    const std::string_view part = bytes.substr(0, kETagBlockSize - block_.size());
    block_ += part;
    bytes.remove_prefix(part.size());
    if (block_.size() == kETagBlockSize) EndBlock();
  }
}

// Pieces read before a failure stay added, so after false the hasher no longer stands for the
// bytes it had before.
bool etag::Hasher::AddFrom(const WString& path, std::uint64_t size) {
  auto file = OpenForDigest(path);
  if (!file) return false;
  std::vector<char> piece(kFilePieceSize);
  while (size > 0) {
    const auto count = file->Read({piece.data(), std::min<std::uint64_t>(size, piece.size())});
    if (!count || *count == 0) return false;
    Add({piece.data(), *count});
    size -= *count;
  }
  return true;
}

void etag::Hasher::EndBlock() {
  // Not many blocks wait at a time: a thread that falls behind, or never runs, is helped here.
  constexpr std::size_t kMostWaiting = 4;
  std::size_t waiting = 0;
  {
    const std::lock_guard lock(blocks_->mutex);
    // The index is that of the empty slot added on the next line; one lock covers both.
    blocks_->waiting.emplace_back(blocks_->digests.size(), std::exchange(block_, {}));
    blocks_->digests.emplace_back();
    waiting = blocks_->waiting.size();
  }
  // Called without the lock, as a runner may do the work at once and HashOne takes the same mutex.
  // The work holds a share of Blocks, not `this`, takes whichever block is first by then, and does
  // nothing if none waits.
  if (run_) run_([blocks = blocks_] { blocks->HashOne(); });
  if (!run_ || waiting > kMostWaiting) blocks_->HashOne();
}

// Ends the partial block, so call it after the last Add: later bytes would start a new block in
// the wrong place.
std::string etag::Hasher::Finish() {
  if (!block_.empty()) EndBlock();
  std::unique_lock lock(blocks_->mutex);
  // Hashes here whatever no thread has begun, then waits only for blocks already in work.
  while (!blocks_->waiting.empty()) {
    lock.unlock();
    blocks_->HashOne();
    lock.lock();
  }
  blocks_->all_done.wait(lock, [&] { return blocks_->running == 0; });
  std::string digests;
  for (const std::string& digest : blocks_->digests) {
    if (digest.empty()) return {};
    digests += digest;
  }
  return ETagOf(digests, blocks_->digests.size());
}

bool etag::IsContentHash(std::string_view etag) {
  // A kind byte and a SHA-1 digest, 21 bytes in 28 characters; the kind makes the first one.
  constexpr std::size_t kLength = 28;
  // Base64 makes its first character from the top six bits of the kind byte: 0x16 gives 5, an "F",
  // and 0x96 gives 37, an "l".
  return etag.size() == kLength && (etag.front() == 'F' || etag.front() == 'l') &&
         std::ranges::all_of(etag, [](char c) { return IsAlphanumericOr("+/-_", c); });
}

bool etag::Matches(std::string hash, std::string_view etag) {
  // A failed hash must not match an empty ETag.
  if (hash.empty()) return false;
  if (hash == etag) return true;
  std::ranges::replace(hash, '/', '_');
  std::ranges::replace(hash, '+', '-');
  return hash == etag;
}

std::string hmac::HMacSha256(std::string_view data, std::string_view key) {
  std::string digest(EVP_MAX_MD_SIZE, '\0');
  unsigned size = 0;
  HMAC(EVP_sha256(), Bytes(key), key.size(), Bytes(data), data.size(), Buffer(digest), &size);
  return digest.substr(0, size);
}

std::string base64::Base64Encode(std::string_view bytes) {
  // One more, for the terminator that OpenSSL writes.
  std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
  // The returned length leaves out the terminator, so this cuts it off: 5 bytes take 9 characters
  // of room and give 8.
  text.resize(EVP_EncodeBlock(Buffer(text), Bytes(bytes), bytes.size()));
  return text;
}

// "QUI=" stops at the "=", leaving three characters and a size of 2. Filled up to "QUIA" they
// decode to three bytes, which are cut to "AB".
std::string base64::Base64Decode(std::string_view text) {
  const auto end = std::ranges::find_if_not(text, [](char c) { return IsAlphanumericOr("+/", c); });
  std::string groups(text.begin(), end);
  const std::size_t size = groups.size() * 3 / 4;
  // OpenSSL takes whole groups only; what the filler yields is cut off again.
  groups.resize((groups.size() + 3) / 4 * 4, 'A');
  std::string bytes(groups.size(), '\0');
  EVP_DecodeBlock(Buffer(bytes), Bytes(groups), groups.size());
  bytes.resize(size);
  return bytes;
}

std::string url::UrlEncode(std::string_view text) {
  std::string encoded;
  for (const char& c : text) {
    // A blank becomes "%20" and a plus "%2B", so UrlDecode, which reads "+" as a blank, gives both
    // back.
    if (IsAlphanumericOr("-_.!~*'()", c)) {
      encoded += c;
    } else {
      encoded += '%';
      boost::algorithm::hex(&c, &c + 1, std::back_inserter(encoded));
    }
  }
  return encoded;
}

std::string url::UrlDecode(std::string_view text) {
  std::string decoded;
  while (!text.empty()) {
    const auto escaped = DecodeEscape(text);
    // A "%" that starts no valid escape is kept as it stands, so "100%" comes out unchanged.
    decoded += escaped.value_or(text[0] == '+' ? ' ' : text[0]);
    text.remove_prefix(escaped ? 3 : 1);
  }
  return decoded;
}

std::string aes::AESEncode(std::string_view data, std::string_view key, std::string_view iv) {
  return RunCipher(Direction::kEncrypt, data, key, iv);
}

std::string aes::AESDecode(std::string_view cipher_text, std::string_view key,
                           std::string_view iv) {
  constexpr std::size_t kMaxFill = 127;
  std::string plain = RunCipher(Direction::kDecrypt, cipher_text, key, iv);
  const std::size_t fill = StatedFill(plain);
  // A last byte of 5 cuts five bytes; one above 127, or above the length of the text, cuts
  // nothing.
  if (fill <= std::min(kMaxFill, plain.size())) plain.resize(plain.size() - fill);
  return plain;
}

std::string aes::PKCS5Decode(std::string_view cipher_text, std::string_view key,
                             std::string_view iv) {
  // A key shorter than 16 bytes matches no cipher and gives an empty result.
  std::string plain = RunCipher(Direction::kDecrypt, cipher_text, key.substr(0, 16), iv);
  // Unlike AESDecode, a fill larger than the text cuts all of it: a last byte of 200 after 32
  // bytes leaves nothing.
  plain.resize(plain.size() - std::min(StatedFill(plain), plain.size()));
  return plain;
}

}  // namespace utility::encrypt
