#pragma once

#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/history_interface.h"

// The history interface, over the local store. It is registered while it lives.
class CDramaHistory : public CHistoryInterface {
 public:
  CDramaHistory() { registration_.Register<CHistoryInterface>(this); }

  bool GetDramaHistory(int drama_id, std::string& episode_id, int& position_ms) const override;

 private:
  CInterfaceRegistration registration_;
};
