// The drawing kernels on full frames, against a plain memcpy of one frame
// (BM_Memcpy), the unit the per-frame goals are stated in. Argument 0 is
// 1920x1080, argument 1 is 3840x2160. Every bitmap is filled before timing,
// so no run pays for first touches of fresh memory.

#include <benchmark/benchmark.h>

#include <cstring>
#include <numbers>

#include "graphics/Draw.h"
#include "graphics/RowBands.h"
#include "graphics/SimdLevel.h"

namespace {

using namespace kinora;

struct TFrameSize {
  int32_t W;
  int32_t H;
};

TFrameSize SizeOf(const benchmark::State& State) {
  return State.range(0) == 0 ? TFrameSize{1920, 1080} : TFrameSize{3840, 2160};
}

// A picture with some variety in it, so no kernel meets only one colour.
TBitmap Picture(TFrameSize S) {
  TBitmap B(S.W, S.H);
  for (int32_t Y = 0; Y < S.H; ++Y)
    for (int32_t X = 0; X < S.W; ++X) B.SetPixel(X, Y, static_cast<TPixel>(X * 2654435761u ^ Y * 40503u) & 0xFFFFFF);
  return B;
}

TBitmap Screen(TFrameSize S) {
  TBitmap B(S.W, S.H);
  B.Fill(RGBPixel(40, 80, 120));
  return B;
}

void CountFrames(benchmark::State& State, TFrameSize S) {
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * S.W * S.H * static_cast<int64_t>(sizeof(TPixel)));
  State.SetLabel(std::to_string(S.W) + "x" + std::to_string(S.H));
}

void BM_Memcpy(benchmark::State& State) {
  const TFrameSize S = SizeOf(State);
  const TBitmap Src = Picture(S);
  TBitmap Dst = Screen(S);
  for (auto _ : State) {
    std::memcpy(Dst.Scanline(0), Src.Scanline(0), static_cast<size_t>(S.W) * S.H * sizeof(TPixel));
    benchmark::ClobberMemory();
  }
  CountFrames(State, S);
}
BENCHMARK(BM_Memcpy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CopyAll(benchmark::State& State) {
  const TFrameSize S = SizeOf(State);
  const TBitmap Src = Picture(S);
  TBitmap Dst = Screen(S);
  for (auto _ : State) {
    CopyAll(Src, Dst);
    benchmark::ClobberMemory();
  }
  CountFrames(State, S);
}
BENCHMARK(BM_CopyAll)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// StretchCopy with rects given as fractions of the frame (in eighths).
void RunStretch(benchmark::State& State, TRect SrcEighths, TRect DstEighths) {
  const TFrameSize S = SizeOf(State);
  const TBitmap Src = Picture(S);
  TBitmap Dst = Screen(S);
  auto Scale = [&](TRect R) { return TRect{R.Left * S.W / 8, R.Top * S.H / 8, R.Right * S.W / 8, R.Bottom * S.H / 8}; };
  const TRect SrcRect = Scale(SrcEighths);
  const TRect DstRect = Scale(DstEighths);
  for (auto _ : State) {
    StretchCopy(Src, SrcRect, Dst, DstRect);
    benchmark::ClobberMemory();
  }
  CountFrames(State, S);
}

// A wipe at half way: the left half of the picture, same size.
void BM_StretchWipeHalf(benchmark::State& State) { RunStretch(State, {0, 0, 4, 8}, {0, 0, 4, 8}); }
BENCHMARK(BM_StretchWipeHalf)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole picture squeezed into the left half of the screen.
void BM_StretchSqueezeHalf(benchmark::State& State) { RunStretch(State, {0, 0, 8, 8}, {0, 0, 4, 8}); }
BENCHMARK(BM_StretchSqueezeHalf)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole picture enlarged 4 times about the centre: a destination rect
// 16 times the screen's area, of which only the screen is computed.
void BM_StretchZoom4x(benchmark::State& State) { RunStretch(State, {0, 0, 8, 8}, {-12, -12, 20, 20}); }
BENCHMARK(BM_StretchZoom4x)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole picture mirrored left to right, same size.
void BM_StretchMirror(benchmark::State& State) { RunStretch(State, {0, 0, 8, 8}, {8, 0, 0, 8}); }
BENCHMARK(BM_StretchMirror)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The fade runs at the best level the processor has (as in the program)
// and, for comparison, at the x86-64 baseline.
void RunBlend(benchmark::State& State, TSimdLevel Level) {
  if (!SimdLevelSupported(Level)) {
    State.SkipWithError("level not supported here");
    return;
  }
  const TFrameSize S = SizeOf(State);
  const TBitmap Src = Picture(S);
  TBitmap Dst = Screen(S);
  // The screen is blended in place frame after frame, as in a cross-fade;
  // the bytes stay varied because the picture is.
  for (auto _ : State) {
    BlendBitmapsAt(Level, Dst, Src, 37);
    benchmark::ClobberMemory();
  }
  CountFrames(State, S);
}
void BM_BlendBitmaps(benchmark::State& State) { RunBlend(State, BestSimdLevel()); }
BENCHMARK(BM_BlendBitmaps)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
void BM_BlendBitmapsSse2(benchmark::State& State) { RunBlend(State, TSimdLevel::Sse2); }
BENCHMARK(BM_BlendBitmapsSse2)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RotateBitmapEighthTurn(benchmark::State& State) {
  const TFrameSize S = SizeOf(State);
  const TBitmap Src = Picture(S);
  TBitmap Dst = Screen(S);
  for (auto _ : State) {
    RotateBitmap(Dst, Src, S.W / 2, S.H / 2, std::numbers::pi / 4);
    benchmark::ClobberMemory();
  }
  CountFrames(State, S);
}
BENCHMARK(BM_RotateBitmapEighthTurn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A quarter turn: every screen row reads a picture column.
void BM_RotateBitmapQuarterTurn(benchmark::State& State) {
  const TFrameSize S = SizeOf(State);
  const TBitmap Src = Picture(S);
  TBitmap Dst = Screen(S);
  for (auto _ : State) {
    RotateBitmap(Dst, Src, S.W / 2, S.H / 2, std::numbers::pi / 2);
    benchmark::ClobberMemory();
  }
  CountFrames(State, S);
}
BENCHMARK(BM_RotateBitmapQuarterTurn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The turning transitions' frame: the picture turned about a corner just
// outside the screen over the old screen, at the angles of progress 10 to
// 90 (81 down to 9 degrees) in turn. The first argument is the size, the
// second 1 for the rows shared with the row worker as the program runs it,
// 0 for the caller alone (the work of a frame, whatever the other core does).
void BM_RotateBitmapOverCorner(benchmark::State& State) {
  const TFrameSize S = SizeOf(State);
  const TBitmap Src = Picture(S);
  const TBitmap Old = Screen(S);
  TBitmap Dst = Screen(S);
  SetRowChunksThreaded(State.range(1) != 0);
  int Step = 0;
  for (auto _ : State) {
    RotateBitmapOver(Dst, Old, Src, -1, -1, std::numbers::pi / 2 * (0.9 - 0.2 * (Step++ % 5)));
    benchmark::ClobberMemory();
  }
  SetRowChunksThreaded(true);
  CountFrames(State, S);
}
BENCHMARK(BM_RotateBitmapOverCorner)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// A strip style's region: bands of equal height (5 rows at 1080p, 10 at
// 2160p) with 32 spans each, about 7,000 spans covering half of the frame.
void BM_CopyThroughRegion(benchmark::State& State) {
  const TFrameSize S = SizeOf(State);
  const TBitmap Src = Picture(S);
  TBitmap Dst = Screen(S);
  const int32_t BandHeight = S.H / 216;
  const int32_t Pitch = S.W / 32;
  TRegionBuilder Builder;
  for (int32_t Top = 0; Top < S.H; Top += BandHeight) {
    Builder.BeginBand(Top, Top + BandHeight);
    const int32_t Shift = (Top / BandHeight * 7) % (Pitch / 2);
    for (int32_t K = 0; K < 32; ++K) Builder.AddSpan(K * Pitch + Shift, K * Pitch + Shift + Pitch / 2);
  }
  const TRegion Region = Builder.Finish();
  for (auto _ : State) {
    CopyThroughRegion(Src, Dst, Region);
    benchmark::ClobberMemory();
  }
  CountFrames(State, S);
  State.counters["spans"] = static_cast<double>(Region.SpanCount());
}
BENCHMARK(BM_CopyThroughRegion)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
