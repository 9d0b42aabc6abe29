/*
 * Turns a lossless bitmap into 0xAARRGGBB words. The inflated data is the optional colour table
 * followed by the padded rows. Each pixel is read as a table index, a 15-bit word or a 32-bit
 * pixel. Reading stops at the first pixel whose bytes were not all inflated.
 */
#include "SwfLossless.h"

#include <algorithm>
#include <vector>

#include "SwfBitReader.h"
#include "SwfInflate.h"

namespace kinora::swf {
namespace {

constexpr uint32_t kOpaque = 0xFF000000;

size_t BytesPerPixel(uint8_t Format) {
  switch (Format) {
    case kLosslessColormapped: return 1;
    case kLossless15Bit: return 2;
    default: return 4;
  }
}

size_t RowBytes(const TSwfLosslessHeader& H) {
  // Rows round up to a multiple of 4 bytes: a colour-mapped row 5 pixels wide takes 8 bytes.
  return (static_cast<size_t>(H.Width) * BytesPerPixel(H.Format) + 3) & ~size_t(3);
}

size_t TableBytes(const TSwfLosslessHeader& H) {
  // Table entries are RGB, or RGBA when the bitmap has alpha.
  return H.Format == kLosslessColormapped ? H.ColorCount * (H.HasAlpha ? 4u : 3u) : 0;
}

// Premultiplied data may still hold a channel above its alpha; it is
// brought down so that blending cannot overflow.
uint32_t Premultiplied(uint8_t A, uint8_t R, uint8_t G, uint8_t B) {
  return uint32_t(A) << 24 | uint32_t(std::min(R, A)) << 16 | uint32_t(std::min(G, A)) << 8 | std::min(B, A);
}

uint32_t Opaque(uint8_t R, uint8_t G, uint8_t B) { return kOpaque | uint32_t(R) << 16 | uint32_t(G) << 8 | B; }

// The five bits are widened by repeating their top bits below them: 31 gives 248 | 7 = 255 and 16
// gives 128 | 4 = 132.
uint8_t FiveToEight(uint32_t Value) { return static_cast<uint8_t>((Value & 0x1F) << 3 | (Value & 0x1F) >> 2); }

std::vector<uint32_t> ReadTable(const TSwfLosslessHeader& H, const uint8_t* Data) {
  // Indexes past the table show nothing in bitmaps with alpha, black in the others.
  std::vector<uint32_t> Table(256, H.HasAlpha ? 0 : kOpaque);
  for (uint32_t I = 0; I < H.ColorCount; ++I) {
    if (H.HasAlpha) {
      const uint8_t* E = Data + I * 4;
      // Table entries with alpha keep it last (R, G, B, A), unlike 32-bit pixels.
      Table[I] = Premultiplied(E[3], E[0], E[1], E[2]);
    } else {
      const uint8_t* E = Data + I * 3;
      Table[I] = Opaque(E[0], E[1], E[2]);
    }
  }
  return Table;
}

uint32_t ReadPixel(const TSwfLosslessHeader& H, const uint8_t* P, const std::vector<uint32_t>& Table) {
  switch (H.Format) {
    case kLosslessColormapped: return Table[*P];
    case kLossless15Bit: {
      // A big-endian word with red in bits 14-10, green in 9-5 and blue in 4-0.
      const uint32_t V = uint32_t(P[0]) << 8 | P[1];
      return Opaque(FiveToEight(V >> 10), FiveToEight(V >> 5), FiveToEight(V));
    }
    // 32-bit pixels hold alpha, or an unused byte without alpha, first and then R, G, B.
    default: return H.HasAlpha ? Premultiplied(P[0], P[1], P[2], P[3]) : Opaque(P[1], P[2], P[3]);
  }
}

void CheckFormat(const TSwfLosslessHeader& H) {
  // A 15-bit format has no alpha form, so DefineBitsLossless2 with format 4 is refused.
  const bool Known =
      H.Format == kLosslessColormapped || H.Format == kLossless32Bit || (H.Format == kLossless15Bit && !H.HasAlpha);
  if (!Known) TSwfBitReader::Fail("unknown lossless bitmap format " + std::to_string(H.Format));
}

}  // namespace

TSwfBitmap DecodeLossless(const TSwfLosslessHeader& H, std::span<const uint8_t> Compressed, bool& Whole) {
  CheckFormat(H);
  const size_t Table = TableBytes(H);
  const size_t Row = RowBytes(H);
  // Zero-filled and sized for the whole table and all rows, so a short stream leaves the rest zero
  // rather than unset.
  std::vector<uint8_t> Data(Table + Row * H.Height, 0);
  const size_t Produced = InflateInto(Compressed, Data);
  Whole = Produced == Data.size();
  const std::vector<uint32_t> Colors =
      H.Format == kLosslessColormapped ? ReadTable(H, Data.data()) : std::vector<uint32_t>();

  TSwfBitmap Bitmap;
  Bitmap.Width = H.Width;
  Bitmap.Height = H.Height;
  // Pixels start at 0, so those left unread after an early return are transparent.
  Bitmap.Pixels.assign(static_cast<size_t>(H.Width) * H.Height, 0);
  const size_t Step = BytesPerPixel(H.Format);
  for (size_t Y = 0; Y < H.Height; ++Y) {
    const size_t RowStart = Table + Y * Row;
    uint32_t* Out = Bitmap.Pixels.data() + Y * H.Width;
    for (size_t X = 0; X < H.Width; ++X) {
      const size_t At = RowStart + X * Step;
      if (At + Step > Produced) return Bitmap;  // the rest stays transparent
      Out[X] = ReadPixel(H, Data.data() + At, Colors);
    }
  }
  return Bitmap;
}

}  // namespace kinora::swf
