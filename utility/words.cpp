#include "utility/words.h"

namespace utility {

std::vector<std::string> SplitWords(std::string_view command_line) {
  std::vector<std::string> words;
  bool quoted = false;
  bool in_word = false;
  for (const char c : command_line) {
    if (c == ' ' && !quoted) {
      in_word = false;
      continue;
    }
    if (!in_word) words.emplace_back();
    in_word = true;
    if (c == '"') {
      quoted = !quoted;
    } else {
      words.back() += c;
    }
  }
  return words;
}

}  // namespace utility
