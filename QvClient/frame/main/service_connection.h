#pragma once

#include <string>
#include <vector>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/frame/main/catalogue_index.h"
#include "platform/base/weak_callback.h"

// Finds the service, and fetches what the client needs of it before any page: its clock, its
// configuration, its channels and its rank lists. UI thread only.
class CServiceConnection : public virtual nbase::SupportWeakCallback {
 public:
  class Delegate {
   public:
    // Requests reach the service from now on.
    virtual void OnServiceFound() = 0;
    virtual void OnChannelsLoaded() = 0;
    // Only after the channels.
    virtual void OnRankListsLoaded() = 0;
    // No host answered, or it gave no channels. Connect may be called again.
    virtual void OnConnectFailed() = 0;

   protected:
    ~Delegate() = default;
  };

  explicit CServiceConnection(Delegate& delegate) : delegate_(delegate) {}

  // Does nothing while an attempt is under way.
  void Connect();
  void RequestServerTime();

  const CatalogueIndex& index() const { return index_; }

 private:
  void OnDomainSelected(bool found);
  void OnNavigatorResponse(
      const api::Reply<std::vector<channel::ChannelNavigatorStruct>>& navigator);
  void OnTopHomeResponse(const api::Reply<std::vector<channel::TopListStruct>>& lists);
  void Fail();

  Delegate& delegate_;
  CatalogueIndex index_;
  bool connecting_ = false;
  CancelableClient requests_;
};
