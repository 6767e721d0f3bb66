#pragma once

#include <map>
#include <string>

// Text formats that the client and the service share. Nothing here encodes or decodes a value.
namespace utility::url {

using ParamMap = std::map<std::string, std::string>;

// Every entry is preceded by "&", so a new query begins "?&". Always true.
bool UrlAppendParams(std::string& url, const ParamMap& params);

// The text that a request's signature covers: method, `headers`, the path of `url` and `params`.
// Empty when `url` has no scheme or no path.
std::string ExtractSignSource(const std::string& url, const std::string& method,
                              const ParamMap& headers, const ParamMap& params);

// Returns the target of a "zelkjump://" link and adds its parameters to `params`. Empty when the
// text holds no such link.
std::string ParseZELKJump(const std::string& link, ParamMap& params);

}  // namespace utility::url
