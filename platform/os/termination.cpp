#include "platform/os/termination.h"

#include <semaphore.h>

#include <csignal>

namespace os {
namespace {

// Posting to a semaphore is one of the few things that a signal handler may do.
sem_t* PendingSignals() {
  static sem_t semaphore;
  [[maybe_unused]] static const int initialized = sem_init(&semaphore, 0, 0);
  return &semaphore;
}

}  // namespace

void CatchTerminationSignals() {
  PendingSignals();
  struct sigaction action {};
  action.sa_handler = [](int) { sem_post(PendingSignals()); };
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT}) sigaction(signal, &action, nullptr);
}

TerminationWatcher::TerminationWatcher(std::function<void()> on_signal)
    : thread_([this, on_signal = std::move(on_signal)] {
        for (;;) {
          if (sem_wait(PendingSignals()) != 0) continue;
          if (stopping_) return;
          on_signal();
        }
      }) {}

TerminationWatcher::~TerminationWatcher() {
  stopping_ = true;
  sem_post(PendingSignals());
  thread_.join();
}

}  // namespace os
