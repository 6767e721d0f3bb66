/*
 * Parks doomed objects in a list until no Hold is left, when Collect frees them.
 */
#include "platform/kit/internal/reaper.h"

#include <utility>
#include <vector>

#include "platform/kit/internal/gui_pump.h"

namespace ui {
namespace {

int holds = 0;
std::vector<std::shared_ptr<void>> doomed;

}  // namespace

Reaper::Hold::Hold() {
  ++holds;
}

// The last Hold to go wakes the pump if objects wait.
Reaper::Hold::~Hold() {
  if (--holds == 0 && !doomed.empty() && GuiPump::Exists()) GuiPump::Get().Wake();
}

void Reaper::DeleteSoon(std::shared_ptr<void> object) {
  if (!GuiPump::Exists()) return;
  const Hold wakes_the_pump;
  doomed.push_back(std::move(object));
}

void Reaper::Collect() {
  // A destructor may doom further objects; they land in the emptied list and get another round.
  while (holds == 0 && !doomed.empty()) {
    const Hold hold;
    for (auto& object : std::exchange(doomed, {})) object.reset();
  }
}

}  // namespace ui
