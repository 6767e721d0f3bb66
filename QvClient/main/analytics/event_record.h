#pragma once

#include <string>

#include "QvClient/main/analytics/analytics.h"

struct PlayEpisodeInfo;
namespace channel {
struct DramaDetailStruct;
}

// What the reporters build their events from.
namespace analytics {

// The body of one event.
struct EventPayload {
  std::string Serialize() const;

  EventRecord data;
};

// A key that is set again takes the later value.
void AddKeys(EventRecord& record, const EventRecord& keys);
void AddCommonKeys(EventRecord& record);
void AddVideoKeys(EventRecord& record, const channel::DramaDetailStruct& detail,
                  const PlayEpisodeInfo& episode);

// Only the you-may-like group has one.
void AddRecommendationKey(EventRecord& record, const std::string& group);

// The event with that name, with the common keys and then `keys`.
EventRecord MakeEvent(const std::string& name, const EventRecord& keys);

void Send(EventRecord record);

}  // namespace analytics
