/*
 * Keeps the accounts in memory by phone number and mirrors part of each to a JSON file. The
 * constructor builds the demo accounts first and then lays the saved records over them, so saved
 * values win over seeded ones. Lookups hand out references and pointers into the map; they stay
 * valid as accounts are added, because std::map does not move its nodes and nothing here erases
 * one. Callers change an account through them and then call Save.
 */
#include "tools/local_service/api/accounts.h"

#include <boost/json.hpp>
#include <chrono>

#include "tools/local_service/catalogue/drama.h"
#include "tools/local_service/demo.h"
#include "tools/local_service/http/crypto.h"
#include "tools/local_service/system/files.h"

namespace local_service {
namespace {

namespace json = boost::json;

constexpr int kFirstId = 5001;

constexpr struct {
  const char* phone;
  const char* name;
  Membership membership;
} kDemoAccounts[] = {{demo::kPlainPhone, "晚风小满", Membership::kNone},
                     {demo::kVipPhone, "追光的阿澄", Membership::kValid},
                     {demo::kLapsedPhone, "半糖青柠", Membership::kLapsed},
                     {demo::kLifetimePhone, "山月不眠", Membership::kLifetime},
                     {demo::kLibraryPhone, "书架满满", Membership::kValid}};

// Watched today, in the six days before and in the two months before, as the client groups them,
// and one so long ago that it shows nowhere. Times count back from `now`, so a new folder always
// looks recent; the folder then keeps what the user does with them.
json::object SeededHistory(std::chrono::milliseconds now) {
  using std::chrono::days;
  using std::chrono::milliseconds;
  const auto midnight = std::chrono::floor<days>(now);
  const milliseconds since_midnight = now - midnight;
  json::object history;
  for (int i = 0; i < demo::kLibraryHistory; ++i) {
    // Steps of five spread the picks over the catalogue. They may meet a drama again after
    // wrapping, so the next line skips ids already present, and the history can end up shorter
    // than kLibraryHistory.
    const Drama& drama = ReleasedDramas()[(i * 5) % ReleasedDramas().size()];
    if (drama.access != Access::kPlayable || history.contains(std::to_string(drama.id))) continue;
    milliseconds watched;
    if (i < 6) {
      // Goes back one to six eighths of the time since midnight, so the record stays within today:
      // at 16:00, i = 0 gives 14:00 and i = 5 gives 04:00.
      watched = now - since_midnight * (i + 1) / 8;
    } else if (i < 15) {
      watched = midnight - days(i - 5) + std::chrono::hours(i % 12);
    } else if (i < demo::kLibraryHistory - 1) {
      watched = midnight - days(8 + (i - 15) * 4);
    } else {
      watched = midnight - days(70);
    }
    const int episode = 1 + i % std::max(1, drama.episodes);
    const long long length = (drama.long_episodes ? demo::kLongLength : demo::kShortLength).count();
    // The position is a percentage of the length, at most 99: i = 8 gives 104 % 100, so 4 percent.
    history[std::to_string(drama.id)] = {
        {"title", drama.title},
        {"seasonId", std::to_string(drama.id)},
        {"episodeId", std::to_string(demo::EpisodeId(drama.id, episode))},
        {"episode", episode},
        {"totalLen", length * 1000},
        {"seekToPosition", length * 1000 * ((i * 13) % 100) / 100},
        {"quality", "HD"},
        {"type", drama.episodes == 1 ? 1 : 2},
        {"localTime", watched.count()}};
  }
  return history;
}

std::set<int> SeededFavorites() {
  std::set<int> favorites;
  for (const Drama& drama : ReleasedDramas()) {
    if (std::ssize(favorites) == demo::kLibraryFavorites) break;
    if (drama.access == Access::kPlayable) favorites.insert(drama.id);
  }
  return favorites;
}

}  // namespace

Accounts::Accounts(std::filesystem::path file) : file_(std::move(file)) {
  for (const auto& [phone, name, membership] : kDemoAccounts) {
    Account& account = ByPhone(phone);
    account.name = name;
    account.membership = membership;
  }
  Account& library = ByPhone(demo::kLibraryPhone);
  library.history = SeededHistory(std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch()));
  library.favorites = SeededFavorites();
  try {
    // Without file content an empty object is parsed and the seeds stand. at() and value_to throw
    // on a missing or mistyped field, which ends in the rethrow below.
    const json::value saved = json::parse(ReadFile(file_).value_or("{}"));
    for (const auto& [phone, entry] : saved.as_object()) {
      Account& account = ByPhone(phone);
      account.id = json::value_to<int>(entry.at("id"));
      account.name = entry.at("name").as_string();
      account.tokens = json::value_to<std::set<std::string>>(entry.at("tokens"));
      account.favorites = json::value_to<std::set<int>>(entry.at("favorites"));
      account.history = entry.at("history").as_object();
    }
  } catch (const std::exception& error) {
    throw std::runtime_error(file_.string() + " is damaged: " + error.what());
  }
}

Account& Accounts::ByPhone(const std::string& phone) {
  // Used only for a new number, as try_emplace leaves an existing account untouched. No account is
  // ever removed, so the count grows with each registration and no two of them draw the same id.
  const int id = kFirstId + by_phone_.size();
  const Account registered{.id = id, .phone = phone, .name = "新朋友" + std::to_string(id)};
  return by_phone_.try_emplace(phone, registered).first->second;
}

Account* Accounts::ByToken(const std::string& token) {
  for (auto& [phone, account] : by_phone_) {
    if (account.tokens.contains(token)) return &account;
  }
  return nullptr;
}

std::string Accounts::IssueToken(Account& account) {
  const std::string token = RandomHex(32);
  // Earlier tokens stay in the set, so one user can be logged in several times at once.
  account.tokens.insert(token);
  Save();
  return token;
}

void Accounts::RevokeTokens() {
  for (auto& [phone, account] : by_phone_) account.tokens.clear();
  Save();
}

void Accounts::Save() const {
  json::object saved;
  for (const auto& [phone, account] : by_phone_) {
    // Membership and the profile fields other than the name are not written. After a restart they
    // have their defaults again, except that the demo accounts take their membership from
    // kDemoAccounts.
    saved[phone] = {{"id", account.id},
                    {"name", account.name},
                    {"tokens", json::value_from(account.tokens)},
                    {"favorites", json::value_from(account.favorites)},
                    {"history", account.history}};
  }
  WriteFile(file_, json::serialize(saved));
}

}  // namespace local_service
