#include "SwfDisplayList.h"

namespace kinora::swf {

namespace {

// Only what the tag carries; the rest stays as the object had it.
void ApplyProperties(TSwfDisplayObject& Object, const TSwfPlaceObject& Place) {
  if (Place.HasMatrix) Object.Matrix = Place.Matrix;
  if (Place.HasColorTransform) Object.ColorTransform = Place.ColorTransform;
  if (Place.HasRatio) Object.Ratio = Place.Ratio;
  if (Place.HasName) Object.Name = Place.Name;
  if (Place.HasClipDepth) Object.ClipDepth = Place.ClipDepth;
}

TSwfPlaceResult PlaceNew(TSwfDisplayList& List, const TSwfPlaceObject& Place) {
  TSwfDisplayObject& Object = List[Place.Depth];
  Object = TSwfDisplayObject{};
  Object.CharacterId = Place.CharacterId;
  ApplyProperties(Object, Place);
  return {&Object, true};
}

}  // namespace

TSwfPlaceResult ApplyPlaceObject(TSwfDisplayList& List, const TSwfPlaceObject& Place) {
  // The first PlaceObject always names a character and never moves.
  const bool HasCharacter = Place.HasCharacter || Place.Version == 1;
  const bool Move = Place.Move && Place.Version != 1;
  const auto It = List.find(Place.Depth);
  if (!Move) return HasCharacter ? PlaceNew(List, Place) : TSwfPlaceResult{};
  if (It == List.end()) return HasCharacter ? PlaceNew(List, Place) : TSwfPlaceResult{};
  TSwfDisplayObject& Object = It->second;
  bool NewCharacter = false;
  if (HasCharacter && Object.CharacterId != Place.CharacterId) {
    Object.CharacterId = Place.CharacterId;
    Object.Sprite.reset();
    NewCharacter = true;
  }
  ApplyProperties(Object, Place);
  return {&Object, NewCharacter};
}

void ApplyRemoveObject(TSwfDisplayList& List, const TSwfRemoveObject& Remove) { List.erase(Remove.Depth); }

}  // namespace kinora::swf
