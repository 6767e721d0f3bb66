#include "QvClient/edition/edition_pages.h"

constexpr EditionPages kEditionAPages{};
