#pragma once
// Reads SWF files (FWS, CWS with zlib, ZWS with LZMA) into a TSwfMovie.
// Files come from anywhere: every count, length and size is checked against
// the bytes present and against TSwfLimits before anything is allocated.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "SwfModel.h"

namespace kinora::swf {

struct TSwfLimits {
  size_t MaxUncompressedBytes = 64u << 20;  // the whole movie after decompression
  uint32_t MaxCharacters = 65535;           // definitions, those of an id defined before included
  uint32_t MaxFrames = 1u << 16;            // per timeline
  uint32_t MaxRecordsPerShape = 1u << 20;
  uint32_t MaxStylesPerShape = 1u << 16;
  uint64_t MaxBitmapPixels = 16u << 20;       // one bitmap
  uint64_t MaxTotalBitmapPixels = 64u << 20;  // all bitmaps of a movie
  uint32_t MaxActionsPerBlock = 1u << 16;
  uint32_t MaxGlyphsPerFont = 1u << 16;
  // Everything the movie keeps a list of (shape, morph and glyph records,
  // styles, text glyph entries, actions and pushed values, frames, their
  // tags and the definitions they make again), counted over the whole
  // movie: a file packs such elements in a few bits each, the model spends
  // tens of bytes on each.
  uint64_t MaxTotalRecords = 1u << 22;
};

class ESwfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws ESwfError when the file is not SWF or its header cannot be read.
// A file damaged after the header loads as far as it is sound: Complete is
// false and Warnings tell what stopped the reading.
TSwfMovie ParseSwf(std::span<const uint8_t> Bytes, const TSwfLimits& Limits = {});

// Reads the file first (at most MaxUncompressedBytes); EswfError also when
// it cannot be read.
TSwfMovie LoadSwfFile(const std::string& Path, const TSwfLimits& Limits = {});

}  // namespace kinora::swf
