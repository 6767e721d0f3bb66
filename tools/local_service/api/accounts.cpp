#include "tools/local_service/api/accounts.h"

#include <boost/json.hpp>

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
                     {demo::kLifetimePhone, "山月不眠", Membership::kLifetime}};

}  // namespace

Accounts::Accounts(std::filesystem::path file) : file_(std::move(file)) {
  for (const auto& [phone, name, membership] : kDemoAccounts) {
    Account& account = ByPhone(phone);
    account.name = name;
    account.membership = membership;
  }
  try {
    const json::value saved = json::parse(ReadFile(file_).value_or("{}"));
    for (const auto& [phone, entry] : saved.as_object()) {
      Account& account = ByPhone(phone);
      account.id = json::value_to<int>(entry.at("id"));
      account.name = entry.at("name").as_string();
      // Files of earlier versions have no profile.
      if (const auto* profile = entry.as_object().if_contains("profile")) {
        account.head = profile->at("head").as_string();
        account.birthday = profile->at("birthday").as_string();
        account.sign = profile->at("sign").as_string();
        account.city = profile->at("city").as_string();
        account.sex = json::value_to<int>(profile->at("sex"));
      }
      account.tokens = json::value_to<std::set<std::string>>(entry.at("tokens"));
      account.favorites = json::value_to<std::set<int>>(entry.at("favorites"));
      account.history = entry.at("history").as_object();
    }
  } catch (const std::exception& error) {
    throw std::runtime_error(file_.string() + " is damaged: " + error.what());
  }
}

Account& Accounts::ByPhone(const std::string& phone) {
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
    saved[phone] = {{"id", account.id},
                    {"name", account.name},
                    {"profile",
                     {{"head", account.head},
                      {"birthday", account.birthday},
                      {"sign", account.sign},
                      {"city", account.city},
                      {"sex", account.sex}}},
                    {"tokens", json::value_from(account.tokens)},
                    {"favorites", json::value_from(account.favorites)},
                    {"history", account.history}};
  }
  WriteFile(file_, json::serialize(saved));
}

}  // namespace local_service
