#pragma once
// Child processes for tests that run programs: started with extra
// environment, waited for with a limit, killed if they outlive the test.

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kinora::test {

class TProcess {
 public:
  // Starts Argv[0] (searched on PATH) with the environment plus Env; its
  // output goes to OutputFile (or /dev/null when empty).
  TProcess(const std::vector<std::string>& Argv, const std::map<std::string, std::string>& Env,
           const std::string& OutputFile = "");
  ~TProcess();  // kills and reaps a child still running
  TProcess(const TProcess&) = delete;
  TProcess& operator=(const TProcess&) = delete;

  pid_t Pid() const { return FPid; }
  // The exit code (128 + signal when killed), or nothing if still running
  // after Milliseconds.
  std::optional<int> Wait(int Milliseconds);
  bool Running();
  void Signal(int Number);

 private:
  pid_t FPid = -1;
  std::optional<int> FExit;
};

// Runs a command to its end (at most Milliseconds) and returns its exit code;
// throws when it cannot be started or does not end in time.
int RunCommand(const std::vector<std::string>& Argv, const std::map<std::string, std::string>& Env = {},
               int Milliseconds = 30000, const std::string& OutputFile = "");

}  // namespace kinora::test
