/*
 * Nests and applies colour transforms in the file's 8.8 fixed point, truncating every product and
 * clamping only the final channel value to 0 to 255.
 */
#include "SwfColorTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace kinora::swf {

namespace {

// The file's multipliers are 8.8 fixed point and the player works in it
// throughout: products drop their fraction (an arithmetic shift, so toward
// minus infinity), and only the final channel is clamped.
int64_t Fixed(double Mul) {
  // Non-finite multipliers count as 0; others are clamped to the signed 16-bit range before
  // scaling, so 1.5 becomes 384.
  if (!std::isfinite(Mul)) return 0;
  return std::llround(std::clamp(Mul, -32768.0, 32767.0) * 256);
}

// The arithmetic right shift rounds down: 200 times 128 gives 100, and -3 times 128 gives -2.
int64_t Scaled(int64_t Value, int64_t Fixed) { return (Value * Fixed) >> 8; }

int32_t ClampAdd(int64_t Add) { return static_cast<int32_t>(std::clamp<int64_t>(Add, INT32_MIN, INT32_MAX)); }

// A value of 200 with multiplier 1.5 and addition 10 gives 310, clamped to 255.
uint8_t Channel(uint8_t Value, double Mul, int32_t Add) {
  return static_cast<uint8_t>(std::clamp<int64_t>(Scaled(Value, Fixed(Mul)) + Add, 0, 255));
}

}  // namespace

TSwfColorTransform ConcatColorTransforms(const TSwfColorTransform& Inner, const TSwfColorTransform& Outer) {
  // Multipliers 0.5 and 0.5 give 128 times 128 shifted right by 8, which is 64, so 0.25.
  const auto Mul = [](double A, double B) { return static_cast<double>(Scaled(Fixed(A), Fixed(B))) / 256; };
  // Inner's addition is scaled by Outer's multiplier, then Outer's addition is added and the sum
  // clamped to int32.
  const auto Add = [](int32_t InnerAdd, double OuterMul, int32_t OuterAdd) {
    return ClampAdd(Scaled(InnerAdd, Fixed(OuterMul)) + OuterAdd);
  };
  TSwfColorTransform R;
  R.RMul = Mul(Inner.RMul, Outer.RMul);
  R.GMul = Mul(Inner.GMul, Outer.GMul);
  R.BMul = Mul(Inner.BMul, Outer.BMul);
  R.AMul = Mul(Inner.AMul, Outer.AMul);
  R.RAdd = Add(Inner.RAdd, Outer.RMul, Outer.RAdd);
  R.GAdd = Add(Inner.GAdd, Outer.GMul, Outer.GAdd);
  R.BAdd = Add(Inner.BAdd, Outer.BMul, Outer.BAdd);
  R.AAdd = Add(Inner.AAdd, Outer.AMul, Outer.AAdd);
  return R;
}

TSwfColor ApplyColorTransform(const TSwfColorTransform& T, const TSwfColor& C) {
  return {Channel(C.R, T.RMul, T.RAdd), Channel(C.G, T.GMul, T.GAdd), Channel(C.B, T.BMul, T.BAdd),
          Channel(C.A, T.AMul, T.AAdd)};
}

// A transform counts as identity only when it equals a default-constructed one field by field.
bool IsIdentityColorTransform(const TSwfColorTransform& T) { return T == TSwfColorTransform{}; }

}  // namespace kinora::swf
