#include "QvClient/main/event_hub.h"

#include <algorithm>

CEventHub& CEventHub::GetInstance() {
  static CEventHub hub;
  return hub;
}

void CEventHub::Add(int id, Subscriber subscriber) {
  std::lock_guard lock(mutex_);
  auto& subscribers = subscribers_.at(id);
  std::erase_if(subscribers, [](const Subscriber& other) { return other.is_gone(); });
  subscribers.push_back(std::move(subscriber));
}

bool CEventHub::Deliver(int id, const void* datum) {
  // A copy, and no lock held: a callback may open a window that subscribes, or run a dialog.
  const auto subscribers = [&] {
    std::lock_guard lock(mutex_);
    return subscribers_.at(id);
  }();
  return std::ranges::all_of(subscribers, [datum](const Subscriber& subscriber) {
    return subscriber.is_gone() || subscriber.call(datum);
  });
}
