/*
 * Answers with a process-wide replacement when one is set, and otherwise with a stub that refuses
 * to start and gives no address, so callers need no null check.
 */
#include "platform/os/acceleration.h"

namespace os {
namespace {

class NoAccelerator : public Accelerator {
 public:
  bool Start(const std::string&, const std::string&) override { return false; }
  void Stop() override {}
  std::optional<std::string> GetVodUrl(const std::string&) override { return {}; }
  std::optional<std::string> GetDownloadUrl(const std::string&) override { return {}; }
};

Accelerator* replacement = nullptr;

}  // namespace

Accelerator& GetAccelerator() {
  static NoAccelerator none;
  return replacement ? *replacement : none;
}

void SetAccelerator(Accelerator* accelerator) {
  // Only borrowed: nothing here deletes it.
  replacement = accelerator;
}

}  // namespace os
