/*
 * Maps each tag code of the header's enumeration to a name for warning text, and any other code to
 * "tag " followed by its decimal number. No case has a default, so every code outside the listed
 * enumerators, including ones the reader skips, falls through to the numbered form. The names
 * mostly repeat the enumerator names, with JPEG written in capitals.
 */
#include "SwfTagCodes.h"

#include <string>

namespace kinora::swf {

std::string SwfTagName(uint16_t Code) {
  switch (Code) {
    // Each listed code returns straight from its case; only codes that match none of the cases
    // reach the fallback below.
    case kTagEnd: return "End";
    case kTagShowFrame: return "ShowFrame";
    case kTagDefineShape: return "DefineShape";
    case kTagFreeCharacter: return "FreeCharacter";
    case kTagPlaceObject: return "PlaceObject";
    case kTagRemoveObject: return "RemoveObject";
    case kTagDefineBits: return "DefineBits";
    case kTagJpegTables: return "JPEGTables";
    case kTagSetBackgroundColor: return "SetBackgroundColor";
    case kTagDefineFont: return "DefineFont";
    case kTagDefineText: return "DefineText";
    case kTagDoAction: return "DoAction";
    case kTagDefineBitsLossless: return "DefineBitsLossless";
    case kTagDefineBitsJpeg2: return "DefineBitsJPEG2";
    case kTagDefineShape2: return "DefineShape2";
    case kTagPlaceObject2: return "PlaceObject2";
    case kTagRemoveObject2: return "RemoveObject2";
    case kTagDefineShape3: return "DefineShape3";
    case kTagDefineText2: return "DefineText2";
    case kTagDefineBitsJpeg3: return "DefineBitsJPEG3";
    case kTagDefineBitsLossless2: return "DefineBitsLossless2";
    case kTagDefineSprite: return "DefineSprite";
    case kTagFrameLabel: return "FrameLabel";
    case kTagDefineMorphShape: return "DefineMorphShape";
    case kTagDefineFont2: return "DefineFont2";
    case kTagPlaceObject3: return "PlaceObject3";
    case kTagDefineFont3: return "DefineFont3";
    case kTagDefineShape4: return "DefineShape4";
    case kTagDefineMorphShape2: return "DefineMorphShape2";
    case kTagDefineBitsJpeg4: return "DefineBitsJPEG4";
  }
  // For example, code 77 yields "tag 77". The whole 16-bit range converts, so the result is never
  // empty.
  return "tag " + std::to_string(Code);
}

}  // namespace kinora::swf
