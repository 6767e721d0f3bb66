#pragma once

#include <stdexcept>
#include <string>

namespace utility::net {

// Ends an exchange. The clients catch it; it never leaves the library.
class TransferError : public std::runtime_error {
 public:
  enum class Step {
    // An unusable request, name resolution or the TLS handshake.
    kSetUp,
    kConnect,
    kSend,
    kRead,
    // The peer closed before its reply was complete.
    kCutShort,
  };

  TransferError(Step step, const std::string& reason) : std::runtime_error(reason), step_(step) {}

  Step step() const { return step_; }

 private:
  Step step_;
};

}  // namespace utility::net
