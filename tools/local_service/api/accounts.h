#pragma once

#include <boost/json/object.hpp>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace local_service {

enum class Membership { kNone, kValid, kLapsed, kLifetime };

struct Account {
  bool IsVip() const {
    return membership == Membership::kValid || membership == Membership::kLifetime;
  }

  int id = 0;
  std::string phone;
  std::string name;
  std::string head;  // The storage key of the picture that the user uploaded; empty: the default.
  std::string birthday = "1996-05-20";
  std::string sign;
  std::string city;
  int sex = 0;
  Membership membership = Membership::kNone;
  std::set<std::string> tokens;
  std::set<int> favorites;
  boost::json::object history;  // The records as uploaded, by season id.
};

// The accounts, kept in a file. The demo accounts always exist.
class Accounts {
 public:
  // Throws when the file exists but cannot be understood, rather than replace it.
  explicit Accounts(std::filesystem::path file);

  // Registers an unknown number.
  Account& ByPhone(const std::string& phone);

  // Null for an unknown token.
  Account* ByToken(const std::string& token);

  std::string IssueToken(Account& account);
  void RevokeTokens();

  // Whoever changes an account calls this.
  void Save() const;

 private:
  const std::filesystem::path file_;
  std::map<std::string, Account> by_phone_;
};

}  // namespace local_service
