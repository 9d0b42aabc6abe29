// Reading and writing settings blocks: a typical show and a very large one.

#include <benchmark/benchmark.h>

#include "package/PackageFormat.h"

namespace {

using namespace kinora;

void FillLists(TItemList& Show, TItemList& Music, int Items) {
  for (int I = 0; I < Items; ++I) {
    TItemRecord& R = Show.AddItem();
    R.Kind = ikImage;
    R.Caption = "Caption of picture number " + std::to_string(I);
    R.FileName = "picture" + std::to_string(I) + ".jpg";
    R.FileType = ".jpg";
    R.Location = 1000 + I * 50000;
    R.Size = 50000;
  }
  Music.AddItem().FileName = "song.mp3";
}

// Encodes the block once, outside the timed loop; each iteration then decodes from a fresh
// TSpanSource over the same bytes into a new TDecodedPackage.
void BM_DecodeSettingsBlock(benchmark::State& State) {
  TPackageSettings Settings;
  TItemList Show, Music;
  FillLists(Show, Music, static_cast<int>(State.range(0)));
  const std::vector<uint8_t> Block = EncodeSettingsBlock(Settings, Show, Music);
  for (auto _ : State) {
    TSpanSource Source(Block);
    TDecodedPackage Out;
    benchmark::DoNotOptimize(DecodeSettingsBlock(Source, Out, nullptr));
    benchmark::DoNotOptimize(Out.ShowList.data());
  }
  // Throughput is iterations times the encoded block size.
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Block.size()));
}
// The argument is the number of show items.
BENCHMARK(BM_DecodeSettingsBlock)->Arg(50)->Arg(10000);

void BM_EncodeSettingsBlock(benchmark::State& State) {
  TPackageSettings Settings;
  TItemList Show, Music;
  FillLists(Show, Music, static_cast<int>(State.range(0)));
  size_t Bytes = 0;
  for (auto _ : State) {
    std::vector<uint8_t> Block = EncodeSettingsBlock(Settings, Show, Music);
    // The lists never change inside the loop, so the last size stands for every iteration.
    Bytes = Block.size();
    benchmark::DoNotOptimize(Block.data());
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Bytes));
}
BENCHMARK(BM_EncodeSettingsBlock)->Arg(50)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
