/*
 * Names the local service's settings in the environment once the base class is constructed.
 */
#include "tests/support/service/service.h"

#include <cstdlib>

#include "tests/support/main/environment.h"

namespace test {

Service::Service(local_service::Scenario scenario)
    : LocalService(Home() / "service", std::move(scenario)) {
  setenv("QV_SERVICE_CONFIG", config_path().c_str(), 1);
}

}  // namespace test
