#include "QvClient/edition/edition_pages.h"

constexpr EditionPages kEditionBPages{};
