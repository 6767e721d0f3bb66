#pragma once

#include <string>
#include <vector>

// The desktop entry in the user's autostart folder that starts the client at login. Any thread.
namespace auto_start {

// Empty when the autostart folder is unknown.
std::string EntryPath();

// Whether the entry is there.
bool IsEnabled();

// The entry's Exec line for `program` and its arguments, each quoted as the desktop's entry format
// wants, so that an argument arrives as it stands. Empty when one of them holds a control
// character, which no entry can carry.
std::string ExecLine(const std::string& program, const std::vector<std::string>& arguments);

// Writes the entry for this program and `channel_id`. True when it is there afterwards; an entry
// that is there already is left as it is.
bool Enable(const std::string& channel_id);

// True when no entry is there afterwards.
bool Disable();

}  // namespace auto_start
