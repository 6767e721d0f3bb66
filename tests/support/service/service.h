#pragma once

#include "tools/local_service/local_service.h"

namespace test {

// The local service in the running test's home. QV_SERVICE_CONFIG names its settings, for this
// process and for the programs that it starts.
class Service : public local_service::LocalService {
 public:
  explicit Service(local_service::Scenario scenario = {});
};

}  // namespace test
