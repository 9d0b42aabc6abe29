// DecodeJpeg on JPEG files written at test time by GraphicsMagick's gm and
// ffmpeg: colours of a known picture, the size chosen for the scaled decode,
// damaged data, a header that claims an absurd size, and how close the
// scaled decode comes to decoding at full size and resampling.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "PictureFixtures.h"
#include "graphics/Resample.h"
#include "graphics/pictures/Jpeg.h"

namespace kinora::test {
namespace {

constexpr const char* kFfmpeg = "ffmpeg -nostdin -loglevel error -y";

// A picture of flat patches of 16 x 16 pixels, each of its own colour. The
// patches fill whole blocks of the JPEG (8 x 8, and 16 x 16 for subsampled
// colour), so inside a patch the decoded colour depends only on the
// quantisation of the block averages.
constexpr int32_t kPatch = 16;

TPixel PatchColour(int32_t PX, int32_t PY, bool Grey) {
  const auto R = static_cast<uint8_t>(30 + 50 * PX);
  const auto G = static_cast<uint8_t>(230 - 60 * PY);
  const auto B = static_cast<uint8_t>(20 + (37 * (PX + 3 * PY)) % 220);
  return Grey ? RGBPixel(R, R, R) : RGBPixel(R, G, B);
}

TBitmap PatchPicture(int32_t W, int32_t H, bool Grey) {
  TBitmap B(W, H);
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) B.SetPixel(X, Y, PatchColour(X / kPatch, Y / kPatch, Grey));
  return B;
}

std::string Rgb(TPixel P) {
  return std::to_string(Red(P)) + "," + std::to_string(Green(P)) + "," + std::to_string(Blue(P));
}

// Whether pixel X of a row of Width lies at least Margin pixels away from
// the edges between patches (the picture's own edges do not count).
bool AwayFromPatchEdges(int32_t X, int32_t Width, int32_t Margin) {
  const int32_t In = X % kPatch;
  const bool LeftNeighbour = X >= kPatch;
  const bool RightNeighbour = X - In + kPatch < Width;
  return (!LeftNeighbour || In >= Margin) && (!RightNeighbour || In < kPatch - Margin);
}

// Every pixel away from patch edges is within Tolerance of Expected in each
// channel, and every pad byte is 0.
::testing::AssertionResult PatchesMatch(const TBitmap& Actual, const TBitmap& Expected, int Tolerance, int Margin) {
  if (Actual.Width() != Expected.Width() || Actual.Height() != Expected.Height())
    return ::testing::AssertionFailure() << "size " << Actual.Width() << "x" << Actual.Height();
  for (int32_t Y = 0; Y < Expected.Height(); ++Y)
    for (int32_t X = 0; X < Expected.Width(); ++X) {
      const TPixel A = Actual.Pixel(X, Y), E = Expected.Pixel(X, Y);
      if ((A >> 24) != 0) return ::testing::AssertionFailure() << "pad byte of (" << X << ", " << Y << ") is set";
      if (!AwayFromPatchEdges(X, Expected.Width(), Margin) || !AwayFromPatchEdges(Y, Expected.Height(), Margin))
        continue;
      if (std::abs(Red(A) - Red(E)) > Tolerance || std::abs(Green(A) - Green(E)) > Tolerance ||
          std::abs(Blue(A) - Blue(E)) > Tolerance)
        return ::testing::AssertionFailure()
               << "pixel (" << X << ", " << Y << ") is " << Rgb(A) << ", expected " << Rgb(E);
    }
  return ::testing::AssertionSuccess();
}

// Reads a binary P6 file with maxval 255 (what gm writes); empty on anything else.
TBitmap ReadPpm(const std::string& Path) {
  const TBytes Bytes = ReadBytes(Path);
  size_t At = 0;
  auto Field = [&]() -> int64_t {
    while (At < Bytes.size() && std::isspace(Bytes[At])) ++At;
    int64_t V = -1;
    while (At < Bytes.size() && std::isdigit(Bytes[At])) V = (V < 0 ? 0 : V * 10) + (Bytes[At++] - '0');
    return V;
  };
  if (Bytes.size() < 2 || Bytes[0] != 'P' || Bytes[1] != '6') return {};
  At = 2;
  const int64_t W = Field(), H = Field(), Max = Field();
  ++At;
  if (W <= 0 || H <= 0 || Max != 255 || Bytes.size() < At + static_cast<size_t>(W * H * 3)) return {};
  TBitmap B(static_cast<int32_t>(W), static_cast<int32_t>(H));
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X, At += 3) B.SetPixel(X, Y, RGBPixel(Bytes[At], Bytes[At + 1], Bytes[At + 2]));
  return B;
}

struct TColourCase {
  const char* Label;
  int32_t Width, Height;
  bool Grey;
  const char* Command;  // makes out.jpg from in.ppm
  int Tolerance;
  int Margin;  // pixels next to a patch edge that are not compared
  // Compared with gm's own decoding of the file rather than with the
  // source, for colour conversions that do not round-trip.
  bool AgainstToolDecode = false;
};

void PrintTo(const TColourCase& Row, std::ostream* Out) { *Out << Row.Label; }

const TColourCase kColourCases[] = {
    {"4:4:4, quality 95", 64, 48, false, "gm convert in.ppm -quality 95 -sampling-factor 1x1 out.jpg", 4, 0},
    // Colour is stored at half resolution and interpolated back, so it
    // blends across patch edges.
    {"4:2:0, quality 95", 64, 48, false, "gm convert in.ppm -quality 95 -sampling-factor 2x2 out.jpg", 4, 2},
    {"progressive", 64, 48, false, "gm convert in.ppm -quality 95 -sampling-factor 1x1 -interlace Line out.jpg", 4, 0},
    {"greyscale", 64, 48, true, "gm convert in.ppm -quality 95 -colorspace Gray out.jpg", 3, 0},
    {"odd size, partial blocks at the edges", 67, 45, false,
     "gm convert in.ppm -quality 95 -sampling-factor 2x2 out.jpg", 4, 2},
    {"written by ffmpeg", 64, 48, false, "{ffmpeg} -i in.ppm -q:v 2 -pix_fmt yuvj444p out.jpg", 6, 0},
    // TurboJPEG refuses CMYK; these go to GraphicsMagick. gm's conversion
    // from RGB to CMYK and back changes colours by up to 60.
    {"CMYK", 64, 48, false, "gm convert in.ppm -quality 95 -colorspace CMYK out.jpg", 2, 0, true},
};

class JpegColourTest : public ::testing::TestWithParam<TColourCase> {};

TEST_P(JpegColourTest, DecodesTheKnownPicture) {
  const TColourCase& Case = GetParam();
  TScratchFolder Folder;
  const TBitmap Source = PatchPicture(Case.Width, Case.Height, Case.Grey);
  WritePnm(Folder / "in.ppm", Source, TSource::Colour);
  std::string Command = Case.Command;
  if (auto At = Command.find("{ffmpeg}"); At != std::string::npos) Command.replace(At, 8, kFfmpeg);
  ASSERT_TRUE(Folder.Run(Command)) << Folder.CommandLog();

  TBitmap Out;
  DecodeJpeg(ReadBytes(Folder / "out.jpg"), Out);
  if (!Case.AgainstToolDecode) {
    EXPECT_TRUE(PatchesMatch(Out, Source, Case.Tolerance, Case.Margin));
    return;
  }
  ASSERT_TRUE(Folder.Run("gm convert out.jpg -colorspace RGB ref.ppm")) << Folder.CommandLog();
  const TBitmap Reference = ReadPpm(Folder / "ref.ppm");
  ASSERT_FALSE(Reference.Empty());
  EXPECT_TRUE(PatchesMatch(Out, Reference, Case.Tolerance, Case.Margin));
}

INSTANTIATE_TEST_SUITE_P(Files, JpegColourTest, ::testing::ValuesIn(kColourCases));

// Decoding into a bitmap that held a larger picture reuses its memory and
// must leave nothing of the old picture visible.
TEST(JpegTest, DecodesIntoABitmapThatHeldALargerPicture) {
  TScratchFolder Folder;
  const TBitmap Source = PatchPicture(64, 48, false);
  WritePnm(Folder / "in.ppm", Source, TSource::Colour);
  ASSERT_TRUE(Folder.Run("gm convert in.ppm -quality 95 -sampling-factor 1x1 out.jpg")) << Folder.CommandLog();
  TBitmap Out(300, 200);
  Out.Fill(0xFFFFFFFF);
  DecodeJpeg(ReadBytes(Folder / "out.jpg"), Out);
  EXPECT_TRUE(PatchesMatch(Out, Source, 4, 0));
}

// The decoded size for a fit hint: the strongest of 1/8, 1/4 and 1/2 whose
// size (rounded up) is still at least the fitted size, where the fit is
// width first (w = box width, h = H * box width / W rounded), then the
// height capped (w = w * box height / h rounded, h = box height).
struct TScaleCase {
  const char* Label;
  int32_t Width, Height;
  TDecodeHint Hint;
  int32_t DecodedWidth, DecodedHeight;
};

void PrintTo(const TScaleCase& Row, std::ostream* Out) { *Out << Row.Label; }

const TScaleCase kScaleCases[] = {
    {"no hint: full size", 4000, 3000, {}, 4000, 3000},
    {"fit 1440x1080: 1/2 gives 2000x1500, 1/4 only 1000x750", 4000, 3000, {true, 1920, 1080}, 2000, 1500},
    {"fit 720x540: 1/4 gives 1000x750, 1/8 only 500x375", 4000, 3000, {true, 960, 540}, 1000, 750},
    {"fit 400x300: 1/8 gives 500x375", 4000, 3000, {true, 400, 300}, 500, 375},
    {"fit exactly half: 1/2", 2000, 1500, {true, 1000, 750}, 1000, 750},
    // h = 1500 * 1001 / 2000 = 751 > 750, so w = 1001 * 750 / 751 = 1000: half.
    {"box 1001x750: the capped fit is 1000x750", 2000, 1500, {true, 1001, 750}, 1000, 750},
    {"fit 1002x752, wider than half: full size", 2000, 1500, {true, 1002, 752}, 2000, 1500},
    {"enlarged: full size", 1000, 750, {true, 1920, 1080}, 1000, 750},
    // Fit 1500x1000 (2001 * 1500 / 3001 = 1000.2); 1/2 rounds up to 1501x1001.
    {"odd sides round up", 3001, 2001, {true, 1500, 1000}, 1501, 1001},
    // Fit: h = 1920 * 1920 / 1080 = 3413 > 1080, so w = 1920 * 1080 / 3413 = 608.
    {"portrait, 1/2 would be narrower than 608", 1080, 1920, {true, 1920, 1080}, 1080, 1920},
    {"portrait 2160x3840: 1/2 is 1080x1920", 2160, 3840, {true, 1920, 1080}, 1080, 1920},
    {"a hint without a box: full size", 4000, 3000, {true, 0, 0}, 4000, 3000},
};

// The pictures are made once per size for the whole table.
class JpegScaleTest : public ::testing::TestWithParam<TScaleCase> {
 protected:
  static void SetUpTestSuite() { Folder = std::make_unique<TScratchFolder>(); }
  static void TearDownTestSuite() { Folder.reset(); }

  static TBytes PictureOfSize(int32_t Width, int32_t Height) {
    const std::string Size = std::to_string(Width) + "x" + std::to_string(Height);
    const std::string Name = Size + ".jpg";
    if (!std::filesystem::exists(*Folder / Name) &&
        !Folder->Run("gm convert -size " + Size + " gradient:#203040-#a0c0e0 -quality 80 " + Name))
      return {};
    return ReadBytes(*Folder / Name);
  }

  static inline std::unique_ptr<TScratchFolder> Folder;
};

TEST_P(JpegScaleTest, DecodesAtTheChosenSize) {
  const TScaleCase& Case = GetParam();
  const TBytes Picture = PictureOfSize(Case.Width, Case.Height);
  ASSERT_FALSE(Picture.empty()) << Folder->CommandLog();
  TBitmap Out;
  DecodeJpeg(Picture, Out, Case.Hint);
  EXPECT_EQ(Out.Width(), Case.DecodedWidth);
  EXPECT_EQ(Out.Height(), Case.DecodedHeight);
}

INSTANTIATE_TEST_SUITE_P(Hints, JpegScaleTest, ::testing::ValuesIn(kScaleCases));

// A small valid JPEG for the damage tests, 256 x 192 patches.
TBytes SmallJpeg(TScratchFolder& Folder) {
  WritePnm(Folder / "in.ppm", PatchPicture(256, 192, false), TSource::Colour);
  if (!Folder.Run("gm convert in.ppm -quality 90 -sampling-factor 1x1 out.jpg")) return {};
  return ReadBytes(Folder / "out.jpg");
}

// Offset of the header segment with marker FF Code, walking the segments
// from the start marker up to the scan header (FF DA); npos when absent.
size_t FindSegment(const TBytes& Bytes, uint8_t Code) {
  size_t At = 2;
  while (At + 4 <= Bytes.size() && Bytes[At] == 0xFF) {
    if (Bytes[At + 1] == Code) return At;
    if (Bytes[At + 1] == 0xDA) break;
    At += 2 + (static_cast<size_t>(Bytes[At + 2]) << 8 | Bytes[At + 3]);
  }
  return std::string::npos;
}

// The frame header (baseline FF C0 or progressive FF C2) with its height
// and width replaced.
TBytes WithFrameSize(TBytes Bytes, unsigned Width, unsigned Height) {
  size_t At = FindSegment(Bytes, 0xC0);
  if (At == std::string::npos) At = FindSegment(Bytes, 0xC2);
  if (At == std::string::npos) return {};
  // FF C0, length (2), precision (1), height (2), width (2), big-endian.
  Bytes[At + 5] = static_cast<uint8_t>(Height >> 8);
  Bytes[At + 6] = static_cast<uint8_t>(Height);
  Bytes[At + 7] = static_cast<uint8_t>(Width >> 8);
  Bytes[At + 8] = static_cast<uint8_t>(Width);
  return Bytes;
}

TEST(JpegTest, DamagedDataIsRejectedWithAOneLineReason) {
  TScratchFolder Folder;
  const TBytes Good = SmallJpeg(Folder);
  ASSERT_FALSE(Good.empty()) << Folder.CommandLog();
  const size_t ScanStart = FindSegment(Good, 0xDA);
  ASSERT_NE(ScanStart, std::string::npos);

  std::mt19937 Random(7);
  TBytes Noise(4096);
  for (uint8_t& B : Noise) B = static_cast<uint8_t>(Random());
  TBytes MarkerThenNoise = Noise;
  MarkerThenNoise[0] = 0xFF;
  MarkerThenNoise[1] = 0xD8;

  struct TDamage {
    const char* Label;
    TBytes Bytes;
  };
  const TDamage Cases[] = {
      {"empty", {}},
      {"text", {'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'E', 'G'}},
      {"noise", Noise},
      {"start marker, then noise", MarkerThenNoise},
      {"cut inside the headers", TBytes(Good.begin(), Good.begin() + 40)},
      {"cut before the compressed data", TBytes(Good.begin(), Good.begin() + static_cast<ptrdiff_t>(ScanStart))},
      {"height 0", WithFrameSize(Good, 256, 0)},
      {"width 0", WithFrameSize(Good, 0, 192)},
  };
  for (const TDamage& Case : Cases) {
    SCOPED_TRACE(Case.Label);
    TBitmap Out;
    try {
      DecodeJpeg(Case.Bytes, Out);
      ADD_FAILURE() << "decoded as " << Out.Width() << "x" << Out.Height();
    } catch (const EPictureError& Error) {
      const std::string Reason = Error.what();
      EXPECT_EQ(Reason.rfind("JPEG: ", 0), 0u) << Reason;
      EXPECT_GT(Reason.size(), 6u);
      EXPECT_EQ(Reason.find('\n'), std::string::npos) << Reason;
    }
    // A failure leaves nothing behind: the next picture still decodes,
    // scaled in TurboJPEG (GraphicsMagick would give the full size).
    TBitmap Next;
    DecodeJpeg(Good, Next, {true, 128, 96});
    EXPECT_EQ(Next.Width(), 128);
  }
}

// A header that claims an absurd size fails on the size alone, before any
// memory is taken: 60000 x 60000 is 3.6 gigapixels, 30000 x 20000 is 600
// megapixels, both above the 400 megapixel limit; 65535 x 65535 is beyond
// what the decoder reads at all.
TEST(JpegTest, AbsurdDeclaredSizeFailsCleanly) {
  TScratchFolder Folder;
  const TBytes Good = SmallJpeg(Folder);
  ASSERT_FALSE(Good.empty()) << Folder.CommandLog();
  const struct {
    unsigned Width, Height;
    const char* Reason;
  } Cases[] = {{60000, 60000, "too large"}, {30000, 20000, "too large"}, {65535, 65535, "dimension"}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.Width) + "x" + std::to_string(Case.Height));
    const TBytes Patched = WithFrameSize(Good, Case.Width, Case.Height);
    ASSERT_FALSE(Patched.empty());
    TBitmap Out(16, 16);
    try {
      DecodeJpeg(Patched, Out);
      ADD_FAILURE() << "decoded";
    } catch (const EPictureError& Error) {
      EXPECT_NE(std::string(Error.what()).find(Case.Reason), std::string::npos) << Error.what();
    }
    EXPECT_EQ(Out.Width(), 16);  // untouched
  }
}

// A file cut inside its compressed data still decodes (TurboJPEG warns and
// fills the rest): the rows before the cut are those of the whole file.
TEST(JpegTest, FileCutInsideTheCompressedDataShowsWhatItHas) {
  TScratchFolder Folder;
  const TBytes Good = SmallJpeg(Folder);
  ASSERT_FALSE(Good.empty()) << Folder.CommandLog();
  TBitmap Whole;
  DecodeJpeg(Good, Whole);
  const size_t ScanStart = FindSegment(Good, 0xDA);
  const TBytes Cut(Good.begin(), Good.begin() + static_cast<ptrdiff_t>(ScanStart + (Good.size() - ScanStart) * 6 / 10));
  TBitmap Part;
  DecodeJpeg(Cut, Part);
  ASSERT_EQ(Part.Width(), Whole.Width());
  ASSERT_EQ(Part.Height(), Whole.Height());
  // The first quarter of the rows is well before the cut (at 60% of the data).
  for (int32_t Y = 0; Y < Whole.Height() / 4; ++Y)
    for (int32_t X = 0; X < Whole.Width(); ++X) ASSERT_EQ(Part.Pixel(X, Y), Whole.Pixel(X, Y)) << X << ", " << Y;
  // Something past the cut is not the picture.
  const int32_t Last = Whole.Height() - 1;
  bool Differs = false;
  for (int32_t X = 0; X < Whole.Width(); ++X) Differs |= Part.Pixel(X, Last) != Whole.Pixel(X, Last);
  EXPECT_TRUE(Differs);
}

// The scaled decode against the full one on a photo-like picture (ffmpeg's
// Mandelbrot set: smooth gradients and fine detail) of 4000 x 3000 at
// quality 90 with colour subsampled 4:2:0, as cameras write: both paths
// are resampled to the fitted size and compared by PSNR.
class JpegScaledDecodeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Folder = std::make_unique<TScratchFolder>();
    const bool Made = Folder->Run(std::string(kFfmpeg) +
                                  " -f lavfi -i mandelbrot=size=4000x3000:maxiter=30 -frames:v 1 -f image2pipe"
                                  " -c:v ppm - | gm convert -quality 90 -sampling-factor 2x2 ppm:- photo.jpg");
    if (Made) Photo = ReadBytes(*Folder / "photo.jpg");
  }
  static void TearDownTestSuite() { Folder.reset(); }

  static inline std::unique_ptr<TScratchFolder> Folder;
  static inline TBytes Photo;
};

double Psnr(const TBitmap& A, const TBitmap& B) {
  double Sum = 0;
  for (int32_t Y = 0; Y < A.Height(); ++Y)
    for (int32_t X = 0; X < A.Width(); ++X) {
      const TPixel P = A.Pixel(X, Y), Q = B.Pixel(X, Y);
      for (const int D : {Red(P) - Red(Q), Green(P) - Green(Q), Blue(P) - Blue(Q)}) Sum += D * D;
    }
  const double Mse = Sum / (3.0 * A.Width() * A.Height());
  return Mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / Mse);
}

TEST_F(JpegScaledDecodeTest, ScaledDecodeLooksLikeTheFullOne) {
  ASSERT_FALSE(Photo.empty()) << Folder->CommandLog();
  TBitmap Full;
  DecodeJpeg(Photo, Full);
  ASSERT_EQ(Full.Width(), 4000);

  const struct {
    const char* Label;
    int32_t BoxW, BoxH;  // fitted size: the box's height at 4:3
    int32_t DecodedW;
  } Cases[] = {
      {"1/2 for 1440x1080", 1920, 1080, 2000},
      {"1/4 for 720x540", 960, 540, 1000},
      {"1/8 for 400x300", 400, 300, 500},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Label);
    const int32_t FitH = Case.BoxH;
    const int32_t FitW = FitH * 4 / 3;
    TBitmap Scaled;
    DecodeJpeg(Photo, Scaled, {true, Case.BoxW, Case.BoxH});
    ASSERT_EQ(Scaled.Width(), Case.DecodedW);
    TBitmap FromFull(FitW, FitH), FromScaled(FitW, FitH);
    ResampleImage(Full, FromFull);
    ResampleImage(Scaled, FromScaled);
    const double Db = Psnr(FromFull, FromScaled);
    RecordProperty(std::string("psnr_db_") + std::to_string(FitW), std::to_string(Db));
    std::printf("%s: PSNR %.2f dB\n", Case.Label, Db);
    EXPECT_GE(Db, 40.0);
  }
}

}  // namespace
}  // namespace kinora::test
