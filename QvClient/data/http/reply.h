#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

// What a request to the service came to. Any thread.
namespace api {

// The service answered, and said no: its own code and message.
struct Refusal {
  std::string code;
  std::string msg;
};

// No answer came, it came too late, the server failed, or what came does not read.
struct Failure {};

// An answer that says only that the request was accepted.
struct Ack {};

// One of three things, and never an empty record in place of the other two: the request failed,
// the service refused it, or its answer was read into a record. A completion says what it shows for
// each; `Match` makes it say all three.
template <typename Record>
class Reply {
 public:
  using RecordType = Record;

  Reply(Record record) : state_(std::in_place_index<0>, std::move(record)) {}
  Reply(Refusal refusal) : state_(std::in_place_index<1>, std::move(refusal)) {}
  Reply(Failure) : state_(std::in_place_index<2>) {}

  bool IsRead() const { return state_.index() == 0; }
  bool IsRefused() const { return state_.index() == 1; }
  bool IsFailed() const { return state_.index() == 2; }

  // Null unless the answer was read.
  const Record* record() const { return std::get_if<0>(&state_); }
  Record* record() { return std::get_if<0>(&state_); }
  // Null unless the service refused.
  const Refusal* refusal() const { return std::get_if<1>(&state_); }

  // Calls the one that matches: `read(record)`, `refused(refusal)` or `failed()`.
  template <typename OnRead, typename OnRefused, typename OnFailed>
  decltype(auto) Match(OnRead&& read, OnRefused&& refused, OnFailed&& failed) const {
    if (const Record* value = record()) return std::forward<OnRead>(read)(*value);
    if (const Refusal* no = refusal()) return std::forward<OnRefused>(refused)(*no);
    return std::forward<OnFailed>(failed)();
  }

  // The same outcome with the record made into another, as when a caller needs only part of it.
  template <typename Convert>
  auto Map(Convert convert) const -> Reply<std::invoke_result_t<Convert, const Record&>> {
    if (const Record* value = record()) return convert(*value);
    if (const Refusal* no = refusal()) return *no;
    return Failure{};
  }

 private:
  std::variant<Record, Refusal, Failure> state_;
};

template <typename T>
struct IsReply : std::false_type {};
template <typename Record>
struct IsReply<Reply<Record>> : std::true_type {};

// An answer as it arrived: `arrived` is false when none came, it came too late, or the server
// failed; `body` is empty then.
struct Answer {
  bool arrived = false;
  std::string body;
};

}  // namespace api
