/*
 * Keeps the running tallies behind the parse limits, the capped warning list, and the
 * redefinitions waiting for their frame.
 */
#include "SwfParseState.h"

#include <memory>
#include <utility>

#include "SwfTagCodes.h"

namespace kinora::swf {
namespace {

// A hostile file can damage every one of a million tags; the report keeps
// the first ones and says how many more there were.
constexpr size_t kMaxWarnings = 64;

}  // namespace

void TSwfParseState::Warn(const std::string& Text) {
  auto& Warnings = Movie.Warnings;
  if (Warnings.size() < kMaxWarnings) {
    Warnings.push_back(Text);
    return;
  }
  // Past the cap, one trailing line counts the rest: the 65th warning appends "1 more warnings
  // left out", and the 66th overwrites it with "2 more".
  ++FWarningsLeftOut;
  const std::string More = std::to_string(FWarningsLeftOut) + " more warnings left out";
  if (Warnings.size() == kMaxWarnings)
    Warnings.push_back(More);
  else
    Warnings.back() = More;
}

void TSwfParseState::WarnTag(const TSwfTag& Tag, const std::string& Text) {
  Warn(SwfTagName(Tag.Code) + " at byte " + std::to_string(Tag.Offset) + ": " + Text);
}

void TSwfParseState::Define(uint16_t Id, TSwfCharacter&& Character) {
  // Checked before counting, so at most MaxCharacters definitions succeed.
  if (FDefinitions >= Limits.MaxCharacters) throw ESwfError("more characters than the limit");
  const bool Again = Movie.Dictionary.count(Id) != 0;
  if (Again) TakeRecords(1);
  ++FDefinitions;
  auto Shared = std::make_shared<const TSwfCharacter>(std::move(Character));
  // The dictionary keeps the first definition; later ones wait here until the frame being read
  // takes them.
  if (Again)
    FRedefinitions.emplace_back(Id, std::move(Shared));
  else
    Movie.Dictionary.emplace(Id, std::move(Shared));
}

std::vector<std::pair<uint16_t, std::shared_ptr<const TSwfCharacter>>> TSwfParseState::TakeRedefinitions() {
  // Leaves the list empty, so each frame receives only the redefinitions made since the previous
  // call.
  return std::exchange(FRedefinitions, {});
}

void TSwfParseState::TakeRecords(uint64_t Count) {
  // HasRecordsLeft compares against the limit minus what is spent, which cannot overflow because
  // FRecords only grows after this check passes.
  if (!HasRecordsLeft(Count)) throw ESwfError("the movie holds more records than the limit");
  FRecords += Count;
}

void TSwfParseState::TakeBitmapPixels(uint64_t Width, uint64_t Height) {
  const uint64_t Pixels = Width * Height;  // both at most 65535
  if (Pixels > Limits.MaxBitmapPixels) throw ESwfError("the bitmap is larger than the limit");
  // Written as a subtraction so that the sum is never formed; FBitmapPixels never exceeds the
  // total limit, so it cannot underflow.
  if (Pixels > Limits.MaxTotalBitmapPixels - FBitmapPixels)
    throw ESwfError("the movie's bitmaps together are larger than the limit");
  FBitmapPixels += Pixels;
}

}  // namespace kinora::swf
