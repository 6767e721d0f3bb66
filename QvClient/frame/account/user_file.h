#pragma once

#include "QvClient/data/login/user.h"

// Keeps the login from one run to the next, encrypted with a key that is made for each
// installation.
namespace user_file {

// An empty record when there is no file, or it cannot be read.
login::SavedUserInfo Load();
bool Save(const login::SavedUserInfo& user);
void Delete();

}  // namespace user_file
