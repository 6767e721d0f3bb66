#include "QvClient/data/http/domain_selection.h"

#include <glog/logging.h>

#include <set>

#include "QvClient/data/channel/domain.h"
#include "QvClient/data/http/api_request.h"
#include "QvClient/data/http/secure_url.h"
#include "utility/service_config.h"

namespace api {
namespace {

constexpr int kStatusOk = 200;

// Probes each base once, however often it is named.
class Prober {
 public:
  bool Answers(const std::string& base) {
    if (base.empty() || !tried_.insert(base).second) return false;
    // The winner will be sent the login token.
    if (!IsSecureUrl(base + "/")) {
      LOG(ERROR) << "CDataCenter::SelectDomain refused the insecure host " << base;
      return false;
    }
    return Perform(Prepare({kIpChange}, base)).status == kStatusOk;
  }

 private:
  std::set<std::string> tried_;
};

}  // namespace

std::optional<std::string> FindReachableBase(const std::string& last_used) {
  const utility::ServiceConfig config = utility::GetServiceConfig();
  // The saved host may answer, but nothing could be signed or decrypted.
  if (!config.loaded) return std::nullopt;
  Prober prober;
  for (const std::string& base : {last_used, config.api_base}) {
    if (prober.Answers(base)) return base;
  }
  const std::string list = Perform({.url = config.domain_list_url}).body;
  for (const channel::DomainStruct& entry : channel::domain_parser::ParseDomain(list)) {
    const std::string base = entry.scheme + "://" + entry.domain;
    if (prober.Answers(base)) return base;
  }
  return std::nullopt;
}

}  // namespace api
