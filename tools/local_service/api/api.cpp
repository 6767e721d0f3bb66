/*
 * Turns an API request into a JSON response. AnswerApi builds the Call with the clock and the
 * account behind the token, looks the endpoint up by method and path, and lets Answer check
 * admission before running it. Refusals and exceptions become envelopes with an error code, so the
 * HTTP status is 404 only when no endpoint matches.
 */
#include "tools/local_service/api/api.h"

#include <boost/json/serialize.hpp>

#include "tools/local_service/api/call.h"
#include "tools/local_service/http/crypto.h"

namespace local_service {
namespace {

const Endpoint* FindEndpoint(const Request& request) {
  for (const auto group : {
           ChannelEndpoints,
           ListEndpoints,
           ScheduleEndpoints,
           PlayEndpoints,
           LoginEndpoints,
           LibraryEndpoints,
           OperationsEndpoints,
           SearchEndpoints,
           MessageEndpoints,
           DanmuEndpoints,
           CommentEndpoints,
       }) {
    for (const Endpoint& endpoint : group()) {
      if (endpoint.method == request.method && endpoint.path == request.path) return &endpoint;
    }
  }
  return nullptr;
}

// The text that the signature covers: the method, four headers in this fixed order, then path and
// query. Both sides must build it byte for byte alike. A query of a=1 and an empty b ends the text
// with "?a=1&b", without an equals sign after b.
std::string SignedText(const Request& request) {
  std::string text = request.method + "\n";
  for (const std::string name : {"aliId", "ct", "cv", "t"}) {
    text += name + ":" + request.Header(name) + "\n";
  }
  text += request.path;
  char separator = '?';
  for (const auto& [key, value] : request.query) {
    text += std::exchange(separator, '&') + key + (value.empty() ? "" : "=" + value);
  }
  return text;
}

void Admit(const Call& call, Needs needs) {
  if (needs == Needs::kAccount && !call.account) throw Refusal{kBadToken, "请先登录"};
  if (needs == Needs::kSignature &&
      call.request.Header("x-ca-sign") != Sign(SignedText(call.request), kSigningSecret)) {
    throw Refusal{kBadSignature, "签名错误"};
  }
}

json::object Envelope(const char* code, std::string_view message, json::value data = nullptr) {
  return {{"code", code}, {"msg", message}, {"data", std::move(data)}};
}

json::object Answer(const Call& call, const Endpoint& endpoint) try {
  Admit(call, endpoint.needs);
  return Envelope(kSucceeded, "", endpoint.answer(call));
} catch (const Refusal& refusal) {
  return Envelope(refusal.code, refusal.message);
} catch (const std::exception& error) {  // A body that is not the JSON which the endpoint reads.
  return Envelope(kBadRequest, error.what());
}

}  // namespace

Response AnswerApi(const Request& request, State& state) {
  using namespace std::chrono;
  // The scenario's offset shifts the clock for the endpoints and the ServerTimeStamp header alike,
  // so the two agree.
  const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()) +
                   state.scenario.clock_offset;
  const Call call{request, state, state.accounts.ByToken(request.Header("token")), now};
  const Endpoint* endpoint = FindEndpoint(request);
  return {.status = endpoint ? 200 : 404,
          .content_type = "application/json; charset=utf-8",
          .body = json::serialize(endpoint ? Answer(call, *endpoint)
                                           : Envelope(kUnknown, "接口不存在")),
          .headers = {{"ServerTimeStamp", std::to_string(now.count())}}};
}

}  // namespace local_service
