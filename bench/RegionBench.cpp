// Construction time of the region of every region style at full HD and 4K,
// at progress 10, 30, 50, 70 and 90, with the size of the region built
// (bands and spans). After the runs a table gives each style's slowest
// progress and its median over the progress values at both sizes, and the
// slowest style overall.
//
// Each run is one BuildRegionStyle call into a region kept across the runs,
// as the frame composition keeps one across the frames; random styles draw
// from their own seeded generator. Runs are short (MinTime 0.05 s) so the
// whole table takes about a minute; the summary takes each case's fastest
// repetition, so --benchmark_repetitions=3 steadies it on a busy machine.
// Filter with --benchmark_filter=RegionStyle/127/ for a closer look.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "transitions/RegionStyles.h"

namespace {

using namespace kinora;

struct TSize {
  int32_t W, H;
};
constexpr TSize kSizes[] = {{1920, 1080}, {3840, 2160}};
constexpr int32_t kProgress[] = {10, 30, 50, 70, 90};

struct TCase {
  int Style;
  int SizeIndex;
  int32_t P;
};

void BuildStyle(benchmark::State& State, TCase Case) {
  const TSize Size = kSizes[Case.SizeIndex];
  const TFrameGeometry G = TFrameGeometry::Make(Size.W, Size.H, Case.P, 4);
  TRandom Random(static_cast<uint32_t>(Case.Style));
  TRegion Region;
  for (auto _ : State) {
    BuildRegionStyle(Case.Style, G, Random, Region);
    benchmark::DoNotOptimize(Region.Bands().data());
  }
  State.counters["bands"] = static_cast<double>(Region.Bands().size());
  State.counters["spans"] = static_cast<double>(Region.SpanCount());
}

// What one random(n) costs: the drip and block styles make thousands.
void BM_RandomDraw(benchmark::State& State) {
  TRandom Random(1);
  for (auto _ : State) benchmark::DoNotOptimize(Random.Next(21));
}
BENCHMARK(BM_RandomDraw);

// One band of the drip styles at full HD: twenty chances, random(i) <= 1 or
// = 0 for i = 21 down to 2, in one bulk call; items are the draws.
void BM_RandomChances(benchmark::State& State) {
  TRandom::TChance Chances[20];
  for (int32_t I = 0; I < 20; ++I) Chances[I] = TRandom::TChance::Make(21 - I, 21 - I <= 16 ? 1 : 0);
  TRandom Random(1);
  for (auto _ : State) benchmark::DoNotOptimize(Random.NextAtMost(Chances));
  State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * 20);
}
BENCHMARK(BM_RandomChances);

std::string CaseName(const TCase& C) {
  const TSize S = kSizes[C.SizeIndex];
  return "RegionStyle/" + std::to_string(C.Style) + "/" + std::to_string(S.W) + "x" + std::to_string(S.H) + "/P" +
         std::to_string(C.P);
}

// Prints the usual lines and keeps each run's time for the summary.
class TSummaryReporter : public benchmark::ConsoleReporter {
 public:
  explicit TSummaryReporter(std::map<std::string, TCase> Cases) : FCases(std::move(Cases)) {}

  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run& R : Runs) {
      if (R.error_occurred || R.run_type != Run::RT_Iteration) continue;
      const auto It = FCases.find(R.run_name.function_name);
      if (It == FCases.end()) continue;
      // CPU time, the fastest repetition: on a loaded machine the rest
      // mostly measures the neighbours.
      const double Microseconds = R.GetAdjustedCPUTime();  // the runs are in microseconds
      const auto Spans = R.counters.find("spans");
      TTiming& T = FFastest[It->first];
      if (T.Microseconds < 0 || Microseconds < T.Microseconds)
        T = {Microseconds, Spans == R.counters.end() ? 0.0 : static_cast<double>(Spans->second)};
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::map<std::pair<int, int>, TWorst> Worst;  // by style and size
    std::map<std::pair<int, int>, std::vector<double>> Times;
    for (const auto& [Name, T] : FFastest) {
      const TCase& C = FCases.at(Name);
      TWorst& W = Worst[{C.Style, C.SizeIndex}];
      if (T.Microseconds > W.Microseconds) W = {T.Microseconds, C.P, T.Spans};
      Times[{C.Style, C.SizeIndex}].push_back(T.Microseconds);
    }
    for (auto& [Key, List] : Times) {
      std::sort(List.begin(), List.end());
      Worst[Key].Median = List[List.size() / 2];
    }
    std::printf(
        "\nSlowest progress per style (CPU microseconds per construction, spans of that region) and the median "
        "over the progress values\n");
    std::printf("style | %-36s | %-36s\n", "1920x1080: us  P  spans  median", "3840x2160: us  P  spans  median");
    TWorst Overall[2];
    int OverallStyle[2] = {0, 0};
    std::map<int, TWorst[2]> ByStyle;
    for (const auto& [Key, W] : Worst) ByStyle[Key.first][Key.second] = W;
    for (const auto& [Style, Row] : ByStyle) {
      std::printf("%5d |", Style);
      for (int S = 0; S < 2; ++S) {
        std::printf(" %9.2f %3d %8.0f %9.2f     |", Row[S].Microseconds, Row[S].P, Row[S].Spans, Row[S].Median);
        if (Row[S].Microseconds > Overall[S].Microseconds) {
          Overall[S] = Row[S];
          OverallStyle[S] = Style;
        }
      }
      std::printf("\n");
    }
    for (int S = 0; S < 2; ++S)
      std::printf("slowest at %dx%d: style %d at P %d, %.2f us\n", kSizes[S].W, kSizes[S].H, OverallStyle[S],
                  Overall[S].P, Overall[S].Microseconds);
  }

 private:
  struct TTiming {
    double Microseconds = -1;
    double Spans = 0;
  };
  struct TWorst {
    double Microseconds = -1;
    int32_t P = 0;
    double Spans = 0;
    double Median = -1;  // over the progress values that ran
  };
  std::map<std::string, TCase> FCases;
  std::map<std::string, TTiming> FFastest;
};

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, TCase> Cases;
  for (int Style = 0; Style <= 127; ++Style) {
    if (!IsRegionStyle(Style)) continue;
    for (int SizeIndex = 0; SizeIndex < 2; ++SizeIndex) {
      for (int32_t P : kProgress) {
        const TCase Case{Style, SizeIndex, P};
        const std::string Name = CaseName(Case);
        Cases[Name] = Case;
        benchmark::RegisterBenchmark(Name.c_str(), BuildStyle, Case)->Unit(benchmark::kMicrosecond)->MinTime(0.05);
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TSummaryReporter Reporter(std::move(Cases));
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  benchmark::Shutdown();
  return 0;
}
