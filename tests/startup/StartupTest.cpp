#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/MediaEngines.h"
#include "package/ScreenSaverFile.h"
#include "startup/Startup.h"
#include "TestSupport.h"

extern char** environ;

namespace fs = std::filesystem;

namespace kinora {
namespace {

using test::ReadFile;
using test::TEnvGuard;
using test::TScratchFolder;
using test::WriteFile;

struct TChildResult {
  int ExitCode = -1;
  std::string Stderr;
};

// Runs Program with Args and TMPDIR=TmpDir, its standard error in a file.
TChildResult RunChild(const std::string& Program, const std::vector<std::string>& Args,
                      const std::string& TmpDir, const std::string& ErrFile) {
  std::vector<std::string> ArgStore{Program};
  ArgStore.insert(ArgStore.end(), Args.begin(), Args.end());
  std::vector<char*> Argv;
  for (auto& A : ArgStore) Argv.push_back(A.data());
  Argv.push_back(nullptr);

  std::vector<std::string> EnvStore;
  for (char** E = environ; *E != nullptr; ++E) {
    if (std::strncmp(*E, "TMPDIR=", 7) != 0) EnvStore.emplace_back(*E);
  }
  EnvStore.push_back("TMPDIR=" + TmpDir);
  std::vector<char*> Envp;
  for (auto& E : EnvStore) Envp.push_back(E.data());
  Envp.push_back(nullptr);

  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_addopen(&Actions, 2, ErrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t Pid = 0;
  const int Rc = posix_spawn(&Pid, Program.c_str(), &Actions, nullptr, Argv.data(), Envp.data());
  posix_spawn_file_actions_destroy(&Actions);
  if (Rc != 0) throw std::system_error(Rc, std::generic_category(), "posix_spawn " + Program);

  int Status = 0;
  while (::waitpid(Pid, &Status, 0) < 0) {
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
  }
  TChildResult Result;
  Result.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
  Result.Stderr = ReadFile(ErrFile);
  return Result;
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override { Env = std::make_unique<TEnvGuard>("TMPDIR", Tmp.Path()); }
  void TearDown() override {
    StartupRelease();
    RegisterMediaEngine(TMediaEngineKind::Flash, nullptr);
    RegisterMediaEngine(TMediaEngineKind::RealMedia, nullptr);
    RegisterMediaEngine(TMediaEngineKind::MediaPlayer, nullptr);
  }

  TScratchFolder Tmp;  // the system temporary folder for the start-up
  std::unique_ptr<TEnvGuard> Env;
};

TEST_F(StartupTest, ProgramWithoutPackageExitsCleanly) {
  TScratchFolder Logs;
  const auto Result =
      RunChild(KINORA_EXE, {"/s", "--ignored", "-c:1234"}, Tmp.Path(), Logs.Path() + "/stderr");
  EXPECT_EQ(Result.ExitCode, 0);
  EXPECT_EQ(Result.Stderr, "");
  // Its private temporary folder is gone again.
  EXPECT_TRUE(fs::is_empty(Tmp.Path()));
}

TEST_F(StartupTest, FileWithoutPackage) {
  TScratchFolder Home;
  const std::string Program = Home.Path() + "/saver";
  WriteFile(Program, std::string("\x7f" "ELF not really a program, and no package behind it", 50));

  StartupAcquire(Program);
  ASSERT_NE(Package, nullptr);
  EXPECT_EQ(Package->FileName, Program);
  EXPECT_EQ(PackageFileName, Program);
  EXPECT_EQ(Package->ShowList.Count(), 0);
  EXPECT_EQ(Package->MusicList.Count(), 0);
  EXPECT_EQ(ProgramFolder, Home.Path());
  EXPECT_EQ(RunMode, 0);
  EXPECT_EQ(FlashAvailable, 0);
  EXPECT_EQ(RealAvailable, 0);
  EXPECT_EQ(MediaPlayerAvailable, 0);

  // TempFolder is a fresh private folder inside the system one.
  const std::string Made = TempFolder;
  EXPECT_EQ(fs::path(Made).parent_path().string(), Tmp.Path());
  struct stat St {};
  ASSERT_EQ(::stat(Made.c_str(), &St), 0);
  EXPECT_TRUE(S_ISDIR(St.st_mode));
  EXPECT_EQ(St.st_mode & 07777, 0700u);
  WriteFile(Made + "/extracted.jpg", "picture");

  EXPECT_EQ(StartupRelease(), 0);
  EXPECT_EQ(Package, nullptr);
  EXPECT_FALSE(fs::exists(Made));
  // The program file itself is left alone.
  EXPECT_TRUE(fs::exists(Program));
}

TEST_F(StartupTest, RealExecutableWithoutPackage) {
  const std::string Program = fs::canonical(KINORA_EXE).string();
  StartupAcquire(Program);
  ASSERT_NE(Package, nullptr);
  EXPECT_EQ(PackageFileName, Program);
  EXPECT_EQ(Package->ShowList.Count(), 0);
  EXPECT_EQ(Package->MusicList.Count(), 0);
  EXPECT_EQ(ProgramFolder, fs::path(Program).parent_path().string());
  EXPECT_EQ(StartupRelease(), 0);

  EXPECT_EQ(RunStartup(Program), 0);
  EXPECT_EQ(Package, nullptr);
  EXPECT_TRUE(fs::is_empty(Tmp.Path()));
}

TEST_F(StartupTest, ProbesFillTheFlags) {
  RegisterMediaEngine(TMediaEngineKind::Flash, [] { return std::make_unique<TMediaEngine>(); });
  RegisterMediaEngine(TMediaEngineKind::RealMedia,
                      []() -> std::unique_ptr<TMediaEngine> { throw std::runtime_error("broken"); });
  RegisterMediaEngine(TMediaEngineKind::MediaPlayer, [] { return std::make_unique<TMediaEngine>(); });
  StartupAcquire(fs::canonical(KINORA_EXE).string());
  EXPECT_EQ(FlashAvailable, 1);
  EXPECT_EQ(RealAvailable, 0);
  EXPECT_EQ(MediaPlayerAvailable, 1);
}

TEST_F(StartupTest, FailureToMakeTheTempFolderReleasesThePackage) {
  TEnvGuard Missing("TMPDIR", Tmp.Path() + "/missing");
  EXPECT_THROW(RunStartup(fs::canonical(KINORA_EXE).string()), std::system_error);
  EXPECT_EQ(Package, nullptr);
}

}  // namespace
}  // namespace kinora
