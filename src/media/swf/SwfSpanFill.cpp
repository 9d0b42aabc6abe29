#include "SwfSpanFill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "SwfColorTransform.h"
#include "SwfMatrix.h"

namespace kinora::swf {

namespace {

constexpr double kGradientHalf = 16384;  // twips from the gradient square's centre to its edge
constexpr int32_t kTableSize = 256;      // colours of a gradient ramp, one per ratio

// ---------------------------------------------------------------------------
// Colour transforms.
//
// ApplyColorTransform (SwfColorTransform.h) does the player's arithmetic:
// a multiplier is n/256 and a channel becomes clamp(((c * n) >> 8) + add),
// the product truncated toward minus infinity. It works on straight colours;
// premultiplying comes after it. Fillers ask it once per channel value and
// keep the answers as tables.

// c * a / 255, rounded to nearest, exact for all 8-bit c and a.
inline uint32_t MulDiv255(uint32_t C, uint32_t A) {
  const uint32_t T = C * A + 128;
  return (T + (T >> 8)) >> 8;
}

inline uint32_t Premultiply(uint32_t R, uint32_t G, uint32_t B, uint32_t A) {
  return A << 24 | MulDiv255(R, A) << 16 | MulDiv255(G, A) << 8 | MulDiv255(B, A);
}

// Straight 0..255 from a premultiplied channel and its alpha (A > 0):
// round(C * 255 / A) through a reciprocal in 16.16.
struct TUnpremultiplyTable {
  std::array<uint32_t, 256> Reciprocal{};
  TUnpremultiplyTable() {
    for (uint32_t A = 1; A < 256; ++A) Reciprocal[A] = (255u * 65536u + A / 2) / A;
  }
};
const TUnpremultiplyTable kUnpremultiply;

inline uint32_t Unpremultiply(uint32_t C, uint32_t A) {
  return std::min<uint32_t>(255, (C * kUnpremultiply.Reciprocal[A] + 0x8000) >> 16);
}

// A colour transform as four 256-entry tables of straight channels, with the
// cases that need no per-pixel work told apart.
class TColorMap {
 public:
  enum TKind : uint8_t { Identity, AlphaScale, General };

  explicit TColorMap(const TSwfColorTransform& Cx) {
    if (IsIdentityColorTransform(Cx)) {  // most objects: spare the 256 calls
      for (uint32_t V = 0; V < 256; ++V) FTables[0][V] = FTables[1][V] = FTables[2][V] = FTables[3][V] = V;
      return;
    }
    bool ColoursKept = true, AlphaKept = true;
    for (uint32_t V = 0; V < 256; ++V) {
      const auto Value = static_cast<uint8_t>(V);
      const TSwfColor C = ApplyColorTransform(Cx, {Value, Value, Value, Value});
      FTables[0][V] = C.R, FTables[1][V] = C.G, FTables[2][V] = C.B, FTables[3][V] = C.A;
      ColoursKept = ColoursKept && C.R == V && C.G == V && C.B == V;
      AlphaKept = AlphaKept && C.A == V;
    }
    // A fade: alpha scaled by n/256 below one, nothing added.
    const double N = Cx.AMul * 256;
    const bool Fades = Cx.AAdd == 0 && N >= 0 && N < 256 && N == std::floor(N);
    FAlphaMul = Fades ? static_cast<uint32_t>(N) : 256;
    for (uint32_t V = 0; V < 256 && Fades; ++V)
      if (FTables[3][V] != (V * FAlphaMul) >> 8) FAlphaMul = 256;  // not what the fast path would give
    if (ColoursKept && AlphaKept)
      FKind = Identity;
    else if (ColoursKept && FAlphaMul < 256)
      FKind = AlphaScale;
    else
      FKind = General;
  }

  TSwfColor Apply(const TSwfColor& C) const {
    return {FTables[0][C.R], FTables[1][C.G], FTables[2][C.B], FTables[3][C.A]};
  }

  uint32_t Premultiplied(const TSwfColor& Color) const {
    const TSwfColor C = Apply(Color);
    return Premultiply(C.R, C.G, C.B, C.A);
  }

  // Every premultiplied pixel of a run through the transform. A fade scales
  // the premultiplied channels as they are: its alpha is exactly the
  // player's, its colours within one level of unpremultiplying, fading and
  // premultiplying again, at a fraction of the cost.
  void ApplyPremultiplied(uint32_t* Pixels, int32_t Count) const {
    switch (FKind) {
      case Identity: return;
      case AlphaScale: {
        const uint32_t M = FAlphaMul;
        for (int32_t I = 0; I < Count; ++I) {
          const uint32_t P = Pixels[I];
          Pixels[I] = ((P >> 24) * M >> 8) << 24 | (((P >> 16) & 0xFF) * M >> 8) << 16 |
                      (((P >> 8) & 0xFF) * M >> 8) << 8 | ((P & 0xFF) * M >> 8);
        }
        return;
      }
      case General:
        for (int32_t I = 0; I < Count; ++I) {
          const uint32_t P = Pixels[I];
          const uint32_t A = P >> 24;
          uint32_t R = 0, G = 0, B = 0;
          if (A != 0) {
            R = Unpremultiply((P >> 16) & 0xFF, A);
            G = Unpremultiply((P >> 8) & 0xFF, A);
            B = Unpremultiply(P & 0xFF, A);
          }
          Pixels[I] = Premultiply(FTables[0][R], FTables[1][G], FTables[2][B], FTables[3][A]);
        }
        return;
    }
  }

 private:
  std::array<std::array<uint8_t, 256>, 4> FTables{};
  TKind FKind = Identity;
  uint32_t FAlphaMul = 256;  // n/256, AlphaScale only
};

// Where the centres of row Y's device pixels land through M. Each column is
// placed from the row's start rather than by adding up steps, so a pixel
// gets the same colour however the rasterizer cuts the row into runs.
struct TRowWalk {
  double U0, V0, DU, DV;  // column 0, and one column to the right
  double U(int32_t Column) const { return U0 + Column * DU; }
  double V(int32_t Column) const { return V0 + Column * DV; }
};

TRowWalk WalkRow(const TSwfMatrix& M, int32_t Y) {
  const double PY = Y + 0.5;
  return {M.ScaleX * 0.5 + M.RotateSkew1 * PY + M.TranslateX, M.RotateSkew0 * 0.5 + M.ScaleY * PY + M.TranslateY,
          M.ScaleX, M.RotateSkew0};
}

// ---------------------------------------------------------------------------
// Solid colours.

class TSolidFiller final : public TSpanFiller {
 public:
  explicit TSolidFiller(uint32_t Colour) : FColour(Colour) {}
  void Fill(int32_t, int32_t, int32_t Count, uint32_t* Out) const override { std::fill_n(Out, Count, FColour); }
  bool Uniform(uint32_t& Colour) const override {
    Colour = FColour;
    return true;
  }

 private:
  uint32_t FColour;
};

// ---------------------------------------------------------------------------
// Gradients.
//
// A gradient is a ramp of 256 premultiplied colours, one per ratio, built once
// per filler; every pixel only finds its position t (0 at ratio 0, 1 at ratio
// 255) and reads the ramp at round(t * 255) after the spread mode has brought
// t into 0..1.

// sRGB's transfer curve, for gradients interpolated in linear light, as
// tables made once: the light of each 8-bit value, and the light from which
// the encoded value rounds up to the next byte. Encoding is a search among
// those, the same bytes as rounding 255 * encode(light), without pow().
double DecodeSrgb(double V) { return V <= 0.04045 ? V / 12.92 : std::pow((V + 0.055) / 1.055, 2.4); }

struct TSrgbTables {
  std::array<double, 256> Light{};
  std::array<double, 255> RoundsUp{};  // RoundsUp[b]: from here on the byte is b + 1
  TSrgbTables() {
    for (int B = 0; B < 256; ++B) Light[B] = DecodeSrgb(B / 255.0);
    for (int B = 0; B < 255; ++B) RoundsUp[B] = DecodeSrgb((B + 0.5) / 255.0);
  }
  uint8_t Encode(double L) const {
    return static_cast<uint8_t>(std::upper_bound(RoundsUp.begin(), RoundsUp.end(), L) - RoundsUp.begin());
  }
};
const TSrgbTables kSrgb;

// Rounded to nearest, halves up.
uint8_t ToByte(double V) { return static_cast<uint8_t>(std::clamp(V, 0.0, 255.0) + 0.5); }

// The ramp as the player builds it: stops sorted by ratio (those given with
// the same ratio keep their order and make a hard step, the later one taking
// the ratio itself), the first stop's colour before it and the last one's
// after it. Straight colours are interpolated (alpha always linearly, the
// colour channels in linear light for interpolation mode 1), and the colour
// transform goes on each resulting colour, not on the stops: interpolating
// first keeps what the transform clamps out of the blend.
std::array<uint32_t, kTableSize> BuildRamp(const TSwfGradient& Gradient, const TColorMap& Map) {
  std::vector<TSwfGradientStop> Stops = Gradient.Stops;
  std::stable_sort(Stops.begin(), Stops.end(),
                   [](const TSwfGradientStop& A, const TSwfGradientStop& B) { return A.Ratio < B.Ratio; });
  const bool LinearLight = Gradient.InterpolationMode == 1;
  std::array<uint32_t, kTableSize> Ramp{};
  size_t Next = 0;  // the first stop past the entry
  for (int32_t I = 0; I < kTableSize; ++I) {
    while (Next < Stops.size() && Stops[Next].Ratio <= I) ++Next;
    TSwfColor C;
    if (Next == 0) {
      C = Stops.front().Color;
    } else if (Next == Stops.size()) {
      C = Stops.back().Color;
    } else {
      const TSwfGradientStop& Lo = Stops[Next - 1];
      const TSwfGradientStop& Hi = Stops[Next];
      const double F = static_cast<double>(I - Lo.Ratio) / (Hi.Ratio - Lo.Ratio);
      const auto Mix = [&](uint8_t A, uint8_t B) {
        if (!LinearLight) return ToByte(A + (B - A) * F);
        return kSrgb.Encode(kSrgb.Light[A] * (1 - F) + kSrgb.Light[B] * F);
      };
      C = {Mix(Lo.Color.R, Hi.Color.R), Mix(Lo.Color.G, Hi.Color.G), Mix(Lo.Color.B, Hi.Color.B),
           ToByte(Lo.Color.A + (Hi.Color.A - Lo.Color.A) * F)};
    }
    Ramp[I] = Map.Premultiplied(C);
  }
  return Ramp;
}

enum class TGradientShape : uint8_t { Linear, Radial, Focal };

// Positions far outside the ramp only need their spread; bounding them keeps
// the integer conversions below defined.
constexpr double kFarPosition = 1 << 24;

inline int32_t PadIndex(double T) {
  if (!(T > 0)) return 0;
  if (T >= 1) return kTableSize - 1;
  return static_cast<int32_t>(T * (kTableSize - 1) + 0.5);
}

inline int32_t RepeatIndex(double T) {
  T = std::clamp(T, -kFarPosition, kFarPosition);
  if (!(T == T)) T = 0;
  const double Whole = static_cast<double>(static_cast<int64_t>(T) - (T < 0 ? 1 : 0));
  // round() of a fraction just under 1 reaches the last entry, not the first.
  return static_cast<int32_t>((T - Whole) * (kTableSize - 1) + 0.5);
}

inline int32_t ReflectIndex(double T) {
  T = std::abs(std::clamp(T, -kFarPosition, kFarPosition));
  if (!(T == T)) T = 0;
  const int64_t Whole = static_cast<int64_t>(T);
  double F = T - static_cast<double>(Whole);
  if (Whole & 1) F = 1 - F;
  return static_cast<int32_t>(F * (kTableSize - 1) + 0.5);
}

template <uint8_t Spread>
inline int32_t SpreadIndex(double T) {
  if constexpr (Spread == 1) return ReflectIndex(T);
  if constexpr (Spread == 2) return RepeatIndex(T);
  return PadIndex(T);
}

class TGradientFiller final : public TSpanFiller {
 public:
  // ToUnit maps device pixels to the gradient square scaled to -1..1.
  TGradientFiller(TGradientShape Shape, const TSwfGradient& Gradient, const TSwfMatrix& ToUnit, const TColorMap& Map)
      : FShape(Shape), FSpread(Gradient.SpreadMode <= 2 ? Gradient.SpreadMode : 0), FToUnit(ToUnit) {
    FRamp = BuildRamp(Gradient, Map);
    FUniform = std::all_of(FRamp.begin(), FRamp.end(), [&](uint32_t C) { return C == FRamp[0]; });
    // The focus stays inside the circle: on it, the positions beyond it
    // would have no crossing with the circle at all.
    FFocus = Shape == TGradientShape::Focal ? std::clamp(Gradient.FocalPoint, -0.998, 0.998) : 0;
  }

  void Fill(int32_t X, int32_t Y, int32_t Count, uint32_t* Out) const override {
    switch (FSpread) {
      case 1: return FillSpread<1>(X, Y, Count, Out);
      case 2: return FillSpread<2>(X, Y, Count, Out);
      default: return FillSpread<0>(X, Y, Count, Out);
    }
  }

  bool Uniform(uint32_t& Colour) const override {
    Colour = FRamp[0];
    return FUniform;
  }

 private:
  template <uint8_t Spread>
  void FillSpread(int32_t X, int32_t Y, int32_t Count, uint32_t* Out) const {
    const TRowWalk W = WalkRow(FToUnit, Y);
    const uint32_t* Ramp = FRamp.data();
    switch (FShape) {
      case TGradientShape::Linear: {
        // Along the gradient's x axis, -1..1 becoming 0..1.
        const double T0 = (W.U0 + 1) * 0.5, DT = W.DU * 0.5;
        for (int32_t I = 0; I < Count; ++I) Out[I] = Ramp[SpreadIndex<Spread>(T0 + (X + I) * DT)];
        return;
      }
      case TGradientShape::Radial:
        for (int32_t I = 0; I < Count; ++I) {
          const double U = W.U(X + I), V = W.V(X + I);
          Out[I] = Ramp[SpreadIndex<Spread>(std::sqrt(U * U + V * V))];
        }
        return;
      case TGradientShape::Focal:
        for (int32_t I = 0; I < Count; ++I) Out[I] = Ramp[SpreadIndex<Spread>(FocalPosition(W.U(X + I), W.V(X + I)))];
        return;
    }
  }

  // With the focus F = (f, 0) inside the unit circle, P's position is
  // |FP| / |FQ|, Q where the ray from F through P leaves the circle.
  // Q = F + s (P - F) with |Q| = 1 gives s^2 |D|^2 + 2 s (F.D) + f^2 - 1 = 0
  // for D = P - F; the position is 1 / s for the positive root:
  //   t = (F.D + sqrt((F.D)^2 + |D|^2 (1 - f^2))) / (1 - f^2)
  //     = |D|^2 / (sqrt((F.D)^2 + |D|^2 (1 - f^2)) - F.D),
  // the first form where F.D >= 0 and the second where it is negative, so
  // neither subtracts nearly equal values.
  double FocalPosition(double U, double V) const {
    const double DX = U - FFocus;
    const double A = DX * DX + V * V;
    const double B = FFocus * DX;
    const double K = 1 - FFocus * FFocus;
    const double Root = std::sqrt(B * B + A * K);
    if (B >= 0) return (B + Root) / K;
    return A / (Root - B);
  }

  TGradientShape FShape;
  uint8_t FSpread;
  TSwfMatrix FToUnit;
  double FFocus = 0;
  bool FUniform = false;
  std::array<uint32_t, kTableSize> FRamp{};
};

// ---------------------------------------------------------------------------
// Bitmaps.
//
// Bitmap coordinates have one unit per bitmap pixel, pixel (i, j) covering
// [i, i + 1) x [j, j + 1). Nearest sampling takes the pixel the device
// pixel's centre falls in; bilinear sampling blends the four pixels whose
// centres surround it, on premultiplied colours so that transparent pixels
// do not darken their neighbours. A repeating fill wraps around the bitmap;
// a clipped one clamps to it, so its outermost pixels stretch outward
// wherever the shape reaches beyond the bitmap.

// Blends four premultiplied pixels (P00, P01 along a row, P10, P11 below)
// at fractions FX and FY of 256, two channels per multiplication. The
// weights add up to exactly 256, so an opaque area stays opaque.
inline uint32_t Bilerp(uint32_t P00, uint32_t P01, uint32_t P10, uint32_t P11, uint32_t FX, uint32_t FY) {
  const uint32_t W11 = (FX * FY + 128) >> 8, W01 = FX - W11, W10 = FY - W11, W00 = 256 - FX - FY + W11;
  constexpr uint32_t M = 0x00FF00FFu;
  const uint32_t RB = ((P00 & M) * W00 + (P01 & M) * W01 + (P10 & M) * W10 + (P11 & M) * W11) >> 8;
  const uint32_t AG = ((P00 >> 8 & M) * W00 + (P01 >> 8 & M) * W01 + (P10 >> 8 & M) * W10 + (P11 >> 8 & M) * W11) >> 8;
  return (AG & M) << 8 | (RB & M);
}

#if !defined(__SSE2__)
// Bilerp with all four channels in the 16-bit lanes of one 64-bit word
// (blue, red, green, alpha from the bottom): half the multiplications, and
// the same sums, which fit their lanes as Bilerp's do.
inline uint64_t Widen(uint32_t P) { return (uint64_t(P & 0xFF00FF00u) << 24) | (P & 0x00FF00FFu); }

inline uint32_t WideBilerp(uint32_t P00, uint32_t P01, uint32_t P10, uint32_t P11, uint32_t FX, uint32_t FY) {
  const uint32_t W11 = (FX * FY + 128) >> 8, W01 = FX - W11, W10 = FY - W11, W00 = 256 - FX - FY + W11;
  const uint64_t Sum =
      (Widen(P00) * W00 + Widen(P01) * W01 + Widen(P10) * W10 + Widen(P11) * W11) >> 8 & 0x00FF00FF00FF00FFull;
  return static_cast<uint32_t>(Sum) | static_cast<uint32_t>(Sum >> 32) << 8;
}
#endif

// Floor of a value already bounded to the int32 range.
inline int32_t FloorInt(double V) {
  const auto I = static_cast<int32_t>(V);
  return I - (V < I ? 1 : 0);
}

// V wrapped into [0, Size).
inline double Wrap(double V, double Size, double InvSize) {
  V -= Size * std::floor(V * InvSize);
  return V >= 0 && V < Size ? V : 0;  // rounding at the ends, or no number at all
}

class TBitmapFiller final : public TSpanFiller {
 public:
  // RowShortcuts: rows whose bitmap row does not change along them (no
  // rotation or skew) take the quick path; off, every row is sampled the
  // general way, which the tests compare against.
  TBitmapFiller(const TSwfBitmap& Bitmap, const TSwfMatrix& ToBitmap, bool Clipped, bool Smoothed,
                const TSwfColorTransform& Cx, bool RowShortcuts)
      : FPixels(Bitmap.Pixels.data()),
        FWidth(Bitmap.Width),
        FHeight(Bitmap.Height),
        FToBitmap(ToBitmap),
        FClipped(Clipped),
        FSmoothed(Smoothed),
        // A step down the bitmap too small for the fixed point leaves the
        // general path on one row as well: the same pixels either way.
        FOneBitmapRow(RowShortcuts && std::abs(ToBitmap.RotateSkew0) < kFixedLimit &&
                      ToFixed(ToBitmap.RotateSkew0) == 0),
        FMap(Cx) {}

  void Fill(int32_t X, int32_t Y, int32_t Count, uint32_t* Out) const override {
    if (Count <= 0) return;
    const TRowWalk Walk = WalkRow(FToBitmap, Y);
    if (FitsFixedPoint(Walk, X, Count)) {
      if (FOneBitmapRow) {
        if (FClipped)
          FSmoothed ? FillOneRow<true, true>(Walk, X, Count, Out) : FillOneRow<true, false>(Walk, X, Count, Out);
        else
          FSmoothed ? FillOneRow<false, true>(Walk, X, Count, Out) : FillOneRow<false, false>(Walk, X, Count, Out);
      } else if (FClipped)
        FSmoothed ? FillFixed<true, true>(Walk, X, Count, Out) : FillFixed<true, false>(Walk, X, Count, Out);
      else
        FSmoothed ? FillFixed<false, true>(Walk, X, Count, Out) : FillFixed<false, false>(Walk, X, Count, Out);
    } else {
      if (FClipped)
        FSmoothed ? FillSampled<true, true>(Walk, X, Count, Out) : FillSampled<true, false>(Walk, X, Count, Out);
      else
        FSmoothed ? FillSampled<false, true>(Walk, X, Count, Out) : FillSampled<false, false>(Walk, X, Count, Out);
    }
    FMap.ApplyPremultiplied(Out, Count);
  }

 private:
  // Bitmap positions in 32.32 fixed point: stepping along the row is exact
  // integer addition (a pixel's position does not depend on where its run
  // started), wrapping is a subtraction and the bilinear weights are bits
  // of the fraction. Positions are reckoned from column 0 of the row, so
  // they must stay well inside the integer range from there to the run's
  // end; further out the filler works in floating point instead.
  static constexpr double kFixedOne = 4294967296.0;
  static constexpr double kFixedLimit = 1 << 30;  // bitmap pixels

  static bool FitsFixedPoint(const TRowWalk& Walk, int32_t X, int32_t Count) {
    const int32_t Last = X + (Count - 1);
    const double Values[] = {Walk.U0, Walk.V0, Walk.DU, Walk.DV, Walk.U(X), Walk.V(X), Walk.U(Last), Walk.V(Last)};
    return std::all_of(std::begin(Values), std::end(Values), [](double V) { return std::abs(V) < kFixedLimit; });
  }

  static int64_t ToFixed(double V) { return std::llround(V * kFixedOne); }

  static int64_t Modulo(int64_t V, int64_t M) {
    const int64_t R = V % M;
    return R < 0 ? R + M : R;
  }

  template <bool Clipped, bool Smoothed>
  void FillFixed(const TRowWalk& Walk, int32_t X, int32_t Count, uint32_t* Out) const {
    constexpr int64_t One = int64_t(1) << 32;
    // Bilinear sampling measures from pixel centres.
    constexpr int64_t Offset = Smoothed ? One / 2 : 0;
    int64_t DU = ToFixed(Walk.DU), DV = ToFixed(Walk.DV);
    int64_t U = ToFixed(Walk.U0) + X * DU - Offset, V = ToFixed(Walk.V0) + X * DV - Offset;
    const int64_t Width = int64_t(FWidth) << 32, Height = int64_t(FHeight) << 32;
    if constexpr (!Clipped) {
      U = Modulo(U, Width), DU = Modulo(DU, Width);
      V = Modulo(V, Height), DV = Modulo(DV, Height);
    }
    // Clipped: the last position that still reads inside the bitmap.
    const int64_t MaxU = Smoothed ? Width - One : Width - 1, MaxV = Smoothed ? Height - One : Height - 1;
    const auto Stride = static_cast<size_t>(FWidth);
    for (int32_t I = 0; I < Count; ++I) {
      const int64_t SU = Clipped ? std::clamp<int64_t>(U, 0, MaxU) : U;
      const int64_t SV = Clipped ? std::clamp<int64_t>(V, 0, MaxV) : V;
      const auto X0 = static_cast<int32_t>(SU >> 32), Y0 = static_cast<int32_t>(SV >> 32);
      if constexpr (!Smoothed) {
        Out[I] = FPixels[static_cast<size_t>(Y0) * Stride + static_cast<size_t>(X0)];
      } else {
        int32_t X1 = X0 + 1, Y1 = Y0 + 1;
        if constexpr (Clipped) {
          X1 = std::min(X1, FWidth - 1), Y1 = std::min(Y1, FHeight - 1);
        } else {
          X1 = X1 == FWidth ? 0 : X1, Y1 = Y1 == FHeight ? 0 : Y1;
        }
        const auto FX = static_cast<uint32_t>((SU >> 24) & 0xFF), FY = static_cast<uint32_t>((SV >> 24) & 0xFF);
        const uint32_t* Row0 = FPixels + static_cast<size_t>(Y0) * Stride;
        const uint32_t* Row1 = FPixels + static_cast<size_t>(Y1) * Stride;
        Out[I] = Bilerp(Row0[X0], Row0[X1], Row1[X0], Row1[X1], FX, FY);
      }
      U += DU, V += DV;
      if constexpr (!Clipped) {
        if (U >= Width) U -= Width;
        if (V >= Height) V -= Height;
      }
    }
  }

  // FillFixed for a run that stays on one bitmap row (two when smoothed):
  // the same positions, clamping, wrapping and weights, with the row and its
  // weight settled once. Where eight steps in a row stay inside the bitmap,
  // they go without clamping or wrapping, and smoothed pixels are blended
  // two at a time where the vector unit allows.
  template <bool Clipped, bool Smoothed>
  void FillOneRow(const TRowWalk& Walk, int32_t X, int32_t Count, uint32_t* Out) const {
    constexpr int64_t One = int64_t(1) << 32;
    constexpr int64_t Offset = Smoothed ? One / 2 : 0;
    int64_t DU = ToFixed(Walk.DU);
    int64_t U = ToFixed(Walk.U0) + X * DU - Offset, V = ToFixed(Walk.V0) - Offset;
    const int64_t Width = int64_t(FWidth) << 32, Height = int64_t(FHeight) << 32;
    if constexpr (!Clipped) {
      U = Modulo(U, Width), DU = Modulo(DU, Width);
      V = Modulo(V, Height);
    }
    const int64_t MaxU = Smoothed ? Width - One : Width - 1, MaxV = Smoothed ? Height - One : Height - 1;
    const int64_t SV = Clipped ? std::clamp<int64_t>(V, 0, MaxV) : V;
    const auto Y0 = static_cast<int32_t>(SV >> 32);
    const uint32_t* Row0 = FPixels + static_cast<size_t>(Y0) * static_cast<size_t>(FWidth);
    int32_t Y1 = Y0 + 1;
    if constexpr (Clipped)
      Y1 = std::min(Y1, FHeight - 1);
    else
      Y1 = Y1 == FHeight ? 0 : Y1;
    const uint32_t* Row1 = FPixels + static_cast<size_t>(Y1) * static_cast<size_t>(FWidth);
    const auto FY = static_cast<uint32_t>((SV >> 24) & 0xFF);
#if defined(__SSE2__)
    const TPairBlend Blend(FY);
#endif
    // Positions from 0 to Inner read their pixel, and the one right of it,
    // with neither clamping nor wrapping. A repeating bitmap walked leftward
    // (flipped) steps by nearly its width, which is one step back: eight
    // such steps that stay inside are the positions wrapping would give.
    // Larger steps than an eighth of the bitmap seldom stay inside for eight
    // pixels, and bounding them keeps eight of them from overflowing.
    const int64_t Inner = Smoothed ? Width - One - 1 : Width - 1;
    const int64_t Step = !Clipped && DU > Width / 2 ? DU - Width : DU;
    const bool ByEights = Step >= -(Width / 8) && Step <= Width / 8;
    int32_t I = 0;
    while (I < Count) {
      const int64_t Last = U + 7 * Step;
      if (ByEights && Count - I >= 8 && std::min(U, Last) >= 0 && std::max(U, Last) <= Inner) {
        if constexpr (!Smoothed) {
          for (int32_t K = 0; K < 8; ++K) Out[I + K] = Row0[(U + K * Step) >> 32];
        } else {
#if defined(__SSE2__)
          for (int32_t K = 0; K < 8; K += 2) Blend(Row0, Row1, U + K * Step, U + (K + 1) * Step, Out + I + K);
#else
          for (int32_t K = 0; K < 8; ++K) {
            const int64_t SU = U + K * Step;
            const auto X0 = static_cast<int32_t>(SU >> 32);
            const auto FX = static_cast<uint32_t>((SU >> 24) & 0xFF);
            Out[I + K] = WideBilerp(Row0[X0], Row0[X0 + 1], Row1[X0], Row1[X0 + 1], FX, FY);
          }
#endif
        }
        U += 8 * Step;
        if constexpr (!Clipped) U += U < 0 ? Width : (U >= Width ? -Width : 0);
        I += 8;
        continue;
      }
      const int64_t SU = Clipped ? std::clamp<int64_t>(U, 0, MaxU) : U;
      U += DU;
      if constexpr (!Clipped) U -= U >= Width ? Width : 0;
      const auto X0 = static_cast<int32_t>(SU >> 32);
      if constexpr (!Smoothed) {
        Out[I] = Row0[X0];
      } else {
        int32_t X1 = X0 + 1;
        if constexpr (Clipped)
          X1 = std::min(X1, FWidth - 1);
        else
          X1 = X1 == FWidth ? 0 : X1;
        const auto FX = static_cast<uint32_t>((SU >> 24) & 0xFF);
        Out[I] = Bilerp(Row0[X0], Row0[X1], Row1[X0], Row1[X1], FX, FY);
      }
      ++I;
    }
  }

#if defined(__SSE2__)
  // Bilerp on two pixels at once, on one pair of rows at a fixed FY, a
  // channel a 16-bit lane: every product and every sum of four fits (at most
  // 255 * 256), so the lanes give Bilerp's bytes exactly. Each position
  // reads its pixel and the next one along the row.
  class TPairBlend {
   public:
    explicit TPairBlend(uint32_t FY)
        : FWeightY(_mm_set1_epi16(static_cast<int16_t>(FY))), FRest(_mm_set1_epi16(static_cast<int16_t>(256 - FY))) {}

    void operator()(const uint32_t* Row0, const uint32_t* Row1, int64_t SA, int64_t SB, uint32_t* Out) const {
      const auto XA = static_cast<int32_t>(SA >> 32), XB = static_cast<int32_t>(SB >> 32);
      const auto FA = static_cast<uint32_t>((SA >> 24) & 0xFF), FB = static_cast<uint32_t>((SB >> 24) & 0xFF);
      const auto Load = [](const uint32_t* P) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(P)); };
      // [00 of A, 00 of B, 01 of A, 01 of B], and the row below likewise.
      const __m128i Top = _mm_unpacklo_epi32(Load(Row0 + XA), Load(Row0 + XB));
      const __m128i Bottom = _mm_unpacklo_epi32(Load(Row1 + XA), Load(Row1 + XB));
      // FX of A in the low four lanes, of B in the high four.
      __m128i WeightX = _mm_cvtsi32_si128(static_cast<int>(FA | FB << 16));
      WeightX = _mm_unpacklo_epi16(WeightX, WeightX);
      WeightX = _mm_unpacklo_epi32(WeightX, WeightX);
      const __m128i W11 = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(WeightX, FWeightY), _mm_set1_epi16(128)), 8);
      const __m128i W01 = _mm_sub_epi16(WeightX, W11), W10 = _mm_sub_epi16(FWeightY, W11);
      const __m128i W00 = _mm_add_epi16(_mm_sub_epi16(FRest, WeightX), W11);
      const __m128i Zero = _mm_setzero_si128();
      __m128i Sum = _mm_mullo_epi16(_mm_unpacklo_epi8(Top, Zero), W00);
      Sum = _mm_add_epi16(Sum, _mm_mullo_epi16(_mm_unpackhi_epi8(Top, Zero), W01));
      Sum = _mm_add_epi16(Sum, _mm_mullo_epi16(_mm_unpacklo_epi8(Bottom, Zero), W10));
      Sum = _mm_add_epi16(Sum, _mm_mullo_epi16(_mm_unpackhi_epi8(Bottom, Zero), W11));
      Sum = _mm_srli_epi16(Sum, 8);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(Out), _mm_packus_epi16(Sum, Sum));
    }

   private:
    __m128i FWeightY, FRest;  // FY and 256 - FY in every lane
  };
#endif

  template <bool Clipped, bool Smoothed>
  void FillSampled(const TRowWalk& Walk, int32_t X, int32_t Count, uint32_t* Out) const {
    const double W = FWidth, H = FHeight, InvW = 1 / W, InvH = 1 / H;
    for (int32_t I = 0; I < Count; ++I) {
      const double U = Walk.U(X + I), V = Walk.V(X + I);
      if constexpr (!Smoothed) {
        int32_t PX, PY;
        if constexpr (Clipped) {
          PX = U >= 0 ? (U < W ? static_cast<int32_t>(U) : FWidth - 1) : 0;
          PY = V >= 0 ? (V < H ? static_cast<int32_t>(V) : FHeight - 1) : 0;
        } else {
          PX = std::min(static_cast<int32_t>(Wrap(U, W, InvW)), FWidth - 1);
          PY = std::min(static_cast<int32_t>(Wrap(V, H, InvH)), FHeight - 1);
        }
        Out[I] = FPixels[static_cast<size_t>(PY) * static_cast<size_t>(FWidth) + static_cast<size_t>(PX)];
      } else {
        // Pixel centres sit at i + 0.5.
        double SX = U - 0.5, SY = V - 0.5;
        int32_t X0, Y0, X1, Y1;
        if constexpr (Clipped) {
          SX = std::clamp(SX, 0.0, W - 1);
          SY = std::clamp(SY, 0.0, H - 1);
          if (!(SX == SX)) SX = 0;
          if (!(SY == SY)) SY = 0;
          X0 = FloorInt(SX), Y0 = FloorInt(SY);
          X1 = std::min(X0 + 1, FWidth - 1), Y1 = std::min(Y0 + 1, FHeight - 1);
        } else {
          SX = Wrap(SX, W, InvW), SY = Wrap(SY, H, InvH);
          X0 = std::min(FloorInt(SX), FWidth - 1), Y0 = std::min(FloorInt(SY), FHeight - 1);
          X1 = X0 + 1 == FWidth ? 0 : X0 + 1, Y1 = Y0 + 1 == FHeight ? 0 : Y0 + 1;
        }
        const auto FX = static_cast<uint32_t>((SX - X0) * 256), FY = static_cast<uint32_t>((SY - Y0) * 256);
        const uint32_t* Row0 = FPixels + static_cast<size_t>(Y0) * static_cast<size_t>(FWidth);
        const uint32_t* Row1 = FPixels + static_cast<size_t>(Y1) * static_cast<size_t>(FWidth);
        Out[I] = Bilerp(Row0[X0], Row0[X1], Row1[X0], Row1[X1], FX, FY);
      }
    }
  }

  const uint32_t* FPixels;  // the bitmap's own, premultiplied: the bitmap outlives the filler
  int32_t FWidth, FHeight;
  TSwfMatrix FToBitmap;
  bool FClipped, FSmoothed;
  bool FOneBitmapRow;  // each row reads one bitmap row (two when smoothed)
  TColorMap FMap;
};

bool IsBitmapKind(TSwfFillKind Kind) {
  return static_cast<uint8_t>(Kind) >= 0x40 && static_cast<uint8_t>(Kind) <= 0x43;
}

std::unique_ptr<TSpanFiller> MakeBitmapFiller(const TSwfFillStyle& Style, const TSwfMatrix& ToDevice,
                                              const TSwfColorTransform& Cx, TSwfQuality Quality,
                                              const TBitmapLookup& Bitmaps, bool RowShortcuts) {
  const TSwfBitmap* Bitmap = Bitmaps ? Bitmaps(Style.BitmapId) : nullptr;
  if (Bitmap == nullptr || Bitmap->Width <= 0 || Bitmap->Height <= 0) return nullptr;
  const auto Pixels = static_cast<uint64_t>(Bitmap->Width) * static_cast<uint64_t>(Bitmap->Height);
  if (Bitmap->Pixels.size() < Pixels) return nullptr;
  TSwfMatrix ToBitmap;
  if (!InvertMatrix(ComposeMatrices(Style.Matrix, ToDevice), ToBitmap)) return nullptr;
  const bool Clipped =
      Style.Kind == TSwfFillKind::ClippedBitmap || Style.Kind == TSwfFillKind::NonSmoothedClippedBitmap;
  // The non-smoothed kinds stay sharp at every quality; the others are
  // smoothed from high quality on.
  const bool SmoothedKind = Style.Kind == TSwfFillKind::RepeatingBitmap || Style.Kind == TSwfFillKind::ClippedBitmap;
  const bool Smoothed = SmoothedKind && (Quality == TSwfQuality::High || Quality == TSwfQuality::Best);
  return std::make_unique<TBitmapFiller>(*Bitmap, ToBitmap, Clipped, Smoothed, Cx, RowShortcuts);
}

std::unique_ptr<TSpanFiller> MakeGradientFiller(const TSwfFillStyle& Style, const TSwfMatrix& ToDevice,
                                                const TSwfColorTransform& Cx) {
  if (Style.Gradient.Stops.empty()) return nullptr;
  // Device pixels to the gradient square, then the square to -1..1.
  TSwfMatrix ToSquare;
  if (!InvertMatrix(ComposeMatrices(Style.Matrix, ToDevice), ToSquare)) return nullptr;
  TSwfMatrix Unit;
  Unit.ScaleX = Unit.ScaleY = 1 / kGradientHalf;
  const TSwfMatrix ToUnit = ComposeMatrices(ToSquare, Unit);
  TGradientShape Shape = TGradientShape::Linear;
  if (Style.Kind == TSwfFillKind::RadialGradient) Shape = TGradientShape::Radial;
  if (Style.Kind == TSwfFillKind::FocalGradient) Shape = TGradientShape::Focal;
  return std::make_unique<TGradientFiller>(Shape, Style.Gradient, ToUnit, TColorMap(Cx));
}

}  // namespace

std::unique_ptr<TSpanFiller> MakeSpanFiller(const TSwfFillStyle& Style, const TSwfMatrix& ToDevice,
                                            const TSwfColorTransform& Cx, TSwfQuality Quality,
                                            const TBitmapLookup& Bitmaps) {
  if (IsBitmapKind(Style.Kind)) return MakeBitmapFiller(Style, ToDevice, Cx, Quality, Bitmaps, true);
  switch (Style.Kind) {
    case TSwfFillKind::Solid: return std::make_unique<TSolidFiller>(PremultipliedColor(Style.Color, Cx));
    case TSwfFillKind::LinearGradient:
    case TSwfFillKind::RadialGradient:
    case TSwfFillKind::FocalGradient: return MakeGradientFiller(Style, ToDevice, Cx);
    default: return nullptr;
  }
}

namespace detail {

std::unique_ptr<TSpanFiller> MakeGeneralBitmapFiller(const TSwfFillStyle& Style, const TSwfMatrix& ToDevice,
                                                     const TSwfColorTransform& Cx, TSwfQuality Quality,
                                                     const TBitmapLookup& Bitmaps) {
  if (!IsBitmapKind(Style.Kind)) return nullptr;
  return MakeBitmapFiller(Style, ToDevice, Cx, Quality, Bitmaps, false);
}

}  // namespace detail

uint32_t PremultipliedColor(const TSwfColor& Color, const TSwfColorTransform& Cx) {
  const TSwfColor C = ApplyColorTransform(Cx, Color);
  return Premultiply(C.R, C.G, C.B, C.A);
}

}  // namespace kinora::swf
