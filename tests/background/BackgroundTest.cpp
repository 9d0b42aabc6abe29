// The background painter: gradient steps and bands, pictures stretched,
// fitted and tiled, and repainting only on a real change.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "background/Background.h"
#include "graphics/pictures/Picture.h"
#include "support/Files.h"
#include "support/ScratchFolder.h"
#include "support/SpecialFiles.h"

namespace kinora {
namespace {

uint8_t Red(TPixel P) { return static_cast<uint8_t>(P >> 16); }

// Paints a white-to-black gradient of the given direction on W x H.
TBitmap Gradient(int32_t W, int32_t H, uint8_t Direction, uint32_t Begin = 0xFFFFFF, uint32_t End = 0) {
  TBitmap Canvas(W, H);
  Canvas.Fill(RGBPixel(1, 2, 3));
  TBackground B(Canvas, W, H);
  B.SetBeginColor(Begin);  // mode 1 is the initial mode: each change paints
  B.SetEndColor(End);
  B.SetDirection(Direction);
  B.Paint();
  return Canvas;
}

TEST(Background, GradientStepsAndBands) {
  const TBitmap Narrow = Gradient(100, 4, 0);
  EXPECT_EQ(Narrow.Pixel(0, 0) & 0xFFFFFF, RGBPixel(253, 253, 253));  // the begin colour never shows
  EXPECT_EQ(Narrow.Pixel(1, 3) & 0xFFFFFF, RGBPixel(250, 250, 250));
  EXPECT_EQ(Narrow.Pixel(99, 0) & 0xFFFFFF, RGBPixel(0, 0, 0));

  const TBitmap Wide = Gradient(1024, 2, 0);
  for (int32_t X = 0; X < 4; ++X) EXPECT_EQ(Red(Wide.Pixel(X, 0)), 254) << X;
  EXPECT_NE(Red(Wide.Pixel(4, 0)), 254);
  EXPECT_EQ(Red(Wide.Pixel(1023, 1)), 0);
  // 255 visible bands, each 4 or 5 columns wide, without gaps.
  int Bands = 1, Run = 1;
  for (int32_t X = 1; X < 1024; ++X) {
    if (Wide.Pixel(X, 0) == Wide.Pixel(X - 1, 0)) {
      ++Run;
      continue;
    }
    EXPECT_TRUE(Run == 4 || Run == 5) << X;
    ++Bands;
    Run = 1;
  }
  EXPECT_EQ(Bands, 255);

  // Right to left and bottom to top mirror the other two directions.
  const TBitmap Down = Gradient(3, 300, 2), Up = Gradient(3, 300, 3);
  const TBitmap Right = Gradient(300, 3, 0), Left = Gradient(300, 3, 1);
  for (int32_t I = 0; I < 300; ++I) {
    EXPECT_EQ(Up.Pixel(1, I), Down.Pixel(1, 299 - I)) << I;
    EXPECT_EQ(Left.Pixel(I, 1), Right.Pixel(299 - I, 1)) << I;
    EXPECT_EQ(Down.Pixel(0, I), Right.Pixel(I, 0)) << I;
  }
  EXPECT_EQ(Red(Up.Pixel(0, 299)), 254);  // step 1 touches the bottom edge

  // Equal colours: uniform. A direction beyond 3 paints nothing.
  const TBitmap Same = Gradient(50, 50, 2, 0x00336699, 0x00336699);
  for (int32_t Y = 0; Y < 50; ++Y) EXPECT_EQ(Same.Pixel(7, Y) & 0xFFFFFF, RGBPixel(0x99, 0x66, 0x33));
  const TBitmap None = Gradient(20, 20, 4);
  EXPECT_EQ(None.Pixel(10, 10), RGBPixel(1, 2, 3));
}

class TCountingBackground : public TBackground {
 public:
  using TBackground::TBackground;
  int Paints = 0;
  void Paint() override {
    ++Paints;
    TBackground::Paint();
  }
};

TEST(Background, SettersRepaintOnlyOnAChange) {
  TBitmap Canvas(10, 10);
  TCountingBackground B(Canvas, 10, 10);
  B.SetMode(1);
  B.SetBeginColor(0xFFFFFF);
  B.SetEndColor(0);
  B.SetDirection(0);
  B.SetColor(0);
  B.SetPictureFile("");
  B.SetPictureMode(0);
  EXPECT_EQ(B.Paints, 0);
  B.SetMode(0);
  B.SetColor(0x0000FF);
  B.SetPictureFile("a.png");
  B.SetPictureFile("A.png");  // case matters
  EXPECT_EQ(B.Paints, 4);
  EXPECT_EQ(Canvas.Pixel(5, 5) & 0xFFFFFF, RGBPixel(255, 0, 0));  // 0x00BBGGRR: red
}

// Writes a binary PPM of W x H whose left half is green, right half blue.
std::string WritePicture(const test::TScratchFolder& Folder, const std::string& Name, int W, int H) {
  std::string Ppm = "P6\n" + std::to_string(W) + " " + std::to_string(H) + "\n255\n";
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) Ppm += X < W / 2 ? std::string{0, char(200), 0} : std::string{0, 0, char(200)};
  test::WriteFile(Folder / Name, Ppm);
  return Folder / Name;
}

TEST(Background, PictureModes) {
  const test::TScratchFolder Folder;
  const std::string Path = WritePicture(Folder, "bg-200x100.ppm", 200, 100);
  struct TCase {
    uint8_t Mode;
    TPoint Probe;
    TPixel Expected;
  } Cases[] = {
      {1, {500, 127}, RGBPixel(0, 0, 0)},    // fitted: 1024 x 512 centred, black above
      {1, {500, 128}, RGBPixel(0, 200, 0)},  // first row of the picture
      {1, {600, 639}, RGBPixel(0, 0, 200)},  // last row, right half
      {1, {600, 640}, RGBPixel(0, 0, 0)},    // black below
      {0, {10, 0}, RGBPixel(0, 200, 0)},     // stretched over everything
      {0, {1000, 767}, RGBPixel(0, 0, 200)}, {2, {150, 99}, RGBPixel(0, 0, 200)},  // tiled from the top-left corner
      {2, {250, 100}, RGBPixel(0, 200, 0)},
  };
  for (const TCase& C : Cases) {
    TBitmap Canvas(1024, 768);
    Canvas.Fill(RGBPixel(9, 9, 9));
    TBackground B(Canvas, 1024, 768);
    B.SetPictureFile(Path);
    B.SetPictureMode(C.Mode);
    B.SetMode(2);  // paints
    EXPECT_EQ(Canvas.Pixel(C.Probe.X, C.Probe.Y) & 0xFFFFFF, C.Expected)
        << int(C.Mode) << " at " << C.Probe.X << "," << C.Probe.Y;
  }

  TBitmap Canvas(8, 8);
  Canvas.Fill(RGBPixel(9, 9, 9));
  TBackground Missing(Canvas, 8, 8);
  Missing.SetPictureFile("/nonexistent/picture.png");
  Missing.SetMode(2);
  EXPECT_EQ(Canvas.Pixel(4, 4) & 0xFFFFFF, RGBPixel(0, 0, 0));
}

// A picture file that is a FIFO or a device fails the paint at once, as an
// unreadable picture does, instead of blocking or reading without end.
TEST(Background, SpecialPictureFilesFailAtOnce) {
  const test::TScratchFolder Folder;
  const test::TWatchdog Watchdog;
  for (const std::string& Name : test::SpecialFiles(Folder, ".ppm")) {
    TBitmap Canvas(8, 8);
    TBackground B(Canvas, 8, 8);
    B.SetPictureFile(Name);
    EXPECT_THROW(B.SetMode(2), EPictureError) << Name;
  }
}

}  // namespace
}  // namespace kinora
