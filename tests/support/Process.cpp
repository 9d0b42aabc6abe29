/*
 * Starts a child with posix_spawnp and reaps it by polling waitpid. The constructor builds argv
 * and an environment where Env overrides inherited variables of the same name. It points stdin at
 * /dev/null and both stdout and stderr at one appended file. Wait caches the exit code in FExit,
 * so later Wait, Running and Signal calls see the ended child without calling waitpid again.
 */
#include "Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <thread>

extern char** environ;

namespace kinora::test {

TProcess::TProcess(const std::vector<std::string>& Argv, const std::map<std::string, std::string>& Env,
                   const std::string& OutputFile) {
  // The copies keep the strings writable and alive while posix_spawnp uses pointers into them.
  std::vector<std::string> ArgStore(Argv);
  std::vector<char*> Args;
  for (auto& A : ArgStore) Args.push_back(A.data());
  Args.push_back(nullptr);
  std::vector<std::string> EnvStore;
  for (char** E = environ; *E != nullptr; ++E) {
    const std::string Entry(*E);
    // An inherited entry whose name Env also gives is skipped, so each name appears once and Env's
    // value wins.
    if (!Env.contains(Entry.substr(0, Entry.find('=')))) EnvStore.push_back(Entry);
  }
  for (const auto& [Name, Value] : Env) EnvStore.push_back(Name + "=" + Value);
  std::vector<char*> Envp;
  for (auto& E : EnvStore) Envp.push_back(E.data());
  Envp.push_back(nullptr);

  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  const std::string Out = OutputFile.empty() ? "/dev/null" : OutputFile;
  posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
  // Appending lets several children share one log; 0600 applies only when the file is created.
  posix_spawn_file_actions_addopen(&Actions, 1, Out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  // Stderr becomes a copy of the new stdout, so both streams land in the same file.
  posix_spawn_file_actions_adddup2(&Actions, 1, 2);
  // A failure comes back as the return code, not through errno.
  const int Rc = posix_spawnp(&FPid, Args[0], &Actions, nullptr, Args.data(), Envp.data());
  posix_spawn_file_actions_destroy(&Actions);
  if (Rc != 0) throw std::system_error(Rc, std::generic_category(), "cannot start " + Argv[0]);
}

TProcess::~TProcess() {
  if (Running()) {
    ::kill(FPid, SIGKILL);
    // Reaping after the kill leaves no zombie; five seconds bounds the wait.
    Wait(5000);
  }
}

std::optional<int> TProcess::Wait(int Milliseconds) {
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
  while (!FExit) {
    int Status = 0;
    const pid_t R = ::waitpid(FPid, &Status, WNOHANG);
    if (R == FPid) {
      // A child killed by SIGKILL (9) reports 137.
      FExit = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
      break;
    }
    // EINTR only retries the poll; any other waitpid error throws.
    if (R < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
    if (std::chrono::steady_clock::now() >= Deadline) break;
    // Polls every 10 ms; with a limit of 0 it checks once and returns.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return FExit;
}

bool TProcess::Running() { return !Wait(0).has_value(); }

void TProcess::Signal(int Number) {
  // No signal is sent to a child already reaped.
  if (Running()) ::kill(FPid, Number);
}

int RunCommand(const std::vector<std::string>& Argv, const std::map<std::string, std::string>& Env, int Milliseconds,
               const std::string& OutputFile) {
  TProcess P(Argv, Env, OutputFile);
  const std::optional<int> Code = P.Wait(Milliseconds);
  if (!Code) throw std::runtime_error(Argv[0] + " did not finish in time");
  return *Code;
}

}  // namespace kinora::test
