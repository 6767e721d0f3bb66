#pragma once

#include <string>

// Where the user's files live. Paths in this layer are native (UTF-8), and folders end in "/".
// Any thread.
namespace os {

// The word that names the program's folders and registry keys: "JzClient" unless set. A program
// sets it first thing, before it starts a thread.
void SetProductWord(std::string word);
const std::string& ProductWord();

// The product's own folder under each XDG base folder. None is created.
std::string DataFolder();
std::string StateFolder();
std::string ConfigFolder();
std::string RuntimeFolder();

// Where the desktop looks for the entries that it starts at login.
std::string AutostartFolder();

// The running program's file and its folder.
std::string ProgramPath();
std::string ProgramFolder();

// Creates `folder` and its missing parents, for the user alone (0700). True when it exists
// afterwards.
bool CreatePrivateFolders(const std::string& folder);

bool IsMountPoint(const std::string& folder);

}  // namespace os
