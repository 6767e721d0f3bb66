#pragma once

#include <span>
#include <vector>

#include "platform/kit/box.h"

// How a row of options breaks into lines.
struct WrapRule {
  int width = 0;   // Of a line.
  int gap = 0;     // Between neighbours.
  int indent = 0;  // Of every line but the first.
};

struct WrapPlace {
  int line = 0;
  int left = 0;

  friend bool operator==(const WrapPlace&, const WrapPlace&) = default;
};

// Where each of a row of things with these widths goes.
std::vector<WrapPlace> WrapIntoLines(std::span<const int> widths, const WrapRule& rule);

// Options or check boxes that run on like words in a paragraph. They are placed by their margins,
// so wrapping them again moves none to another parent. UI thread only.
class COptionRowBox : public ui::Box {
 public:
  explicit COptionRowBox(int line_height) : line_height_(line_height) {}

  // Places the children, which have fixed heights and are as wide as their content, and makes the
  // box as high as their lines.
  void Wrap(const WrapRule& rule);

 private:
  const int line_height_;
};
