#include "QvClient/data/env/partner_device_id.h"

#include <algorithm>
#include <array>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include "platform/os/partner_sdk.h"
#include "utility/service_config.h"

namespace installer {

std::string QueryPartnerDeviceId() {
  const utility::ServiceConfig service = utility::GetServiceConfig();
  const boost::json::object request{{"appid", service.partner_appid},
                                    {"mchId", service.partner_mch_id},
                                    {"key", service.partner_key}};
  std::array<char, 1024> answer{};
  if (os::CallPartnerSdk(boost::json::serialize(request), answer) != 0) return {};
  return {answer.begin(), std::ranges::find(answer, '\0')};
}

}  // namespace installer
