#pragma once

#include "platform/base/weak_callback.h"

// Keeps the local store open while it lives, and in step with who is signed in. UI thread only.
class CLocalStoreOwner : public virtual nbase::SupportWeakCallback {
 public:
  CLocalStoreOwner();
  CLocalStoreOwner(const CLocalStoreOwner&) = delete;
  CLocalStoreOwner& operator=(const CLocalStoreOwner&) = delete;
  ~CLocalStoreOwner() override;
};
