#pragma once

// Choosing dramas, and the ways of describing one that several endpoints share.

#include <functional>

#include "tools/local_service/api/call.h"

namespace local_service {

using Selection = std::vector<const Drama*>;
using Filter = std::function<bool(const Drama&)>;

enum class Order { kCatalogue, kHeat, kScore, kNewest };

// An empty filter keeps all.
Selection Select(std::span<const Drama> dramas, const Filter& filter,
                 Order order = Order::kCatalogue);

int Year(const Call& call, const Drama& drama);
std::string ScoreText(const Drama& drama);
std::string PlotType(const Drama& drama);
std::string Synopsis(const Drama& drama);
std::string PlayStatus(const Drama& drama);
const char* FeeMode(const Drama& drama);
const char* CornerMark(const Drama& drama);
json::array SpecialTags(const Drama& drama);
json::array ImageList(const Call& call, const Drama& drama);

std::string SeasonLink(const Drama& drama);

// The card of sections, search results and recommendations.
json::object Card(const Call& call, const Drama& drama);
json::array Cards(const Call& call, std::span<const Drama* const> dramas);

// A trailer of a drama's page; the first, the teaser, is also the preview of an upcoming drama.
// Trailers count from 1.
json::object Trailer(const Call& call, const Drama& drama, int number = 1);

}  // namespace local_service
