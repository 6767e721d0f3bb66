#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>

namespace local_service {

// A way for the service to misbehave. See LocalService::Inject.
struct Fault {
  enum class Kind {
    kSlow,
    kHold,
    kStall,
    kCut,
    kHangUp,
    kRedirect,
    kReply,
    kThrottle,
    kIgnoreRange,
    kWithoutHeader,
    kTamper
  };

  // The right answer, late.
  static Fault Slow(std::chrono::milliseconds delay) { return {Kind::kSlow, delay}; }

  // Silence until LocalService::Release, then the right answer.
  static Fault Hold() { return {Kind::kHold}; }

  // The head and so many bytes of the body; the rest after LocalService::Release.
  static Fault Stall(std::size_t bytes) { return {.kind = Kind::kStall, .bytes = bytes}; }

  // The head and so many bytes of the body; then the connection is closed.
  static Fault Cut(std::size_t bytes) { return {.kind = Kind::kCut, .bytes = bytes}; }

  // The connection is closed without an answer.
  static Fault HangUp() { return {Kind::kHangUp}; }

  // The right answer, its body sent at no more than so many bytes a second.
  static Fault Throttle(std::size_t bytes_per_second) {
    return {.kind = Kind::kThrottle, .bytes = bytes_per_second};
  }

  // The right answer to the request without its Range: the whole file, with status 200.
  static Fault IgnoreRange() { return {Kind::kIgnoreRange}; }

  // The right answer without the header of that name, as some servers leave it out.
  static Fault WithoutHeader(std::string name) {
    return {.kind = Kind::kWithoutHeader, .text = std::move(name)};
  }

  // The right answer, its headers too, with every so many bytes of its body changed, as a proxy
  // that rewrites what passes might.
  static Fault Tamper(std::size_t every) { return {.kind = Kind::kTamper, .bytes = every}; }

  // Status 302.
  static Fault Redirect(std::string url) {
    return {.kind = Kind::kRedirect, .text = std::move(url)};
  }

  // This answer in place of the right one.
  static Fault Reply(std::string body, int status = 200) {
    return {.kind = Kind::kReply, .status = status, .text = std::move(body)};
  }
  static Fault Empty() { return Reply(""); }
  static Fault Fail(int status = 500) { return Reply("<h1>Something went wrong</h1>", status); }

  // A well-formed envelope whose code is not "0000".
  static Fault Refuse() { return Reply(R"({"code":"9999","msg":"服务繁忙","data":null})"); }

  Kind kind;
  std::chrono::milliseconds delay{};
  std::size_t bytes = 0;
  int status = 0;
  std::string text;
};

}  // namespace local_service
