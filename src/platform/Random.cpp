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

void TRandom::Seed(uint32_t Value) {
  std::lock_guard<std::mutex> Lock(FMutex);
  FEngine.seed(Value);
}

int32_t TRandom::Next(int32_t N) {
  if (N <= 1) return 0;
  std::lock_guard<std::mutex> Lock(FMutex);
  std::uniform_int_distribution<int32_t> Dist(0, N - 1);
  return Dist(FEngine);
}

TRandom& GlobalRandom() {
  static TRandom R;
  return R;
}

int32_t Random(int32_t N) { return GlobalRandom().Next(N); }

}  // namespace kinora
