#include "Random.h"

#include <chrono>

namespace kinora {

namespace {

uint32_t ClockSeed() {
  const auto Ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  const auto U = static_cast<uint64_t>(Ticks);
  return static_cast<uint32_t>(U ^ (U >> 32));
}

}  // namespace

TRandom::TRandom() : FEngine(ClockSeed()) {}

TRandom::TRandom(uint32_t Seed) : FEngine(Seed) {}

void TRandom::Seed(uint32_t Value) { FEngine.seed(Value); }

// Uniform in 0..N-1 by multiplying a 32-bit draw into 64 bits and keeping the
// high half; the rare draws that would favour some values are redrawn, so
// the result is exactly uniform without a division on the common path.
int32_t TRandom::Next(int32_t N) {
  if (N <= 1) return 0;
  const auto Range = static_cast<uint32_t>(N);
  uint64_t M = uint64_t(static_cast<uint32_t>(FEngine())) * Range;
  auto Low = static_cast<uint32_t>(M);
  if (Low < Range) {
    const uint32_t Threshold = (0u - Range) % Range;
    while (Low < Threshold) {
      M = uint64_t(static_cast<uint32_t>(FEngine())) * Range;
      Low = static_cast<uint32_t>(M);
    }
  }
  return static_cast<int32_t>(M >> 32);
}

TRandom& GlobalRandom() {
  static TRandom R;
  return R;
}

int32_t Random(int32_t N) { return GlobalRandom().Next(N); }

}  // namespace kinora
