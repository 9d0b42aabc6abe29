#pragma once
// The tag codes the reader acts on; every other code is skipped by its length.

#include <cstdint>
#include <string>

namespace kinora::swf {

enum TSwfTagCode : uint16_t {
  kTagEnd = 0,
  kTagShowFrame = 1,
  kTagDefineShape = 2,
  kTagFreeCharacter = 3,  // undocumented: a 16-bit character id, written by video muxers
  kTagPlaceObject = 4,
  kTagRemoveObject = 5,
  kTagDefineBits = 6,
  kTagJpegTables = 8,
  kTagSetBackgroundColor = 9,
  kTagDefineFont = 10,
  kTagDefineText = 11,
  kTagDoAction = 12,
  kTagDefineBitsLossless = 20,
  kTagDefineBitsJpeg2 = 21,
  kTagDefineShape2 = 22,
  kTagPlaceObject2 = 26,
  kTagRemoveObject2 = 28,
  kTagDefineShape3 = 32,
  kTagDefineText2 = 33,
  kTagDefineBitsJpeg3 = 35,
  kTagDefineBitsLossless2 = 36,
  kTagDefineSprite = 39,
  kTagFrameLabel = 43,
  kTagDefineMorphShape = 46,
  kTagDefineFont2 = 48,
  kTagPlaceObject3 = 70,
  kTagDefineFont3 = 75,
  kTagDefineShape4 = 83,
  kTagDefineMorphShape2 = 84,
  kTagDefineBitsJpeg4 = 90,
};

// "DefineShape3" and the like, or "tag 77" for the others, for warnings.
std::string SwfTagName(uint16_t Code);

}  // namespace kinora::swf
