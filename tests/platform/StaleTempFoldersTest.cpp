// Private temporary folders left behind by killed players, and which of them
// the next start may remove.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

// The pid and start time of a process that has ended: a child that waits for
// its start time to be read and is then reaped.
std::pair<pid_t, unsigned long long> EndedProcess() {
  int Pipe[2];
  if (::pipe(Pipe) != 0) throw std::runtime_error("pipe");
  const pid_t Child = ::fork();
  if (Child == 0) {
    char Byte;
    ::close(Pipe[1]);
    (void)!::read(Pipe[0], &Byte, 1);
    ::_exit(0);
  }
  ::close(Pipe[0]);
  const std::optional<unsigned long long> Start = ProcessStartTime(Child);
  ::close(Pipe[1]);
  ::waitpid(Child, nullptr, 0);
  if (!Start) throw std::runtime_error("no start time for the child");
  return {Child, *Start};
}

class StaleTempFolders : public ::testing::Test {
 protected:
  // A kinora-* folder in the temporary folder with the given owner record
  // (none when empty).
  fs::path Folder(const std::string& Name, const std::string& Owner) {
    const fs::path P = fs::path(Tmp.Path()) / Name;
    fs::create_directory(P);
    if (!Owner.empty()) WriteFile((P / kTempFolderOwnerFile).string(), Owner);
    WriteFile((P / "movie.avi").string(), "data");
    return P;
  }
  static std::string Record(pid_t Pid, unsigned long long Start) {
    return std::to_string(Pid) + " " + std::to_string(Start) + "\n";
  }

  TScratchFolder Tmp;
  TEnvGuard Env{"TMPDIR", Tmp.Path()};
  const unsigned long long OwnStart = ProcessStartTime(::getpid()).value();
};

TEST(ProcessStartTime, NamesLiveProcessesOnly) {
  const std::optional<unsigned long long> Own = ProcessStartTime(::getpid());
  ASSERT_TRUE(Own.has_value());
  EXPECT_EQ(ProcessStartTime(::getpid()), Own);  // stable
  EXPECT_EQ(ProcessStartTime(EndedProcess().first), std::nullopt);
  EXPECT_EQ(ProcessStartTime(0), std::nullopt);
  EXPECT_EQ(ProcessStartTime(-1), std::nullopt);
}

TEST_F(StaleTempFolders, OnlyFoldersOfEndedOwnersGo) {
  const auto [EndedPid, EndedStart] = EndedProcess();
  const fs::path Ended = Folder("kinora-ended", Record(EndedPid, EndedStart));
  // Our own pid, started at another time: the pid was reused by a new process.
  const fs::path Reused = Folder("kinora-reused", Record(::getpid(), OwnStart + 1));
  const fs::path Live = Folder("kinora-live", Record(::getpid(), OwnStart));
  const fs::path Parent = Folder("kinora-parent", Record(::getppid(), ProcessStartTime(::getppid()).value()));
  const fs::path NoOwner = Folder("kinora-noowner", "");  // being made, or not ours to judge
  const fs::path Garbled = Folder("kinora-garbled", "not a record\n");
  const fs::path OtherName = Folder("other-ended", Record(EndedPid, EndedStart));

  EXPECT_EQ(RemoveStaleTempFolders(), 2);
  EXPECT_FALSE(fs::exists(Ended));
  EXPECT_FALSE(fs::exists(Reused));
  for (const fs::path& Kept : {Live, Parent, NoOwner, Garbled, OtherName})
    EXPECT_TRUE(fs::exists(Kept / "movie.avi")) << Kept;
  EXPECT_EQ(RemoveStaleTempFolders(), 0);
}

TEST_F(StaleTempFolders, LinksAreRemovedNotFollowed) {
  TScratchFolder Outside;
  WriteFile(Outside / "precious.txt", "keep");
  fs::create_directory(Outside / "dir");
  WriteFile(Outside / "dir/inner.txt", "keep");
  const auto [Pid, Start] = EndedProcess();
  const fs::path Stale = Folder("kinora-stale", Record(Pid, Start));
  fs::create_symlink(Outside / "precious.txt", Stale / "file-link");
  fs::create_symlink(Outside / "dir", Stale / "dir-link");
  fs::create_directory(Stale / "sub");
  fs::create_symlink(Outside.Path(), Stale / "sub" / "up");
  // A kinora-* name that is itself a link to a stale folder elsewhere is not ours.
  const fs::path Elsewhere = fs::path(Outside.Path()) / "kinora-elsewhere";
  fs::create_directory(Elsewhere);
  WriteFile((Elsewhere / kTempFolderOwnerFile).string(), Record(Pid, Start));
  fs::create_directory_symlink(Elsewhere, fs::path(Tmp.Path()) / "kinora-link");

  EXPECT_EQ(RemoveStaleTempFolders(), 1);
  EXPECT_FALSE(fs::exists(Stale));
  EXPECT_EQ(ReadFile(Outside / "precious.txt"), "keep");
  EXPECT_EQ(ReadFile(Outside / "dir/inner.txt"), "keep");
  EXPECT_TRUE(fs::exists(Elsewhere / kTempFolderOwnerFile));
  EXPECT_TRUE(fs::is_symlink(fs::path(Tmp.Path()) / "kinora-link"));
}

TEST_F(StaleTempFolders, OtherUsersFoldersAreKept) {
  // Needs a folder owned by another user: only root can make one here.
  if (::geteuid() != 0) GTEST_SKIP() << "making another user's folder needs root";
  const auto [Pid, Start] = EndedProcess();
  const fs::path Theirs = Folder("kinora-theirs", Record(Pid, Start));
  ASSERT_EQ(::chown(Theirs.c_str(), 65534, 65534), 0);
  EXPECT_EQ(RemoveStaleTempFolders(), 0);
  EXPECT_TRUE(fs::exists(Theirs / "movie.avi"));
}

TEST_F(StaleTempFolders, ANewFolderRecordsItsOwner) {
  TPrivateTempFolder Mine;
  EXPECT_EQ(ReadFile(Mine.Path() + "/" + kTempFolderOwnerFile), Record(::getpid(), OwnStart));
  EXPECT_EQ(RemoveStaleTempFolders(), 0);
  EXPECT_TRUE(fs::exists(Mine.Path()));
}

}  // namespace
}  // namespace kinora
