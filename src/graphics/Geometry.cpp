/*
 * Works on magnitudes: the sign is settled first, unsigned 64-bit division rounds the absolute
 * quotient, and the sign is put back at the end.
 */
#include "Geometry.h"

#include <limits>

namespace kinora {

int32_t MulDiv(int32_t A, int32_t B, int32_t C) {
  if (C == 0) return -1;
  const int64_t Product = static_cast<int64_t>(A) * static_cast<int64_t>(B);
  const bool Negative = (Product < 0) != (C < 0);
  // |Product| <= 2^62 and |C| <= 2^31, so 2|Product| + |C| fits in 64 unsigned bits.
  const uint64_t P = Product < 0 ? static_cast<uint64_t>(-(Product + 1)) + 1 : static_cast<uint64_t>(Product);
  const uint64_t D = C < 0 ? static_cast<uint64_t>(-(static_cast<int64_t>(C))) : static_cast<uint64_t>(C);
  // Adding half of D before dividing rounds halves away from zero; for example P = 5, D = 2 gives
  // 12 / 4 = 3.
  const uint64_t Q = (2 * P + D) / (2 * D);
  // A negative result may reach 2^31 in magnitude, because int32_t's minimum lies one further from
  // zero than its maximum.
  const uint64_t Limit = Negative ? static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) + 1
                                  : static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  if (Q > Limit) return -1;
  return Negative ? static_cast<int32_t>(-static_cast<int64_t>(Q)) : static_cast<int32_t>(Q);
}

}  // namespace kinora
