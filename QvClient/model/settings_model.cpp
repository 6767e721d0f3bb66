/*
 * Forwards reads and changes to the environment manager and emits changed_ once the manager's call
 * has returned.
 */
#include "QvClient/model/settings_model.h"

#include "QvClient/data/env/env_manager.h"

CSettingsModel& CSettingsModel::GetInstance() {
  static CSettingsModel model;
  return model;
}

env::ClientSettingsStruct CSettingsModel::Get() const {
  return CQvClientEnvManager::GetInstance().GetSettings();
}

bool CSettingsModel::Change(const std::function<void(env::ClientSettingsStruct&)>& change) {
  bool changed = false;
  const bool saved =
      CQvClientEnvManager::GetInstance().ChangeSettings([&](env::ClientSettingsStruct& settings) {
        // The copy taken before the callback lets a value comparison decide, so writing the same
        // value again stays silent.
        const env::ClientSettingsStruct before = settings;
        change(settings);
        changed = !(settings == before);
      });
  if (changed) changed_.Emit();
  return saved;
}
