#pragma once

#include <algorithm>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/local_service/api/state.h"
#include "tools/local_service/catalogue/drama.h"
#include "tools/local_service/request.h"

namespace local_service {

namespace json = boost::json;

// The envelope's "code".
inline constexpr char kSucceeded[] = "0000";
inline constexpr char kBadToken[] = "1001";
inline constexpr char kBadSignature[] = "1002";
inline constexpr char kBadRequest[] = "1003";
inline constexpr char kUnknown[] = "1004";
inline constexpr char kWrongSmsCode[] = "2001";
inline constexpr char kQrWaiting[] = "2002";
inline constexpr char kQrExpired[] = "2003";
inline constexpr char kAlreadyFavorite[] = "3001";
inline constexpr char kMembersOnly[] = "4001";

// Thrown by an endpoint that answers with another code than kSucceeded.
struct Refusal {
  const char* code;
  std::string message;
};

// One API request on its way through an endpoint.
struct Call {
  // These refuse the request when the parameter is no number or names no drama.
  long long Number(const std::string& key) const;
  const Drama& DramaOf(const std::string& key) const;

  bool IsVip() const { return account && account->IsVip(); }
  bool IsFavorite(int drama) const { return account && account->favorites.contains(drama); }
  std::string MediaUrl(const std::string& path) const { return state.hosts.MediaUrl(path); }

  // The local date of `now`, or of a day after it.
  std::chrono::year_month_day Date(int days_ahead = 0) const;

  const Request& request;
  State& state;
  Account* account;               // Null without a valid token.
  std::chrono::milliseconds now;  // The service's clock, since 1970.
};

enum class Needs { kNothing, kSignature, kAccount };

struct Endpoint {
  std::string_view method;
  std::string_view path;
  json::value (*answer)(const Call&);  // Gives the envelope's "data".
  Needs needs = Needs::kNothing;
};

std::span<const Endpoint> ChannelEndpoints();
std::span<const Endpoint> ListEndpoints();
std::span<const Endpoint> ScheduleEndpoints();
std::span<const Endpoint> PlayEndpoints();
std::span<const Endpoint> LoginEndpoints();
std::span<const Endpoint> LibraryEndpoints();
std::span<const Endpoint> OperationsEndpoints();
std::span<const Endpoint> SearchEndpoints();
std::span<const Endpoint> MessageEndpoints();
std::span<const Endpoint> DanmuEndpoints();
std::span<const Endpoint> CommentEndpoints();

// Which part of a list is asked for. Pages count from 1.
class Page {
 public:
  // Refuses the request unless both are positive and of a sane size.
  Page(long long number, long long rows);

  template <typename T>
  std::span<const T> Of(const std::vector<T>& list) const {
    const std::size_t first = std::min((number_ - 1) * rows_, list.size());
    return std::span(list).subspan(first, std::min(rows_, list.size() - first));
  }

  // `entries` under `key`, with the counters around it.
  json::object Wrap(std::string_view key, json::array entries, std::size_t total) const;

 private:
  const std::size_t number_;
  const std::size_t rows_;
};

template <typename List, typename Convert>
json::array ToArray(const List& list, const Convert& convert) {
  json::array converted;
  for (const auto& element : list) converted.emplace_back(convert(element));
  return converted;
}

}  // namespace local_service
