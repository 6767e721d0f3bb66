#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "QvClient/data/interface.h"

// The local watch history.
class CHistoryInterface : public CInterface {
 public:
  static constexpr std::string_view kName = "history";

  // Gives the episode last watched and the position in it. False, with both left as they are,
  // when the drama was never watched.
  virtual bool GetDramaHistory(std::int64_t drama_id, std::string& episode_id,
                               int& position_ms) const = 0;
};
