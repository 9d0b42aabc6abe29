#pragma once
// A row of bits, one per column of a region style, and its runs of set
// bits: the column styles keep which columns cover a row range as bits and
// turn each run into one span.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kinora {

class TBitRow {
 public:
  explicit TBitRow(size_t Count) : FWords((Count + 63) / 64, 0) {}

  void Set(size_t I) { FWords[I / 64] |= uint64_t{1} << (I % 64); }
  void Clear(size_t I) { FWords[I / 64] &= ~(uint64_t{1} << (I % 64)); }
  // Bits 64 Index up to 64 Index + 63 at once, bit i of Bits the first + i.
  void AssignWord(size_t Index, uint64_t Bits) { FWords[Index] = Bits; }
  // Set or Clear without a branch on Value.
  void Assign(size_t I, bool Value) {
    uint64_t& Word = FWords[I / 64];
    Word = (Word & ~(uint64_t{1} << (I % 64))) | (uint64_t{Value} << (I % 64));
  }
  bool Any() const {
    for (uint64_t W : FWords)
      if (W) return true;
    return false;
  }

  // Calls Emit(First, End) for each run of set bits [First, End) within
  // bits [From, To), in order (runs are cut at From and To). Works on the
  // transitions of each word (bit i set where bit i differs from bit i - 1),
  // so the loop branches once per run edge in a regular start, end, start
  // pattern rather than on the bits themselves.
  template <class TEmit>
  void ForEachRun(size_t From, size_t To, TEmit&& Emit) const {
    To = std::min(To, FWords.size() * 64);
    if (From >= To) return;
    uint64_t Carry = 0;  // the bit below the current word (From's lower neighbour counts as clear)
    bool InRun = false;
    size_t Start = 0;
    const size_t Last = (To - 1) / 64;
    for (size_t W = From / 64; W <= Last; ++W) {
      const uint64_t Bits = WindowWord(W, From, To);
      uint64_t Edges = Bits ^ (Bits << 1 | Carry);
      Carry = Bits >> 63;
      while (Edges != 0) {
        const size_t At = W * 64 + static_cast<size_t>(std::countr_zero(Edges));
        Edges &= Edges - 1;
        if (InRun) Emit(Start, At);
        Start = At;
        InRun = !InRun;
      }
    }
    if (InRun) Emit(Start, To);
  }

  // The same runs as their edges: Start(I, First) and End(I, End) for run
  // I, starts and ends each in order; returns the number of runs. Each word's
  // starts and ends are found apart (a start is a set bit whose lower
  // neighbour is clear), so neither loop asks which kind of edge it is at,
  // and a caller can write runs straight into its own layout.
  template <class TStart, class TEnd>
  size_t ForEachRunEdge(size_t From, size_t To, TStart&& Start, TEnd&& End) const {
    To = std::min(To, FWords.size() * 64);
    if (From >= To) return 0;
    size_t Starts = 0, Ends = 0;
    uint64_t Carry = 0;
    const size_t Last = (To - 1) / 64;
    for (size_t W = From / 64; W <= Last; ++W) {
      const uint64_t Bits = WindowWord(W, From, To);
      const uint64_t Below = Bits << 1 | Carry;
      Carry = Bits >> 63;
      for (uint64_t Edges = Bits & ~Below; Edges != 0; Edges &= Edges - 1)
        Start(Starts++, W * 64 + static_cast<size_t>(std::countr_zero(Edges)));
      for (uint64_t Edges = ~Bits & Below; Edges != 0; Edges &= Edges - 1)
        End(Ends++, W * 64 + static_cast<size_t>(std::countr_zero(Edges)));
    }
    // A run reaching To ends without an edge when To ends a word.
    if (Ends < Starts) End(Ends++, To);
    return Starts;
  }

  template <class TEmit>
  void ForEachRun(TEmit&& Emit) const {
    ForEachRun(0, FWords.size() * 64, Emit);
  }

 private:
  // Word W with the bits outside [From, To) cleared (To within the row).
  uint64_t WindowWord(size_t W, size_t From, size_t To) const {
    uint64_t Bits = FWords[W];
    if (W == From / 64) Bits &= ~uint64_t{0} << (From % 64);
    if (W == (To - 1) / 64 && To % 64 != 0) Bits &= ~(~uint64_t{0} << (To % 64));
    return Bits;
  }

  std::vector<uint64_t> FWords;
};

}  // namespace kinora
