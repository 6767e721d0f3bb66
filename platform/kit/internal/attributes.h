#pragma once

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/kit/geometry.h"

// Readers of attribute values. What is missing or no number reads as 0.
namespace ui {

int ParseInt(std::string_view text);
bool ParseBool(std::string_view text);
// A number, "auto" or "stretch".
int ParseLength(std::string_view text);
// One number stands for all.
Size ParseSize(std::string_view text);
Insets ParseInsets(std::string_view text);
Rect ParseRect(std::string_view text);
Align ParseAlign(std::string_view text);
std::vector<std::string_view> SplitWords(std::string_view text);

// The first choice serves for an unknown word.
template <typename T>
T ParseChoice(std::string_view text,
              std::initializer_list<std::pair<std::string_view, T>> choices) {
  for (const auto& [word, choice] : choices) {
    if (word == text) return choice;
  }
  return choices.begin()->second;
}

// One row of a class's table of attributes.
template <typename T>
struct Attribute {
  std::string_view name;
  void (*apply)(T& target, std::string_view value);
};

// False when the table has no such name.
template <typename T, std::size_t N>
bool ApplyAttribute(const Attribute<T> (&table)[N], T& target, std::string_view name,
                    std::string_view value) {
  const auto* row = std::ranges::find(table, name, &Attribute<T>::name);
  if (row == std::end(table)) return false;
  row->apply(target, value);
  return true;
}

}  // namespace ui
