// The player's rules that need no window: which input ends the show, the
// play order, where the caption sits and how its font record reads, and the
// painted background with a picture taken out of the package.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "package/FileStream.h"
#include "player/CaptionStyle.h"
#include "player/InputRules.h"
#include "player/PackageBackground.h"
#include "player/PlayOrder.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace kinora {
namespace {

using K = TInputKind;

// Each case builds fresh rules from its own settings and asks about one input; the case names tell
// which part of the settings triple switches keys, the mouse or Flash's hold on the mouse off.
// Escape still closes with keys disabled. Flash taking the mouse only keeps a click from closing
// while the current item is Flash; a click over another item, or a key over Flash, still closes.
TEST(InputRules, WhichInputCloses) {
  struct TCase {
    const char* Name;
    TInputSettings Settings;
    bool Flash;
    K Kind;
    int32_t Key;
    bool Closes;
  } Cases[] = {
      {"any key", {}, false, K::ikKeyDown, 65, true},
      {"key with keys disabled", {false, true, false}, false, K::ikKeyDown, 65, false},
      {"escape with keys disabled", {false, true, false}, false, K::ikKeyDown, kVirtualKeyEscape, true},
      {"click", {}, false, K::ikButtonDown, 0, true},
      {"click with mouse disabled", {true, false, false}, false, K::ikButtonDown, 0, false},
      {"key with mouse disabled", {true, false, false}, false, K::ikKeyDown, 65, true},
      {"click on Flash that takes the mouse", {false, false, true}, true, K::ikButtonDown, 0, false},
      {"click on Flash, mouse not given to it", {}, true, K::ikButtonDown, 0, true},
      {"click on another item, Flash takes the mouse", {false, false, true}, false, K::ikButtonDown, 0, true},
      {"key on Flash that takes the mouse", {false, false, true}, true, K::ikKeyDown, 65, true},
      {"anything else", {}, false, K::ikOther, 0, false},
  };
  // The position {100, 100} only matters for moves, and no case here is a move, so it never
  // changes a result.
  for (const TCase& C : Cases) {
    TInputRules Rules(C.Settings);
    EXPECT_EQ(Rules.ShouldClose(C.Kind, C.Key, C.Flash, {100, 100}), C.Closes) << C.Name;
  }
}

// With the reference at (1023, 767), an offset of 5 on an axis keeps the show running and 6 ends
// it. Each axis is checked on its own: 5 on both axes is about 7 px in a straight line and still
// stays.
TEST(InputRules, MovementIsMeasuredFromTheFirstPositionPerAxis) {
  TInputRules Rules({});
  Rules.TakeReference({1023, 767});
  EXPECT_FALSE(Rules.ShouldClose(K::ikMouseMove, 0, false, {1018, 767}));  // 5 px: stays
  EXPECT_FALSE(Rules.ShouldClose(K::ikMouseMove, 0, false, {1023, 762}));
  EXPECT_FALSE(Rules.ShouldClose(K::ikMouseMove, 0, false, {1018, 762}));  // 5 on both axes
  EXPECT_TRUE(Rules.ShouldClose(K::ikMouseMove, 0, false, {1017, 767}));   // 6 px: closes
  EXPECT_TRUE(Rules.ShouldClose(K::ikMouseMove, 0, false, {1023, 761}));
  // The reference never follows the pointer: slow drifting ends the show too.
  EXPECT_TRUE(Rules.ShouldClose(K::ikMouseMove, 0, false, {1017, 767}));
  // The closing moves have left the stored origin where TakeReference put it.
  EXPECT_EQ(Rules.MouseOriginX(), 1023);
}

// Without TakeReference the first move supplies the reference, but a coordinate of 0 counts as not
// yet taken, so only y = 300 is stored and origin x stays 0.
TEST(InputRules, ZeroIsNeverTakenAsReference) {
  TInputRules Rules({});
  // The first move reaches the test with x = 0: y is taken, x waits.
  EXPECT_FALSE(Rules.ShouldClose(K::ikMouseMove, 0, false, {0, 300}));
  EXPECT_EQ(Rules.MouseOriginX(), 0);
  EXPECT_EQ(Rules.MouseOriginY(), 300);
  // Here x = 40 becomes the reference. Then 45 is 5 away and stays, while 46 is 6 away and closes,
  // even with y back at exactly 300.
  EXPECT_FALSE(Rules.ShouldClose(K::ikMouseMove, 0, false, {40, 303}));  // x taken now
  EXPECT_FALSE(Rules.ShouldClose(K::ikMouseMove, 0, false, {45, 305}));
  EXPECT_TRUE(Rules.ShouldClose(K::ikMouseMove, 0, false, {46, 300}));
}

// Both rule sets see the same 490 px jump. Moves never close with the mouse disabled. With Flash
// taking the mouse they are ignored only over Flash and close over any other item.
TEST(InputRules, MovesAreIgnoredWhenTheMouseIsNotWatched) {
  TInputRules Disabled({true, false, false});
  Disabled.TakeReference({500, 500});
  EXPECT_FALSE(Disabled.ShouldClose(K::ikMouseMove, 0, false, {10, 10}));
  TInputRules ForFlash({false, false, true});
  ForFlash.TakeReference({500, 500});
  EXPECT_FALSE(ForFlash.ShouldClose(K::ikMouseMove, 0, true, {10, 10}));
  EXPECT_TRUE(ForFlash.ShouldClose(K::ikMouseMove, 0, false, {10, 10}));
}

// Starting from -1, repeat order walks a 3-item list as 0, 1, 2 and wraps from 2 back to 0.
TEST(PlayOrder, RepeatRandomAndUnknown) {
  TRandom Random(7);
  std::vector<int32_t> Seen;
  int32_t Index = -1;
  for (int I = 0; I < 7; ++I) Seen.push_back(Index = NextItemIndex(poRepeat, Index, 3, Random));
  EXPECT_EQ(Seen, (std::vector<int32_t>{0, 1, 2, 0, 1, 2, 0}));

  // 200 draws over 5 items must all stay inside [0, 5) and together reach every index.
  std::set<int32_t> Drawn;
  for (int I = 0; I < 200; ++I) {
    const int32_t N = NextItemIndex(poRandom, 0, 5, Random);
    ASSERT_GE(N, 0);
    ASSERT_LT(N, 5);
    Drawn.insert(N);
  }
  EXPECT_EQ(Drawn.size(), 5u);
  // A one-item list can only draw 0.
  for (int I = 0; I < 20; ++I) EXPECT_EQ(NextItemIndex(poRandom, 0, 1, Random), 0);
  // Order 7 is neither repeat nor random, so the index comes back unchanged.
  EXPECT_EQ(NextItemIndex(7, 2, 3, Random), 2);    // unknown order: stays
  EXPECT_EQ(NextItemIndex(7, -1, 3, Random), -1);  // ... even outside the list
}

// Codes 0 to 6 map one to one onto the table: 0 hides the caption, 1 to 3 dock it at the top and 4
// to 6 at the bottom, each trio aligned left, centre, right.
TEST(CaptionStyle, LocationsDockAndAlign) {
  using D = TCaptionDock;
  using A = TCaptionAlign;
  const TCaptionPlace Expected[7] = {{false, D::cdNone, A::caLeft},  {true, D::cdTop, A::caLeft},
                                     {true, D::cdTop, A::caCenter},  {true, D::cdTop, A::caRight},
                                     {true, D::cdBottom, A::caLeft}, {true, D::cdBottom, A::caCenter},
                                     {true, D::cdBottom, A::caRight}};
  // A default place for each code keeps one iteration's result from leaking into the next.
  for (uint8_t L = 0; L <= 6; ++L) {
    TCaptionPlace Place;
    ApplyCaptionLocation(L, Place);
    EXPECT_EQ(Place, Expected[L]) << int(L);
  }
  // Any other value changes nothing.
  TCaptionPlace Place{true, D::cdBottom, A::caRight};
  // Codes past 6, up to 255, leave a preset place exactly as it was.
  ApplyCaptionLocation(7, Place);
  EXPECT_EQ(Place, (TCaptionPlace{true, D::cdBottom, A::caRight}));
  ApplyCaptionLocation(255, Place);
  EXPECT_EQ(Place, (TCaptionPlace{true, D::cdBottom, A::caRight}));
}

// Plain values keep red in the low byte, so 0xFF8000 gives blue 255, green 128 and red 0. With the
// top bit set, the low byte is read as a system colour index instead, and an index with no colour
// falls back to black.
TEST(CaptionStyle, FontColoursAndSizes) {
  EXPECT_EQ(FontColorPixel(0x0000FF), RGBPixel(255, 0, 0));  // stored as 0x00BBGGRR
  EXPECT_EQ(FontColorPixel(0xFF8000), RGBPixel(0, 128, 255));
  EXPECT_EQ(FontColorPixel(0x80000008), RGBPixel(0, 0, 0));        // window text
  EXPECT_EQ(FontColorPixel(0x80000005), RGBPixel(255, 255, 255));  // window
  EXPECT_EQ(FontColorPixel(0x800000FF), RGBPixel(0, 0, 0));        // no such system colour
  // Positive point sizes become pixels at about 4/3, rounded: 8 gives 11, 12 gives 16, 20 gives
  // 27, 1 gives 1. Zero gets the 8-point result, 11. A negative size is taken as pixels, so -14
  // gives 14. Results are capped at 2048, and the cap also catches INT32_MIN, whose negation would
  // overflow.
  struct {
    int32_t Size, Pixels;
  } Sizes[] = {{8, 11}, {12, 16}, {20, 27}, {0, 11}, {-14, 14}, {1, 1}, {100000, 2048}, {INT32_MIN, 2048}};
  for (const auto& S : Sizes) EXPECT_EQ(FontPixelSize(S.Size), S.Pixels) << S.Size;
}

// Every test gets its own scratch folder with an empty tmp subfolder, which receives the temporary
// picture copy and is checked for emptiness afterwards.
class PackageBackgroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = Scratch.Path();
    fs::create_directories(Folder / "tmp");
  }
  test::TScratchFolder Scratch;
  fs::path Folder;
};

TEST_F(PackageBackgroundTest, EmbeddedPictureIsPaintedAndItsCopyRemoved) {
  // A 2x1 picture (red, blue) lying 100 bytes into the package file.
  const std::string Junk(100, 'x');
  const std::string Ppm = std::string("P6\n2 1\n255\n") + std::string("\xff\0\0\0\0\xff", 6);
  // The trailing "tail" bytes mean the picture can only be read correctly by honouring both its
  // position and its size, not by reading to the end of the file.
  const fs::path PackagePath = Folder / "saver";
  std::ofstream(PackagePath, std::ios::binary) << Junk << Ppm << "tail";
  TSingleFile Package;
  Package.BackgroundMode = 2;
  Package.BackgroundPicture = "..\\pictures\\back.ppm";  // only the last component is used
  Package.BackgroundPicturePosition = 100;
  Package.BackgroundPictureSize = static_cast<int32_t>(Ppm.size());
  Package.BackgroundPictureMode = 0;  // stretched
  TBitmap Canvas;
  // A 2x1 picture stretched over 64x32 fills the left half red and the right half blue. Columns 5
  // and 60 sample each half, and the mask drops the alpha byte.
  PaintPackageBackground(Package, PackagePath.string(), (Folder / "tmp").string(), 64, 32, Canvas);
  ASSERT_EQ(Canvas.Width(), 64);
  ASSERT_EQ(Canvas.Height(), 32);
  EXPECT_EQ(Canvas.Pixel(5, 16) & 0xFFFFFF, RGBPixel(255, 0, 0));
  EXPECT_EQ(Canvas.Pixel(60, 16) & 0xFFFFFF, RGBPixel(0, 0, 255));
  EXPECT_TRUE(fs::is_empty(Folder / "tmp"));  // the temporary copy is gone
  // The ..\pictures part of the name must not create a folder beside tmp.
  EXPECT_FALSE(fs::exists(Folder / "pictures"));
}

// An empty package path works here because a colour background reads nothing from the package.
// Only the corner pixel (9, 9) is checked.
TEST_F(PackageBackgroundTest, GradientAndColourNeedNoPicture) {
  TSingleFile Package;
  Package.BackgroundMode = 0;
  Package.BackgroundColor = 0x00FF00;
  TBitmap Canvas;
  PaintPackageBackground(Package, "", (Folder / "tmp").string(), 10, 10, Canvas);
  EXPECT_EQ(Canvas.Pixel(9, 9) & 0xFFFFFF, RGBPixel(0, 255, 0));
}

// The file error reaches the caller and tmp is still empty, so no partial copy is left behind.
TEST_F(PackageBackgroundTest, MissingPackageFileRaises) {
  TSingleFile Package;
  Package.BackgroundMode = 2;
  Package.BackgroundPicture = "back.ppm";
  Package.BackgroundPicturePosition = 0;
  Package.BackgroundPictureSize = 10;
  TBitmap Canvas;
  EXPECT_THROW(PaintPackageBackground(Package, (Folder / "absent").string(), (Folder / "tmp").string(), 10, 10, Canvas),
               EFileError);
  EXPECT_TRUE(fs::is_empty(Folder / "tmp"));
}

}  // namespace
}  // namespace kinora
