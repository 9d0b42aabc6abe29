/*
 * Checks two groups of path helpers. FileFound is run against a scratch folder holding one file
 * and one subfolder, and answers like a directory listing that takes wildcards. SafeFileName,
 * ExtractionPath and ProgramFolderFile are given fixed stored names and must turn each into one
 * plain last component under a given folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "package/FileFound.h"
#include "package/SafeName.h"

#include "support/Files.h"
#include "support/ScratchFolder.h"

namespace kinora {
namespace {

TEST(FileFound, SearchesLikeADirectoryListing) {
  test::TScratchFolder Dir;
  test::WriteBytes(Dir / "photo.jpg", {1});
  std::filesystem::create_directory(Dir / "folder");
  struct TCase {
    std::string Name;
    bool Found;
  } Cases[] = {
      {Dir / "photo.jpg", true},
      {Dir / "missing.jpg", false},
      {Dir / "folder", true},    // a folder is found
      {Dir / "folder/", false},  // a name ending with a separator is not
      {Dir / "folder\\", false},
      {Dir / "*.jpg", true},
      {Dir / "ph?to.*", true},
      {Dir / "*.png", false},
      {Dir / "[p]hoto.jpg", false},  // brackets are plain characters here
      {Dir / "*", true},
      {"", false},
  };
  // Each path is checked on its own and printed when it fails. Every case except the empty name
  // sits under the scratch folder, so only the last component and its pattern characters decide
  // the result.
  for (const TCase& C : Cases) EXPECT_EQ(FileFound(C.Name), C.Found) << C.Name;
}

// Stored names may use either separator, a drive letter or dot parts. Only the last plain
// component may survive. When nothing usable is left, as with '..', '.', 'a\\..' or a trailing
// separator, the name becomes 'item'.
TEST(SafeName, ExtractionNeverLeavesTheFolder) {
  struct TCase {
    std::string Stored, Safe;
  } Cases[] = {
      {"photo.jpg", "photo.jpg"},
      {"..\\..\\.bashrc", ".bashrc"},
      {"/etc/x", "x"},
      {"C:\\Pictures\\a b.jpg", "a b.jpg"},
      {"dir/sub\\name.avi", "name.avi"},
      {"..", "item"},
      {".", "item"},
      {"", "item"},
      {"folder\\", "item"},
      {"a\\..", "item"},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(SafeFileName(C.Stored), C.Safe) << C.Stored;
    // The extraction path is the folder, one slash and the safe name, so '..\\..\\.bashrc' lands
    // at '/tmp/k/.bashrc' and never above it.
    EXPECT_EQ(ExtractionPath("/tmp/k", C.Stored), "/tmp/k/" + C.Safe);
  }
}

TEST(SafeName, ProgramFolderNamesUseBackslashAsSeparator) {
  // Backslashes in the stored name become slashes under the folder, and a root folder '/' gets no
  // doubled slash.
  EXPECT_EQ(ProgramFolderFile("/opt/ss", "media\\clip.avi"), "/opt/ss/media/clip.avi");
  EXPECT_EQ(ProgramFolderFile("/", "clip.avi"), "/clip.avi");
}

}  // namespace
}  // namespace kinora
