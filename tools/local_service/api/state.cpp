/*
 * Tracks each QR login in one map from mark to phone number: Issue adds a mark with an empty
 * number, Confirm fills it in, and Expire erases the entry, after which Find returns null.
 */
#include "tools/local_service/api/state.h"

#include "tools/local_service/http/crypto.h"

namespace local_service {

std::string QrMarks::Issue() {
  last_ = "scan-" + RandomHex(24);
  marks_[last_] = {};
  return last_;
}

std::string* QrMarks::Find(const std::string& mark) {
  const auto found = marks_.find(mark);
  return found == marks_.end() ? nullptr : &found->second;
}

// False for an unknown or expired mark. Confirming again replaces the number.
bool QrMarks::Confirm(const std::string& mark, const std::string& phone) {
  std::string* owner = Find(mark);
  if (owner) *owner = phone;
  return owner;
}

bool QrMarks::Expire(const std::string& mark) {
  return marks_.erase(mark);
}

}  // namespace local_service
