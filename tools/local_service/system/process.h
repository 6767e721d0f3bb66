#pragma once

#include <string>
#include <vector>

namespace local_service {

// Runs a program, looked up in PATH, to its end. Throws unless it succeeds.
void Run(std::vector<std::string> command);

}  // namespace local_service
