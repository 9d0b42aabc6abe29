#pragma once
// Paints a rectangular area of a bitmap in a solid colour, a two-colour
// gradient in one of four directions, or a picture file stretched, fitted
// or tiled. Setters repaint at once, but only on a real change.

#include <cstdint>
#include <string>

#include "graphics/Bitmap.h"

namespace kinora {

// Colours as the package stores them: 0x00BBGGRR.
TPixel PixelOfColor(uint32_t Color);

class TBackground {
 public:
  // Paints on Canvas's area (0, 0, Width, Height); paints nothing yet. The
  // canvas belongs to the caller and must outlive the painter.
  TBackground(TBitmap& Canvas, int32_t Width, int32_t Height);
  virtual ~TBackground() = default;

  virtual void Paint();

  void SetMode(uint8_t Value);
  void SetBeginColor(uint32_t Value);
  void SetEndColor(uint32_t Value);
  void SetDirection(uint8_t Value);
  void SetColor(uint32_t Value);
  void SetPictureFile(const std::string& Value);
  void SetPictureMode(uint8_t Value);

 protected:
  // Bands of the gradient, (From, To) counted from the band's start edge.
  virtual void PaintBandDown(int32_t From, int32_t To);
  virtual void PaintBandRight(int32_t From, int32_t To);
  virtual void PaintBandUp(int32_t From, int32_t To);
  virtual void PaintBandLeft(int32_t From, int32_t To);
  using TBandPainter = void (TBackground::*)(int32_t From, int32_t To);
  virtual void PaintGradient(int32_t Extent, TBandPainter Band, TBackground& Target);

 private:
  template <typename T>
  void Set(T& Field, const T& Value);
  void FillRect(const TRect& R, TPixel Color);
  void PaintPicture();

  TBitmap& FCanvas;
  int32_t FWidth;
  int32_t FHeight;
  uint8_t FMode = 1;
  uint32_t FBeginColor = 0xFFFFFF;
  uint32_t FEndColor = 0;
  uint8_t FDirection = 0;
  uint32_t FColor = 0;
  std::string FPictureFile;
  uint8_t FPictureMode = 0;
  TPixel FBrush = 0;  // the colour bands are filled with
};

}  // namespace kinora
