#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "QvClient/data/http/reply.h"
#include "QvClient/data/json/json_util.h"

// The steps that all readers of the service's answers share. Whatever goes wrong, a reader answers
// a failure or the service's refusal, never a default or a partly read record; a text that is not
// JSON at all is not even logged. Any thread.
namespace json_util {

// A log line: the parser's name, `text`, then a quotation from the reply.
struct Complaint {
  enum class Quote { kNothing, kBody, kMsg };

  std::string_view text;  // Empty for no line at all.
  Quote quote = Quote::kBody;
};

inline constexpr Complaint kFailed{"parse json failed: "};
inline constexpr Complaint kFailedWithMsg{"parse json failed, msg=", Complaint::Quote::kMsg};
inline constexpr Complaint kKeyFailed{"parse json key failed: "};
inline constexpr Complaint kKeyDataFailed{"parse json key data failed: "};
inline constexpr Complaint kKeyDataFailedBriefly{"parse json key data failed.",
                                                 Complaint::Quote::kNothing};

// What "data" must be before it is read.
enum class Shape { kAny, kNotNull, kObject, kArray };

enum class OnException { kLog, kIgnore, kThrow };

// Where one endpoint's envelope departs from the usual.
struct ReplyRules {
  std::string_view parser;
  Shape data = Shape::kAny;
  // A member that the data object must have, and what that must be.
  std::string_view member;
  Shape member_shape = Shape::kAny;
  Complaint bad_data;
  // For a code other than "0000".
  Complaint refusal = kFailed;
  bool refusal_has_msg = true;
  OnException on_exception = OnException::kLog;
};

// Enough of a reply, or of a text from one, to recognise it by. The log is uploaded with a crash,
// and a reply can be of any size.
inline constexpr std::size_t kMaxQuoteBytes = 1024;
// The first kMaxQuoteBytes of `text`, not cut inside a character.
std::string_view Quotable(std::string_view text);
// The same, with "..." when something was left out: what a log line quotes of a reply.
std::string Quote(std::string_view text);

using Visitor = std::function<void(const Json&)>;

// Visits the data of a successful reply. Tells the service's refusal, if that is what came.
std::optional<api::Refusal> VisitReply(const ReplyRules& rules, std::string_view body,
                                       const Visitor& visit_data);
void VisitFile(std::string_view parser, std::string_view text, const Visitor& visit_document);

void LogException(std::string_view parser, const std::exception& error);

template <typename T>
struct Unwrapped {
  using type = T;
  static std::optional<T> Take(T value) { return std::optional<T>(std::move(value)); }
};
// A reader that answers an optional says by nothing that the data does not read.
template <typename T>
struct Unwrapped<std::optional<T>> {
  using type = T;
  static std::optional<T> Take(std::optional<T> value) { return value; }
};

// What `read` makes of the data of a successful reply; the refusal when the service refused; and
// a failure for an answer that is no envelope, data that is not of the rules' shape, a reader that
// throws, or one that answers nothing.
template <typename Reader>
auto ReadReply(const ReplyRules& rules, std::string_view body, Reader read) {
  using Read = Unwrapped<std::invoke_result_t<Reader, const Json&>>;
  using Record = typename Read::type;
  std::optional<Record> result;
  std::optional<api::Refusal> refusal =
      VisitReply(rules, body, [&](const Json& data) { result = Read::Take(read(data)); });
  if (result) return api::Reply<Record>(std::move(*result));
  if (refusal) return api::Reply<Record>(std::move(*refusal));
  return api::Reply<Record>(api::Failure{});
}

// An answer that must only be an envelope: accepted for the success code, else refused; a failure
// when it is no envelope. Logs nothing.
api::Reply<api::Ack> ReadAck(std::string_view body);

// What `read` makes of a document that has no envelope.
template <typename Reader>
auto ParseFile(std::string_view parser, std::string_view text, Reader read) {
  std::invoke_result_t<Reader, const Json&> result;
  VisitFile(parser, text, [&](const Json& document) { result = read(document); });
  return result;
}

}  // namespace json_util
