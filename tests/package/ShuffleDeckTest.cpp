// The kept place of a shuffled folder show: where it is kept, reading and
// writing it, and which order a run plays.

#include "package/ShuffleDeck.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/EnvGuard.h"
#include "support/Files.h"
#include "support/ScratchFolder.h"

namespace kinora {
namespace {

using test::TEnvGuard;
using test::TScratchFolder;

TEST(ShuffleDeck, ItIsKeptInTheStateFolderPerFolder) {
  TScratchFolder Dir;
  {
    TEnvGuard State("XDG_STATE_HOME", Dir.Path() + "/state");
    const std::string A = ShuffleDeckPath("/photos/a");
    EXPECT_EQ(A.rfind(Dir.Path() + "/state/kinora/shuffle/", 0), 0u) << A;
    EXPECT_EQ(ShuffleDeckPath("/photos/a/"), A);  // one folder, one deck
    EXPECT_EQ(ShuffleDeckPath("/photos/./a"), A);
    EXPECT_NE(ShuffleDeckPath("/photos/b"), A);
  }
  {
    TEnvGuard State("XDG_STATE_HOME", std::nullopt);
    TEnvGuard Home("HOME", Dir.Path());
    EXPECT_EQ(ShuffleDeckPath("/photos/a").rfind(Dir.Path() + "/.local/state/kinora/shuffle/", 0), 0u);
  }
  {
    TEnvGuard State("XDG_STATE_HOME", "relative/state");  // not a usable place
    TEnvGuard Home("HOME", std::nullopt);
    EXPECT_EQ(ShuffleDeckPath("/photos/a"), "");
    EXPECT_FALSE(SaveShuffleDeck("", {5, 1}));
  }
}

TEST(ShuffleDeck, WrittenDecksReadBackAndOthersDoNot) {
  TScratchFolder Dir;
  const std::string Path = Dir.Path() + "/deep/folder/deck";
  ASSERT_TRUE(SaveShuffleDeck(Path, {0xFFFFFFFFFFFFFFF1ULL, 7}));
  EXPECT_EQ(LoadShuffleDeck(Path), (TShuffleDeck{0xFFFFFFFFFFFFFFF1ULL, 7}));
  EXPECT_EQ(std::filesystem::status(Path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  for (const char* Text : {"", "seed 0\nshown 1\n", "seed 5\nshown -1\n", "shown 1\nseed 5\n", "seed x\nshown 1\n"}) {
    test::WriteFile(Path, Text);
    EXPECT_EQ(LoadShuffleDeck(Path), std::nullopt) << Text;
  }
  EXPECT_EQ(LoadShuffleDeck(Dir.Path() + "/missing"), std::nullopt);
}

TEST(ShuffleDeck, ARunGoesOnUntilEveryItemWasShown) {
  struct TCase {
    std::optional<TShuffleDeck> Kept;
    int64_t Count;
    TShuffleDeck Expected;
  };
  const TCase Cases[] = {
      {std::nullopt, 3, {99, 0}},                                          // the first run
      {TShuffleDeck{5, 0}, 3, {5, 0}},  {TShuffleDeck{5, 2}, 3, {5, 2}},   // one item left
      {TShuffleDeck{5, 3}, 3, {99, 0}},                                    // all shown: a new order
      {TShuffleDeck{5, 9}, 3, {99, 0}}, {TShuffleDeck{5, 2}, 2, {99, 0}},  // the folder lost items
      {TShuffleDeck{0, 1}, 3, {99, 0}},
  };
  for (const TCase& C : Cases) EXPECT_EQ(NextShuffleDeck(C.Kept, C.Count, 99), C.Expected);
  EXPECT_NE(NextShuffleDeck(std::nullopt, 3, 0).Seed, 0u);  // never the "none" seed
}

}  // namespace
}  // namespace kinora
