// Image items off screen: where the picture lands on the frame, how long it
// stands, which transition style it gets, and what a failure leaves behind.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "player/ImageFrame.h"
#include "player/ImagePreparer.h"
#include "player/SelectTransition.h"
#include "support/ScratchFolder.h"
#include "support/SpecialFiles.h"

namespace kinora {
namespace {

constexpr TPixel kBack = RGBPixel(10, 20, 30), kPic = RGBPixel(250, 200, 0);

TBitmap Solid(int32_t W, int32_t H, TPixel Color) {
  TBitmap B(W, H);
  B.Fill(Color);
  return B;
}

// The bounding box of the picture's pixels on the frame.
TRect PictureBox(const TBitmap& Frame) {
  TRect Box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int32_t Y = 0; Y < Frame.Height(); ++Y)
    for (int32_t X = 0; X < Frame.Width(); ++X)
      if ((Frame.Pixel(X, Y) & 0xFFFFFF) == kPic) {
        Box = {std::min(Box.Left, X), std::min(Box.Top, Y), std::max(Box.Right, X + 1), std::max(Box.Bottom, Y + 1)};
      }
  return Box;
}

TEST(ImageFrame, PlacementOnA1024x768Screen) {
  const TBitmap Background = Solid(1024, 768, kBack);
  TRandom Random(3);
  struct TCase {
    const char* Name;
    int32_t W, H;
    TImageLayout Layout;
    TRect Box;
  } Cases[] = {
      {"fitted", 640, 480, {true, false, false}, {0, 0, 1024, 768}},
      {"centred", 640, 480, {false, false, false}, {192, 144, 832, 624}},
      {"larger, cropped evenly", 2000, 1000, {false, false, false}, {0, 0, 1024, 768}},
  };
  for (const TCase& C : Cases) {
    const TRect Size = ScaledImageRect(C.W, C.H, C.Layout, 1024, 768);
    TBitmap Frame;
    ComposeImageFrame(Background, Solid(Size.Width(), Size.Height(), kPic), C.Layout, Random, Frame);
    EXPECT_EQ(PictureBox(Frame), C.Box) << C.Name;
  }
  // The 2000 x 1000 picture stands at (-488, -116): its middle column is on screen.
  TBitmap Marked = Solid(2000, 1000, kBack);
  for (int32_t Y = 0; Y < 1000; ++Y) Marked.SetPixel(488 + 512, Y, kPic);
  TBitmap Frame;
  ComposeImageFrame(Background, Marked, {}, Random, Frame);
  EXPECT_EQ(PictureBox(Frame), (TRect{512, 0, 513, 768}));
}

TEST(ImageFrame, TilesAndRandomPlaces) {
  const TBitmap Background = Solid(1024, 768, kBack);
  TBitmap Tile = Solid(100, 100, kBack);
  Tile.SetPixel(0, 0, kPic);  // one marked corner per copy
  TRandom Random(5);
  TBitmap Frame;
  ComposeImageFrame(Background, Tile, {false, true, false}, Random, Frame);
  int Copies = 0;
  for (int32_t Y = 0; Y < 768; ++Y)
    for (int32_t X = 0; X < 1024; ++X) Copies += (Frame.Pixel(X, Y) & 0xFFFFFF) == kPic;
  EXPECT_EQ(Copies, 11 * 8);

  for (int I = 0; I < 50; ++I) {
    ComposeImageFrame(Background, Solid(300, 200, kPic), {false, false, true}, Random, Frame);
    const TRect Box = PictureBox(Frame);
    EXPECT_EQ(Box.Width(), 300);
    EXPECT_GE(Box.Left, 0);
    EXPECT_LT(Box.Right, 1024);  // never touches the right or bottom edge
    EXPECT_LT(Box.Bottom, 768);
  }
}

TEST(ImageFrame, DisplayTimeLeft) {
  struct TCase {
    uint32_t Elapsed;
    int32_t Interval, Left;
  } Cases[] = {{300, 15, 14700}, {16000, 15, 100}, {15000, 15, 100}, {0, 0, 100}, {5, 1, 995}};
  for (const TCase& C : Cases) EXPECT_EQ(RemainingDisplayTime(C.Elapsed, C.Interval), C.Left) << C.Elapsed;
}

TEST(SelectTransition, ListOrderRandomAndEmpty) {
  TSingleFile Package;
  TStyleSelector Selector;
  TRandom Random(1);
  EXPECT_EQ(Selector.SelectTransition(Package, Random), 0);  // no styles: style 0

  Package.TransitionStyleCount = 2;
  Package.TransitionStyles[0] = 5;
  Package.TransitionStyles[1] = 7 + 256;  // only the low 8 bits count
  std::vector<int> Got;
  for (int I = 0; I < 5; ++I) Got.push_back(Selector.SelectTransition(Package, Random));
  EXPECT_EQ(Got, (std::vector<int>{5, 7, 5, 7, 5}));

  Package.TransitionOrder = 1;
  std::set<int> Seen;
  for (int I = 0; I < 100; ++I) Seen.insert(Selector.SelectTransition(Package, Random));
  EXPECT_EQ(Seen, (std::set<int>{5, 7}));

  Package.TransitionOrder = 2;
  EXPECT_EQ(Selector.SelectTransition(Package, Random), 0);
}

// Runs a command; the fixtures are made by tools from the system.

TEST(ImagePreparer, EmbeddedOutsideAndFailing) {
  const test::TScratchFolder Scratch;
  const std::filesystem::path Dir = Scratch.Path();
  const std::string Jpeg = (Dir / "pic.jpg").string();
  ASSERT_TRUE(Scratch.Run("gm convert -size 64x48 xc:'#FAC800' pic.jpg")) << Scratch.CommandLog();
  // A package file whose data are the JPEG at offset 0.
  TSingleFile Package;
  Package.ImageInterval = 15;
  TImagePreparer Preparer({&Package, Jpeg, Dir.string()});
  const TBitmap Background = Solid(320, 240, kBack);
  TRandom Random(1);
  uint32_t Clock = 1000;
  auto Tick = [&] { return Clock += 150; };
  TBitmap Frame;

  TItemRecord Embedded;
  Embedded.Kind = ikImage;
  Embedded.Location = 0;
  Embedded.Size = static_cast<int32_t>(std::filesystem::file_size(Jpeg));
  EXPECT_EQ(Preparer.PrepareImage(Embedded, Background, Random, Frame, Tick), 15000 - 150);
  const TRect Box = [&] {
    TRect B{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t Y = 0; Y < 240; ++Y)
      for (int32_t X = 0; X < 320; ++X)
        if (Frame.Pixel(X, Y) != kBack)
          B = {std::min(B.Left, X), std::min(B.Top, Y), std::max(B.Right, X + 1), std::max(B.Bottom, Y + 1)};
    return B;
  }();
  EXPECT_EQ(Box, (TRect{128, 96, 192, 144}));  // centred at its own size

  TItemRecord Missing;
  Missing.Location = kLocationOutsideFile;
  Missing.FileName = (Dir / "gone.png").string();
  EXPECT_GT(Preparer.PrepareImage(Missing, Background, Random, Frame, Tick), 0);
  EXPECT_EQ(Frame.Pixel(0, 0) & 0xFFFFFF, RGBPixel(0, 0, 0));  // a black screen in its place
  EXPECT_EQ(Frame.Pixel(319, 239) & 0xFFFFFF, RGBPixel(0, 0, 0));

  const TBitmap Before = Frame;
  TItemRecord Outside = Embedded;
  Outside.Location = 1 << 20;  // beyond the file
  EXPECT_EQ(Preparer.PrepareImage(Outside, Background, Random, Frame, Tick), -1);
  TItemRecord Unknown;
  Unknown.Location = kLocationOutsideFile;
  Unknown.FileName = (Dir / "pic.xyz").string();
  std::filesystem::copy_file(Jpeg, Unknown.FileName, std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(Preparer.PrepareImage(Unknown, Background, Random, Frame, Tick), -1);
  EXPECT_TRUE(Frame == Before);  // a failure leaves the last frame alone
}

TEST(ImagePreparer, FittedSizeComesFromTheStoredSize) {
  // 1280 x 721 fitted into 320 x 240 is 320 x 180; decoded at a quarter
  // (320 x 181) and fitted from that size it would be one row taller.
  const test::TScratchFolder Scratch;
  const std::filesystem::path Dir = Scratch.Path();
  const std::string Jpeg = (Dir / "wide.jpg").string();
  ASSERT_TRUE(Scratch.Run("gm convert -size 1280x721 xc:'#FAC800' wide.jpg")) << Scratch.CommandLog();
  TSingleFile Package;
  Package.ImageEnlargeFit = 1;
  TImagePreparer Preparer({&Package, Jpeg, Dir.string()});
  TItemRecord Item;
  Item.Location = kLocationOutsideFile;
  Item.FileName = Jpeg;
  TRandom Random(1);
  TBitmap Frame;
  ASSERT_GT(Preparer.PrepareImage(Item, Solid(320, 240, kBack), Random, Frame, [] { return 0u; }), 0);
  int Rows = 0;
  for (int32_t Y = 0; Y < 240; ++Y) Rows += Frame.Pixel(160, Y) != kBack;
  EXPECT_EQ(Rows, 180);
}

// Packages made elsewhere embed JPEG only, but any format with a signature
// may be embedded; the data are decoded by it.
TEST(ImagePreparer, EmbeddedPicturesOfOtherFormats) {
  const test::TScratchFolder Scratch;
  TSingleFile Package;
  const TBitmap Background = Solid(320, 240, kBack);
  TRandom Random(1);
  for (const char* Name : {"pic.png", "pic.gif", "pic.bmp", "pic.tif"}) {
    ASSERT_TRUE(Scratch.Run(std::string("gm convert -size 64x48 xc:'#FAC800' ") + Name)) << Scratch.CommandLog();
    TImagePreparer Preparer({&Package, Scratch / Name, Scratch.Path()});
    TItemRecord Embedded;
    Embedded.Kind = ikImage;
    Embedded.Location = 0;
    Embedded.Size = static_cast<int32_t>(std::filesystem::file_size(Scratch / Name));
    TBitmap Frame;
    ASSERT_GT(Preparer.PrepareImage(Embedded, Background, Random, Frame, [] { return 0u; }), 0) << Name;
    EXPECT_EQ(PictureBox(Frame), (TRect{128, 96, 192, 144})) << Name;
  }
}

// A FIFO would block the worker for good and /dev/zero never ends: such
// outside items fail at once, like an unreadable picture.
TEST(ImagePreparer, SpecialOutsideFilesFailAtOnce) {
  const test::TScratchFolder Scratch;
  const test::TWatchdog Watchdog;
  TSingleFile Package;
  TImagePreparer Preparer({&Package, "", Scratch.Path()});
  TRandom Random(1);
  for (const std::string& Name : test::SpecialFiles(Scratch, ".jpg")) {
    TItemRecord Item;
    Item.Location = kLocationOutsideFile;
    Item.FileName = Name;
    TBitmap Frame;
    EXPECT_EQ(Preparer.PrepareImage(Item, Solid(32, 24, kBack), Random, Frame, [] { return 0u; }), -1) << Name;
  }
}

// One huge picture must not keep its memory for the rest of the show, while
// ordinary pictures keep reusing theirs.
TEST(ImagePreparer, AHugePictureGivesItsMemoryBack) {
  const test::TScratchFolder Scratch;
  ASSERT_TRUE(
      Scratch.Run("gm convert -size 2000x1500 xc:'#FAC800' huge.jpg && "
                  "gm convert -size 64x48 xc:'#FAC800' small.jpg"))
      << Scratch.CommandLog();
  TSingleFile Package;
  TImagePreparer Preparer({&Package, "", Scratch.Path()});
  const TBitmap Background = Solid(320, 240, kBack);
  TRandom Random(1);
  const auto Prepare = [&](const std::string& Name, bool Fit) {
    TItemRecord Item;
    Item.Location = kLocationOutsideFile;
    Item.FileName = Scratch / Name;
    TBitmap Frame;
    return Preparer.PrepareFrame(Item, Background, TImageLayout{Fit, false, false}, Random, Frame);
  };
  constexpr size_t kHugeBytes = 2000 * 1500 * sizeof(TPixel);

  ASSERT_EQ(Prepare("small.jpg", false), TPrepareStatus::psOk);
  const size_t Ordinary = Preparer.RetainedBytes();
  EXPECT_GT(Ordinary, 0u);
  ASSERT_EQ(Prepare("small.jpg", false), TPrepareStatus::psOk);
  EXPECT_EQ(Preparer.RetainedBytes(), Ordinary);

  // Shown at its own size: decoded in full, then released.
  ASSERT_EQ(Prepare("huge.jpg", false), TPrepareStatus::psOk);
  EXPECT_LT(Preparer.RetainedBytes(), kHugeBytes);
  ASSERT_EQ(Prepare("small.jpg", false), TPrepareStatus::psOk);
  EXPECT_LT(Preparer.RetainedBytes(), kHugeBytes / 4);

  // Fitted: decoded at a quarter (500 x 375), small enough to be kept.
  ASSERT_EQ(Prepare("huge.jpg", true), TPrepareStatus::psOk);
  EXPECT_GE(Preparer.RetainedBytes(), 500u * 375 * sizeof(TPixel));
  EXPECT_LT(Preparer.RetainedBytes(), kHugeBytes / 4);
}

}  // namespace
}  // namespace kinora
