/*
 * Starts a program directly, without a shell, and waits for it, so the words need no quoting.
 */
#include "tools/local_service/system/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace local_service {

void Run(std::vector<std::string> command) {
  // These point into `command`, which must stay unchanged until the spawn.
  std::vector<char*> arguments;
  for (std::string& word : command) arguments.push_back(word.data());
  arguments.push_back(nullptr);

  pid_t child = 0;
  if (const int error =
          posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ)) {
    throw std::system_error(error, std::generic_category(), "cannot start " + command[0]);
  }
  // Stays -1 if the wait itself fails, which then counts as failure; an interrupted wait is
  // repeated.
  int status = -1;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (status != 0) throw std::runtime_error(command[0] + " failed");
}

}  // namespace local_service
