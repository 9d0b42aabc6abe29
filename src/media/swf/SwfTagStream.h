#pragma once
// Reads a stream of tags into frames: the main timeline (with the
// definitions) or a sprite's (whose definitions the format forbids).

#include <cstddef>
#include <vector>

#include "SwfBitReader.h"
#include "SwfParseState.h"

namespace kinora::swf {

enum class TSwfTagStreamEnd {
  EndTag,    // the End tag closed it
  DataEnd,   // the data ended at a tag boundary without one
  CutShort,  // a tag ran past the end of the data
  Stopped,   // a limit was reached
};

// Base is the file offset of the reader's first byte, for warnings.
TSwfTagStreamEnd ReadTagStream(TSwfBitReader& R, size_t Base, bool Sprite, TSwfParseState& State,
                               std::vector<TSwfFrame>& Frames);

}  // namespace kinora::swf
