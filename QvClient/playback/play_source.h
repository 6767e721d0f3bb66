#pragma once

#include <string>

// Where a play was started, for the usage events.
struct PlaySource {
  std::string page;
  std::string group;
  std::string section;
  std::string channel;
};
