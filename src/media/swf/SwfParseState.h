#pragma once
// What the tag readers share while a movie is read: the movie being filled,
// the limits and what has been spent of them, and the JPEG tables that
// DefineBits pictures lean on.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "SwfModel.h"
#include "SwfParser.h"

namespace kinora::swf {

// One tag as found in a timeline: its code, where it starts (in the
// decompressed file) and its body.
struct TSwfTag {
  uint16_t Code = 0;
  size_t Offset = 0;
  std::span<const uint8_t> Body;
};

class TSwfParseState {
 public:
  TSwfParseState(TSwfMovie& Movie, const TSwfLimits& Limits) : Movie(Movie), Limits(Limits) {}

  TSwfMovie& Movie;
  const TSwfLimits& Limits;
  std::vector<uint8_t> JpegTables;

  void Warn(const std::string& Text);
  void WarnTag(const TSwfTag& Tag, const std::string& Text);

  // Adds a character to the dictionary, or, when the id is there already,
  // to the definitions made again that the main timeline's frame being read
  // takes with TakeRedefinitions. Every definition counts against
  // MaxCharacters and a redefinition also against MaxTotalRecords, so a file
  // defining one id over and over stays bounded. Throws ESwfError past them.
  void Define(uint16_t Id, TSwfCharacter&& Character);
  std::vector<std::pair<uint16_t, std::shared_ptr<const TSwfCharacter>>> TakeRedefinitions();

  // Counts elements the movie keeps (records, styles, entries, actions,
  // frames) against MaxTotalRecords; throws ESwfError past it.
  void TakeRecords(uint64_t Count);
  bool HasRecordsLeft(uint64_t Count) const { return Count <= Limits.MaxTotalRecords - FRecords; }

  // Throws ESwfError when one bitmap or all of them together are too large.
  void TakeBitmapPixels(uint64_t Width, uint64_t Height);

 private:
  std::vector<std::pair<uint16_t, std::shared_ptr<const TSwfCharacter>>> FRedefinitions;
  uint64_t FDefinitions = 0;
  uint64_t FRecords = 0;
  uint64_t FBitmapPixels = 0;
  size_t FWarningsLeftOut = 0;
};

}  // namespace kinora::swf
