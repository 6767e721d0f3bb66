#pragma once

#include <map>
#include <string>

namespace local_service {

// A request as the service received it.
struct Request {
  // The decoded query value; empty when absent.
  std::string Param(const std::string& key) const;

  // The name is matched in any letter case; empty when absent.
  std::string Header(std::string name) const;

  std::string method;
  std::string origin;                          // "scheme://host:port" of the listener.
  std::string target;                          // Path and query, as sent.
  std::string path;                            // As sent.
  std::map<std::string, std::string> query;    // Values as sent, still percent-encoded.
  std::map<std::string, std::string> headers;  // Names in lower case.
  std::string body;
};

}  // namespace local_service
