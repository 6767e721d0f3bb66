#pragma once

namespace player {

// Tells libvlc where our own display module lies, beside this library, before its first instance
// reads its plugin folders. Safe to call more than once.
void OfferDisplayModule();

}  // namespace player
