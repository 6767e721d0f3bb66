/*
 * Looks up a channel or a rank list by its id with a linear search, answering a pointer into the
 * index's own vector that a change to that vector can invalidate.
 */
#include "QvClient/frame/main/catalogue_index.h"

#include <algorithm>

namespace {

template <typename Record>
const Record* FindById(const std::vector<Record>& records, int id) {
  const auto found = std::ranges::find(records, id, &Record::id);
  return found == records.end() ? nullptr : &*found;
}

}  // namespace

const channel::ChannelNavigatorStruct* CatalogueIndex::FindChannel(int id) const {
  return FindById(channels, id);
}

const channel::TopListStruct* CatalogueIndex::FindRankList(int id) const {
  return FindById(rank_lists, id);
}
