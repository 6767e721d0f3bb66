#pragma once

#include "tools/local_service/api/state.h"
#include "tools/local_service/http/response.h"
#include "tools/local_service/request.h"

namespace local_service {

// Finds the request's endpoint, checks its signature or token, and wraps the answer in the
// envelope.
Response AnswerApi(const Request& request, State& state);

}  // namespace local_service
