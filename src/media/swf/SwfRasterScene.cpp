#include "SwfRasterScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "SwfColorTransform.h"
#include "SwfMatrix.h"
#include "SwfShapeBuilder.h"
#include "SwfSpanFill.h"
#include "SwfStroke.h"

namespace kinora::swf {

namespace {

// Deeper than any timeline the player nests; guards the walk on its own.
constexpr int kMaxLevel = 64;
// A morph shape tweened over many frames makes a new entry every frame; old
// ratios are rarely drawn again.
constexpr size_t kMaxMorphEntries = 256;
constexpr double kEmSquare = 1024, kEmSquareFine = 20480;  // glyph units; the finer one from DefineFont3 on
// How far, in device pixels, a curve flattened for a stroke may stray.
constexpr double kStrokeFlatness = 0.05;
// Mask buffers one frame may hold at once, each the size of the target:
// clip layers nest a few deep in real movies.
constexpr size_t kMaxMaskBuffers = 16;
// Twips a fill contour may stop short of its start and still count as closed.
constexpr int64_t kMaxGap = 2;

TFillRule RuleOf(const TSwfShape& Shape) { return Shape.NonZeroWinding ? TFillRule::NonZero : TFillRule::EvenOdd; }

// a * b / 255, rounded.
uint8_t MulAlpha(uint32_t A, uint32_t B) {
  const uint32_t P = A * B + 128;
  return static_cast<uint8_t>((P + (P >> 8)) >> 8);
}

// The edges of a path in twips, through M, as Style. They go in as they
// are: a style's edges bound its area even where they were not chained into
// contours head to tail (fill sides written inconsistently), and closing
// such pieces one by one would cut chords through the shape. Only a contour
// that stops a hair short of its start, as rounding in some writers leaves
// it, is closed, so that the gap lets no winding through.
void AddFillPath(TSwfRasterizer& Raster, const std::vector<TSwfPathCommand>& Commands, const TSwfMatrix& M,
                 uint32_t Style) {
  int32_t StartX = 0, StartY = 0, PenX = 0, PenY = 0;
  TSwfPoint Start = MapPoint(M, 0, 0), Pen = Start;
  const auto Close = [&] {
    const int64_t DX = int64_t(PenX) - StartX, DY = int64_t(PenY) - StartY;
    if ((DX != 0 || DY != 0) && std::abs(DX) <= kMaxGap && std::abs(DY) <= kMaxGap)
      Raster.AddLine(Pen.X, Pen.Y, Start.X, Start.Y, Style);
  };
  for (const TSwfPathCommand& C : Commands) {
    const TSwfPoint To = MapPoint(M, C.X, C.Y);
    switch (C.Op) {
      case TSwfPathCommand::MoveTo:
        Close();
        StartX = C.X;
        StartY = C.Y;
        Start = To;
        break;
      case TSwfPathCommand::LineTo: Raster.AddLine(Pen.X, Pen.Y, To.X, To.Y, Style); break;
      case TSwfPathCommand::CurveTo: {
        const TSwfPoint Control = MapPoint(M, C.CX, C.CY);
        Raster.AddQuad(Pen.X, Pen.Y, Control.X, Control.Y, To.X, To.Y, Style);
        break;
      }
    }
    PenX = C.X;
    PenY = C.Y;
    Pen = To;
  }
  Close();
}

// A line path through M as polylines, its curves flattened. A polyline
// that ends where it started is closed unless the style says not to close.
void AddPolylines(std::vector<TStrokePolyline>& Out, const std::vector<TSwfPathCommand>& Commands, const TSwfMatrix& M,
                  bool NoClose) {
  int32_t StartX = 0, StartY = 0, PenX = 0, PenY = 0;
  TStrokePolyline Line;
  const auto Finish = [&] {
    if (Line.Points.size() >= 2) {
      Line.Closed = !NoClose && PenX == StartX && PenY == StartY;
      Out.push_back(std::move(Line));
    }
    Line = {};
  };
  const auto Begin = [&](int32_t X, int32_t Y) {
    StartX = PenX = X;
    StartY = PenY = Y;
    const TSwfPoint P = MapPoint(M, X, Y);
    Line.Points.push_back({P.X, P.Y});
  };
  for (const TSwfPathCommand& C : Commands) {
    if (C.Op == TSwfPathCommand::MoveTo) {
      Finish();
      Begin(C.X, C.Y);
      continue;
    }
    if (Line.Points.empty()) Begin(PenX, PenY);
    const TSwfPoint To = MapPoint(M, C.X, C.Y);
    if (C.Op == TSwfPathCommand::CurveTo) {
      const TStrokePoint From = Line.Points.back();
      const TSwfPoint Control = MapPoint(M, C.CX, C.CY);
      const int Segments = std::max(1, QuadSegments(From.X, From.Y, Control.X, Control.Y, To.X, To.Y, kStrokeFlatness));
      for (int I = 1; I < Segments; ++I) {
        const double T = static_cast<double>(I) / Segments, U = 1 - T;
        Line.Points.push_back({U * U * From.X + 2 * U * T * Control.X + T * T * To.X,
                               U * U * From.Y + 2 * U * T * Control.Y + T * T * To.Y});
      }
    }
    Line.Points.push_back({To.X, To.Y});
    PenX = C.X;
    PenY = C.Y;
  }
  Finish();
}

TSwfFillStyle SolidStyle(const TSwfColor& Color) {
  TSwfFillStyle Style;
  Style.Color = Color;
  return Style;
}

}  // namespace

// One frame's walk over the display lists.
class TSwfRasterRenderer::TWalk {
 public:
  TWalk(TSwfRasterRenderer& Owner, const TSwfTimeline& Timeline, const TRasterTarget& Target, TSwfQuality Quality)
      : FOwner(Owner), FTimeline(Timeline), FTarget(Target), FQuality(Quality), FRaster(Owner.FRasterizer) {
    FBitmaps = [&Timeline](uint16_t Id) -> const TSwfBitmap* {
      const TSwfCharacter* Character = Timeline.Character(Id);
      return Character == nullptr ? nullptr : std::get_if<TSwfBitmap>(Character);
    };
  }

  void DrawList(const TSwfClip& Clip, const TSwfMatrix& T, const TSwfColorTransform& Cx, const TRasterMask* Mask,
                int Level);

 private:
  struct TActiveMask {
    uint16_t UpTo = 0;  // the last depth it masks
    TRasterMask Coverage;
  };

  void DrawObject(const TSwfDisplayObject& Object, const TSwfMatrix& Parent, const TSwfColorTransform& ParentCx,
                  const TRasterMask* Mask, int Level);
  void DrawLayers(const std::vector<TSwfShapeLayer>& Layers, TFillRule Rule, const TSwfMatrix& M,
                  const TSwfColorTransform& Cx, const TRasterMask* Mask);
  void DrawLines(const TSwfShapeLayer& Layer, const TSwfMatrix& M, const TSwfColorTransform& Cx,
                 const TRasterMask* Mask);
  void DrawText(const TSwfText& Text, const TSwfMatrix& M, const TSwfColorTransform& Cx, const TRasterMask* Mask);
  void DrawBitmap(uint16_t Id, const TSwfBitmap& Bitmap, const TSwfMatrix& M, const TSwfColorTransform& Cx,
                  const TRasterMask* Mask);
  // Adds what an object covers to Out, a union.
  void Cover(const TSwfDisplayObject& Object, const TSwfMatrix& Parent, const TRasterMask& Out, int Level);
  void CoverLayers(const std::vector<TSwfShapeLayer>& Layers, TFillRule Rule, const TSwfMatrix& M,
                   const TRasterMask& Out);
  // Calls Visit(glyph layers, glyph matrix, colour) for every glyph drawn.
  template <typename TVisit>
  void ForEachGlyph(const TSwfText& Text, const TSwfMatrix& M, TVisit&& Visit);
  bool AddGlyph(const std::vector<TSwfShapeLayer>& Layers, const TSwfMatrix& M);
  bool AddBitmapRectangle(const TSwfBitmap& Bitmap, const TSwfMatrix& M);
  void Fill(TFillRule Rule, std::span<const std::unique_ptr<TSpanFiller>> Owned, const TRasterMask* Mask);

  // A zeroed buffer of the target's size from the kept ones, none past
  // kMaxMaskBuffers; Release gives back all taken after Mark.
  std::optional<TRasterMask> TakeMask();
  size_t Mark() const { return FTaken; }
  void Release(size_t Mark) { FTaken = Mark; }

  TSwfRasterRenderer& FOwner;
  const TSwfTimeline& FTimeline;
  const TRasterTarget& FTarget;
  const TSwfQuality FQuality;
  TSwfRasterizer& FRaster;
  TBitmapLookup FBitmaps;
  size_t FTaken = 0;
  std::vector<const TSpanFiller*> FFillers;
  std::vector<TStrokePolyline> FPolylines;
};

std::optional<TRasterMask> TSwfRasterRenderer::TWalk::TakeMask() {
  auto& Buffers = FOwner.FMaskBuffers;
  if (FTaken == kMaxMaskBuffers) return std::nullopt;
  if (FTaken == Buffers.size()) Buffers.emplace_back();
  std::vector<uint8_t>& Buffer = Buffers[FTaken++];
  const size_t Size = static_cast<size_t>(FTarget.Width) * static_cast<size_t>(FTarget.Height);
  Buffer.assign(Size, 0);
  return TRasterMask{Buffer.data(), FTarget.Width, FTarget.Height, FTarget.Width};
}

void TSwfRasterRenderer::TWalk::DrawList(const TSwfClip& Clip, const TSwfMatrix& T, const TSwfColorTransform& Cx,
                                         const TRasterMask* Mask, int Level) {
  if (Level > kMaxLevel) return;
  const size_t Start = Mark();
  std::vector<TActiveMask> Masks;
  // Buffers of masks that ended, for the next clip layers of this list.
  std::vector<TRasterMask> Spare;
  // What the active masks and the list's own mask let through together;
  // made again whenever the active masks change.
  std::optional<TRasterMask> Combined;
  const TRasterMask* Effective = Mask;
  bool Changed = false;
  const size_t Size = static_cast<size_t>(FTarget.Width) * static_cast<size_t>(FTarget.Height);
  for (const auto& [Depth, Object] : Clip.DisplayList()) {
    for (auto It = Masks.begin(); It != Masks.end();) {
      if (It->UpTo >= Depth) {
        ++It;
        continue;
      }
      Spare.push_back(It->Coverage);
      It = Masks.erase(It);
      Changed = true;
    }
    if (Object.ClipDepth > 0) {
      if (Object.ClipDepth <= Depth) continue;
      std::optional<TRasterMask> Coverage;
      if (!Spare.empty()) {
        Coverage = Spare.back();
        Spare.pop_back();
        std::memset(Coverage->Alpha, 0, Size);
      } else {
        Coverage = TakeMask();
      }
      // Past the buffers a frame may take (a movie stacking clip layers
      // without end), further clip layers mask nothing.
      if (!Coverage) continue;
      Cover(Object, T, *Coverage, Level);
      Masks.push_back({Object.ClipDepth, *Coverage});
      Changed = true;
      continue;
    }
    if (Changed) {
      Changed = false;
      if (Masks.empty()) {
        Effective = Mask;
      } else if (Masks.size() == 1 && Mask == nullptr) {
        Effective = &Masks.front().Coverage;
      } else {
        if (!Combined) Combined = TakeMask();
        if (Combined) {
          uint8_t* Out = Combined->Alpha;
          if (Mask != nullptr)
            std::memcpy(Out, Mask->Alpha, Size);
          else
            std::memset(Out, 255, Size);
          for (const TActiveMask& Active : Masks)
            for (size_t I = 0; I < Size; ++I) Out[I] = MulAlpha(Out[I], Active.Coverage.Alpha[I]);
          Effective = &*Combined;
        } else {
          Effective = &Masks.back().Coverage;
        }
      }
    }
    DrawObject(Object, T, Cx, Effective, Level);
  }
  Release(Start);
}

void TSwfRasterRenderer::TWalk::DrawObject(const TSwfDisplayObject& Object, const TSwfMatrix& Parent,
                                           const TSwfColorTransform& ParentCx, const TRasterMask* Mask, int Level) {
  const TSwfCharacter* Character = FTimeline.Character(Object.CharacterId);
  if (Character == nullptr) return;
  const TSwfMatrix M = ComposeMatrices(Object.Matrix, Parent);
  const TSwfColorTransform Cx = ConcatColorTransforms(Object.ColorTransform, ParentCx);
  if (const auto* Shape = std::get_if<TSwfShape>(Character))
    DrawLayers(FOwner.ShapeLayers(*Shape), RuleOf(*Shape), M, Cx, Mask);
  else if (const auto* Morph = std::get_if<TSwfMorphShape>(Character))
    DrawLayers(FOwner.MorphLayers(*Morph, Object.Ratio), TFillRule::EvenOdd, M, Cx, Mask);
  else if (const auto* Text = std::get_if<TSwfText>(Character))
    DrawText(*Text, M, Cx, Mask);
  else if (const auto* Bitmap = std::get_if<TSwfBitmap>(Character))
    DrawBitmap(Object.CharacterId, *Bitmap, M, Cx, Mask);
  else if (Object.Sprite)
    DrawList(*Object.Sprite, M, Cx, Mask, Level + 1);
}

void TSwfRasterRenderer::TWalk::Fill(TFillRule Rule, std::span<const std::unique_ptr<TSpanFiller>> Owned,
                                     const TRasterMask* Mask) {
  FFillers.resize(Owned.size());
  for (size_t I = 0; I < Owned.size(); ++I) FFillers[I] = Owned[I].get();
  FRaster.Render(FTarget, FQuality, Rule, FFillers, Mask);
}

void TSwfRasterRenderer::TWalk::DrawLayers(const std::vector<TSwfShapeLayer>& Layers, TFillRule Rule,
                                           const TSwfMatrix& M, const TSwfColorTransform& Cx, const TRasterMask* Mask) {
  std::vector<std::unique_ptr<TSpanFiller>> Fillers;
  for (const TSwfShapeLayer& Layer : Layers) {
    // Every fill of the layer in one pass: fills that share an edge split
    // its pixels between them.
    FRaster.Reset();
    Fillers.clear();
    Fillers.resize(Layer.Fills.size());
    for (const TSwfFillPath& Path : Layer.FillPaths) {
      if (Path.Style < 1 || Path.Style > Layer.Fills.size()) continue;
      AddFillPath(FRaster, Path.Commands, M, Path.Style);
      std::unique_ptr<TSpanFiller>& Filler = Fillers[Path.Style - 1];
      if (!Filler) Filler = MakeSpanFiller(Layer.Fills[Path.Style - 1], M, Cx, FQuality, FBitmaps);
    }
    if (!FRaster.Empty()) Fill(Rule, Fillers, Mask);
    DrawLines(Layer, M, Cx, Mask);
  }
}

void TSwfRasterRenderer::TWalk::DrawLines(const TSwfShapeLayer& Layer, const TSwfMatrix& M,
                                          const TSwfColorTransform& Cx, const TRasterMask* Mask) {
  if (Layer.LinePaths.empty()) return;
  std::vector<std::unique_ptr<TSpanFiller>> Filler(1);
  for (uint32_t Style = 1; Style <= Layer.Lines.size(); ++Style) {
    FPolylines.clear();
    const TSwfLineStyle& Line = Layer.Lines[Style - 1];
    for (const TSwfLinePath& Path : Layer.LinePaths)
      if (Path.Style == Style) AddPolylines(FPolylines, Path.Commands, M, Line.NoClose);
    if (FPolylines.empty()) continue;
    TStrokeStyle Stroke;
    Stroke.Width = StrokeWidth(Line, M);
    Stroke.StartCap = Line.StartCap;
    Stroke.EndCap = Line.EndCap;
    Stroke.Join = Line.Join;
    Stroke.MiterLimit = Line.MiterLimit;
    FRaster.Reset();
    AddStroke(FRaster, FPolylines, Stroke, 1);
    if (FRaster.Empty()) continue;
    Filler[0] = MakeSpanFiller(Line.HasFill ? Line.Fill : SolidStyle(Line.Color), M, Cx, FQuality, FBitmaps);
    if (Filler[0]) Fill(TFillRule::NonZero, Filler, Mask);
  }
}

template <typename TVisit>
void TSwfRasterRenderer::TWalk::ForEachGlyph(const TSwfText& Text, const TSwfMatrix& M, TVisit&& Visit) {
  const TSwfMatrix TextM = ComposeMatrices(Text.Matrix, M);
  const TSwfFont* Font = nullptr;
  TSwfColor Color;
  double X = 0, Y = 0, Scale = 0;
  for (const TSwfTextRecord& Record : Text.Records) {
    if (Record.HasFont) {
      const TSwfCharacter* Character = FTimeline.Character(Record.FontId);
      Font = Character == nullptr ? nullptr : std::get_if<TSwfFont>(Character);
      if (Font != nullptr) Scale = Record.Height / (Font->Version >= 3 ? kEmSquareFine : kEmSquare);
    }
    if (Record.HasColor) Color = Record.Color;
    if (Record.HasX) X = Record.X;
    if (Record.HasY) Y = Record.Y;
    for (const TSwfGlyphEntry& Entry : Record.Glyphs) {
      if (Font != nullptr && Entry.Index < Font->Glyphs.size()) {
        TSwfMatrix GlyphM;
        GlyphM.ScaleX = GlyphM.ScaleY = Scale;
        GlyphM.TranslateX = X;
        GlyphM.TranslateY = Y;
        Visit(FOwner.GlyphLayers(Font->Glyphs[Entry.Index]), ComposeMatrices(GlyphM, TextM), Color);
      }
      X += Entry.Advance;
    }
  }
}

void TSwfRasterRenderer::TWalk::DrawText(const TSwfText& Text, const TSwfMatrix& M, const TSwfColorTransform& Cx,
                                         const TRasterMask* Mask) {
  std::vector<std::unique_ptr<TSpanFiller>> Filler(1);
  std::optional<TSwfColor> FillerColor;
  ForEachGlyph(Text, M,
               [&](const std::vector<TSwfShapeLayer>& Layers, const TSwfMatrix& GlyphM, const TSwfColor& Color) {
                 if (!AddGlyph(Layers, GlyphM)) return;
                 if (FillerColor != Color) {
                   Filler[0] = MakeSpanFiller(SolidStyle(Color), GlyphM, Cx, FQuality, FBitmaps);
                   FillerColor = Color;
                 }
                 if (Filler[0]) Fill(TFillRule::EvenOdd, Filler, Mask);
               });
}

// A glyph's outline as style 1; false when it adds no edge.
bool TSwfRasterRenderer::TWalk::AddGlyph(const std::vector<TSwfShapeLayer>& Layers, const TSwfMatrix& M) {
  FRaster.Reset();
  for (const TSwfShapeLayer& Layer : Layers)
    for (const TSwfFillPath& Path : Layer.FillPaths) AddFillPath(FRaster, Path.Commands, M, 1);
  return !FRaster.Empty();
}

// The rectangle a bitmap covers by itself, one bitmap pixel to a pixel of
// the movie, as style 1; false for a bitmap without pixels.
bool TSwfRasterRenderer::TWalk::AddBitmapRectangle(const TSwfBitmap& Bitmap, const TSwfMatrix& M) {
  if (Bitmap.Width <= 0 || Bitmap.Height <= 0) return false;
  FRaster.Reset();
  const double Width = double(Bitmap.Width) * kTwipsPerPixel, Height = double(Bitmap.Height) * kTwipsPerPixel;
  const TSwfPoint Corners[] = {MapPoint(M, 0, 0), MapPoint(M, Width, 0), MapPoint(M, Width, Height),
                               MapPoint(M, 0, Height)};
  for (int I = 0; I < 4; ++I) {
    const TSwfPoint& A = Corners[I];
    const TSwfPoint& B = Corners[(I + 1) % 4];
    FRaster.AddLine(A.X, A.Y, B.X, B.Y, 1);
  }
  return true;
}

// A bitmap placed on a display list by itself fills its own rectangle, one
// bitmap pixel to a pixel of the movie.
void TSwfRasterRenderer::TWalk::DrawBitmap(uint16_t Id, const TSwfBitmap& Bitmap, const TSwfMatrix& M,
                                           const TSwfColorTransform& Cx, const TRasterMask* Mask) {
  if (!AddBitmapRectangle(Bitmap, M)) return;
  TSwfFillStyle Style;
  Style.Kind = TSwfFillKind::ClippedBitmap;
  Style.BitmapId = Id;
  Style.Matrix.ScaleX = Style.Matrix.ScaleY = kTwipsPerPixel;
  std::vector<std::unique_ptr<TSpanFiller>> Filler(1);
  Filler[0] = MakeSpanFiller(Style, M, Cx, FQuality, FBitmaps);
  if (Filler[0]) Fill(TFillRule::NonZero, Filler, Mask);
}

void TSwfRasterRenderer::TWalk::CoverLayers(const std::vector<TSwfShapeLayer>& Layers, TFillRule Rule,
                                            const TSwfMatrix& M, const TRasterMask& Out) {
  for (const TSwfShapeLayer& Layer : Layers) {
    FRaster.Reset();
    for (const TSwfFillPath& Path : Layer.FillPaths)
      if (Path.Style >= 1 && Path.Style <= Layer.Fills.size()) AddFillPath(FRaster, Path.Commands, M, Path.Style);
    if (!FRaster.Empty()) FRaster.RenderCoverage(Out, FQuality, Rule);
  }
}

void TSwfRasterRenderer::TWalk::Cover(const TSwfDisplayObject& Object, const TSwfMatrix& Parent, const TRasterMask& Out,
                                      int Level) {
  const TSwfCharacter* Character = FTimeline.Character(Object.CharacterId);
  if (Character == nullptr || Level > kMaxLevel) return;
  const TSwfMatrix M = ComposeMatrices(Object.Matrix, Parent);
  if (const auto* Shape = std::get_if<TSwfShape>(Character)) {
    CoverLayers(FOwner.ShapeLayers(*Shape), RuleOf(*Shape), M, Out);
  } else if (const auto* Morph = std::get_if<TSwfMorphShape>(Character)) {
    CoverLayers(FOwner.MorphLayers(*Morph, Object.Ratio), TFillRule::EvenOdd, M, Out);
  } else if (const auto* Text = std::get_if<TSwfText>(Character)) {
    ForEachGlyph(*Text, M, [&](const std::vector<TSwfShapeLayer>& Layers, const TSwfMatrix& GlyphM, const TSwfColor&) {
      if (AddGlyph(Layers, GlyphM)) FRaster.RenderCoverage(Out, FQuality, TFillRule::EvenOdd);
    });
  } else if (const auto* Bitmap = std::get_if<TSwfBitmap>(Character)) {
    if (AddBitmapRectangle(*Bitmap, M)) FRaster.RenderCoverage(Out, FQuality, TFillRule::NonZero);
  } else if (Object.Sprite) {
    // A sprite masks with everything it shows; its own clip layers are not
    // part of the mask.
    for (const auto& [Depth, Child] : Object.Sprite->DisplayList())
      if (Child.ClipDepth == 0) Cover(Child, M, Out, Level + 1);
  }
}

TSwfRasterRenderer::TSwfRasterRenderer() = default;
TSwfRasterRenderer::~TSwfRasterRenderer() = default;

void TSwfRasterRenderer::Render(const TRasterTarget& Target, const TSwfTimeline& Timeline,
                                std::optional<TSwfColor> Background, std::optional<TSwfQuality> Quality) {
  if (FMovie != Timeline.Movie()) {
    Clear();
    FMovie = Timeline.Movie();
  }
  if (Target.Pixels == nullptr || Target.Width <= 0 || Target.Height <= 0) return;
  const uint32_t Ground = PremultipliedColor(Background.value_or(Timeline.Background()), {});
  for (int32_t Y = 0; Y < Target.Height; ++Y) {
    FillPixels(Target.Pixels + Y * Target.Stride, Target.Width, Ground);
  }
  if (FMovie == nullptr) return;
  const TSwfRect& Frame = FMovie->FrameSize;
  if (Frame.Width() <= 0 || Frame.Height() <= 0) return;
  TSwfMatrix Stage;
  Stage.ScaleX = static_cast<double>(Target.Width) / Frame.Width();
  Stage.ScaleY = static_cast<double>(Target.Height) / Frame.Height();
  Stage.TranslateX = -Frame.XMin * Stage.ScaleX;
  Stage.TranslateY = -Frame.YMin * Stage.ScaleY;
  TWalk(*this, Timeline, Target, Quality.value_or(Timeline.Quality())).DrawList(Timeline.Root(), Stage, {}, nullptr, 0);
}

void TSwfRasterRenderer::Clear() {
  FShapes.clear();
  FMorphs.clear();
  FGlyphs.clear();
  FMaskBuffers.clear();
  FMovie.reset();
}

const std::vector<TSwfShapeLayer>& TSwfRasterRenderer::ShapeLayers(const TSwfShape& Shape) {
  if (!Shape.Layers.empty() || Shape.Records.empty()) return Shape.Layers;
  const auto [It, Added] = FShapes.try_emplace(&Shape);
  if (Added) It->second = BuildShapeLayers(Shape.Fills, Shape.Lines, Shape.Records);
  return It->second;
}

const std::vector<TSwfShapeLayer>& TSwfRasterRenderer::MorphLayers(const TSwfMorphShape& Morph, uint16_t Ratio) {
  if (FMorphs.size() >= kMaxMorphEntries) FMorphs.clear();
  const auto [It, Added] = FMorphs.try_emplace({&Morph, Ratio});
  if (Added) It->second = BuildMorphLayers(Morph, Ratio);
  return It->second;
}

const std::vector<TSwfShapeLayer>& TSwfRasterRenderer::GlyphLayers(const TSwfGlyph& Glyph) {
  if (!Glyph.Layers.empty() || Glyph.Records.empty()) return Glyph.Layers;
  const auto [It, Added] = FGlyphs.try_emplace(&Glyph);
  if (Added) It->second = BuildShapeLayers({TSwfFillStyle{}}, {}, Glyph.Records);
  return It->second;
}

}  // namespace kinora::swf
