#include "SwfDisplayList.h"

#include <iterator>
#include <utility>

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

// Above whatever the depth holds already: equal keys stay in insertion order.
TSwfPlaceResult PlaceNew(TSwfDisplayList& List, const TSwfPlaceObject& Place) {
  TSwfDisplayObject& Object = List.emplace(Place.Depth, TSwfDisplayObject{})->second;
  Object.CharacterId = Place.CharacterId;
  ApplyProperties(Object, Place);
  return {&Object, true};
}

}  // namespace

TSwfPlaceResult ApplyPlaceObject(TSwfDisplayList& List, const TSwfPlaceObject& Place) {
  // The first PlaceObject always names a character and never moves.
  const bool HasCharacter = Place.HasCharacter || Place.Version == 1;
  const bool Move = Place.Move && Place.Version != 1;
  TSwfDisplayObject* Topmost = TopmostAt(List, Place.Depth);
  if (!Move || Topmost == nullptr) return HasCharacter ? PlaceNew(List, Place) : TSwfPlaceResult{};
  TSwfDisplayObject& Object = *Topmost;
  bool NewCharacter = false;
  if (HasCharacter && Object.CharacterId != Place.CharacterId) {
    Object.CharacterId = Place.CharacterId;
    Object.Sprite.reset();
    NewCharacter = true;
  }
  ApplyProperties(Object, Place);
  return {&Object, NewCharacter};
}

void ApplyRemoveObject(TSwfDisplayList& List, const TSwfRemoveObject& Remove) {
  const auto [First, End] = List.equal_range(Remove.Depth);
  if (First == End) return;
  // The first RemoveObject names the character too: the topmost object of
  // that character goes, else the topmost one.
  auto Gone = std::prev(End);
  if (Remove.HasCharacter)
    for (auto It = End; It != First;)
      if ((--It)->second.CharacterId == Remove.CharacterId) {
        Gone = It;
        break;
      }
  List.erase(Gone);
}

const TSwfDisplayObject* TopmostAt(const TSwfDisplayList& List, uint16_t Depth) {
  const auto End = List.upper_bound(Depth);
  return End == List.begin() || std::prev(End)->first != Depth ? nullptr : &std::prev(End)->second;
}

TSwfDisplayObject* TopmostAt(TSwfDisplayList& List, uint16_t Depth) {
  return const_cast<TSwfDisplayObject*>(TopmostAt(std::as_const(List), Depth));
}

}  // namespace kinora::swf
