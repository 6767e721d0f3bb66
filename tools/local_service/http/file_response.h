#pragma once

#include <string>

#include "tools/local_service/http/response.h"
#include "tools/local_service/request.h"

namespace local_service {

// Serves `content` as the object storage does: with its ETag, and whole (200), in part (206) or
// not at all (416), as the request's Range asks.
Response FileResponse(const Request& request, std::string content, std::string content_type);

}  // namespace local_service
