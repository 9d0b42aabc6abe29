#pragma once
// The work bitmap of the program: 32-bit pixels 0x00RRGGBB (bytes B, G, R, X
// in memory), top-down rows, a stride in pixels. The byte order keeps the
// blue, green, red order of 24-bit pictures, and it is what the display and
// the toolkit's 32-bit RGB images take without conversion.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Geometry.h"

namespace kinora {

using TPixel = uint32_t;

constexpr TPixel RGBPixel(uint8_t R, uint8_t G, uint8_t B) { return TPixel(R) << 16 | TPixel(G) << 8 | B; }

class TBitmap {
 public:
  TBitmap() = default;  // empty: 0 x 0
  TBitmap(int32_t Width, int32_t Height) { SetSize(Width, Height); }
  TBitmap(const TBitmap& Other);
  TBitmap& operator=(const TBitmap& Other);
  // Moving leaves Other empty (0 x 0, no memory), never half-set.
  TBitmap(TBitmap&& Other) noexcept;
  TBitmap& operator=(TBitmap&& Other) noexcept;

  // Resizes; the content is undefined afterwards. Keeps the memory when the
  // new size fits, so bitmaps reused from frame to frame do not touch fresh
  // memory. Throws std::bad_alloc for sizes that cannot be held (including
  // negative ones and more than kMaxPixels).
  void SetSize(int32_t Width, int32_t Height);
  void Fill(TPixel Color);

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }
  TRect Bounds() const { return {0, 0, FWidth, FHeight}; }
  size_t Stride() const { return FStride; }  // in pixels
  // The memory held: SetSize keeps it for any size that fits.
  size_t CapacityBytes() const { return FCapacity * sizeof(TPixel); }
  TPixel* Scanline(int32_t Y) { return FPixels.get() + static_cast<size_t>(Y) * FStride; }
  const TPixel* Scanline(int32_t Y) const { return FPixels.get() + static_cast<size_t>(Y) * FStride; }
  TPixel Pixel(int32_t X, int32_t Y) const { return Scanline(Y)[X]; }
  void SetPixel(int32_t X, int32_t Y, TPixel P) { Scanline(Y)[X] = P; }
  bool operator==(const TBitmap& Other) const;  // same size and same visible pixels

  static constexpr int64_t kMaxPixels = 400LL * 1000 * 1000;

 private:
  // Pixels live in aligned blocks from std::aligned_alloc (whole cache
  // lines, huge pages for frames), released with std::free.
  struct TAlignedDelete {
    void operator()(TPixel* P) const noexcept;
  };

  int32_t FWidth = 0;
  int32_t FHeight = 0;
  size_t FStride = 0;
  size_t FCapacity = 0;  // pixels allocated
  std::unique_ptr<TPixel[], TAlignedDelete> FPixels;
};

}  // namespace kinora
