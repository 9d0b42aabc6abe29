#pragma once
// The display list changes of the control tags, shared by stepping (the live
// list) and by gotos (a list replayed from frame 0). Sprite instances are
// the caller's business: these only say when the character at a depth is a
// new one.

#include "SwfTimeline.h"

namespace kinora::swf {

struct TSwfPlaceResult {
  TSwfDisplayObject* Object = nullptr;  // the object placed or changed; none when nothing was there to change
  bool NewCharacter = false;            // a new placement, or a different character replaced the old one
};

TSwfPlaceResult ApplyPlaceObject(TSwfDisplayList& List, const TSwfPlaceObject& Place);
void ApplyRemoveObject(TSwfDisplayList& List, const TSwfRemoveObject& Remove);

}  // namespace kinora::swf
