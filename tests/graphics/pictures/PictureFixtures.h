#pragma once
// Shared helpers of the picture tests: the known source pictures every
// fixture is made from, little-endian/big-endian byte writers for fixtures
// written from a format's description, and a pixel comparison that names the
// first difference. Scratch folders and whole files come from support/.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/Bitmap.h"
#include "graphics/pictures/Picture.h"
#include "support/Files.h"
#include "support/ScratchFolder.h"

namespace kinora::test {

using TBytes = std::vector<uint8_t>;

// Appends fields to a byte vector, as the fixtures' formats lay them out.
class TByteWriter {
 public:
  TBytes Bytes;

  TByteWriter& U8(unsigned V) {
    Bytes.push_back(static_cast<uint8_t>(V));
    return *this;
  }
  TByteWriter& U16LE(unsigned V) { return U8(V & 0xFF).U8(V >> 8 & 0xFF); }
  TByteWriter& U32LE(uint32_t V) { return U16LE(V & 0xFFFF).U16LE(V >> 16); }
  TByteWriter& U16BE(unsigned V) { return U8(V >> 8 & 0xFF).U8(V & 0xFF); }
  TByteWriter& U32BE(uint32_t V) { return U16BE(V >> 16).U16BE(V & 0xFFFF); }
  TByteWriter& Zeros(size_t Count) {
    Bytes.insert(Bytes.end(), Count, 0);
    return *this;
  }
  TByteWriter& Text(const std::string& S) {
    Bytes.insert(Bytes.end(), S.begin(), S.end());
    return *this;
  }
  TByteWriter& Append(const TBytes& More) {
    Bytes.insert(Bytes.end(), More.begin(), More.end());
    return *this;
  }
  // Pads with zeros up to Offset (which must not be behind the end).
  TByteWriter& PadTo(size_t Offset) { return Zeros(Offset - Bytes.size()); }
  void PatchU32LE(size_t Offset, uint32_t V) {
    for (int I = 0; I < 4; ++I) Bytes[Offset + I] = static_cast<uint8_t>(V >> (8 * I));
  }
  size_t Size() const { return Bytes.size(); }
};

// The source pictures. 7 x 5 keeps rows odd-sized (padding bugs show) and
// wider than tall (transposed axes show); every pixel differs from the
// others, so a shifted or flipped picture never matches by accident.
constexpr int32_t kSourceWidth = 7;
constexpr int32_t kSourceHeight = 5;

inline TPixel SourceColour(int32_t X, int32_t Y) {
  return RGBPixel(static_cast<uint8_t>(10 + 35 * X), static_cast<uint8_t>(20 + 45 * Y),
                  static_cast<uint8_t>(240 - 20 * X - 9 * Y));
}
inline uint8_t SourceGrey(int32_t X, int32_t Y) { return static_cast<uint8_t>(12 + 33 * X + 5 * Y); }
inline bool SourceBlack(int32_t X, int32_t Y) { return (X + 2 * Y) % 3 == 0; }

enum class TSource { Colour, Grey, Mono };

inline TBitmap MakeSource(TSource Kind, int32_t Width = kSourceWidth, int32_t Height = kSourceHeight) {
  TBitmap Picture(Width, Height);
  for (int32_t Y = 0; Y < Height; ++Y)
    for (int32_t X = 0; X < Width; ++X) {
      const uint8_t G = SourceGrey(X % kSourceWidth, Y % kSourceHeight);
      switch (Kind) {
        case TSource::Colour: Picture.SetPixel(X, Y, SourceColour(X % kSourceWidth, Y % kSourceHeight)); break;
        case TSource::Grey: Picture.SetPixel(X, Y, RGBPixel(G, G, G)); break;
        case TSource::Mono: Picture.SetPixel(X, Y, SourceBlack(X, Y) ? 0x000000 : 0xFFFFFF); break;
      }
    }
  return Picture;
}

inline uint8_t Red(TPixel P) { return static_cast<uint8_t>(P >> 16); }
inline uint8_t Green(TPixel P) { return static_cast<uint8_t>(P >> 8); }
inline uint8_t Blue(TPixel P) { return static_cast<uint8_t>(P); }

// Writes Picture as binary PNM: P6 for colour, P5 for grey (from the red
// channel), P4 for mono (black where the pixel is black).
inline void WritePnm(const std::string& Path, const TBitmap& Picture, TSource Kind) {
  TByteWriter W;
  const char* Magic = Kind == TSource::Colour ? "P6" : Kind == TSource::Grey ? "P5" : "P4";
  W.Text(std::string(Magic) + "\n" + std::to_string(Picture.Width()) + " " + std::to_string(Picture.Height()) + "\n");
  if (Kind != TSource::Mono) W.Text("255\n");
  for (int32_t Y = 0; Y < Picture.Height(); ++Y) {
    if (Kind == TSource::Mono) {
      for (int32_t X = 0; X < Picture.Width(); X += 8) {
        unsigned Byte = 0;
        for (int32_t B = 0; B < 8 && X + B < Picture.Width(); ++B)
          if (Picture.Pixel(X + B, Y) == 0) Byte |= 0x80u >> B;
        W.U8(Byte);
      }
      continue;
    }
    for (int32_t X = 0; X < Picture.Width(); ++X) {
      const TPixel P = Picture.Pixel(X, Y);
      if (Kind == TSource::Colour)
        W.U8(Red(P)).U8(Green(P)).U8(Blue(P));
      else
        W.U8(Red(P));
    }
  }
  WriteBytes(Path, W.Bytes);
}

// Compares every pixel; each channel may differ by at most Tolerance.
inline ::testing::AssertionResult SamePixels(const TBitmap& Actual, const TBitmap& Expected, int Tolerance = 0) {
  if (Actual.Width() != Expected.Width() || Actual.Height() != Expected.Height())
    return ::testing::AssertionFailure() << "size " << Actual.Width() << "x" << Actual.Height() << ", expected "
                                         << Expected.Width() << "x" << Expected.Height();
  for (int32_t Y = 0; Y < Expected.Height(); ++Y)
    for (int32_t X = 0; X < Expected.Width(); ++X) {
      const TPixel A = Actual.Pixel(X, Y), E = Expected.Pixel(X, Y);
      const bool Near = std::abs(Red(A) - Red(E)) <= Tolerance && std::abs(Green(A) - Green(E)) <= Tolerance &&
                        std::abs(Blue(A) - Blue(E)) <= Tolerance;
      if (!Near || (A >> 24) != 0) {
        std::ostringstream Text;
        Text << "pixel (" << X << ", " << Y << ") is 0x" << std::hex << A << ", expected 0x" << E;
        return ::testing::AssertionFailure() << Text.str();
      }
    }
  return ::testing::AssertionSuccess();
}

}  // namespace kinora::test
