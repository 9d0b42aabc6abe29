/*
 * Fills the canvas area with a solid colour, a stepped gradient or a picture, chosen by the mode;
 * each setter stores its value and repaints at once. A gradient is drawn as up to 256 passes: each
 * puts its colour in FBrush and hands a pair of offsets to the band painter for the direction,
 * which turns them into a rectangle.
 */
#include "Background.h"

#include <algorithm>
#include <cmath>

#include "graphics/Draw.h"
#include "graphics/Placement.h"
#include "graphics/pictures/Picture.h"
#include "package/FileFound.h"

namespace kinora {

// The low byte is red and the high one blue: 0x00332211 gives red 0x11, green 0x22 and blue 0x33.
TPixel PixelOfColor(uint32_t Color) {
  return RGBPixel(static_cast<uint8_t>(Color), static_cast<uint8_t>(Color >> 8), static_cast<uint8_t>(Color >> 16));
}

TBackground::TBackground(TBitmap& Canvas, int32_t Width, int32_t Height)
    : FCanvas(Canvas), FWidth(Width), FHeight(Height) {}

template <typename T>
void TBackground::Set(T& Field, const T& Value) {
  // Equal values return without painting, so setting the same value twice repaints only once.
  if (Field == Value) return;
  Field = Value;
  Paint();
}

void TBackground::SetMode(uint8_t Value) { Set(FMode, Value); }
void TBackground::SetBeginColor(uint32_t Value) { Set(FBeginColor, Value); }
void TBackground::SetEndColor(uint32_t Value) { Set(FEndColor, Value); }
void TBackground::SetDirection(uint8_t Value) { Set(FDirection, Value); }
void TBackground::SetColor(uint32_t Value) { Set(FColor, Value); }
void TBackground::SetPictureFile(const std::string& Value) { Set(FPictureFile, Value); }
void TBackground::SetPictureMode(uint8_t Value) { Set(FPictureMode, Value); }

void TBackground::FillRect(const TRect& R, TPixel Color) {
  // Clipping is to the whole canvas, not to the FWidth by FHeight area.
  const TRect C = R.Intersected(FCanvas.Bounds());
  for (int32_t Y = C.Top; Y < C.Bottom; ++Y)
    std::fill(FCanvas.Scanline(Y) + C.Left, FCanvas.Scanline(Y) + C.Right, Color);
}

void TBackground::Paint() {
  // Mode 0 is a solid colour, 1 a gradient and 2 a picture; any other mode, like any other
  // direction, leaves the canvas as it was.
  switch (FMode) {
    case 0: FillRect({0, 0, FWidth, FHeight}, PixelOfColor(FColor)); break;
    case 1:
      switch (FDirection) {
        case 0: PaintGradient(FWidth, &TBackground::PaintBandRight, *this); break;
        case 1: PaintGradient(FWidth, &TBackground::PaintBandLeft, *this); break;
        case 2: PaintGradient(FHeight, &TBackground::PaintBandDown, *this); break;
        case 3: PaintGradient(FHeight, &TBackground::PaintBandUp, *this); break;
        default: break;
      }
      break;
    case 2: PaintPicture(); break;
    default: break;
  }
}

// At most 255 colour steps whatever the extent; the first pass paints a
// one-pixel band just outside the area, so the begin colour never shows.
void TBackground::PaintGradient(int32_t Extent, TBandPainter Band, TBackground& Target) {
  if (Extent <= 0) return;
  const int32_t N = std::min(Extent, 255);
  const long double Channels[2][3] = {
      {static_cast<long double>(FBeginColor & 0xFF), static_cast<long double>((FBeginColor >> 8) & 0xFF),
       static_cast<long double>((FBeginColor >> 16) & 0xFF)},
      {static_cast<long double>(FEndColor & 0xFF), static_cast<long double>((FEndColor >> 8) & 0xFF),
       static_cast<long double>((FEndColor >> 16) & 0xFF)}};
  int32_t Prev = 0;
  for (int32_t I = 0; I <= N; ++I) {
    uint8_t C[3];
    for (int K = 0; K < 3; ++K)
      C[K] = static_cast<uint8_t>(Channels[0][K] + std::trunc((Channels[1][K] - Channels[0][K]) / N * I));
    // The colour and the band go to Target, while the colours and the loop come from this painter.
    Target.FBrush = RGBPixel(C[0], C[1], C[2]);
    const auto Next = static_cast<int32_t>(std::trunc(static_cast<long double>(Extent) / N * I));
    (Target.*Band)(Prev, Next);
    Prev = Next;
  }
}

void TBackground::PaintBandDown(int32_t From, int32_t To) {
  // Offsets grow by at least one per pass, so only the first pass has From equal to To; it becomes
  // the band from -1 to 0.
  if (From == To) --From;
  FillRect({0, From, FWidth, To}, FBrush);
}

void TBackground::PaintBandRight(int32_t From, int32_t To) {
  if (From == To) --From;
  FillRect({From, 0, To, FHeight}, FBrush);
}

void TBackground::PaintBandUp(int32_t From, int32_t To) {
  // Offsets count up from the bottom edge, so the begin colour starts at the bottom.
  if (From == To) --From;
  FillRect({0, FHeight - To, FWidth, FHeight - From}, FBrush);
}

void TBackground::PaintBandLeft(int32_t From, int32_t To) {
  if (From == To) --From;
  FillRect({FWidth - To, 0, FWidth - From, FHeight}, FBrush);
}

void TBackground::PaintPicture() {
  const TRect Area{0, 0, FWidth, FHeight};
  // A picture with no name, or one that is not found, gives a black area.
  if (FPictureFile.empty() || !FileFound(FPictureFile)) {
    FillRect(Area, RGBPixel(0, 0, 0));
    return;
  }
  TBitmap Picture;
  LoadPicture(FPictureFile, Picture);  // a picture that cannot be read raises out of Paint
  // An empty picture leaves the area as it was.
  if (Picture.Empty()) return;
  switch (FPictureMode) {
    case 0: StretchCopy(Picture, Picture.Bounds(), FCanvas, Area); break;
    case 1:
      FillRect(Area, RGBPixel(0, 0, 0));
      StretchCopy(Picture, Picture.Bounds(), FCanvas, FitRect(Picture.Width(), Picture.Height(), FWidth, FHeight));
      break;
    case 2:
      // Tiles are drawn at natural size from the top-left corner, so the last row and column may
      // reach past the area.
      for (int32_t Y = 0; Y < FHeight; Y += Picture.Height())
        for (int32_t X = 0; X < FWidth; X += Picture.Width())
          StretchCopy(Picture, Picture.Bounds(), FCanvas, Picture.Bounds().Translated(X, Y));
      break;
    default: break;
  }
}

}  // namespace kinora
