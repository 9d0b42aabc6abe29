// The scanline rasterizer on full 1080p frames, at low, medium and high
// quality: one large outline of many edges (a wavy disc of 20,000 edges),
// and 2,000 small overlapping shapes (squares with a curved side, turned at
// random), each its own style, half of them opaque and half translucent,
// all in one pass, or each shape in a pass of its own. A run is one frame: the edges added, then drawn; the
// target keeps what earlier frames drew. And the bitmap fillers alone: a
// 640x360 bitmap scaled 3x over 1920-pixel rows, as a video movie shows one
// frame a bitmap, sharp or smoothed, clipped or repeating, unturned, flipped
// both ways or turned a little (the general sampling); a run is one row,
// figures per pixel.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "media/swf/SwfRaster.h"
#include "media/swf/SwfSpanFill.h"

namespace {

using namespace kinora::swf;

constexpr int32_t kWidth = 1920, kHeight = 1080;

class TSolid : public TSpanFiller {
 public:
  explicit TSolid(uint32_t Colour) : FColour(Colour) {}
  void Fill(int32_t, int32_t, int32_t Count, uint32_t* Out) const override {
    for (int32_t I = 0; I < Count; ++I) Out[I] = FColour;
  }
  bool Uniform(uint32_t& Colour) const override {
    Colour = FColour;
    return true;
  }

 private:
  uint32_t FColour;
};

// Colours that change along the row, as a gradient's do: the filler is asked
// for every run.
class TRamp : public TSpanFiller {
 public:
  void Fill(int32_t X, int32_t Y, int32_t Count, uint32_t* Out) const override {
    for (int32_t I = 0; I < Count; ++I) Out[I] = 0xFF000000u | uint32_t((X + I) & 0xFF) << 16 | uint32_t(Y & 0xFF);
  }
};

struct TPoint {
  double X, Y;
};

std::vector<TPoint> WavyDisc(int Edges) {
  std::vector<TPoint> Points;
  for (int I = 0; I < Edges; ++I) {
    const double A = 2 * std::numbers::pi * I / Edges;
    const double R = 480 + 40 * std::sin(60 * A);
    Points.push_back({960 + R * std::cos(A), 540 + R * std::sin(A)});
  }
  return Points;
}

// A square of side Size turned by Angle around (X, Y), its last side bulging
// out as a curve: 3 lines and a quad.
struct TSmallShape {
  TPoint Corner[4];
  TPoint Control;
};

std::vector<TSmallShape> SmallShapes(int Count) {
  uint32_t Seed = 12345;
  const auto Next = [&Seed] {
    Seed = Seed * 1664525u + 1013904223u;
    return (Seed >> 8) / double(1 << 24);
  };
  std::vector<TSmallShape> Shapes;
  for (int I = 0; I < Count; ++I) {
    const double X = Next() * kWidth, Y = Next() * kHeight, Size = 20 + Next() * 60, Angle = Next() * 6.28;
    const double C = std::cos(Angle) * Size / 2, S = std::sin(Angle) * Size / 2;
    TSmallShape Shape;
    Shape.Corner[0] = {X - C + S, Y - S - C};
    Shape.Corner[1] = {X + C + S, Y + S - C};
    Shape.Corner[2] = {X + C - S, Y + S + C};
    Shape.Corner[3] = {X - C - S, Y - S + C};
    Shape.Control = {X - 2 * C, Y - 2 * S};
    Shapes.push_back(Shape);
  }
  return Shapes;
}

void Frame(benchmark::State& State, bool Many, bool Ramp) {
  const auto Quality = static_cast<TSwfQuality>(State.range(0));
  std::vector<uint32_t> Pixels(size_t(kWidth) * kHeight, 0xFF808080u);
  const TRasterTarget Target{Pixels.data(), kWidth, kHeight, kWidth};
  TSwfRasterizer Rasterizer;
  const std::vector<TPoint> Disc = WavyDisc(20000);
  const std::vector<TSmallShape> Shapes = SmallShapes(2000);
  std::vector<TSolid> Solids;
  TRamp RampFill;
  std::vector<const TSpanFiller*> Fillers;
  for (int I = 0; I < 2000; ++I) {
    const uint32_t Alpha = I % 2 ? 0xFF : 0x80;
    const uint32_t Grey = (I * 37 % 256) * Alpha / 255;
    Solids.emplace_back(Alpha << 24 | Grey << 16 | Grey << 8 | Grey);
  }
  for (const TSolid& S : Solids) Fillers.push_back(Ramp ? static_cast<const TSpanFiller*>(&RampFill) : &S);
  for (auto _ : State) {
    Rasterizer.Reset();
    if (Many) {
      for (size_t I = 0; I < Shapes.size(); ++I) {
        const TSmallShape& S = Shapes[I];
        const uint32_t Style = uint32_t(I + 1);
        for (int K = 0; K < 3; ++K)
          Rasterizer.AddLine(S.Corner[K].X, S.Corner[K].Y, S.Corner[K + 1].X, S.Corner[K + 1].Y, Style);
        Rasterizer.AddQuad(S.Corner[3].X, S.Corner[3].Y, S.Control.X, S.Control.Y, S.Corner[0].X, S.Corner[0].Y, Style);
      }
    } else {
      for (size_t I = 0; I < Disc.size(); ++I) {
        const TPoint& A = Disc[I];
        const TPoint& B = Disc[(I + 1) % Disc.size()];
        Rasterizer.AddLine(A.X, A.Y, B.X, B.Y, 1);
      }
    }
    Rasterizer.Render(Target, Quality, TFillRule::NonZero, Fillers);
    benchmark::DoNotOptimize(Pixels.data());
    benchmark::ClobberMemory();
  }
}

void BigOutline(benchmark::State& State) { Frame(State, false, false); }
void ManyShapes(benchmark::State& State) { Frame(State, true, false); }
void ManyShapesRamp(benchmark::State& State) { Frame(State, true, true); }

// The same 2,000 shapes, each in a pass of its own, as a scene draws one
// shape after another.
void ManyPasses(benchmark::State& State) {
  const auto Quality = static_cast<TSwfQuality>(State.range(0));
  std::vector<uint32_t> Pixels(size_t(kWidth) * kHeight, 0xFF808080u);
  const TRasterTarget Target{Pixels.data(), kWidth, kHeight, kWidth};
  TSwfRasterizer Rasterizer;
  const std::vector<TSmallShape> Shapes = SmallShapes(2000);
  std::vector<TSolid> Solids;
  for (int I = 0; I < 2000; ++I) Solids.emplace_back(I % 2 ? 0xFF102030u : 0x80402010u);
  for (auto _ : State) {
    for (size_t I = 0; I < Shapes.size(); ++I) {
      const TSmallShape& S = Shapes[I];
      Rasterizer.Reset();
      for (int K = 0; K < 3; ++K)
        Rasterizer.AddLine(S.Corner[K].X, S.Corner[K].Y, S.Corner[K + 1].X, S.Corner[K + 1].Y, 1);
      Rasterizer.AddQuad(S.Corner[3].X, S.Corner[3].Y, S.Control.X, S.Control.Y, S.Corner[0].X, S.Corner[0].Y, 1);
      const TSpanFiller* Fillers[] = {&Solids[I]};
      Rasterizer.Render(Target, Quality, TFillRule::NonZero, Fillers);
    }
    benchmark::DoNotOptimize(Pixels.data());
    benchmark::ClobberMemory();
  }
}

// The same 2,000 shapes as one coverage mask, as a clip layer is drawn.
void ManyShapesCoverage(benchmark::State& State) {
  const auto Quality = static_cast<TSwfQuality>(State.range(0));
  std::vector<uint8_t> Alpha(size_t(kWidth) * kHeight, 0);
  const TRasterMask Out{Alpha.data(), kWidth, kHeight, kWidth};
  TSwfRasterizer Rasterizer;
  const std::vector<TSmallShape> Shapes = SmallShapes(2000);
  for (auto _ : State) {
    Rasterizer.Reset();
    for (size_t I = 0; I < Shapes.size(); ++I) {
      const TSmallShape& S = Shapes[I];
      for (int K = 0; K < 3; ++K)
        Rasterizer.AddLine(S.Corner[K].X, S.Corner[K].Y, S.Corner[K + 1].X, S.Corner[K + 1].Y, uint32_t(I + 1));
      Rasterizer.AddQuad(S.Corner[3].X, S.Corner[3].Y, S.Control.X, S.Control.Y, S.Corner[0].X, S.Corner[0].Y,
                         uint32_t(I + 1));
    }
    Rasterizer.RenderCoverage(Out, Quality, TFillRule::NonZero);
    benchmark::DoNotOptimize(Alpha.data());
  }
}

// Arguments: the fill kind (0x40 repeating, 0x41 clipped, 0x42 and 0x43 the
// same not smoothed) and the matrix: 0 scaled, 1 flipped on both axes, 2
// turned by a small angle as well.
void BitmapRow(benchmark::State& State) {
  constexpr int32_t kBitmapWidth = 640, kBitmapHeight = 360;
  TSwfBitmap Bitmap{1, kBitmapWidth, kBitmapHeight, {}};
  Bitmap.Pixels.resize(size_t(kBitmapWidth) * kBitmapHeight);
  uint32_t Seed = 777;
  for (uint32_t& P : Bitmap.Pixels) {
    Seed = Seed * 1664525u + 1013904223u;
    P = 0xFF000000u | (Seed >> 8);
  }
  TSwfFillStyle Style;
  Style.Kind = static_cast<TSwfFillKind>(State.range(0));
  Style.BitmapId = 1;
  Style.Matrix.ScaleX = Style.Matrix.ScaleY = 3 * 20;  // three device pixels a texel, in twips
  if (State.range(1) == 1) {
    Style.Matrix.ScaleX = Style.Matrix.ScaleY = -3 * 20;
    Style.Matrix.TranslateX = kWidth * 20, Style.Matrix.TranslateY = kHeight * 20;
  }
  if (State.range(1) == 2) Style.Matrix.RotateSkew0 = 0.5, Style.Matrix.RotateSkew1 = -0.5;
  TSwfMatrix ToDevice;
  ToDevice.ScaleX = ToDevice.ScaleY = 1.0 / 20;
  const auto Filler = MakeSpanFiller(Style, ToDevice, {}, TSwfQuality::Best,
                                     [&Bitmap](uint16_t Id) { return Id == 1 ? &Bitmap : nullptr; });
  std::vector<uint32_t> Row(kWidth);
  int32_t Y = 0;
  for (auto _ : State) {
    Filler->Fill(0, Y, kWidth, Row.data());
    Y = Y + 1 == kHeight ? 0 : Y + 1;
    benchmark::DoNotOptimize(Row.data());
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed(State.iterations() * kWidth);
}

// Argument: the quality (0 low, 1 medium, 2 high).
BENCHMARK(BigOutline)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(ManyShapes)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(ManyShapesRamp)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(ManyPasses)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(ManyShapesCoverage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BitmapRow)->ArgsProduct({{0x40, 0x41, 0x42, 0x43}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
