// The SWF engine's per-frame costs: drawing a frame of many filled shapes
// (solid, linear and radial gradients) at 1080p, bitmap fills with a fade
// and with a colour transform that changes every frame (a new tinted copy
// each time), and one Advance over many animated sprite instances.
//
// Movies are built in memory; figures are per drawn frame or per Advance.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

#include "media/swf/SwfRenderer.h"

namespace {

using namespace kinora::swf;

// Builds a version-2 place tag for character Id at Depth: a rotation by Angle radians followed by
// a move to (X, Y).
TSwfPlaceObject PlaceAt(uint16_t Depth, uint16_t Id, double X, double Y, double Angle) {
  TSwfPlaceObject P;
  P.Version = 2;
  P.Depth = Depth;
  P.HasCharacter = true;
  P.CharacterId = Id;
  P.HasMatrix = true;
  P.Matrix = {std::cos(Angle), std::sin(Angle), -std::sin(Angle), std::cos(Angle), X, Y};
  return P;
}

// A closed outline around a square of half-side Half centred on the origin: the first edge is a
// curve with its control point at (0, -2·Half), and the three straight edges lead back to the
// start.
std::vector<TSwfPathCommand> Square(int32_t Half) {
  using C = TSwfPathCommand;
  return {{C::MoveTo, 0, 0, -Half, -Half},
          {C::CurveTo, 0, -2 * Half, Half, -Half},
          {C::LineTo, 0, 0, Half, Half},
          {C::LineTo, 0, 0, -Half, Half},
          {C::LineTo, 0, 0, -Half, -Half}};
}

// Kind 0 is a solid colour, 1 a linear gradient, any other value a radial one.
TSwfFillStyle Fill(int Kind) {
  TSwfFillStyle F;
  F.Color = {200, 40, 90, 255};
  if (Kind == 0) return F;
  F.Kind = Kind == 1 ? TSwfFillKind::LinearGradient : TSwfFillKind::RadialGradient;
  // SWF gradients span a square 32768 units wide; scaling by 1600/32768 fits that square to the
  // 1600-unit shape that Square(800) draws.
  F.Matrix.ScaleX = F.Matrix.ScaleY = 1600.0 / 32768;
  F.Gradient.Stops = {{0, {255, 0, 0, 255}}, {128, {0, 255, 0, 200}}, {255, {0, 0, 255, 255}}};
  return F;
}

std::shared_ptr<TSwfMovie> ShapesMovie(int Count, int BitmapKind) {
  auto Movie = std::make_shared<TSwfMovie>();
  // 800x600 pixels, in twips (20 per pixel).
  Movie->FrameSize = {0, 800 * 20, 0, 600 * 20};
  TSwfBitmap Bitmap;
  Bitmap.Id = 100;
  Bitmap.Width = Bitmap.Height = 256;
  Bitmap.Pixels.resize(256 * 256);
  for (size_t I = 0; I < Bitmap.Pixels.size(); ++I)
    Bitmap.Pixels[I] = 0xFF000000u | static_cast<uint32_t>(I * 2654435761u >> 8);
  Movie->Dictionary[100] = std::make_shared<const TSwfCharacter>(Bitmap);
  for (uint16_t Id = 1; Id <= 3; ++Id) {
    TSwfShape Shape;
    Shape.Id = Id;
    TSwfShapeLayer Layer;
    TSwfFillStyle Style = Fill(Id - 1);
    // The bitmap variants give all three shapes the repeating bitmap 100, scaled by 20 so that one
    // bitmap pixel covers one pixel.
    if (BitmapKind != 0) {
      Style.Kind = TSwfFillKind::RepeatingBitmap;
      Style.BitmapId = 100;
      Style.Matrix = {20, 0, 0, 20, 0, 0};
    }
    Layer.Fills.push_back(Style);
    Layer.FillPaths.push_back({1, Square(800)});
    TSwfLineStyle Line;
    Line.Width = 40;
    Layer.Lines.push_back(Line);
    Layer.LinePaths.push_back({1, Square(800)});
    Shape.Layers.push_back(Layer);
    Movie->Dictionary[Id] = std::make_shared<const TSwfCharacter>(Shape);
  }
  TSwfFrame Frame;
  // Count instances at depths 1 to Count, cycling through shapes 1, 2 and 3, each turned 0.3
  // radians more than the one before; positions wrap inside the 16000x12000 frame, so instance 20
  // lands at (3940, 260).
  for (int I = 0; I < Count; ++I) {
    TSwfPlaceObject P = PlaceAt(static_cast<uint16_t>(I + 1), static_cast<uint16_t>(1 + I % 3), (I * 997) % 16000,
                                (I * 613) % 12000, I * 0.3);
    // AMul 0.7 is set on every tag, but the transform is flagged only for the bitmap kinds.
    P.HasColorTransform = BitmapKind != 0;
    P.ColorTransform.AMul = 0.7;
    Frame.Tags.emplace_back(std::in_place_type<TSwfPlaceObject>, P);
  }
  Movie->Frames.push_back(Frame);
  return Movie;
}

void Render(benchmark::State& State, int BitmapKind) {
  auto Movie = ShapesMovie(static_cast<int>(State.range(0)), BitmapKind);
  TSwfTimeline Timeline(Movie);
  TSwfRenderer Renderer;
  QImage Image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  int Frame = 0;
  for (auto _ : State) {
    // Only the tag at depth 1 is retinted, with RAdd cycling from 0 to 199; the timeline is
    // rebuilt from the edited movie.
    if (BitmapKind == 2) {
      // A new tint every frame: nothing cached can be reused.
      auto& Place = std::get<TSwfPlaceObject>(Movie->Frames[0].Tags[0]);
      Place.ColorTransform.RAdd = Frame++ % 200;
      Timeline = TSwfTimeline(Movie);
    }
    // The same image is painted every frame and is never cleared between frames.
    QPainter Painter(&Image);
    Renderer.Render(Painter, Timeline, QRectF(0, 0, 1920, 1080));
  }
  State.SetItemsProcessed(State.iterations());
}

void RenderShapes(benchmark::State& State) { Render(State, 0); }
void RenderFadedBitmaps(benchmark::State& State) { Render(State, 1); }
void RenderRetintedBitmaps(benchmark::State& State) { Render(State, 2); }

// Sprite 2 has ten frames: frame 0 places the empty shape 1 at depth 1, and frames 1 to 9 only
// move it, 100 twips further along x each time.
void AdvanceSprites(benchmark::State& State) {
  auto Movie = std::make_shared<TSwfMovie>();
  Movie->FrameSize = {0, 16000, 0, 12000};
  TSwfShape Shape;
  Shape.Id = 1;
  Movie->Dictionary[1] = std::make_shared<const TSwfCharacter>(Shape);
  TSwfSprite Sprite;
  Sprite.Id = 2;
  for (int F = 0; F < 10; ++F) {
    TSwfFrame Frame;
    TSwfPlaceObject P = PlaceAt(1, 1, F * 100, 0, 0);
    P.HasCharacter = F == 0;
    P.Move = F != 0;
    Frame.Tags.emplace_back(std::in_place_type<TSwfPlaceObject>, P);
    Sprite.Frames.push_back(Frame);
  }
  Movie->Dictionary[2] = std::make_shared<const TSwfCharacter>(Sprite);
  TSwfFrame Root;
  // The root frame places range(0) instances of the sprite, so each Advance steps all of them and
  // the item count is instances advanced.
  for (int I = 0; I < State.range(0); ++I)
    Root.Tags.emplace_back(std::in_place_type<TSwfPlaceObject>, PlaceAt(static_cast<uint16_t>(I + 1), 2, I, I, 0));
  Movie->Frames.push_back(Root);
  TSwfTimeline Timeline(Movie);
  for (auto _ : State) Timeline.Advance();
  State.SetItemsProcessed(State.iterations() * State.range(0));
}

BENCHMARK(RenderShapes)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderFadedBitmaps)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderRetintedBitmaps)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(AdvanceSprites)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
