#pragma once

// The median and range of a few rounds, and the lines that print them.

#include <glog/logging.h>

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

namespace bench {

inline double Median(std::vector<double> values) {
  CHECK(!values.empty());
  std::ranges::sort(values);
  return values[values.size() / 2];
}

inline void Print(const char* name, double value, int decimals = 2) {
  std::cout << name << ": " << std::fixed << std::setprecision(decimals) << value << std::endl;
}

// "name: median" and "name_spread: least-most" of the rounds' values.
inline void PrintWithSpread(const std::string& name, std::vector<double> values) {
  std::ranges::sort(values);
  std::cout << std::fixed << std::setprecision(3) << name << ": " << Median(values) << "\n"
            << name << "_spread: " << values.front() << "-" << values.back() << std::endl;
}

}  // namespace bench
