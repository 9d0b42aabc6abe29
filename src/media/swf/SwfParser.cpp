#include "SwfParser.h"

#include <algorithm>

#include "SwfFile.h"
#include "SwfParseState.h"
#include "SwfRecords.h"
#include "SwfTagStream.h"
#include "package/SafeOpen.h"

namespace kinora::swf {
namespace {

constexpr double kDefaultFrameRate = 12;

void ReadMovieHeader(TSwfBitReader& R, TSwfMovie& Movie) {
  try {
    Movie.FrameSize = ReadRect(R);
    const uint16_t Rate = R.U16();  // 8.8 fixed point
    Movie.FrameRate = Rate == 0 ? kDefaultFrameRate : Rate / 256.0;
    Movie.DeclaredFrameCount = R.U16();
  } catch (const ESwfError&) {
    throw ESwfError("the SWF header is cut short");
  }
}

// Sound when the tags ended properly, or ended at a tag boundary with all
// the data the header promised and the stream intact.
bool ReadWhole(TSwfTagStreamEnd End, const TSwfFileBody& Body) {
  if (End == TSwfTagStreamEnd::EndTag) return true;
  if (End != TSwfTagStreamEnd::DataEnd || Body.CutShort) return false;
  return Body.Bytes().size() + kSwfFileHeaderSize >= Body.DeclaredLength;
}

}  // namespace

TSwfMovie ParseSwf(std::span<const uint8_t> Bytes, const TSwfLimits& Limits) {
  const TSwfFileBody Body = TSwfFileBody::Open(Bytes, Limits.MaxUncompressedBytes);
  TSwfMovie Movie;
  Movie.Version = Body.Version;
  TSwfBitReader R(Body.Bytes());
  ReadMovieHeader(R, Movie);
  TSwfParseState State(Movie, Limits);
  for (const std::string& Warning : Body.Warnings) State.Warn(Warning);
  const TSwfTagStreamEnd End = ReadTagStream(R, kSwfFileHeaderSize, false, State, Movie.Frames);
  Movie.Complete = ReadWhole(End, Body);
  if (End == TSwfTagStreamEnd::DataEnd)
    State.Warn(Movie.Complete ? "the movie has no End tag" : "the movie is cut short");
  return Movie;
}

TSwfMovie LoadSwfFile(const std::string& Path, const TSwfLimits& Limits) {
  // A compressed body is smaller than its limit; a plain one is cut there anyway.
  const size_t Max = Limits.MaxUncompressedBytes + kSwfFileHeaderSize;
  std::vector<uint8_t> Bytes;
  try {
    // A movie's name may be a FIFO or a device: only a regular file is read.
    Bytes = ReadRegularFileHead(Path, Max);
  } catch (const EFileError& E) {
    throw ESwfError(E.what());
  }
  return ParseSwf(Bytes, Limits);
}

}  // namespace kinora::swf
