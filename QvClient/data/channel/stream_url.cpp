#include "QvClient/data/channel/stream_url.h"

#include "QvClient/data/json/reply.h"
#include "utility/encrypt.h"
#include "utility/service_config.h"

namespace channel {

std::string DecryptStreamUrl(std::string_view encrypted, std::string_view new_sign) {
  constexpr std::size_t kKeyOffset = 4;
  constexpr std::size_t kKeyLength = 16;
  if (new_sign.size() < kKeyOffset + kKeyLength) return {};
  return utility::encrypt::aes::PKCS5Decode(utility::encrypt::base64::Base64Decode(encrypted),
                                            new_sign.substr(kKeyOffset, kKeyLength),
                                            utility::GetServiceConfig().stream_iv);
}

std::string WithoutQueries(std::string_view text) {
  std::string kept;
  bool in_query = false;
  for (const char c : text) {
    in_query = c == '?' || (in_query && c != ' ');
    if (!in_query) kept += c;
  }
  return json_util::Quote(kept);
}

}  // namespace channel
