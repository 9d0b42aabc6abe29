/*
 * Turns SWF shapes, morph shapes and glyphs into Qt painter paths and keeps them in TSwfPathCache,
 * keyed by the character's address (morph shapes by address and ratio). Shape and Morph take each
 * character's layers, built from its records when it has none, and MakePaths turns each layer's
 * fill and line commands into one path apiece. OutlineOf unites a shape's fill paths on first
 * request and keeps the result. Entries stay until Clear, except morph entries, which are all
 * dropped once 256 have accumulated.
 */
#include "SwfPaths.h"

#include <utility>

#include "SwfShapeBuilder.h"

namespace kinora::swf {

namespace {

// A morph shape tweened over many frames makes a new entry every frame; old
// ratios are rarely drawn again.
constexpr size_t kMaxMorphEntries = 256;

void MakePaths(TSwfShapePaths& Shape, Qt::FillRule Rule) {
  // Rebuilds Paths from scratch, one entry per layer; Shape.Layers must already point at the
  // layers.
  Shape.Paths.clear();
  for (const TSwfShapeLayer& Layer : *Shape.Layers) {
    TSwfLayerPaths& Paths = Shape.Paths.emplace_back();
    for (const TSwfFillPath& Fill : Layer.FillPaths) Paths.Fills.push_back(ToPath(Fill.Commands, Rule));
    for (const TSwfLinePath& Line : Layer.LinePaths) Paths.Lines.push_back(ToPath(Line.Commands, Rule));
  }
}

}  // namespace

QTransform ToTransform(const TSwfMatrix& M) {
  return QTransform(M.ScaleX, M.RotateSkew0, M.RotateSkew1, M.ScaleY, M.TranslateX, M.TranslateY);
}

QPainterPath ToPath(const std::vector<TSwfPathCommand>& Commands, Qt::FillRule Rule) {
  QPainterPath Path;
  Path.setFillRule(Rule);
  for (const TSwfPathCommand& C : Commands) {
    switch (C.Op) {
      case TSwfPathCommand::MoveTo: Path.moveTo(C.X, C.Y); break;
      case TSwfPathCommand::LineTo: Path.lineTo(C.X, C.Y); break;
      case TSwfPathCommand::CurveTo: Path.quadTo(C.CX, C.CY, C.X, C.Y); break;
    }
  }
  return Path;
}

const QPainterPath& OutlineOf(const TSwfShapePaths& Shape) {
  // Outline is mutable, so the union is computed once even through a const shape.
  if (Shape.Outline) return *Shape.Outline;
  QPainterPath Outline;
  for (const TSwfLayerPaths& Layer : Shape.Paths)
    for (const QPainterPath& Fill : Layer.Fills) Outline = Outline.united(Fill);
  return Shape.Outline.emplace(std::move(Outline));
}

const TSwfShapePaths& TSwfPathCache::Shape(const TSwfShape& Shape) {
  const auto [It, Added] = FShapes.try_emplace(&Shape);
  TSwfShapePaths& Entry = It->second;
  if (!Added) return Entry;
  // Points at the character's own layers, so the TSwfShape must outlive this entry.
  Entry.Layers = &Shape.Layers;
  if (Shape.Layers.empty() && !Shape.Records.empty()) {
    Entry.OwnLayers = BuildShapeLayers(Shape.Fills, Shape.Lines, Shape.Records);
    Entry.Layers = &Entry.OwnLayers;
  }
  MakePaths(Entry, Shape.NonZeroWinding ? Qt::WindingFill : Qt::OddEvenFill);
  return Entry;
}

const TSwfShapePaths& TSwfPathCache::Morph(const TSwfMorphShape& Morph, uint16_t Ratio) {
  // Clearing before the lookup means any reference an earlier Morph call returned may no longer be
  // valid.
  if (FMorphs.size() >= kMaxMorphEntries) FMorphs.clear();
  const auto [It, Added] = FMorphs.try_emplace({&Morph, Ratio});
  TSwfShapePaths& Entry = It->second;
  if (!Added) return Entry;
  Entry.OwnLayers = BuildMorphLayers(Morph, Ratio);
  Entry.Layers = &Entry.OwnLayers;
  MakePaths(Entry, Qt::OddEvenFill);
  return Entry;
}

const QPainterPath& TSwfPathCache::Glyph(const TSwfGlyph& Glyph) {
  const auto [It, Added] = FGlyphs.try_emplace(&Glyph);
  QPainterPath& Path = It->second;
  if (!Added) return Path;
  Path.setFillRule(Qt::OddEvenFill);
  std::vector<TSwfShapeLayer> Built;
  const std::vector<TSwfShapeLayer>* Layers = &Glyph.Layers;
  if (Glyph.Layers.empty() && !Glyph.Records.empty()) {
    // Glyph records are built with one default fill style and no line styles; all their fills go
    // into a single odd-even path.
    Built = BuildShapeLayers({TSwfFillStyle{}}, {}, Glyph.Records);
    Layers = &Built;
  }
  for (const TSwfShapeLayer& Layer : *Layers)
    for (const TSwfFillPath& Fill : Layer.FillPaths) Path.addPath(ToPath(Fill.Commands, Qt::OddEvenFill));
  return Path;
}

void TSwfPathCache::Clear() {
  FShapes.clear();
  FMorphs.clear();
  FGlyphs.clear();
}

}  // namespace kinora::swf
