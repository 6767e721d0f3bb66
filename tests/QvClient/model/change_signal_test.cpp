/*
 * Checks that a signal calls its live subscribers in the order in which they joined, also when
 * that list changes during the calls. The followers write their name and the value into one shared
 * log, so its order is the order of the calls. They subscribe through weak callbacks, so
 * destroying a follower is enough to end its part.
 */
#include "QvClient/model/change_signal.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

// A window that follows a signal, and notes what it heard in a shared log.
struct Follower : nbase::SupportWeakCallback {
  Follower(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}

  void Follow(CChangeSignal<int>& signal) {
    signal.Subscribe(ToWeakCallback([this](int value) {
      log.push_back(name + std::to_string(value));
      // Runs after the entry is in the log, so what this hook closes or opens cannot come before
      // it.
      if (on_heard) on_heard();
    }));
  }

  std::string name;
  std::vector<std::string>& log;
  std::function<void()> on_heard;
};

TEST(ChangeSignalTest, ReachesLiveSubscribersInTheirOrder) {
  CChangeSignal<int> signal;
  std::vector<std::string> log;
  auto a = std::make_unique<Follower>("a", log);
  auto b = std::make_unique<Follower>("b", log);
  auto c = std::make_unique<Follower>("c", log);
  for (Follower* follower : {a.get(), b.get(), c.get()}) follower->Follow(signal);

  signal.Emit(1);
  b.reset();
  signal.Emit(2);
  a.reset();
  c.reset();
  signal.Emit(3);
  EXPECT_THAT(log, ElementsAre("a1", "b1", "c1", "a2", "c2"));
}

TEST(ChangeSignalTest, ASubscriberDestroyedOrAddedDuringTheCallsIsHeardFromNextTime) {
  CChangeSignal<int> signal;
  std::vector<std::string> log;
  auto a = std::make_unique<Follower>("a", log);
  auto b = std::make_unique<Follower>("b", log);
  auto c = std::make_unique<Follower>("c", log);
  auto late = std::make_unique<Follower>("late", log);
  for (Follower* follower : {a.get(), b.get(), c.get()}) follower->Follow(signal);
  // As a window that closes another one, and opens a third that follows the same model.
  a->on_heard = [&] {
    b.reset();
    // Follower a hears both emits; the empty hook set below marks that late has joined, so it
    // subscribes once.
    if (!late->on_heard) {
      late->on_heard = [] {};
      late->Follow(signal);
    }
  };

  signal.Emit(1);
  signal.Emit(2);
  EXPECT_THAT(log, ElementsAre("a1", "c1", "a2", "c2", "late2"));
}

}  // namespace
