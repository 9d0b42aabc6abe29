// Shows without a package attached to the program: a folder of files played
// as it is, and a package file named on the command line.

#include "PlayerFixture.h"

namespace kinora::e2e {
namespace {

constexpr uint32_t kRed = 0xD02020, kGreen = 0x20D020, kBlue = 0x2020D0;

class FolderShowEndToEnd : public PlayerEndToEnd {
 protected:
  // The picture colour at the centre, or 0 while none of them is there.
  static uint32_t PictureAt(uint32_t Pixel) {
    for (uint32_t C : {kRed, kGreen, kBlue})
      if (Near(Pixel, C, 24)) return C;
    return 0;
  }

  // The first Count pictures to reach the centre, each counted once however
  // long it stays; fewer when they do not come within 30 s.
  std::vector<uint32_t> Watch(size_t Count) {
    std::vector<uint32_t> Seen;
    const int64_t Deadline = MonotonicMs() + 30000;
    while (Seen.size() < Count && MonotonicMs() < Deadline) {
      const uint32_t C = PictureAt(X->PixelAt(kCx, kCy));
      if (C != 0 && (Seen.empty() || Seen.back() != C)) Seen.push_back(C);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return Seen;
  }
};

// Three pictures in nested folders among files no show can play and a
// broken picture: the show plays the three in a random order, every one of
// them once before any comes again.
TEST_F(FolderShowEndToEnd, AFolderPlaysEveryPictureOnceBeforeARepeat) {
  const fs::path Photos = Scratch / "photos";
  fs::create_directories(Photos / "2025" / "summer");
  fs::create_directories(Photos / ".hidden");
  fs::rename(Scratch / JpegPicture("r.jpg", "0xD02020", 320, 240), Photos / "r.jpg");
  fs::rename(Scratch / JpegPicture("g.jpg", "0x20D020", 320, 240), Photos / "2025" / "g.jpg");
  fs::rename(Scratch / JpegPicture("b.jpg", "0x2020D0", 320, 240), Photos / "2025" / "summer" / "b.jpg");
  test::WriteFile((Photos / "broken.jpg").string(), "not a picture at all");
  test::WriteFile((Photos / "notes.txt").string(), "shopping list");
  fs::copy_file(Photos / "r.jpg", Photos / ".hidden" / "also-red.jpg");

  const TScreenPoint Pointer = X->Pointer();
  ASSERT_NO_FATAL_FAILURE(Start(KINORA_EXE, {0, 0}, 0, false,
                                {"--folder", Photos.string(), "--order", "random", "--interval", "1", "--transitions",
                                 "1", "--background", "#203040"}));
  const std::vector<uint32_t> Seen = Watch(6);
  ASSERT_EQ(Seen.size(), 6u) << "the show stopped changing";
  for (size_t Round : {0u, 3u}) {
    std::vector<uint32_t> Three(Seen.begin() + static_cast<long>(Round), Seen.begin() + static_cast<long>(Round) + 3);
    std::sort(Three.begin(), Three.end());
    EXPECT_EQ(Three, (std::vector<uint32_t>{kBlue, kGreen, kRed})) << "round " << Round / 3;
  }
  EXPECT_TRUE(Player->Running());
  X->Xdotool({"key", "a"});
  ExpectCleanEnd(Pointer);
}

// A shuffled show goes on across runs where the last one stopped: a run
// ended after two of three pictures starts the next run with the third.
TEST_F(FolderShowEndToEnd, AShuffledShowGoesOnWhereTheLastRunStopped) {
  const fs::path Photos = Scratch / "photos";
  fs::create_directories(Photos);
  fs::rename(Scratch / JpegPicture("r.jpg", "0xD02020", 320, 240), Photos / "r.jpg");
  fs::rename(Scratch / JpegPicture("g.jpg", "0x20D020", 320, 240), Photos / "g.jpg");
  fs::rename(Scratch / JpegPicture("b.jpg", "0x2020D0", 320, 240), Photos / "b.jpg");
  ExtraEnv["XDG_STATE_HOME"] = (Scratch / "state").string();
  const std::vector<std::string> Arguments = {"--folder", Photos.string(), "--order", "random", "--interval",
                                              "1",        "--transitions", "1"};
  const TScreenPoint Pointer = X->Pointer();
  ASSERT_NO_FATAL_FAILURE(Start(KINORA_EXE, {0, 0}, 0, false, Arguments));
  const std::vector<uint32_t> First = Watch(2);
  X->Xdotool({"key", "a"});
  ASSERT_NO_FATAL_FAILURE(ExpectCleanEnd(Pointer));
  ASSERT_EQ(First.size(), 2u);

  ASSERT_NO_FATAL_FAILURE(Start(KINORA_EXE, {0, 0}, 0, false, Arguments));
  const std::vector<uint32_t> Second = Watch(1);
  X->Xdotool({"key", "a"});
  ASSERT_NO_FATAL_FAILURE(ExpectCleanEnd(Pointer));
  ASSERT_EQ(Second.size(), 1u);
  std::vector<uint32_t> All = {First[0], First[1], Second[0]};
  std::sort(All.begin(), All.end());
  EXPECT_EQ(All, (std::vector<uint32_t>{kBlue, kGreen, kRed})) << "the second run did not start with the third picture";
}

// A folder with nothing to play is refused with a message.
TEST_F(FolderShowEndToEnd, AFolderWithNothingToPlayIsRefused) {
  fs::create_directories(Scratch / "empty");
  test::WriteFile((Scratch / "empty" / "readme.txt").string(), "nothing here");
  auto Env = X->Environment();
  Env["TMPDIR"] = (Scratch / "tmp").string();
  Env["XDG_RUNTIME_DIR"] = (Scratch / "run").string();
  const std::string Log = (Scratch / "empty.log").string();
  EXPECT_EQ(RunCommand({KINORA_EXE, "--folder", (Scratch / "empty").string()}, Env, 20000, Log), 1);
  EXPECT_NE(test::ReadFile(Log).find("holds nothing a show can play"), std::string::npos) << test::ReadFile(Log);
  EXPECT_EQ(X->MappedWindows(), 0);
}

// --package plays the package another program carries, without copying it
// onto this one.
TEST_F(FolderShowEndToEnd, APackageFileNamedOnTheCommandLinePlays) {
  const std::string Red = JpegPicture("red.jpg", "0xD02020", kW, kH);
  const std::string Saver = MakePackage(Show(json::array({{{"Kind", 1}, {"Source", Red}}})));
  const std::vector<uint8_t> Before = test::ReadBytes(Saver);
  const std::vector<uint8_t> Program = test::ReadBytes(KINORA_EXE);
  const TScreenPoint Pointer = X->Pointer();
  ASSERT_NO_FATAL_FAILURE(Start(KINORA_EXE, {kCx, kCy}, kRed, true, {"--package", Saver}));
  X->Xdotool({"key", "a"});
  ExpectCleanEnd(Pointer);
  EXPECT_EQ(test::ReadBytes(Saver), Before);
  EXPECT_EQ(test::ReadBytes(KINORA_EXE), Program);
}

}  // namespace
}  // namespace kinora::e2e
