#pragma once
// Exact arithmetic shared by the drawing kernels and checked on its own by
// the tests: the percentages of the cross-fade and the ties-to-even
// rounding of the rotation.

#include <cstdint>

namespace kinora {

// The cross-fade's floor(V * K / 100) for a byte V and a percentage K in
// 0..99 is (V * PercentMultiplier(K)) >> 16, a single 16-bit multiply-high.
// The multiplier is 65536 K / 100 rounded up, at most 1 too large, so the
// product overshoots V K / 100 by less than 255 / 65536 < 1/100: never enough
// to reach the next integer, since V K / 100 is a whole number of hundredths.
// (K = 100 would need 65536, one bit too many; the fade handles it apart.)
constexpr uint32_t PercentMultiplier(uint32_t K) { return (65536 * K + 99) / 100; }
constexpr uint32_t PercentOfByte(uint32_t V, uint32_t Multiplier) { return (V * Multiplier) >> 16; }

// 1.5 * 2^52: adding it to |X| < 2^51 lands in [2^52, 2^53), where doubles
// are exactly the integers, so the addition itself rounds X to an integer in
// the current rounding mode (the default: nearest, ties to even). The value
// is even, so the tie goes to the even X. Needs strict IEEE evaluation (no
// -ffast-math), which the build uses.
constexpr double kRoundingBias = 6755399441055744.0;

// Rounds to the nearest integer, ties to even, for |X| < 2^51.
inline double RoundHalfEven(double X) { return (X + kRoundingBias) - kRoundingBias; }

}  // namespace kinora
