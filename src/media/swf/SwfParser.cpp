#include "SwfParser.h"

#include <algorithm>
#include <fstream>

#include "SwfFile.h"
#include "SwfParseState.h"
#include "SwfRecords.h"
#include "SwfTagStream.h"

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
  std::ifstream File(Path, std::ios::binary);
  if (!File) throw ESwfError("cannot open " + Path);
  // A compressed body is smaller than its limit; a plain one is cut there anyway.
  const size_t Max = Limits.MaxUncompressedBytes + kSwfFileHeaderSize;
  std::vector<uint8_t> Bytes;
  constexpr size_t kChunk = 1 << 20;
  while (File && Bytes.size() < Max) {
    const size_t Old = Bytes.size();
    Bytes.resize(Old + std::min(kChunk, Max - Old));
    File.read(reinterpret_cast<char*>(Bytes.data() + Old), static_cast<std::streamsize>(Bytes.size() - Old));
    Bytes.resize(Old + static_cast<size_t>(File.gcount()));
  }
  if (File.bad()) throw ESwfError("cannot read " + Path);
  return ParseSwf(Bytes, Limits);
}

}  // namespace kinora::swf
