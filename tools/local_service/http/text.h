#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace local_service {

// Before and after the first `separator`; without one, all of `text` and nothing.
std::pair<std::string_view, std::string_view> SplitOnce(std::string_view text,
                                                        std::string_view separator);

// Leaves out empty pieces.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator);

// Nothing unless all of `text` is a decimal number that fits.
std::optional<long long> ToNumber(std::string_view text);

std::string UrlEncode(std::string_view text);
std::string UrlDecode(std::string text);

// The fields of a multipart form by name, as views into `body`.
std::map<std::string_view, std::string_view> ParseMultipart(std::string_view content_type,
                                                            std::string_view body);

}  // namespace local_service
