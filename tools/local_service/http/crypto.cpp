/*
 * Wraps OpenSSL for the local service: random tokens, signing and encryption, a content hash, and
 * the certificates for TLS. Binary results are kept in std::string, and Sign, Encrypt and ETag
 * pass theirs through Base64 to become text. CreateCertificates builds an authority and then a
 * server certificate through Issue, turns them into PEM and writes two files. Failures caught by
 * Check surface as std::runtime_error.
 */
#include "tools/local_service/http/crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>

#include "tools/local_service/system/files.h"

namespace local_service {
namespace {

// An integral_constant converts to the function pointer it holds, so it works as a deleter without
// storing a pointer in each object.
template <typename T, auto kFree>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(kFree), kFree>>;
using Key = Owned<EVP_PKEY, EVP_PKEY_free>;
using Certificate = Owned<X509, X509_free>;

void Check(bool succeeded) {
  if (!succeeded) throw std::runtime_error("an OpenSSL call failed");
}

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* Buffer(std::string& text) {
  return reinterpret_cast<unsigned char*>(text.data());
}

std::string RandomText(std::string_view alphabet, int count) {
  std::random_device device;
  // The bounds are inclusive, hence the minus one; `alphabet` must not be empty. A count of zero
  // or less gives an empty text.
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string text;
  while (count-- > 0) text += alphabet[pick(device)];
  return text;
}

std::string Base64(std::string_view data) {
  // EVP_EncodeBlock also writes a terminating zero, so the buffer has one byte more than the text:
  // 20 bytes of data need 28 characters and get 29. The resize then drops the extra one.
  std::string text((data.size() + 2) / 3 * 4 + 1, '\0');
  text.resize(EVP_EncodeBlock(Buffer(text), Bytes(data), data.size()));
  return text;
}

std::string Sha1(std::string_view data) {
  std::string digest(SHA_DIGEST_LENGTH, '\0');
  SHA1(Bytes(data), data.size(), Buffer(digest));
  return digest;
}

struct Extension {
  int id;
  const char* value;
};

// Self-signed when there is no `issuer`.
Certificate Issue(std::string_view name, const Key& key, X509* issuer, const Key& issuer_key,
                  std::initializer_list<Extension> extensions) {
  constexpr long kDay = 24 * 60 * 60;
  Certificate certificate(X509_new());
  X509* subject = certificate.get();
  if (!issuer) issuer = subject;
  X509_set_version(subject, X509_VERSION_3);
  // The sum is made as a long, so it can't wrap to 0, and the serial number is always positive.
  ASN1_INTEGER_set(X509_get_serialNumber(subject), std::random_device()() + 1L);
  // Valid from yesterday, so a clock that is slightly behind still accepts it.
  X509_gmtime_adj(X509_getm_notBefore(subject), -kDay);
  X509_gmtime_adj(X509_getm_notAfter(subject), 3650 * kDay);
  X509_NAME_add_entry_by_txt(X509_get_subject_name(subject), "CN", MBSTRING_ASC, Bytes(name),
                             name.size(), -1, 0);
  // For a self-signed certificate the issuer is the subject itself, so its name must be filled in
  // before it is copied here.
  X509_set_issuer_name(subject, X509_get_subject_name(issuer));
  Check(X509_set_pubkey(subject, key.get()));

  // The extensions come after the public key because the value "hash" is computed from the
  // subject's key, while "keyid" is taken from the issuer's certificate.
  X509V3_CTX context{};
  X509V3_set_ctx(&context, issuer, subject, nullptr, nullptr, 0);
  for (const auto& [id, value] : extensions) {
    const Owned<X509_EXTENSION, X509_EXTENSION_free> extension(
        X509V3_EXT_conf_nid(nullptr, &context, id, value));
    // X509_add_ext stores a copy, so `extension` still frees its own.
    Check(extension && X509_add_ext(subject, extension.get(), -1));
  }
  // The signature covers everything set above, so it has to come last.
  Check(X509_sign(subject, issuer_key.get(), EVP_sha256()));
  return certificate;
}

std::string Pem(const Certificate& certificate, EVP_PKEY* key = nullptr) {
  const Owned<BIO, BIO_free> memory(BIO_new(BIO_s_mem()));
  Check(PEM_write_bio_X509(memory.get(), certificate.get()));
  Check(!key || PEM_write_bio_PrivateKey(memory.get(), key, nullptr, nullptr, 0, nullptr, nullptr));
  char* data = nullptr;
  // `data` points into the memory that the BIO owns; the text is copied out before the BIO is
  // freed.
  const long size = BIO_get_mem_data(memory.get(), &data);
  return std::string(data, size);
}

}  // namespace

std::string RandomDigits(int count) {
  return RandomText("0123456789", count);
}

std::string RandomHex(int count) {
  return RandomText("0123456789abcdef", count);
}

std::string Sign(std::string_view text, std::string_view secret) {
  std::string digest(SHA256_DIGEST_LENGTH, '\0');
  Check(HMAC(EVP_sha256(), secret.data(), secret.size(), Bytes(text), text.size(), Buffer(digest),
             nullptr));
  return Base64(digest);
}

std::string Encrypt(std::string_view text, std::string_view key, std::string_view iv) {
  const Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> context(EVP_CIPHER_CTX_new());
  // Padding adds 1 to 16 bytes, so the cipher text is longer than the text. With 20 bytes, the
  // update writes 16 and the final call 16 more, 32 in all.
  std::string cipher(text.size() + EVP_MAX_BLOCK_LENGTH, '\0');
  int size = 0;
  int tail = 0;
  Check(EVP_EncryptInit(context.get(), EVP_aes_128_cbc(), Bytes(key), Bytes(iv)) &&
        EVP_EncryptUpdate(context.get(), Buffer(cipher), &size, Bytes(text), text.size()) &&
        EVP_EncryptFinal(context.get(), Buffer(cipher) + size, &tail));
  cipher.resize(size + tail);
  return Base64(cipher);
}

std::string ETag(std::string_view content) {
  constexpr std::size_t kBlock = 4 << 20;
  std::string digests = Sha1(content.substr(0, kBlock));
  // Content of exactly one block never enters this loop and keeps a single digest.
  for (std::size_t at = kBlock; at < content.size(); at += kBlock) {
    digests += Sha1(content.substr(at, kBlock));
  }
  // The first byte tells the two forms apart. Up to 4 MiB, the block's digest is used directly; 10
  // MiB makes three digests, 60 bytes, which are hashed once more. Both forms encode 21 bytes, so
  // the tag has 28 characters and no padding.
  std::string tag = Base64(content.size() <= kBlock ? '\x16' + digests : '\x96' + Sha1(digests));
  std::ranges::replace(tag, '/', '_');
  std::ranges::replace(tag, '+', '-');
  return tag;
}

void CreateCertificates(const std::filesystem::path& authority,
                        const std::filesystem::path& identity) {
  const Key root_key(EVP_EC_gen("P-256"));
  const Key key(EVP_EC_gen("P-256"));
  const Certificate root = Issue("Local service authority", root_key, nullptr, root_key,
                                 {{NID_basic_constraints, "critical,CA:TRUE"},
                                  {NID_key_usage, "critical,keyCertSign"},
                                  {NID_subject_key_identifier, "hash"}});
  const Certificate leaf = Issue("localhost", key, root.get(), root_key,
                                 {{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                  {NID_ext_key_usage, "serverAuth"},
                                  {NID_authority_key_identifier, "keyid"}});
  WriteFile(authority, Pem(root));
  WriteFile(identity, Pem(leaf, key.get()));
}

}  // namespace local_service
