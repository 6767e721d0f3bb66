#pragma once

// Base of the services in CInterfaceComponent. Each has a registry name, kName. Their operations
// are called on the UI thread unless they say otherwise.
class CInterface {
 protected:
  virtual ~CInterface() = default;
};
