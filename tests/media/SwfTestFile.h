#pragma once
// Small SWF files written byte by byte for the control's tests: a header, a
// red square placed in frame 0, optional Stop actions, N frames, End.

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace kinora::test {

class TBitWriter {
 public:
  void Bits(uint32_t Value, int Count) {
    for (int I = Count - 1; I >= 0; --I) {
      if (FBit == 0) FBytes.push_back(0);
      if ((Value >> I) & 1) FBytes.back() |= static_cast<uint8_t>(0x80 >> FBit);
      FBit = (FBit + 1) % 8;
    }
  }
  void SignedBits(int32_t Value, int Count) { Bits(static_cast<uint32_t>(Value) & ((1u << Count) - 1), Count); }
  void Align() { FBit = 0; }
  void U8(uint8_t V) {
    Align();
    FBytes.push_back(V);
  }
  void U16(uint16_t V) {
    U8(V & 0xFF);
    U8(V >> 8);
  }
  void Rect(int32_t X0, int32_t X1, int32_t Y0, int32_t Y1) {
    Align();
    Bits(15, 5);
    for (int32_t V : {X0, X1, Y0, Y1}) SignedBits(V, 15);
    Align();
  }
  std::vector<uint8_t>& Bytes() { return FBytes; }

 private:
  std::vector<uint8_t> FBytes;
  int FBit = 0;
};

inline void Tag(std::vector<uint8_t>& Out, uint16_t Code, const std::vector<uint8_t>& Body) {
  const auto Header = static_cast<uint16_t>(Code << 6 | 0x3F);
  Out.insert(Out.end(), {static_cast<uint8_t>(Header & 0xFF), static_cast<uint8_t>(Header >> 8)});
  const auto Size = static_cast<uint32_t>(Body.size());
  for (int I = 0; I < 4; ++I) Out.push_back(static_cast<uint8_t>(Size >> (8 * I)));
  Out.insert(Out.end(), Body.begin(), Body.end());
}

// DefineShape 1: a red square from (500, 500) to (1500, 1500) twips.
inline std::vector<uint8_t> RedSquareShape() {
  TBitWriter W;
  W.U16(1);
  W.Rect(500, 1500, 500, 1500);
  W.U8(1);  // one fill style: solid red
  W.U8(0x00);
  W.U8(255);
  W.U8(0);
  W.U8(0);
  W.U8(0);              // no line styles
  W.U8(0x10);           // one fill bit, no line bits
  W.Bits(0b000101, 6);  // style change: fill style 1 and a move
  W.Bits(12, 5);
  W.SignedBits(500, 12);
  W.SignedBits(500, 12);
  W.Bits(1, 1);
  for (const auto& [DX, DY] : {std::pair{1000, 0}, {0, 1000}, {-1000, 0}, {0, -1000}}) {
    W.Bits(0b11, 2);  // a straight edge
    W.Bits(12 - 2, 4);
    W.Bits(1, 1);  // both deltas
    W.SignedBits(DX, 12);
    W.SignedBits(DY, 12);
  }
  W.Bits(0, 6);  // end of shape
  W.Align();
  return W.Bytes();
}

// A 100x100-pixel movie of Frames frames at Rate frames a second with a
// white background; the frames in StopFrames hold a Stop action.
inline std::vector<uint8_t> SquareMovie(int Frames, uint8_t Rate, const std::set<int>& StopFrames = {}) {
  std::vector<uint8_t> Tags;
  Tag(Tags, 9, {255, 255, 255});  // SetBackgroundColor
  Tag(Tags, 2, RedSquareShape());
  Tag(Tags, 26, {0x02, 1, 0, 1, 0});  // PlaceObject2: character 1 at depth 1
  for (int F = 0; F < Frames; ++F) {
    if (StopFrames.count(F)) Tag(Tags, 12, {0x07, 0x00});
    Tag(Tags, 1, {});
  }
  Tag(Tags, 0, {});
  TBitWriter Header;
  Header.Rect(0, 2000, 0, 2000);
  Header.U8(0);
  Header.U8(Rate);
  Header.U16(static_cast<uint16_t>(Frames));
  std::vector<uint8_t> File = {'F', 'W', 'S', 6, 0, 0, 0, 0};
  File.insert(File.end(), Header.Bytes().begin(), Header.Bytes().end());
  File.insert(File.end(), Tags.begin(), Tags.end());
  const auto Size = static_cast<uint32_t>(File.size());
  for (int I = 0; I < 4; ++I) File[4 + I] = static_cast<uint8_t>(Size >> (8 * I));
  return File;
}

}  // namespace kinora::test
