#include "Bitmap.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace kinora {

namespace {

// Frames of a few megabytes go on 2 MiB boundaries and ask for huge pages:
// the first touch of a fresh 3840x2160 frame took about 45 ms with 4 KiB
// pages (one fault per page) against about 5 ms with huge pages when
// measured. Smaller bitmaps only need whole cache lines.
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kCacheLine = 64;

TPixel* AllocatePixels(size_t Bytes) {
  const size_t Alignment = Bytes >= kHugePage ? kHugePage : kCacheLine;
  Bytes = (Bytes + Alignment - 1) & ~(Alignment - 1);  // aligned_alloc wants a multiple
  void* P = std::aligned_alloc(Alignment, Bytes);
  if (P == nullptr) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
  if (Alignment == kHugePage) madvise(P, Bytes, MADV_HUGEPAGE);  // a hint; failure is harmless
#endif
  return static_cast<TPixel*>(P);
}

}  // namespace

void TBitmap::TAlignedDelete::operator()(TPixel* P) const noexcept { std::free(P); }

TBitmap::TBitmap(const TBitmap& Other) { *this = Other; }

TBitmap& TBitmap::operator=(const TBitmap& Other) {
  if (this == &Other) return *this;
  SetSize(Other.FWidth, Other.FHeight);
  if (Empty()) return *this;
  const size_t RowBytes = static_cast<size_t>(FWidth) * sizeof(TPixel);
  for (int32_t Y = 0; Y < FHeight; ++Y) std::memcpy(Scanline(Y), Other.Scanline(Y), RowBytes);
  return *this;
}

TBitmap::TBitmap(TBitmap&& Other) noexcept
    : FWidth(std::exchange(Other.FWidth, 0)),
      FHeight(std::exchange(Other.FHeight, 0)),
      FStride(std::exchange(Other.FStride, 0)),
      FCapacity(std::exchange(Other.FCapacity, 0)),
      FPixels(std::move(Other.FPixels)) {}

TBitmap& TBitmap::operator=(TBitmap&& Other) noexcept {
  if (this == &Other) return *this;
  FWidth = std::exchange(Other.FWidth, 0);
  FHeight = std::exchange(Other.FHeight, 0);
  FStride = std::exchange(Other.FStride, 0);
  FCapacity = std::exchange(Other.FCapacity, 0);
  FPixels = std::move(Other.FPixels);
  return *this;
}

void TBitmap::SetSize(int32_t Width, int32_t Height) {
  if (Width < 0 || Height < 0) throw std::bad_alloc();
  if (static_cast<int64_t>(Width) * Height > kMaxPixels) throw std::bad_alloc();
  // Rows are packed (stride = width): padding rows to an odd number of cache
  // lines, against cache-set conflicts when a kernel walks down a column,
  // showed no measurable gain for the rotation, and packed rows let
  // whole-frame copies run as one memcpy.
  const size_t Stride = static_cast<size_t>(Width);
  const int64_t Needed = static_cast<int64_t>(Stride) * Height;
  if (static_cast<size_t>(Needed) > FCapacity) {
    // Whole cache lines, so a vector loop may read the last line of the
    // block without leaving the allocation.
    const size_t Bytes = (static_cast<size_t>(Needed) * sizeof(TPixel) + kCacheLine - 1) & ~(kCacheLine - 1);
    FPixels.reset(AllocatePixels(Bytes));
    FCapacity = Bytes / sizeof(TPixel);
  }
  FWidth = Width;
  FHeight = Height;
  FStride = Stride;
}

void TBitmap::Fill(TPixel Color) {
  for (int32_t Y = 0; Y < FHeight; ++Y) std::fill_n(Scanline(Y), FWidth, Color);
}

bool TBitmap::operator==(const TBitmap& Other) const {
  if (FWidth != Other.FWidth || FHeight != Other.FHeight) return false;
  for (int32_t Y = 0; Y < FHeight; ++Y) {
    const TPixel* A = Scanline(Y);
    const TPixel* B = Other.Scanline(Y);
    // OR of the differences over the row: no early exit per pixel, so the
    // loop stays a plain vector loop.
    TPixel Diff = 0;
    for (int32_t X = 0; X < FWidth; ++X) Diff |= A[X] ^ B[X];
    if ((Diff & 0x00FFFFFFu) != 0) return false;
  }
  return true;
}

}  // namespace kinora
