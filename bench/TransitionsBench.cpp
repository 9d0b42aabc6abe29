// Time per frame of every transition style at 1920x1080 and 3840x2160,
// against the time of one plain memcpy of a frame measured in the same run.
// A frame is what the control draws: the old screen restored, then the
// style's drawing and composition. The copy is timed between the frames of
// each style, so a machine whose speed drifts (shared cores, other work)
// moves both figures together; the table's memcpy column is that style's.
//
//   kinora-bench-transitions [--json] [--repeat N] [--size WxH]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "TestPictures.h"
#include "transitions/TransitionFrame.h"

namespace {

using namespace kinora;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); }

double Median(std::vector<double> V) {
  std::sort(V.begin(), V.end());
  return V[V.size() / 2];
}

double TimeMemcpy(const TBitmap& Src, TBitmap& Dst) {
  const size_t Bytes = Src.Stride() * static_cast<size_t>(Src.Height()) * sizeof(TPixel);
  const auto T0 = Clock::now();
  std::memcpy(Dst.Scanline(0), Src.Scanline(0), Bytes);
  return Milliseconds(Clock::now() - T0);
}

struct TRow {
  int Style, Width, Height;
  double Ms, Memcpy;  // medians
  // The fastest repeat of each progress, averaged over the progresses, and
  // the fastest copy: what is left once other work on the machine is
  // discounted.
  double BestMs, BestMemcpy;
};

}  // namespace

int main(int argc, char** argv) {
  bool Json = false;
  int Repeat = 3;
  std::vector<std::pair<int, int>> Sizes = {{1920, 1080}, {3840, 2160}};
  for (int I = 1; I < argc; ++I) {
    const std::string A = argv[I];
    if (A == "--json") {
      Json = true;
    } else if (A == "--repeat" && I + 1 < argc) {
      Repeat = std::max(1, std::atoi(argv[++I]));
    } else if (A == "--size" && I + 1 < argc) {
      int W = 0, H = 0;
      if (std::sscanf(argv[++I], "%dx%d", &W, &H) != 2 || W < 8 || H < 8) return 1;
      Sizes = {{W, H}};
    } else {
      std::fprintf(stderr, "usage: kinora-bench-transitions [--json] [--repeat N] [--size WxH]\n");
      return 1;
    }
  }
  const int Progresses[] = {10, 30, 50, 70, 90};
  std::vector<TRow> Rows;
  for (auto [W, H] : Sizes) {
    const TBitmap Old = render::OldTestPicture(W, H), New = render::NewTestPicture(W, H);
    TBitmap Screen(W, H), CopyTarget(W, H);
    Screen.Fill(0);  // touched once, as the control's reused frame bitmap is
    CopyTarget.Fill(0);
    TRandom Random(1);
    for (int Style = 0; Style < 128; ++Style) {
      std::vector<double> T, M;
      std::vector<double> Fastest(std::size(Progresses), 1e300);
      for (int R = 0; R < Repeat; ++R)
        for (size_t I = 0; I < std::size(Progresses); ++I) {
          M.push_back(TimeMemcpy(Old, CopyTarget));
          const auto T0 = Clock::now();
          ComposeTransitionFrame(Old, New, Style, Progresses[I], 4, Random, Screen);
          T.push_back(Milliseconds(Clock::now() - T0));
          Fastest[I] = std::min(Fastest[I], T.back());
        }
      double FastestSum = 0;
      for (double F : Fastest) FastestSum += F;
      Rows.push_back({Style, W, H, Median(T), Median(M), FastestSum / static_cast<double>(Fastest.size()),
                      *std::min_element(M.begin(), M.end())});
    }
  }
  if (Json) {
    std::printf("[\n");
    for (size_t I = 0; I < Rows.size(); ++I)
      std::printf(
          "  {\"style\":%d,\"width\":%d,\"height\":%d,\"ms_per_frame\":%.4f,\"memcpy_ms\":%.4f,"
          "\"best_ms_per_frame\":%.4f,\"best_memcpy_ms\":%.4f}%s\n",
          Rows[I].Style, Rows[I].Width, Rows[I].Height, Rows[I].Ms, Rows[I].Memcpy, Rows[I].BestMs, Rows[I].BestMemcpy,
          I + 1 < Rows.size() ? "," : "");
    std::printf("]\n");
    return 0;
  }
  std::printf("%-6s %-10s %12s %10s %8s %11s\n", "style", "size", "ms/frame", "memcpy ms", "ratio", "best ratio");
  for (const TRow& R : Rows)
    std::printf("%-6d %4dx%-5d %12.3f %10.3f %8.2f %11.2f\n", R.Style, R.Width, R.Height, R.Ms, R.Memcpy,
                R.Ms / R.Memcpy, R.BestMs / R.BestMemcpy);
  for (auto [W, H] : Sizes) {
    const TRow* Worst = nullptr;
    for (const TRow& R : Rows)
      if (R.Width == W && R.Height == H && (!Worst || R.Ms / R.Memcpy > Worst->Ms / Worst->Memcpy)) Worst = &R;
    if (Worst) std::printf("worst at %dx%d: style %d, %.2f x memcpy\n", W, H, Worst->Style, Worst->Ms / Worst->Memcpy);
  }
  return 0;
}
