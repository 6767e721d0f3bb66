#pragma once

#include <string>
#include <string_view>

// The addresses of streams and downloads, which the service sends encrypted. Any thread.
namespace channel {

// `new_sign` is that of the same reply. Empty when the address cannot be decrypted.
std::string DecryptStreamUrl(std::string_view encrypted, std::string_view new_sign);

// For logs: `text` without the query of any address in it, since that is what grants access, and
// cut as a log line quotes a reply.
std::string WithoutQueries(std::string_view text);

}  // namespace channel
