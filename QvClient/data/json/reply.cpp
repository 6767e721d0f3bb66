#include "QvClient/data/json/reply.h"

#include <glog/logging.h>

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>

#include "QvClient/data/json/envelope.h"

namespace json_util {
namespace {

// Does nothing for a text that is not JSON.
void VisitDocument(std::string_view text, const Visitor& visit) {
  // The document is read once and dropped whole, so its nodes need no freeing one by one.
  boost::json::monotonic_resource arena(text.size());
  boost::json::error_code error;
  const Json document = boost::json::parse(text, error, &arena);
  if (!error) visit(document);
}

bool HasShape(const Json& json, Shape shape) {
  switch (shape) {
    case Shape::kAny:
      return true;
    case Shape::kNotNull:
      return !json.is_null();
    case Shape::kObject:
      return json.is_object();
    case Shape::kArray:
      return json.is_array();
  }
  return false;
}

bool IsUsable(const Json& data, const ReplyRules& rules) {
  if (!HasShape(data, rules.data)) return false;
  if (rules.member.empty()) return true;
  const Json* member = data.as_object().if_contains(rules.member);
  return member && HasShape(*member, rules.member_shape);
}

void Complain(std::string_view parser, const Complaint& complaint, std::string_view body,
              std::string_view msg = {}) {
  using enum Complaint::Quote;
  if (complaint.text.empty()) return;
  const std::string_view quote = complaint.quote == kBody  ? body
                                 : complaint.quote == kMsg ? msg
                                                           : "";
  LOG(ERROR) << parser << ' ' << complaint.text << Quote(quote);
}

std::optional<api::Refusal> OpenEnvelope(const Json& envelope, const ReplyRules& rules,
                                         std::string_view body, const Visitor& visit_data) {
  const Json& code = At(envelope, "code");
  if (As<std::string>(code) != kSuccessCode) {
    // A parser whose refusals carry a message counts one without it as broken.
    const Json* text = envelope.as_object().if_contains("msg");
    const std::string msg = rules.refusal_has_msg       ? As<std::string>(At(envelope, "msg"))
                            : text && text->is_string() ? As<std::string>(*text)
                                                        : "";
    Complain(rules.parser, rules.refusal, body, rules.refusal_has_msg ? msg : "");
    // A code that is not a text, or a word too long to be shown, is no word of the service's.
    if (!code.is_string() || !IsShortText(As<std::string>(code)) || !IsShortText(msg)) {
      return std::nullopt;
    }
    return api::Refusal{As<std::string>(code), msg};
  }
  if (const Json& data = At(envelope, "data"); IsUsable(data, rules)) {
    visit_data(data);
  } else {
    Complain(rules.parser, rules.bad_data, body);
  }
  return std::nullopt;
}

}  // namespace

std::string_view Quotable(std::string_view text) {
  if (text.size() <= kMaxQuoteBytes) return text;
  std::size_t end = kMaxQuoteBytes;
  // Not inside a character.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string Quote(std::string_view text) {
  const std::string_view quotable = Quotable(text);
  return std::string(quotable) + (quotable.size() < text.size() ? "..." : "");
}

std::optional<api::Refusal> VisitReply(const ReplyRules& rules, std::string_view body,
                                       const Visitor& visit_data) {
  std::optional<api::Refusal> refusal;
  try {
    VisitDocument(body, [&](const Json& envelope) {
      refusal = OpenEnvelope(envelope, rules, body, visit_data);
    });
  } catch (const std::exception& error) {
    if (rules.on_exception == OnException::kThrow) throw;
    if (rules.on_exception == OnException::kLog) LogException(rules.parser, error);
  }
  return refusal;
}

api::Reply<api::Ack> ReadAck(std::string_view body) {
  const std::optional<ResponseEnvelope> envelope = ParseEnvelope(body);
  if (!envelope) return api::Failure{};
  if (!envelope->Succeeded()) return api::Refusal{envelope->code, envelope->msg};
  return api::Ack{};
}

void VisitFile(std::string_view parser, std::string_view text, const Visitor& visit_document) {
  try {
    VisitDocument(text, visit_document);
  } catch (const std::exception& error) {
    LogException(parser, error);
  }
}

void LogException(std::string_view parser, const std::exception& error) {
  LOG(ERROR) << parser << " parse json exception: " << error.what();
}

std::optional<ResponseEnvelope> ParseEnvelope(std::string_view body) {
  std::optional<ResponseEnvelope> envelope;
  VisitDocument(body, [&](const Json& document) {
    const auto text = [&](std::string_view key) -> std::optional<std::string> {
      const Json* json = document.is_object() ? document.get_object().if_contains(key) : nullptr;
      if (!json || !json->is_string()) return std::nullopt;
      return As<std::string>(*json);
    };
    const auto code = text("code");
    std::string msg = text("msg").value_or("");
    // A word too long to be shown is none of the service's.
    if (code && IsShortText(*code) && IsShortText(msg)) envelope = {*code, std::move(msg)};
  });
  return envelope;
}

bool IsSuccessReply(std::string_view body) {
  const std::optional<ResponseEnvelope> envelope = ParseEnvelope(body);
  return envelope && envelope->Succeeded();
}

}  // namespace json_util
