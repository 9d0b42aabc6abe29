// The generator's own engine must hand out exactly what std::mt19937 and
// the multiply-high mapping with redraws gave, word for word, since seeded
// pictures and the region tests replay those draws.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/Random.h"

namespace kinora {
namespace {

// The mapping as it was written over std::mt19937, kept here as the
// reference; counts its redraws so the tests can show they ran into some.
class TReference {
 public:
  explicit TReference(uint32_t Seed) : FEngine(Seed) {}
  void Seed(uint32_t Value) { FEngine.seed(Value); }
  uint32_t Word() { return static_cast<uint32_t>(FEngine()); }
  int32_t Next(int32_t N) {
    if (N <= 1) return 0;
    const auto Range = static_cast<uint32_t>(N);
    uint64_t M = uint64_t{Word()} * Range;
    auto Low = static_cast<uint32_t>(M);
    if (Low < Range) {
      const uint32_t Threshold = (0u - Range) % Range;
      while (Low < Threshold) {
        ++FRedraws;
        M = uint64_t{Word()} * Range;
        Low = static_cast<uint32_t>(M);
      }
    }
    return static_cast<int32_t>(M >> 32);
  }
  size_t Redraws() const { return FRedraws; }

 private:
  std::mt19937 FEngine;
  size_t FRedraws = 0;
};

// Small, odd and huge ranges, ranges that draw nothing, and ranges where a
// large share of words is redrawn: 2^32 mod N is 2^30 - 3 for 2^30 + 1 and
// about a third of 2^32 for 1431655766.
constexpr int32_t kRanges[] = {1, 2, 3, 7, 21, 640, 1000003, (1 << 30) + 1, 1431655766, 2147483647, 0, -5};
constexpr uint32_t kSeeds[] = {0u, 1u, 5489u, 20261216u, 0xffffffffu};
constexpr int kDraws = 1'000'000;

TEST(RandomTest, NextMatchesTheReferenceOverMillionsOfDrawsWithSeedResets) {
  for (const uint32_t Seed : kSeeds) {
    TRandom Random(Seed);
    TReference Reference(Seed);
    size_t Pick = Seed;
    for (int I = 0; I < kDraws; ++I) {
      // A mix of ranges whose pattern does not line up with the 624-word
      // blocks, and a reseed now and then in mid-block.
      Pick = Pick * 1103515245u + 12345u;
      const int32_t N = kRanges[(Pick >> 16) % std::size(kRanges)];
      if (I % 250'007 == 250'000) {
        Random.Seed(Seed + static_cast<uint32_t>(I));
        Reference.Seed(Seed + static_cast<uint32_t>(I));
      }
      ASSERT_EQ(Random.Next(N), Reference.Next(N)) << "seed " << Seed << " draw " << I << " N " << N;
    }
    EXPECT_EQ(Random.NextWord(), Reference.Word()) << "seed " << Seed;
    EXPECT_GT(Reference.Redraws(), 1000u) << "the ranges should make redraws happen, seed " << Seed;
  }
}

TEST(RandomTest, RawWordsMatchStdMt19937AcrossBlocks) {
  for (const uint32_t Seed : kSeeds) {
    TRandom Random(Seed);
    std::mt19937 Engine(Seed);
    for (int I = 0; I < 624 * 5 + 7; ++I) ASSERT_EQ(Random.NextWord(), Engine()) << "seed " << Seed << " word " << I;
  }
  // The default seed of std::mt19937 and its well-known 10000th word.
  TRandom Random(5489u);
  uint32_t Word = 0;
  for (int I = 0; I < 10000; ++I) Word = Random.NextWord();
  EXPECT_EQ(Word, 4123659995u);
}

TEST(RandomTest, SeedStartsOverFromAnyPoint) {
  TRandom Random(3);
  std::vector<int32_t> First;
  for (int I = 0; I < 1000; ++I) First.push_back(Random.Next(1000));
  for (const int Skip : {0, 1, 623, 624, 625, 5000}) {
    Random.Seed(3);
    for (int I = 0; I < 1000; ++I) ASSERT_EQ(Random.Next(1000), First[static_cast<size_t>(I)]) << Skip << " " << I;
    for (int I = 0; I < Skip; ++I) Random.NextWord();
  }
}

// The chances as the drip styles draw them (one or two in i for i = 21
// down to 2), with limits at and past both ends of the range, and with
// ranges that draw nothing or redraw often, in batches of every length up
// to 64 from every point of a block.
TEST(RandomTest, NextAtMostChoosesAsTheSameNextCallsWould) {
  struct TChanceCase {
    const char* Name;
    std::vector<int32_t> Ranges;
    std::vector<int32_t> Most;
  };
  const TChanceCase Cases[] = {
      {"drip-like chances",
       {21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2},
       {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"limits outside the range", {5, 5, 5, 1000, 2}, {-1, 4, 5, 2147483647, -2147483647 - 1}},
      {"limits at the edges of the range",
       {5, 5, 2, 2, 1000003, 2147483647, 2147483647},
       {3, 0, 0, 1, 500001, 2147483645, 1073741823}},
      {"empty ranges among them", {7, 1, 0, 7, -3}, {3, 0, 0, 6, 0}},
      {"mostly redrawn", {1431655766, (1 << 30) + 1}, {715827882, 0}},
  };
  for (const TChanceCase& Case : Cases) {
    for (const uint32_t Seed : kSeeds) {
      TRandom Random(Seed);
      TReference Reference(Seed);
      size_t Chosen = 0, Drawn = 0;
      for (int Round = 0; Round < 4000; ++Round) {
        const size_t Length = static_cast<size_t>(Round % 65);
        std::vector<TRandom::TChance> Chances(Length);
        for (size_t I = 0; I < Length; ++I) {
          const size_t At = (I + static_cast<size_t>(Round)) % Case.Ranges.size();
          Chances[I] = TRandom::TChance::Make(Case.Ranges[At], Case.Most[At]);
        }
        const uint64_t Bits = Random.NextAtMost(Chances);
        for (size_t I = 0; I < Length; ++I) {
          const bool Expected = Reference.Next(Chances[I].Range) <= Chances[I].Most;
          ASSERT_EQ((Bits >> I & 1) != 0, Expected) << Case.Name << ", seed " << Seed << " round " << Round << " " << I;
          Chosen += Expected;
        }
        if (Length < 64) {
          ASSERT_EQ(Bits >> Length, 0u) << "bits past the batch, " << Case.Name << " round " << Round;
        }
        Drawn += Length;
        ASSERT_EQ(Random.Next(97), Reference.Next(97)) << Case.Name << ", seed " << Seed << " round " << Round;
      }
      // Both outcomes happen, so the bits are not all set or all clear.
      EXPECT_GT(Chosen, 0u) << Case.Name;
      EXPECT_LT(Chosen, Drawn) << Case.Name;
    }
  }
}

// Random words almost never land on the bound itself, so the bound is
// checked on its own: the word just below it chooses, the word at it does
// not, under the multiply-high mapping.
TEST(RandomTest, ChanceBoundIsTheFirstWordThatDoesNotChoose) {
  struct TBoundCase {
    int32_t Range;
    int32_t Most;
  };
  const TBoundCase Cases[] = {{2, 0},          {3, 0},          {3, 1},
                              {7, 1},          {21, 0},         {21, 1},
                              {1000003, 5},    {1000003, 999},  {(1 << 30) + 1, 0},
                              {1431655766, 1}, {2147483647, 0}, {2147483647, 2147483645}};
  const auto High = [](uint64_t Word, int32_t Range) {
    return static_cast<int64_t>((Word * static_cast<uint32_t>(Range)) >> 32);
  };
  for (const TBoundCase& Case : Cases) {
    const TRandom::TChance Chance = TRandom::TChance::Make(Case.Range, Case.Most);
    ASSERT_GT(Chance.Below, 0u) << Case.Range << " " << Case.Most;
    ASSERT_LT(Chance.Below, uint64_t{1} << 32) << Case.Range << " " << Case.Most;
    EXPECT_LE(High(Chance.Below - 1, Case.Range), Case.Most) << Case.Range << " " << Case.Most;
    EXPECT_GT(High(Chance.Below, Case.Range), Case.Most) << Case.Range << " " << Case.Most;
  }
  // Limits at or past the range's ends choose always or never.
  EXPECT_EQ(TRandom::TChance::Make(5, 4).Below, uint64_t{1} << 32);
  EXPECT_EQ(TRandom::TChance::Make(5, -1).Below, 0u);
}

TEST(RandomTest, NextStaysInRange) {
  TRandom Random(42);
  for (const int32_t N : kRanges) {
    for (int I = 0; I < 10000; ++I) {
      const int32_t R = Random.Next(N);
      if (N <= 1) {
        ASSERT_EQ(R, 0) << N;
      } else {
        ASSERT_GE(R, 0) << N;
        ASSERT_LT(R, N) << N;
      }
    }
  }
}

}  // namespace
}  // namespace kinora
