#include <glog/logging.h>

#include <boost/json/parse.hpp>
#include <boost/regex.hpp>

#include "utility/upload/cloud_upload.h"

namespace {

// Works on the text, because an answer that is cut short may hold a token too.
std::string MaskToken(std::string_view body) {
  static const boost::regex kTokenValue(R"re(("token"\s*:\s*")(?:[^"\\]++|\\.)++)re");
  return boost::regex_replace(std::string(body), kTokenValue, "$1***");
}

// The storage's token is long; a key is a short name.
constexpr std::size_t kMaxTokenBytes = 8 * 1024;
constexpr std::size_t kMaxKeyBytes = 1024;
// What a log line quotes of an answer, which can be of any size.
constexpr std::size_t kMaxQuoteBytes = 1024;

std::string Quotable(std::string text) {
  if (text.size() <= kMaxQuoteBytes) return text;
  std::size_t end = kMaxQuoteBytes;
  // Not inside a character.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + "...";
}

}  // namespace

std::optional<UploadToken> ParseUploadToken(std::string_view body, std::string_view caller) {
  const auto reject = [&](const char* reason, std::string_view detail) {
    LOG(ERROR) << caller << " /qiniu/temporary/token? parse json " << reason << ": "
               << Quotable(MaskToken(detail));
    return std::nullopt;
  };

  boost::json::error_code error;
  const boost::json::value answer = boost::json::parse(body, error);
  if (error) return reject("failed", body);
  try {
    if (answer.at("code").as_string() != "0000") return reject("wrong code", body);
    const auto* data = answer.as_object().if_contains("data");
    if (!data) return reject("no key named data", body);
    if (!data->is_object()) return reject("null data", body);
    UploadToken grant{.token = std::string(data->at("token").as_string()),
                      .fileKey = std::string(data->at("fileKey").as_string())};
    if (grant.token.empty() || grant.fileKey.empty())
      return reject("empty token or file key", body);
    if (grant.token.size() > kMaxTokenBytes || grant.fileKey.size() > kMaxKeyBytes) {
      return reject("too long a token or file key", body);
    }
    return grant;
  } catch (const std::exception& exception) {
    return reject("exception", exception.what());
  }
}
