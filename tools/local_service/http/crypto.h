#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace local_service {

std::string RandomDigits(int count);
std::string RandomHex(int count);

// Base64 of the HMAC-SHA256.
std::string Sign(std::string_view text, std::string_view secret);

// Base64 of the AES-128-CBC cipher text. `key` and `iv` have 16 bytes.
std::string Encrypt(std::string_view text, std::string_view key, std::string_view iv);

// The hash that the object storage gives a file, in the URL-safe alphabet.
std::string ETag(std::string_view content);

// Writes the certificate of a new authority to `authority`, and a certificate for loopback, with
// its key, to `identity`. The authority's key is thrown away: it can never vouch for anything else.
void CreateCertificates(const std::filesystem::path& authority,
                        const std::filesystem::path& identity);

}  // namespace local_service
