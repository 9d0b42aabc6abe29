/*
 * Tests the platform helpers: the temp folder taken from TMPDIR, the private temp folder's mode
 * and removal, the program path, cutting a path to its folder, opening addresses, media engine
 * probes and the screen size provider. Environment variables are set per scope through TEnvGuard.
 * The OpenUrl tests put a stub xdg-open first on PATH that records its arguments to files. The
 * probe and screen tests register factories and providers in state held outside the test object,
 * and they clear it again afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/MediaEngines.h"
#include "platform/OpenUrl.h"
#include "platform/ProgramPath.h"
#include "platform/Screen.h"
#include "platform/TempFolder.h"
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

// ---- GetTempFolder --------------------------------------------------------

TEST(GetTempFolder, RemovesExactlyOneTrailingSlash) {
  // "/var/tmp//" becomes "/var/tmp/": this shows that only one slash is dropped, and the space
  // case shows nothing else is touched.
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"/tmp/", "/tmp"},
      {"/tmp", "/tmp"},
      {"/var/tmp//", "/var/tmp/"},
      {"/some where/x/", "/some where/x"},
  };
  for (const auto& [Value, Expected] : Cases) {
    // Each case sets TMPDIR only inside its own iteration.
    TEnvGuard Env("TMPDIR", Value);
    EXPECT_EQ(GetTempFolder(), Expected) << "TMPDIR=" << Value;
  }
}

TEST(GetTempFolder, FallsBackToTmp) {
  {
    // An unset TMPDIR and an empty one both fall back to /tmp.
    TEnvGuard Env("TMPDIR", std::nullopt);
    EXPECT_EQ(GetTempFolder(), "/tmp");
  }
  {
    TEnvGuard Env("TMPDIR", std::string());
    EXPECT_EQ(GetTempFolder(), "/tmp");
  }
}

// ---- TPrivateTempFolder ---------------------------------------------------

TEST(PrivateTempFolder, IsPrivateAndRemovedWithItsContents) {
  TScratchFolder Scratch;
  // The trailing slash must be dropped, since the parent check below compares against the path
  // without it.
  TEnvGuard Env("TMPDIR", Scratch.Path() + "/");
  std::string Made;
  {
    TPrivateTempFolder Folder;
    Made = Folder.Path();
    const fs::path P(Made);
    EXPECT_EQ(P.parent_path().string(), Scratch.Path());
    const std::string Name = P.filename().string();
    EXPECT_EQ(Name.rfind("kinora-", 0), 0u) << Name;
    // The same length as "kinora-XXXXXX" means exactly six characters were filled in after the
    // prefix.
    EXPECT_EQ(Name.size(), std::string("kinora-XXXXXX").size()) << Name;

    struct stat St {};
    ASSERT_EQ(::stat(Made.c_str(), &St), 0);
    EXPECT_TRUE(S_ISDIR(St.st_mode));
    // Masking with 07777 keeps the setuid, setgid and sticky bits too, so the mode must be exactly
    // 0700.
    EXPECT_EQ(St.st_mode & 07777, 0700u);

    // What the program puts there goes with it.
    fs::create_directory(P / "sub");
    WriteFile((P / "sub" / "movie.avi").string(), "data");
    WriteFile((P / "download.tmp").string(), "data");

    // A second folder made at the same time gets its own name.
    TPrivateTempFolder Other;
    EXPECT_NE(Other.Path(), Made);
  }
  EXPECT_FALSE(fs::exists(Made));
  // An empty scratch folder shows that nothing else was left behind either.
  EXPECT_TRUE(fs::is_empty(Scratch.Path()));
}

TEST(PrivateTempFolder, RemoveIsFinal) {
  TScratchFolder Scratch;
  TEnvGuard Env("TMPDIR", Scratch.Path());
  TPrivateTempFolder Folder;
  const std::string Made = Folder.Path();
  Folder.Remove();
  EXPECT_FALSE(fs::exists(Made));
  // Remove clears the path, and calling it again must neither fail nor throw.
  EXPECT_TRUE(Folder.Path().empty());
  Folder.Remove();
}

TEST(PrivateTempFolder, ThrowsWhenItCannotBeMade) {
  TScratchFolder Scratch;
  TEnvGuard Env("TMPDIR", Scratch.Path() + "/missing");
  // A TMPDIR whose folder does not exist makes construction throw.
  EXPECT_THROW(TPrivateTempFolder(), std::system_error);
}

// ---- ProgramPath / FolderOf ------------------------------------------------

TEST(ProgramPath, IsThisTestExecutable) {
  const std::string Path = ProgramPath();
  // The result is compared in canonical form, so symlinks and relative parts in the known
  // executable path do not matter.
  EXPECT_EQ(Path, fs::canonical(KINORA_PLATFORM_TESTS_EXE).string());
  EXPECT_EQ(fs::path(Path).filename(), "kinora_platform_tests");
}

TEST(FolderOf, DropsTheNameAndTheSeparator) {
  EXPECT_EQ(FolderOf("/usr/lib/kinora/kinora"), "/usr/lib/kinora");
  EXPECT_EQ(FolderOf("/home/a b/saver.scr"), "/home/a b");
  // A trailing separator counts as the last one, so "/a/b/" gives "/a/b".
  EXPECT_EQ(FolderOf("/a/b/"), "/a/b");
  EXPECT_EQ(FolderOf("relative/kinora"), "relative");
  EXPECT_EQ(FolderOf("kinora"), "");
  EXPECT_EQ(FolderOf(""), "");
}

TEST(FolderOf, RootKeepsItsSeparator) {
  EXPECT_EQ(FolderOf("/kinora"), "/");
  EXPECT_EQ(FolderOf("/"), "/");
}

// ---- OpenUrl -----------------------------------------------------------------

// Children of this process right now, running or zombie. A child that has
// been reaped is gone from /proc.
int ChildProcesses() {
  int Count = 0;
  const std::string Me = std::to_string(::getpid());
  std::error_code Ec;
  // The error code keeps an unreadable /proc from throwing, so the count comes out as zero.
  for (const auto& Entry : fs::directory_iterator("/proc", Ec)) {
    const std::string Name = Entry.path().filename().string();
    // Only entries with all-digit names are processes.
    if (Name.empty() || Name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string Stat = ReadFile((Entry.path() / "stat").string());
    // The command name in parentheses may itself contain spaces or ')', so the last ')' marks its
    // end.
    const auto Close = Stat.rfind(')');
    if (Close == std::string::npos || Close + 4 > Stat.size()) continue;
    // After ") " come the state and the parent's pid.
    const std::string Rest = Stat.substr(Close + 4);
    const std::string Parent = Rest.substr(0, Rest.find(' '));
    if (Parent == Me) ++Count;
  }
  return Count;
}

class OpenUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string Script = Bin.Path() + "/xdg-open";
    // The script writes the argument count and then each argument ended by a NUL into a .part file
    // named by its own pid, and it renames the file only when done, so Calls never sees a
    // half-written record.
    WriteFile(Script,
              "#!/bin/sh\n"
              "out='" +
                  Out.Path() +
                  "'/call.$$\n"
                  "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > \"$out.part\"\n"
                  "mv \"$out.part\" \"$out\"\n");
    // The owner needs the exec bit for a PATH lookup to run the script.
    fs::permissions(Script, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const char* OldPath = std::getenv("PATH");
    // The stub folder goes first, so it is found before any real xdg-open. The guard is made here
    // because Bin's path is only known now, and as the last member it is destroyed before the
    // folders.
    Path = std::make_unique<TEnvGuard>("PATH", Bin.Path() + ":" + (OldPath ? OldPath : "/usr/bin:/bin"));
  }

  std::vector<fs::path> Calls() const {
    std::vector<fs::path> Result;
    for (const auto& Entry : fs::directory_iterator(Out.Path())) {
      if (Entry.path().extension() != ".part") Result.push_back(Entry.path());
    }
    return Result;
  }

  // Waits (at most ten seconds) until some call has been recorded.
  bool WaitForCall() const {
    for (int I = 0; I < 1000; ++I) {
      if (!Calls().empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  TScratchFolder Bin;
  TScratchFolder Out;
  std::unique_ptr<TEnvGuard> Path;
};

TEST_F(OpenUrlTest, HandsTheAddressOverAsOneUnchangedArgument) {
  // The address is full of shell metacharacters, quotes, a backslash and a newline. A record of
  // "1\n" plus the address and one NUL proves it arrived as one argument, unchanged and
  // uninterpreted.
  const std::string Address = "http://example.com/a b/it's \"here\";rm -rf /tmp/x&y=$(id)|`id` *?\\ \n~end";
  EXPECT_TRUE(OpenUrl(Address));
  ASSERT_TRUE(WaitForCall());
  const auto Recorded = Calls();
  ASSERT_EQ(Recorded.size(), 1u);
  EXPECT_EQ(ReadFile(Recorded[0].string()), "1\n" + Address + std::string(1, '\0'));

  // The child is reaped in the background: once it has ended, not even a
  // zombie of it stays behind.
  int Children = -1;
  // The loop polls for up to ten seconds (1000 × 10 ms) for the child to be reaped.
  for (int I = 0; I < 1000 && Children != 0; ++I) {
    Children = ChildProcesses();
    if (Children != 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(Children, 0);
}

TEST_F(OpenUrlTest, RefusesOptionsAndEmptyAddresses) {
  EXPECT_FALSE(OpenUrl("-x"));
  EXPECT_FALSE(OpenUrl("--help"));
  EXPECT_FALSE(OpenUrl(""));
  // This ten-character string holds an embedded NUL.
  EXPECT_FALSE(OpenUrl(std::string("http://a\0b", 10)));
  // A good address afterwards is the only call that arrives.
  EXPECT_TRUE(OpenUrl("http://example.com/-x"));
  ASSERT_TRUE(WaitForCall());
  // The extra wait lets any call that was wrongly started arrive before the count.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto Recorded = Calls();
  ASSERT_EQ(Recorded.size(), 1u);
  EXPECT_EQ(ReadFile(Recorded[0].string()), std::string("1\nhttp://example.com/-x") + '\0');
}

TEST(OpenUrl, FalseWhenXdgOpenIsMissing) {
  TScratchFolder Empty;
  // An empty folder as PATH means xdg-open cannot be found.
  TEnvGuard Path("PATH", Empty.Path());
  EXPECT_FALSE(OpenUrl("http://example.com/"));
}

// ---- Media engine probes ---------------------------------------------------

class FakeEngine : public TMediaEngine {
 public:
  // The instance count is kept through the reference, so the test can see destruction.
  explicit FakeEngine(int& Alive) : FAlive(Alive) { ++FAlive; }
  ~FakeEngine() override { --FAlive; }

 private:
  int& FAlive;
};

class ProbeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Registrations outlive the fixture, so every kind is cleared after each test.
    RegisterMediaEngine(TMediaEngineKind::Flash, nullptr);
    RegisterMediaEngine(TMediaEngineKind::RealMedia, nullptr);
    RegisterMediaEngine(TMediaEngineKind::MediaPlayer, nullptr);
  }
};

// With nothing registered, every probe is false.
TEST_F(ProbeTest, NoEngineInThisBuild) {
  EXPECT_FALSE(ProbeFlash());
  EXPECT_FALSE(ProbeRealMedia());
  EXPECT_FALSE(ProbeMediaPlayer());
}

TEST_F(ProbeTest, RegisteredEngineIsCreatedAndFreed) {
  int Alive = 0;
  int Made = 0;
  RegisterMediaEngine(TMediaEngineKind::RealMedia, [&] {
    ++Made;
    return std::make_unique<FakeEngine>(Alive);
  });
  EXPECT_TRUE(ProbeRealMedia());
  EXPECT_EQ(Made, 1);
  // Made at 1 and Alive back at 0 show the probe built one engine and then freed it.
  EXPECT_EQ(Alive, 0);
  EXPECT_FALSE(ProbeFlash());
  EXPECT_FALSE(ProbeMediaPlayer());
}

// A std exception, a thrown int and a null engine each make the probe false.
TEST_F(ProbeTest, ThrowingOrEmptyFactoryIsFalse) {
  RegisterMediaEngine(TMediaEngineKind::Flash,
                      []() -> std::unique_ptr<TMediaEngine> { throw std::runtime_error("no engine"); });
  RegisterMediaEngine(TMediaEngineKind::MediaPlayer, []() -> std::unique_ptr<TMediaEngine> { throw 42; });
  RegisterMediaEngine(TMediaEngineKind::RealMedia, [] { return std::unique_ptr<TMediaEngine>(); });
  EXPECT_FALSE(ProbeFlash());
  EXPECT_FALSE(ProbeMediaPlayer());
  EXPECT_FALSE(ProbeRealMedia());
}

TEST_F(ProbeTest, UnregisteringRemovesTheEngine) {
  int Alive = 0;
  RegisterMediaEngine(TMediaEngineKind::MediaPlayer, [&] { return std::make_unique<FakeEngine>(Alive); });
  EXPECT_TRUE(ProbeMediaPlayer());
  // Registering nullptr removes the factory.
  RegisterMediaEngine(TMediaEngineKind::MediaPlayer, nullptr);
  EXPECT_FALSE(ProbeMediaPlayer());
}

// ---- Screen size provider ----------------------------------------------------

TEST(ScreenSize, ProviderIsAskedAtEveryCall) {
  int Calls = 0;
  // The provider counts its calls, so 801 and then 802 prove the size is not cached.
  SetScreenSizeProvider([&] {
    ++Calls;
    return TScreenSize{800 + Calls, 600};
  });
  EXPECT_EQ(PrimaryScreenSize(), (TScreenSize{801, 600}));
  EXPECT_EQ(PrimaryScreenSize(), (TScreenSize{802, 600}));
  SetScreenSizeProvider(nullptr);
  // Without a provider the size is {0, 0}.
  EXPECT_EQ(PrimaryScreenSize(), (TScreenSize{0, 0}));
}

}  // namespace
}  // namespace kinora
