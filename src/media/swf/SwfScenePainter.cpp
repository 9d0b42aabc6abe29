/*
 * Paints a clip's display list in depth order. Each object's matrix and colour transform are
 * concatenated onto its parent's; shapes, morph shapes and texts go to the shape painter, and
 * sprites recurse one level deeper. A clip layer draws nothing itself: it becomes a device-space
 * path that clips every later depth up to its ClipDepth, and several active masks intersect.
 * MaskOf builds those paths by uniting outlines the same way. Both walks stop past kMaxLevel.
 */
#include "SwfScenePainter.h"

#include <vector>

#include "SwfBrushes.h"

namespace kinora::swf {

namespace {

// Deeper than any timeline the player nests; guards the walk on its own.
constexpr int kMaxLevel = 64;

struct TActiveMask {
  uint16_t UpTo = 0;  // the last depth it masks
  QPainterPath Path;  // device coordinates
};

}  // namespace

void TSwfScenePainter::DrawList(const TSwfClip& Clip, const QTransform& T, const TSwfColorTransform& Cx, int Level) {
  if (Level > kMaxLevel) return;
  std::vector<TActiveMask> Masks;
  for (const auto& [Depth, Object] : Clip.DisplayList()) {
    // A mask stops applying once the walk passes its last depth. For example, a mask with UpTo 5
    // is dropped on reaching depth 6.
    std::erase_if(Masks, [Depth = Depth](const TActiveMask& M) { return M.UpTo < Depth; });
    if (Object.ClipDepth > 0) {
      // A ClipDepth not above the layer's own depth would mask nothing, so such a layer is skipped
      // without drawing.
      if (Object.ClipDepth > Depth) Masks.push_back({Object.ClipDepth, MaskOf(Object, T, Level)});
      continue;
    }
    if (Masks.empty()) {
      DrawObject(Object, T, Cx, Level);
      continue;
    }
    FPainter.save();
    // Mask paths are already in device coordinates, so they are set as clips under an identity
    // transform. The shape painter sets its own transform for each path it draws.
    FPainter.resetTransform();
    for (const TActiveMask& Mask : Masks) FPainter.setClipPath(Mask.Path, Qt::IntersectClip);
    DrawObject(Object, T, Cx, Level);
    // Restoring drops these clips, so the next unmasked depth draws freely.
    FPainter.restore();
  }
}

void TSwfScenePainter::DrawObject(const TSwfDisplayObject& Object, const QTransform& Parent,
                                  const TSwfColorTransform& ParentCx, int Level) {
  const TSwfCharacter* Character = FTimeline.Character(Object.CharacterId);
  if (Character == nullptr) return;
  // The object's matrix comes first: with Qt's row-vector order, a point is mapped by the object's
  // matrix and then by the parent's.
  const QTransform T = ToTransform(Object.Matrix) * Parent;
  const TSwfColorTransform Cx = Concat(Object.ColorTransform, ParentCx);
  if (const auto* Shape = std::get_if<TSwfShape>(Character))
    FShapes.DrawShape(FPaths.Shape(*Shape), T, Cx);
  else if (const auto* Morph = std::get_if<TSwfMorphShape>(Character))
    FShapes.DrawShape(FPaths.Morph(*Morph, Object.Ratio), T, Cx);
  else if (const auto* Text = std::get_if<TSwfText>(Character))
    FShapes.DrawText(*Text, T, Cx);
  else if (Object.Sprite)
    DrawList(*Object.Sprite, T, Cx, Level + 1);
}

QPainterPath TSwfScenePainter::MaskOf(const TSwfDisplayObject& Object, const QTransform& Parent, int Level) {
  const TSwfCharacter* Character = FTimeline.Character(Object.CharacterId);
  if (Character == nullptr || Level > kMaxLevel) return {};
  const QTransform T = ToTransform(Object.Matrix) * Parent;
  if (const auto* Shape = std::get_if<TSwfShape>(Character)) return T.map(OutlineOf(FPaths.Shape(*Shape)));
  if (const auto* Morph = std::get_if<TSwfMorphShape>(Character))
    return T.map(OutlineOf(FPaths.Morph(*Morph, Object.Ratio)));
  if (const auto* Text = std::get_if<TSwfText>(Character)) return FShapes.TextOutline(*Text, T);
  if (Object.Sprite) return MaskOfList(*Object.Sprite, T, Level + 1);
  return {};
}

QPainterPath TSwfScenePainter::MaskOfList(const TSwfClip& Clip, const QTransform& T, int Level) {
  QPainterPath Mask;
  for (const auto& [Depth, Object] : Clip.DisplayList())
    if (Object.ClipDepth == 0) Mask = Mask.united(MaskOf(Object, T, Level));
  return Mask;
}

}  // namespace kinora::swf
