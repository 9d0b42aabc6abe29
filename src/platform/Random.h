#pragma once
// One seedable random generator for the program. Seeded once from the clock
// unless someone (a test, a tool) seeds it. Not synchronised: each generator
// belongs to one thread (the program's to the main thread); the random
// transition styles draw thousands of numbers a frame, so a draw must cost
// no more than the engine step.

#include <cstdint>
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
  std::mt19937 FEngine;
};

// The program's generator.
TRandom& GlobalRandom();
// Random(N) on the program's generator: uniform in 0..N-1, 0 when N <= 1.
int32_t Random(int32_t N);

}  // namespace kinora
