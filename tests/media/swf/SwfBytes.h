#pragma once
// SWF bytes written field by field for the parser's tests, so that each test
// shows the file it reads: a bit writer (most significant bit first, as the
// format packs its bit fields), tag headers, the movie header and the two
// compressed variants.

#include <lzma.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace kinora::swf::bytes {

using TBytes = std::vector<uint8_t>;

class TBitWriter {
 public:
  TBitWriter& UB(uint32_t Value, unsigned Bits) {
    for (unsigned I = Bits; I-- > 0;) PutBit((Value >> I) & 1);
    return *this;
  }
  TBitWriter& SB(int32_t Value, unsigned Bits) { return UB(static_cast<uint32_t>(Value), Bits); }
  TBitWriter& FB(double Value, unsigned Bits) { return SB(static_cast<int32_t>(std::lround(Value * 65536)), Bits); }
  TBitWriter& Flag(bool Value) { return UB(Value ? 1 : 0, 1); }

  TBitWriter& Align() {
    FBits = 0;
    return *this;
  }
  TBitWriter& U8(uint8_t V) {
    Align();
    FBytes.push_back(V);
    return *this;
  }
  TBitWriter& U16(uint16_t V) { return U8(static_cast<uint8_t>(V)).U8(static_cast<uint8_t>(V >> 8)); }
  TBitWriter& S16(int16_t V) { return U16(static_cast<uint16_t>(V)); }
  TBitWriter& U32(uint32_t V) { return U16(static_cast<uint16_t>(V)).U16(static_cast<uint16_t>(V >> 16)); }
  TBitWriter& Bytes(const TBytes& B) {
    Align();
    FBytes.insert(FBytes.end(), B.begin(), B.end());
    return *this;
  }
  TBitWriter& String(const std::string& S) {
    for (char C : S) U8(static_cast<uint8_t>(C));
    return U8(0);
  }
  TBitWriter& Rgb(uint8_t R, uint8_t G, uint8_t B) { return U8(R).U8(G).U8(B); }
  TBitWriter& Rgba(uint8_t R, uint8_t G, uint8_t B, uint8_t A) { return U8(R).U8(G).U8(B).U8(A); }

  // RECT with the given field width.
  TBitWriter& Rect(int32_t XMin, int32_t XMax, int32_t YMin, int32_t YMax, unsigned Bits = 16) {
    Align();
    UB(Bits, 5).SB(XMin, Bits).SB(XMax, Bits).SB(YMin, Bits).SB(YMax, Bits);
    return Align();
  }
  // MATRIX with translation only.
  TBitWriter& Translate(int32_t X, int32_t Y, unsigned Bits = 16) {
    Align();
    Flag(false).Flag(false).UB(Bits, 5).SB(X, Bits).SB(Y, Bits);
    return Align();
  }
  TBitWriter& Identity() {
    Align();
    Flag(false).Flag(false).UB(0, 5);
    return Align();
  }

  TBytes Take() const { return FBytes; }

 private:
  void PutBit(uint32_t Bit) {
    if (FBits == 0) FBytes.push_back(0);
    FBytes.back() = static_cast<uint8_t>(FBytes.back() | Bit << (7 - FBits));
    FBits = (FBits + 1) % 8;
  }

  TBytes FBytes;
  unsigned FBits = 0;
};

// A tag with its header: the short form for bodies under 63 bytes unless
// Long asks for the long one.
inline TBytes Tag(uint16_t Code, const TBytes& Body, bool Long = false) {
  TBitWriter W;
  if (Body.size() < 0x3F && !Long) {
    W.U16(static_cast<uint16_t>(Code << 6 | Body.size()));
  } else {
    W.U16(static_cast<uint16_t>(Code << 6 | 0x3F)).U32(static_cast<uint32_t>(Body.size()));
  }
  return W.Bytes(Body).Take();
}

inline TBytes ShowFrame() { return Tag(1, {}); }
inline TBytes End() { return Tag(0, {}); }

struct TMovieHeader {
  uint8_t Version = 10;
  uint16_t FrameRate = 24 << 8;  // 8.8 fixed
  uint16_t FrameCount = 1;
  int64_t FileLength = -1;  // -1: the true length
};

// An uncompressed movie: "FWS", version, length, 550x400 pixels, rate, count, tags.
inline TBytes Movie(const std::vector<TBytes>& Tags, const TMovieHeader& Header = {}) {
  TBitWriter Body;
  Body.Rect(0, 11000, 0, 8000, 15).U16(Header.FrameRate).U16(Header.FrameCount);
  for (const TBytes& T : Tags) Body.Bytes(T);
  const TBytes B = Body.Take();
  TBitWriter W;
  W.U8('F').U8('W').U8('S').U8(Header.Version);
  W.U32(static_cast<uint32_t>(Header.FileLength >= 0 ? Header.FileLength : int64_t(B.size() + 8)));
  return W.Bytes(B).Take();
}

inline TBytes Zlib(const TBytes& Data) {
  uLongf Size = compressBound(static_cast<uLong>(Data.size()));
  TBytes Out(Size);
  if (compress(Out.data(), &Size, Data.data(), static_cast<uLong>(Data.size())) != Z_OK)
    throw std::runtime_error("zlib");
  Out.resize(Size);
  return Out;
}

// The same movie as CWS: the 8-byte header kept, the rest through zlib.
inline TBytes Cws(const TBytes& Fws) {
  TBytes Out(Fws.begin(), Fws.begin() + 8);
  Out[0] = 'C';
  const TBytes Packed = Zlib(TBytes(Fws.begin() + 8, Fws.end()));
  Out.insert(Out.end(), Packed.begin(), Packed.end());
  return Out;
}

// The same movie as ZWS: header, 4-byte compressed length, 5 bytes of LZMA
// properties, raw LZMA1 data, with an end marker or, as most files have it,
// without one.
inline TBytes Zws(const TBytes& Fws, bool EndMarker = true) {
  lzma_options_lzma Options;
  if (lzma_lzma_preset(&Options, 6)) throw std::runtime_error("lzma preset");
  Options.ext_flags = 0;
  lzma_filter Filters[2] = {{EndMarker ? LZMA_FILTER_LZMA1 : LZMA_FILTER_LZMA1EXT, &Options},
                            {LZMA_VLI_UNKNOWN, nullptr}};
  uint8_t Properties[5];
  if (lzma_properties_encode(&Filters[0], Properties) != LZMA_OK) throw std::runtime_error("lzma properties");
  lzma_stream Stream = LZMA_STREAM_INIT;
  if (lzma_raw_encoder(&Stream, Filters) != LZMA_OK) throw std::runtime_error("lzma encoder");
  TBytes Packed(Fws.size() * 2 + 1024);
  Stream.next_in = Fws.data() + 8;
  Stream.avail_in = Fws.size() - 8;
  Stream.next_out = Packed.data();
  Stream.avail_out = Packed.size();
  const lzma_ret Code = lzma_code(&Stream, LZMA_FINISH);
  Packed.resize(Packed.size() - Stream.avail_out);
  lzma_end(&Stream);
  if (Code != LZMA_STREAM_END) throw std::runtime_error("lzma encoding");
  TBitWriter W;
  W.U8('Z').U8('W').U8('S').U8(Fws[3]).Bytes(TBytes(Fws.begin() + 4, Fws.begin() + 8));
  W.U32(static_cast<uint32_t>(Packed.size())).Bytes(TBytes(Properties, Properties + 5)).Bytes(Packed);
  return W.Take();
}

// Shape records. Index fields take the widths the shape declared last.
struct TStyleChange {
  bool Move = false;
  int32_t MoveX = 0, MoveY = 0;
  int32_t Fill0 = -1, Fill1 = -1, Line = -1;  // -1: not changed
  bool NewStyles = false;                     // the caller writes the arrays and new widths after
};

inline void StyleChangeRecord(TBitWriter& W, const TStyleChange& C, unsigned FillBits, unsigned LineBits,
                              unsigned MoveBits = 16) {
  W.UB(0, 1).Flag(C.NewStyles).Flag(C.Line >= 0).Flag(C.Fill1 >= 0).Flag(C.Fill0 >= 0).Flag(C.Move);
  if (C.Move) W.UB(MoveBits, 5).SB(C.MoveX, MoveBits).SB(C.MoveY, MoveBits);
  if (C.Fill0 >= 0) W.UB(static_cast<uint32_t>(C.Fill0), FillBits);
  if (C.Fill1 >= 0) W.UB(static_cast<uint32_t>(C.Fill1), FillBits);
  if (C.Line >= 0) W.UB(static_cast<uint32_t>(C.Line), LineBits);
}

// Vertical and horizontal lines take the short forms, the others the general one.
inline void StraightRecord(TBitWriter& W, int32_t DX, int32_t DY, unsigned Bits = 16) {
  W.UB(1, 1).UB(1, 1).UB(Bits - 2, 4);
  if (DX != 0 && DY != 0)
    W.Flag(true).SB(DX, Bits).SB(DY, Bits);
  else if (DX == 0)
    W.Flag(false).Flag(true).SB(DY, Bits);
  else
    W.Flag(false).Flag(false).SB(DX, Bits);
}

inline void CurveRecord(TBitWriter& W, int32_t CX, int32_t CY, int32_t AX, int32_t AY, unsigned Bits = 16) {
  W.UB(1, 1).UB(0, 1).UB(Bits - 2, 4).SB(CX, Bits).SB(CY, Bits).SB(AX, Bits).SB(AY, Bits);
}

inline void EndRecord(TBitWriter& W) { W.UB(0, 6).Align(); }

}  // namespace kinora::swf::bytes
