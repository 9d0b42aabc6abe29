/*
 * Tests the start-up sequence that reads a package from a program file, makes a private temporary
 * folder, probes media engines into availability flags, runs the application hooks, and releases
 * everything again. The fixture points TMPDIR at a scratch folder, so any folder the start-up
 * makes or leaves behind can be checked. TearDown releases and clears the three engine
 * registrations, so globals such as Package, TempFolder and the flags do not carry over between
 * tests. The tests read those globals directly after StartupAcquire, and rely on StartupRelease or
 * RunStartup to clear them.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "package/ScreenSaverFile.h"
#include "platform/MediaEngines.h"
#include "platform/TempFolder.h"
#include "startup/Startup.h"
#include "support/EnvGuard.h"
#include "support/Files.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace kinora {
namespace {

using test::ReadFile;
using test::TEnvGuard;
using test::TScratchFolder;
using test::WriteFile;

class StartupTest : public ::testing::Test {
 protected:
  // TMPDIR is set before each test so the start-up's temporary folder lands inside Tmp, where the
  // tests can count and inspect it.
  void SetUp() override { Env = std::make_unique<TEnvGuard>("TMPDIR", Tmp.Path()); }
  void TearDown() override {
    // Also reached after tests that never release, such as the killed-player and probe tests, so
    // their temporary folder goes before Tmp is removed; after tests that already released, this
    // second call runs with nothing acquired.
    StartupRelease();
    // Passing nullptr clears the factories that ProbesFillTheFlags installs, so later tests see
    // every availability flag at 0.
    RegisterMediaEngine(TMediaEngineKind::Flash, nullptr);
    RegisterMediaEngine(TMediaEngineKind::RealMedia, nullptr);
    RegisterMediaEngine(TMediaEngineKind::MediaPlayer, nullptr);
  }

  TScratchFolder Tmp;  // the system temporary folder for the start-up
  // Held by pointer so that it is made in SetUp, after Tmp already has its path.
  std::unique_ptr<TEnvGuard> Env;
};

// A program file with no package data behind it still yields a Package, with empty lists and
// FileName set to the program.
TEST_F(StartupTest, FileWithoutPackage) {
  TScratchFolder Home;
  const std::string Program = Home.Path() + "/saver";
  // The file holds only the first 50 bytes of the literal.
  WriteFile(Program, std::string("\x7f"
                                 "ELF not really a program, and no package behind it",
                                 50));

  StartupAcquire(Program);
  ASSERT_NE(Package, nullptr);
  EXPECT_EQ(Package->FileName, Program);
  EXPECT_EQ(PackageFileName, Program);
  EXPECT_EQ(Package->ShowList.Count(), 0);
  EXPECT_EQ(Package->MusicList.Count(), 0);
  EXPECT_EQ(ProgramFolder, Home.Path());
  // With only a path given and no engines registered, the run mode and every availability flag
  // stay 0.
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
  // The mask keeps the permission bits and the setuid, setgid and sticky bits, and 0700 means only
  // the owner may enter or list the folder.
  EXPECT_EQ(St.st_mode & 07777, 0700u);
  // A file inside proves that the release below removes the folder together with its contents.
  WriteFile(Made + "/extracted.jpg", "picture");

  EXPECT_EQ(StartupRelease(), 0);
  EXPECT_EQ(Package, nullptr);
  EXPECT_FALSE(fs::exists(Made));
  // The program file itself is left alone.
  EXPECT_TRUE(fs::exists(Program));
}

TEST_F(StartupTest, RealExecutableWithoutPackage) {
  // The path is canonicalized so that comparisons with PackageFileName and ProgramFolder do not
  // fail on symlinks or relative paths.
  const std::string Program = fs::canonical(KINORA_STARTUP_TESTS_EXE).string();
  StartupAcquire(Program);
  ASSERT_NE(Package, nullptr);
  EXPECT_EQ(PackageFileName, Program);
  EXPECT_EQ(Package->ShowList.Count(), 0);
  EXPECT_EQ(Package->MusicList.Count(), 0);
  EXPECT_EQ(ProgramFolder, fs::path(Program).parent_path().string());
  EXPECT_EQ(StartupRelease(), 0);

  // RunStartup acquires and releases in one call, and the empty Tmp shows its folder was removed.
  EXPECT_EQ(RunStartup(Program), 0);
  EXPECT_EQ(Package, nullptr);
  EXPECT_TRUE(fs::is_empty(Tmp.Path()));
}

TEST_F(StartupTest, TheFolderOfAKilledPlayerIsRemovedAtTheNextStart) {
  // A player that made its folder and was killed before it could remove it.
  int Pipe[2];
  ASSERT_EQ(::pipe(Pipe), 0);
  // The child makes a folder, sends its path through the pipe, and then waits until SIGKILL, so
  // its destructor never runs and the folder stays.
  const pid_t Child = ::fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    TPrivateTempFolder Folder;
    (void)!::write(Pipe[1], Folder.Path().c_str(), Folder.Path().size());
    ::close(Pipe[1]);
    for (;;) ::pause();
  }
  ::close(Pipe[1]);
  char Buffer[512] = {};
  // Reading one byte less than the buffer size keeps a terminating zero.
  const ssize_t N = ::read(Pipe[0], Buffer, sizeof Buffer - 1);
  ::close(Pipe[0]);
  ::kill(Child, SIGKILL);
  ::waitpid(Child, nullptr, 0);
  // The check comes after kill and waitpid, so a failed read cannot leave the child running.
  ASSERT_GT(N, 0);
  const std::string Left(Buffer, static_cast<size_t>(N));
  ASSERT_TRUE(fs::is_directory(Left));

  // A new start-up removes the folder a dead process left; a count of 1 shows that only its own
  // fresh folder remains.
  StartupAcquire(fs::canonical(KINORA_STARTUP_TESTS_EXE).string());
  EXPECT_FALSE(fs::exists(Left));
  EXPECT_TRUE(fs::is_directory(TempFolder));
  EXPECT_EQ(std::distance(fs::directory_iterator(Tmp.Path()), fs::directory_iterator()), 1);
}

TEST_F(StartupTest, ProbesFillTheFlags) {
  // A throwing factory counts as unavailable: RealAvailable stays 0 and the exception does not
  // escape StartupAcquire.
  RegisterMediaEngine(TMediaEngineKind::Flash, [] { return std::make_unique<TMediaEngine>(); });
  RegisterMediaEngine(TMediaEngineKind::RealMedia,
                      []() -> std::unique_ptr<TMediaEngine> { throw std::runtime_error("broken"); });
  RegisterMediaEngine(TMediaEngineKind::MediaPlayer, [] { return std::make_unique<TMediaEngine>(); });
  StartupAcquire(fs::canonical(KINORA_STARTUP_TESTS_EXE).string());
  EXPECT_EQ(FlashAvailable, 1);
  EXPECT_EQ(RealAvailable, 0);
  EXPECT_EQ(MediaPlayerAvailable, 1);
}

TEST_F(StartupTest, ApplicationHooksRunInOrderAroundThePackage) {
  std::vector<std::string> Calls;
  // Each hook records whether Package exists when it runs: init before the package is attached,
  // window once the package and its temporary folder exist, finalize before the release.
  SetApplicationHooks({
      [&] { Calls.push_back(Package == nullptr ? "init" : "init with package"); },
      [&](uint8_t Mode) {
        // The window is made with everything it reads in place.
        Calls.push_back("window " + std::to_string(Mode) +
                        (Package != nullptr && fs::is_directory(TempFolder) ? " ready" : ""));
      },
      [&] { Calls.push_back("run"); },
      [&] { Calls.push_back(Package != nullptr ? "finalize before close" : "finalize after close"); },
  });
  EXPECT_EQ(RunStartup(fs::canonical(KINORA_STARTUP_TESTS_EXE).string()), 0);
  // Cleared so that no later start-up calls lambdas that hold a reference to Calls.
  SetApplicationHooks({});
  // The window hook receives mode 0 because no run mode was passed.
  EXPECT_EQ(Calls, (std::vector<std::string>{"init", "window 0 ready", "run", "finalize before close"}));
  EXPECT_EQ(Package, nullptr);
  EXPECT_TRUE(fs::is_empty(Tmp.Path()));
}

TEST_F(StartupTest, FailureToMakeTheTempFolderReleasesThePackage) {
  // This guard overrides the fixture's TMPDIR for this test; with a folder that does not exist,
  // making the temporary folder throws, and RunStartup must still drop the package it already
  // acquired.
  TEnvGuard Missing("TMPDIR", Tmp.Path() + "/missing");
  EXPECT_THROW(RunStartup(fs::canonical(KINORA_STARTUP_TESTS_EXE).string()), std::system_error);
  EXPECT_EQ(Package, nullptr);
}

// The run mode reaches the window hook, and a source named by the caller
// replaces the attached package; a source that refuses ends the start-up
// with everything released.
TEST_F(StartupTest, TheRunModeAndTheShowSourceComeFromTheCaller) {
  std::vector<std::string> Calls;
  // Empty hooks stand for init, run and finalize, and only the window call is recorded.
  SetApplicationHooks({{},
                       [&](uint8_t Mode) {
                         Calls.push_back("window " + std::to_string(Mode) + " " + Package->ScreenSaverName + " " +
                                         PackageFileName);
                       },
                       {},
                       {}});
  TShowSource Source;
  // The caller's source fills the TSingleFile in place of the package read from the program, and
  // PackageFileName follows its FileName.
  Source.OpenPackage = [](TSingleFile& P) {
    P.FileName = "/elsewhere/show.pkg";
    P.ScreenSaverName = "from the caller";
  };
  // kRunModeSettings reaches the window hook as 1.
  EXPECT_EQ(RunStartup(fs::canonical(KINORA_STARTUP_TESTS_EXE).string(), kRunModeSettings, Source), 0);
  EXPECT_EQ(Calls, (std::vector<std::string>{"window 1 from the caller /elsewhere/show.pkg"}));
  EXPECT_EQ(Package, nullptr);

  Calls.clear();
  // A source that throws lets the exception out of RunStartup before the window hook runs, and it
  // leaves no package or temporary folder behind.
  Source.OpenPackage = [](TSingleFile&) { throw std::runtime_error("no such package"); };
  EXPECT_THROW(RunStartup(fs::canonical(KINORA_STARTUP_TESTS_EXE).string(), kRunModeShow, Source), std::runtime_error);
  SetApplicationHooks({});
  EXPECT_TRUE(Calls.empty());
  EXPECT_EQ(Package, nullptr);
  EXPECT_TRUE(fs::is_empty(Tmp.Path()));
}

}  // namespace
}  // namespace kinora
