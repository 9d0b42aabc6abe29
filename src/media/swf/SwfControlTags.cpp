// The tags that change the display list or the frame: PlaceObject 1 to 3,
// RemoveObject 1 and 2, SetBackgroundColor and FrameLabel.

#include <algorithm>

#include "SwfRecords.h"
#include "SwfTagCodes.h"
#include "SwfTagReaders.h"

namespace kinora::swf {
namespace {

constexpr uint8_t kHasClipDepth = 0x40;
constexpr uint8_t kHasName = 0x20;
constexpr uint8_t kHasRatio = 0x10;
constexpr uint8_t kHasColorTransform = 0x08;
constexpr uint8_t kHasMatrix = 0x04;
constexpr uint8_t kHasCharacter = 0x02;
constexpr uint8_t kMove = 0x01;
// PlaceObject3's second flag byte.
constexpr uint8_t kHasImage = 0x10;
constexpr uint8_t kHasClassName = 0x08;

TSwfPlaceObject ReadPlaceObject1(TSwfBitReader& R) {
  TSwfPlaceObject Place;
  Place.Version = 1;
  Place.HasCharacter = true;
  Place.CharacterId = R.U16();
  Place.Depth = R.U16();
  Place.HasMatrix = true;
  Place.Matrix = ReadMatrix(R);
  if (!R.AtEnd()) {
    Place.HasColorTransform = true;
    Place.ColorTransform = ReadColorTransform(R, false);
  }
  return Place;
}

// PlaceObject2 and 3; what follows the clip depth (filters, blend mode,
// bitmap caching, clip actions) is not kept and not read.
TSwfPlaceObject ReadPlaceObject23(TSwfBitReader& R, bool Version3) {
  TSwfPlaceObject Place;
  Place.Version = Version3 ? 3 : 2;
  const uint8_t Flags = R.U8();
  const uint8_t Flags3 = Version3 ? R.U8() : 0;
  Place.Depth = R.U16();
  Place.Move = Flags & kMove;
  Place.HasCharacter = Flags & kHasCharacter;
  if ((Flags3 & kHasClassName) || ((Flags3 & kHasImage) && Place.HasCharacter)) R.String();
  if (Place.HasCharacter) Place.CharacterId = R.U16();
  Place.HasMatrix = Flags & kHasMatrix;
  if (Place.HasMatrix) Place.Matrix = ReadMatrix(R);
  Place.HasColorTransform = Flags & kHasColorTransform;
  if (Place.HasColorTransform) Place.ColorTransform = ReadColorTransform(R, true);
  Place.HasRatio = Flags & kHasRatio;
  if (Place.HasRatio) Place.Ratio = R.U16();
  Place.HasName = Flags & kHasName;
  if (Place.HasName) Place.Name = R.String();
  Place.HasClipDepth = Flags & kHasClipDepth;
  if (Place.HasClipDepth) Place.ClipDepth = R.U16();
  return Place;
}

}  // namespace

TSwfPlaceObject ReadPlaceObjectTag(const TSwfTag& Tag) {
  TSwfBitReader R(Tag.Body);
  if (Tag.Code == kTagPlaceObject) return ReadPlaceObject1(R);
  return ReadPlaceObject23(R, Tag.Code == kTagPlaceObject3);
}

TSwfRemoveObject ReadRemoveObjectTag(const TSwfTag& Tag) {
  TSwfBitReader R(Tag.Body);
  TSwfRemoveObject Remove;
  if (Tag.Code == kTagRemoveObject) {
    Remove.HasCharacter = true;
    Remove.CharacterId = R.U16();
  }
  Remove.Depth = R.U16();
  return Remove;
}

TSwfSetBackground ReadSetBackgroundTag(const TSwfTag& Tag) {
  TSwfBitReader R(Tag.Body);
  return {ReadRgb(R)};
}

std::string ReadFrameLabelTag(const TSwfTag& Tag) {
  // The label's zero may be missing; a named-anchor flag may follow it.
  const auto End = std::find(Tag.Body.begin(), Tag.Body.end(), uint8_t(0));
  return {Tag.Body.begin(), End};
}

}  // namespace kinora::swf
