#pragma once

// Base of the services in CInterfaceComponent. Each has a registry name, kName. Their operations
// are called on the UI thread unless they say otherwise. It lies this low so that a service below
// the windows, such as the playback, can be one.
class CInterface {
 protected:
  virtual ~CInterface() = default;
};
