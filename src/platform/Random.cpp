#include "Random.h"

#include <cassert>
#include <chrono>
#include <cstring>

namespace kinora {

namespace {

uint32_t ClockSeed() {
  const auto Ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  const auto U = static_cast<uint64_t>(Ticks);
  return static_cast<uint32_t>(U ^ (U >> 32));
}

// MT19937's constants: the state is N words, the twist of word i mixes
// words i and i + 1 with word i + M.
constexpr size_t kShift = 397;  // M
constexpr uint32_t kMatrix = 0x9908b0dfu;
constexpr uint32_t kUpper = 0x80000000u;
constexpr uint32_t kLower = 0x7fffffffu;

// Four words at a time: GCC and Clang lower this to SSE2 or NEON where the
// target has them and to plain word operations elsewhere, with the same
// results.
typedef uint32_t TWords __attribute__((vector_size(16)));
constexpr size_t kLanes = 4;

TWords Load(const uint32_t* P) {
  TWords V;
  std::memcpy(&V, P, sizeof V);
  return V;
}
void Store(uint32_t* P, TWords V) { std::memcpy(P, &V, sizeof V); }

uint32_t TwistWord(uint32_t Word, uint32_t NextWord, uint32_t Far) {
  const uint32_t Y = (Word & kUpper) | (NextWord & kLower);
  return Far ^ (Y >> 1) ^ ((NextWord & 1) ? kMatrix : 0u);
}

TWords TwistWords(TWords Words, TWords NextWords, TWords Far) {
  const TWords Y = (Words & kUpper) | (NextWords & kLower);
  return Far ^ (Y >> 1) ^ (-(NextWords & 1) & kMatrix);
}

// Twists words [From, To) in place, word i taking its far word from
// FarFrom + (i - From). Four words at a time read the word after them
// before writing any of them, as the word-by-word recurrence does.
void TwistRange(uint32_t* S, size_t From, size_t To, size_t FarFrom) {
  const uint32_t* Far = S + FarFrom;
  size_t I = 0;
  const size_t Count = To - From;
  for (; I + kLanes <= Count; I += kLanes)
    Store(S + From + I, TwistWords(Load(S + From + I), Load(S + From + I + 1), Load(Far + I)));
  for (; I < Count; ++I) S[From + I] = TwistWord(S[From + I], S[From + I + 1], Far[I]);
}

}  // namespace

TRandom::TRandom() { Seed(ClockSeed()); }

TRandom::TRandom(uint32_t Seed) { this->Seed(Seed); }

void TRandom::Seed(uint32_t Value) {
  FState[0] = Value;
  for (uint32_t I = 1; I < kWords; ++I) FState[I] = 1812433253u * (FState[I - 1] ^ (FState[I - 1] >> 30)) + I;
  FIndex = kWords;
}

// The whole block at once, as MT19937 defines it: words below N - M take
// their far word from the old state ahead, the rest from the new state
// N - M words back (far enough behind for whole vectors), and the last word
// wraps around to the new word 0.
void TRandom::Refill() {
  uint32_t* S = FState;
  TwistRange(S, 0, kWords - kShift, kShift);
  TwistRange(S, kWords - kShift, kWords - 1, 0);
  S[kWords - 1] = TwistWord(S[kWords - 1], S[0], S[kShift - 1]);

  for (size_t I = 0; I < kWords; I += kLanes) {
    TWords Y = Load(S + I);
    Y ^= Y >> 11;
    Y ^= (Y << 7) & 0x9d2c5680u;
    Y ^= (Y << 15) & 0xefc60000u;
    Y ^= Y >> 18;
    Store(FOutput + I, Y);
  }
  FIndex = 0;
}

// Multiply-high keeps the top half of Word * Range; the draws whose low half
// falls below 2^32 mod Range would favour some values and are redrawn, so
// the result is exactly uniform without a division on the common path.
int32_t TRandom::Redraw(uint32_t Range, uint64_t M) {
  const uint32_t Threshold = (0u - Range) % Range;
  while (static_cast<uint32_t>(M) < Threshold) M = uint64_t{NextWord()} * Range;
  return static_cast<int32_t>(M >> 32);
}

// Next(N) <= K is the product Word * N below (K + 1) 2^32, that is Word
// below ceil((K + 1) 2^32 / N). A redraw needs the product's low half below
// N; a Guard of all ones sends ranges that draw nothing the slow way too.
TRandom::TChance TRandom::TChance::Make(int32_t Range, int32_t Most) {
  TChance C;
  C.Range = Range;
  C.Most = Most;
  if (Range <= 1) {
    C.Guard = ~0u;
    return C;
  }
  const auto N = static_cast<uint64_t>(Range);
  C.Guard = static_cast<uint32_t>(Range) - 1;
  C.Below = Most < 0 ? 0 : Most >= Range - 1 ? uint64_t{1} << 32 : (((uint64_t(Most) + 1) << 32) + N - 1) / N;
  return C;
}

// When the buffer holds a word for every chance, all are decided in one
// pass that only notes whether any might be redrawn or draws nothing; in
// that rare case nothing is consumed and the plain calls run. One compare
// per chance, and the bits are gathered from the last chance down so that
// each takes a shift by one, not by its index.
uint64_t TRandom::NextAtMost(std::span<const TChance> Chances) {
  const size_t Count = Chances.size();
  assert(Count <= 64);
  if (Count <= kWords - FIndex) {
    const uint32_t* Words = FOutput + FIndex;
    uint64_t Bits = 0;
    bool Slow = false;
    for (size_t I = Count; I-- > 0;) {
      const TChance& C = Chances[I];
      Slow |= Words[I] * static_cast<uint32_t>(C.Range) <= C.Guard;
      Bits = Bits << 1 | uint64_t{Words[I] < C.Below};
    }
    if (!Slow) {
      FIndex += Count;
      return Bits;
    }
  }
  uint64_t Bits = 0;
  for (size_t I = 0; I < Count; ++I) Bits |= uint64_t{Next(Chances[I].Range) <= Chances[I].Most} << I;
  return Bits;
}

TRandom& GlobalRandom() {
  static TRandom R;
  return R;
}

int32_t Random(int32_t N) { return GlobalRandom().Next(N); }

}  // namespace kinora
