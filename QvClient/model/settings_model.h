#pragma once

#include <functional>

#include "QvClient/data/env/client_settings.h"
#include "QvClient/model/change_signal.h"

// The settings as windows see them: the environment keeps and stores them, and this tells the
// windows that follow them when one of them changes one. The choice of the service's domain, made
// below the windows, goes to the environment directly and is not announced. Reads from any thread;
// changes and subscriptions on the UI thread.
class CSettingsModel {
 public:
  static CSettingsModel& GetInstance();

  env::ClientSettingsStruct Get() const;

  // Reads, changes and saves in one step. The subscribers hear of it when anything changed, also
  // when the file could not be written: the new settings hold for this run all the same.
  bool Change(const std::function<void(env::ClientSettingsStruct&)>& change);

  void Subscribe(CChangeSignal<>::Callback callback) { changed_.Subscribe(std::move(callback)); }

 private:
  CSettingsModel() = default;

  CChangeSignal<> changed_;
};
