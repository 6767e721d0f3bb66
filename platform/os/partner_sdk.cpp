/*
 * Forwards each request to one replaceable function, and answers the error code ENOSYS while none
 * is set.
 */
#include "platform/os/partner_sdk.h"

#include <cerrno>

namespace os {
namespace {

PartnerSdk partner_sdk;

}  // namespace

int CallPartnerSdk(const std::string& request_json, std::span<char> answer) {
  return partner_sdk ? partner_sdk(request_json, answer) : ENOSYS;
}

void SetPartnerSdk(PartnerSdk sdk) {
  partner_sdk = std::move(sdk);
}

}  // namespace os
