#pragma once

#include <optional>
#include <string>

namespace os {

// The peer-to-peer library that may rewrite the addresses of videos. There is none for this
// platform, so the one in place unless replaced never starts.
class Accelerator {
 public:
  virtual ~Accelerator() = default;

  // `workspace` is a folder for its cache.
  virtual bool Start(const std::string& workspace, const std::string& token) = 0;
  virtual void Stop() = 0;

  // Only once started; any thread. Nothing when the plain address has to do.
  virtual std::optional<std::string> GetVodUrl(const std::string& url) = 0;
  virtual std::optional<std::string> GetDownloadUrl(const std::string& url) = 0;
};

Accelerator& GetAccelerator();

// Null brings the default back. Not while the client runs.
void SetAccelerator(Accelerator* accelerator);

}  // namespace os
