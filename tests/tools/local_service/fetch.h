#pragma once

#include <curl/curl.h>

#include <map>
#include <string>
#include <vector>

// One transfer by libcurl, which owes nothing to either the service or the client.
struct Fetched {
  CURLcode result = CURLE_OK;
  long status = 0;
  std::map<std::string, std::string> headers;
  std::string body;
};

// Trusts only the authority of the running test's service.
Fetched Fetch(const std::string& url, const std::vector<std::string>& headers = {},
              const char* method = "GET");
