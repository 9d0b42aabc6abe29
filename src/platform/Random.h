#pragma once
// One seedable random generator for the program. Seeded once from the clock
// unless someone (a test) seeds it.

#include <cstdint>
#include <mutex>
#include <random>

namespace kinora {

class TRandom {
 public:
  TRandom();  // seeded from the clock
  explicit TRandom(uint32_t Seed);

  void Seed(uint32_t Value);
  // Uniform in 0..N-1; 0 when N <= 1.
  int32_t Next(int32_t N);

 private:
  std::mutex FMutex;
  std::mt19937 FEngine;
};

// The program's generator.
TRandom& GlobalRandom();
// Random(N) on the program's generator: uniform in 0..N-1, 0 when N <= 1.
int32_t Random(int32_t N);

}  // namespace kinora
