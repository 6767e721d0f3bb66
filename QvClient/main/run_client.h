#pragma once

#include <string>

struct Edition;
struct EditionPages;

// The whole life of a client process: either it becomes the user's running instance of `edition`,
// or it hands its command to that instance. Returns the exit status.
int RunClient(const Edition& edition, const EditionPages& pages, int argc, const char* const* argv);

// Hands a command that a second launch forwarded to the main window. False while there is none.
// Any thread.
bool DeliverForwardedCommand(const std::string& command);
