#pragma once

namespace nbase {

// For a test's start, before anything has been posted: nbase::Clock reads the steady clock again,
// whatever an earlier test moved it on by.
void ResetClockForTest() noexcept;

}  // namespace nbase
