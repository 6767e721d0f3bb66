#include "QvClient/ui/catalogue/empty_page_box.h"

#include "QvClient/data/config/edition.h"

bool CChannelEmptyPageBox::IsAvailable() {
  return GetEdition().has_empty_channel_view;
}
