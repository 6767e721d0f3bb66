#pragma once

// The values are those of the setting "danmu_switch" and of AppEvent::kDanmuMode.
enum class DanmuMode {
  kAll = 0,
  kSelected = 1,
  kOff = 2,
  kHidden = 3,  // Neither danmaku nor their controls: the edition has none.
};
