#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/local_service/api/accounts.h"
#include "tools/local_service/api/comment_board.h"
#include "tools/local_service/scenario.h"

namespace local_service {

inline constexpr char kSigningSecret[] = "local-service-demo-secret";
inline constexpr char kStreamIv[] = "7c1f06d3a98e4b20";

// Each is "scheme://host:port".
struct Hosts {
  std::string MediaUrl(const std::string& path) const { return media + "/" + path; }

  std::string api;
  std::string mirror;
  std::string media;
  std::array<std::string, 3> subtitles;
};

// The logins by QR code.
class QrMarks {
 public:
  std::string Issue();
  const std::string& last() const { return last_; }

  // The phone number that confirmed the mark: empty while it waits, null when it has expired.
  std::string* Find(const std::string& mark);

  bool Confirm(const std::string& mark, const std::string& phone);
  bool Expire(const std::string& mark);

 private:
  std::map<std::string, std::string> marks_;
  std::string last_;
};

// All that the service knows. Its owner lets one thread at a time use it.
struct State {
  std::filesystem::path folder;
  Hosts hosts;
  Scenario scenario;
  std::function<void(const std::string&)> announce;
  Accounts accounts;
  std::map<std::string, std::string> sms_codes;  // By phone number.
  QrMarks qr_marks;
  std::map<std::string, std::string> upload_keys;  // By the upload token that may store them.
  std::vector<std::filesystem::path> uploads;
  std::vector<std::string> usage_events;
  CommentBoard comment_board;
};

}  // namespace local_service
