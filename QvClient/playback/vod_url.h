#pragma once

#include <string>

// Where a stream can be played from.
struct VodPlayUrl {
  std::string origin;  // Empty when the address could not be decrypted.
  std::string play;    // The accelerated address, if there is one, or else the origin.
};

// `source_type` is the stream's "ptype".
VodPlayUrl DecodeVodPlayUrl(const std::string& encrypted, const std::string& new_sign,
                            const std::string& source_type);

// After repeated stalls, streams are asked from another content network until the end of the local
// day. The day is kept in the settings.

bool IsCdnRetryDay();
// Answers the end of today in seconds since 1970, or 0 when today is such a day already.
long long BeginCdnRetryDay();
