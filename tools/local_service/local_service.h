#pragma once

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/local_service/demo.h"
#include "tools/local_service/fault.h"
#include "tools/local_service/request.h"
#include "tools/local_service/scenario.h"

namespace local_service {

// A stand-in for the online service, listening on loopback for as long as the object lives. It
// serves on threads of its own and may be called from any thread. See docs/local-service.md.
class LocalService {
 public:
  // Takes a line meant for a person, such as an SMS code. Called on the service's threads.
  using Announcer = std::function<void(const std::string&)>;

  static constexpr int kAlways = std::numeric_limits<int>::max();

  // Returns once the service answers and `config_path` is written. A service started on the same
  // folder later has the same accounts, certificate and, if they are free, ports. Throws
  // std::exception when it cannot start.
  explicit LocalService(const std::filesystem::path& folder, Scenario scenario = {},
                        Announcer announcer = {});
  ~LocalService();

  // The client's service.json: what QV_SERVICE_CONFIG should name.
  std::filesystem::path config_path() const;
  std::filesystem::path ca_path() const;

  // "scheme://host:port".
  std::string api_base() const;     // TLS; also takes usage events and uploads.
  std::string mirror_base() const;  // TLS; the same API, as the domain list's entry.
  std::string media_base() const;   // Plain HTTP: pictures, video and web pages.

  std::string DramaTitle(int drama) const;
  std::string PosterUrl(int drama) const;

  // The plain address of what the drama's episodes show in quality "SD", "HD" or "AI4K".
  std::string VideoUrl(int drama, std::string_view quality = "HD") const;

  void SetScenario(Scenario scenario);

  // A new token of that account, as a login would give.
  std::string SignIn(const std::string& phone);
  void RevokeTokens();

  // The code last sent to that number; empty when there is none or it was used.
  std::string SmsCode(const std::string& phone) const;

  // The QR mark handed out last; empty before the first.
  std::string LastQrMark() const;

  // What scanning the code with that account's phone does. False for an unknown or expired mark.
  bool ConfirmQrMark(const std::string& mark, const std::string& phone);
  bool ExpireQrMark(const std::string& mark);

  // The requests so far whose URL contains `text`, oldest first. One is listed as soon as it has
  // arrived, even while a fault holds its answer.
  std::vector<Request> Requests(std::string_view text = {}) const;

  // The bodies posted to the usage-event sink, oldest first.
  std::vector<std::string> UsageEvents() const;

  // The files that the upload host stored, oldest first.
  std::vector<std::filesystem::path> Uploads() const;

  // Spoils the next `times` requests whose URL contains `text`: a path, one of the bases, or ""
  // for a service that is down. Of several faults that match, the oldest applies.
  void Inject(std::string text, Fault fault, int times = kAlways);

  // Lets the answers go on that are held or stalled now.
  void Release();

  // Forgets all faults, and releases.
  void ClearFaults();

 private:
  class Impl;
  const std::unique_ptr<Impl> impl_;
};

}  // namespace local_service
