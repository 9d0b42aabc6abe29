/*
 * Starts the desktop's handler for an address without waiting for it.
 */
#include "OpenUrl.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace kinora {

bool OpenUrl(const std::string& Address) {
  // A leading '-' would reach xdg-open as an option, and a NUL would cut the argument short.
  if (Address.empty() || Address.front() == '-') return false;
  if (Address.find('\0') != std::string::npos) return false;

  std::string Program = "xdg-open";
  std::string Argument = Address;
  char* Argv[] = {Program.data(), Argument.data(), nullptr};
  pid_t Pid = 0;
  if (::posix_spawnp(&Pid, "xdg-open", nullptr, nullptr, Argv, environ) != 0) return false;

  // Reaps the child, retrying when a signal interrupts waitpid.
  std::thread([Pid] {
    int Status = 0;
    while (::waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace kinora
