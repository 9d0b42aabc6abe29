#pragma once
// The readers of the tag families. Each reads one tag's body; a damaged
// body throws ESwfError and the timeline skips the tag with a warning.

#include <string>

#include "SwfModel.h"
#include "SwfParseState.h"

namespace kinora::swf {

// Definitions: they add to the dictionary (or, for JPEGTables, to the state).
void ReadShapeTag(const TSwfTag& Tag, TSwfParseState& State);
void ReadMorphShapeTag(const TSwfTag& Tag, TSwfParseState& State);
void ReadJpegTablesTag(const TSwfTag& Tag, TSwfParseState& State);
void ReadJpegBitsTag(const TSwfTag& Tag, TSwfParseState& State);
void ReadLosslessBitsTag(const TSwfTag& Tag, TSwfParseState& State);
void ReadFontTag(const TSwfTag& Tag, TSwfParseState& State);
void ReadTextTag(const TSwfTag& Tag, TSwfParseState& State);

// Display list changes and actions, for the frame being read.
TSwfPlaceObject ReadPlaceObjectTag(const TSwfTag& Tag);
TSwfRemoveObject ReadRemoveObjectTag(const TSwfTag& Tag);
TSwfSetBackground ReadSetBackgroundTag(const TSwfTag& Tag);
std::string ReadFrameLabelTag(const TSwfTag& Tag);
TSwfDoAction ReadDoActionTag(const TSwfTag& Tag, TSwfParseState& State);

}  // namespace kinora::swf
