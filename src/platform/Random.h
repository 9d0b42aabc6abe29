#pragma once
// One seedable random generator for the program. Seeded once from the clock
// unless someone (a test, a tool) seeds it. Not synchronised: each generator
// belongs to one thread (the program's to the main thread); the random
// transition styles draw thousands of numbers a frame, so a draw must cost
// no more than a load, a multiply and a compare.
//
// The raw words are exactly those of std::mt19937 for the same seed, and
// Next(N) maps them as it always has (multiply-high with rare redraws), so
// a seed replays the same pictures. The engine is our own only so that the
// 624-word block is twisted and tempered at once (in 4-word vectors) into a
// buffer that Next reads inline.

#include <cstddef>
#include <cstdint>
#include <span>

namespace kinora {

class TRandom {
 public:
  TRandom();  // seeded from the clock
  explicit TRandom(uint32_t Seed);

  // Starts over as std::mt19937(Value) does.
  void Seed(uint32_t Value);

  // Uniform in 0..N-1; 0 when N <= 1, drawing nothing then.
  int32_t Next(int32_t N) {
    if (N <= 1) return 0;
    const auto Range = static_cast<uint32_t>(N);
    const uint64_t M = uint64_t{NextWord()} * Range;
    // Only a low half below Range can be one of the draws that would favour
    // some values (one in 2^32 / N); they go the slow way.
    if (static_cast<uint32_t>(M) < Range) [[unlikely]]
      return Redraw(Range, M);
    return static_cast<int32_t>(M >> 32);
  }

  // "Next(Range) <= Most", worked out once so that a draw only compares the
  // raw word with a bound: the words below Below choose. Ranges of 1 or
  // less draw nothing and always choose when Most >= 0.
  struct TChance {
    int32_t Range = 0;
    int32_t Most = 0;
    uint32_t Guard = 0;  // a product's low half up to this may be redrawn
    uint64_t Below = 0;
    static TChance Make(int32_t Range, int32_t Most);
  };
  // Bit I of the result set when Next(Chances[I].Range) <= Chances[I].Most,
  // for up to 64 chances, drawing exactly the words those calls would draw
  // in that order: the bulk form of "one chance in N" choices.
  uint64_t NextAtMost(std::span<const TChance> Chances);

  // The next raw 32-bit word, as std::mt19937's operator() gives it.
  uint32_t NextWord() {
    if (FIndex == kWords) Refill();
    return FOutput[FIndex++];
  }

 private:
  static constexpr size_t kWords = 624;

  void Refill();
  int32_t Redraw(uint32_t Range, uint64_t M);

  alignas(64) uint32_t FState[kWords];   // the engine's state after the last twist
  alignas(64) uint32_t FOutput[kWords];  // that state tempered: the words to hand out
  size_t FIndex = kWords;                // next word of FOutput; kWords: twist first
};

// The program's generator.
TRandom& GlobalRandom();
// Random(N) on the program's generator: uniform in 0..N-1, 0 when N <= 1.
int32_t Random(int32_t N);

}  // namespace kinora
