#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "QvClient/data/http/data_center.h"
#include "QvClient/data/http/reply.h"

namespace test {

// Keeps the body that a request's answer brought, and an empty text for a failure. It serves as a
// request's completion, and as any other callback whose first text is the body.
class BodyKeeper {
 public:
  explicit BodyKeeper(std::optional<std::string>& body) : body_(&body) {}

  operator CDataCenter::Completion() const {
    return CDataCenter::Parsed(CDataCenter::ReadText,
                               [body = body_](const api::Reply<std::string>& reply) {
                                 *body = reply.record() ? *reply.record() : std::string();
                               });
  }
  // The history upload's, which hands over no body.
  void operator()(const api::Reply<api::Ack>& last, const std::vector<std::string>&) const {
    *body_ = last.IsRead() ? "accepted" : "not accepted";
  }
  template <typename... Values>
  void operator()(const Values&... values) const {
    *body_ = std::get<const std::string&>(std::tie(values...));
  }

 private:
  std::optional<std::string>* body_;
};

}  // namespace test
