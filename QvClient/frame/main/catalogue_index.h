#pragma once

#include <vector>

#include "QvClient/data/channel/page.h"
#include "QvClient/data/channel/top.h"

// The channels and rank lists that the service offers.
struct CatalogueIndex {
  // Null for an unknown id.
  const channel::ChannelNavigatorStruct* FindChannel(int id) const;
  const channel::TopListStruct* FindRankList(int id) const;

  std::vector<channel::ChannelNavigatorStruct> channels;
  std::vector<channel::TopListStruct> rank_lists;
};

// What the main window can show. A rank list may have the same id as a channel.
struct PageKey {
  static PageKey Of(const channel::ChannelNavigatorStruct& entry) {
    return {entry.id, entry.groupFlag != 0};
  }

  auto operator<=>(const PageKey&) const = default;

  int id = -1;  // Of a channel or rank list, or a PageId.
  bool is_rank_list = false;
};
