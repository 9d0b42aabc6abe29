/*
 * Splits a byte stream of tags into frames, either for the main timeline or for a sprite.
 * ReadTagStream reads each tag's header and body, stops at the End tag, at the end of the data or
 * at a cut-short tag, and hands every other tag to TTagStreamReader. That reader sends definitions
 * to the per-family readers, collects control tags into the current frame and closes the frame on
 * ShowFrame, charging the shared records and frames limits. An ESwfError thrown while handling a
 * tag skips only that tag, with a warning.
 */
#include "SwfTagStream.h"

#include "SwfTagCodes.h"
#include "SwfTagReaders.h"

namespace kinora::swf {
namespace {

// The six low bits of a tag header set to 0x3F mean the real length follows as a 32-bit value.
constexpr uint16_t kLongLength = 0x3F;

// Codes listed here never reach the control-tag switch. Each one needs a case in ReadDefinition,
// whose default ignores the tag without a warning.
bool IsDefinition(uint16_t Code) {
  switch (Code) {
    case kTagDefineShape:
    case kTagDefineShape2:
    case kTagDefineShape3:
    case kTagDefineShape4:
    case kTagDefineMorphShape:
    case kTagDefineMorphShape2:
    case kTagJpegTables:
    case kTagDefineBits:
    case kTagDefineBitsJpeg2:
    case kTagDefineBitsJpeg3:
    case kTagDefineBitsJpeg4:
    case kTagDefineBitsLossless:
    case kTagDefineBitsLossless2:
    case kTagDefineFont:
    case kTagDefineFont2:
    case kTagDefineFont3:
    case kTagDefineText:
    case kTagDefineText2:
    case kTagDefineSprite: return true;
    default: return false;
  }
}

// Because definitions are skipped inside sprites, a DefineSprite nested in a sprite is never read,
// so this recursion goes only one level deep. The end reason of the nested stream is ignored, and
// the sprite is defined with whatever frames were read.
void ReadSpriteTag(const TSwfTag& Tag, size_t Base, TSwfParseState& State) {
  TSwfBitReader R(Tag.Body);
  TSwfSprite Sprite;
  Sprite.Id = R.U16();
  R.U16();  // the frame count, as unreliable as the movie's
  // BodyStart is 4 here, after the id and the frame count. It is added to Base so that warnings
  // from the nested stream give file offsets.
  const size_t BodyStart = R.Offset();
  TSwfBitReader Tags(R.Rest());
  ReadTagStream(Tags, Base + BodyStart, true, State, Sprite.Frames);
  State.Define(Sprite.Id, std::move(Sprite));
}

void ReadDefinition(const TSwfTag& Tag, size_t Base, TSwfParseState& State) {
  switch (Tag.Code) {
    case kTagDefineShape:
    case kTagDefineShape2:
    case kTagDefineShape3:
    case kTagDefineShape4: ReadShapeTag(Tag, State); break;
    case kTagDefineMorphShape:
    case kTagDefineMorphShape2: ReadMorphShapeTag(Tag, State); break;
    case kTagJpegTables: ReadJpegTablesTag(Tag, State); break;
    case kTagDefineBits:
    case kTagDefineBitsJpeg2:
    case kTagDefineBitsJpeg3:
    case kTagDefineBitsJpeg4: ReadJpegBitsTag(Tag, State); break;
    case kTagDefineBitsLossless:
    case kTagDefineBitsLossless2: ReadLosslessBitsTag(Tag, State); break;
    case kTagDefineFont:
    case kTagDefineFont2:
    case kTagDefineFont3: ReadFontTag(Tag, State); break;
    case kTagDefineText:
    case kTagDefineText2: ReadTextTag(Tag, State); break;
    case kTagDefineSprite: ReadSpriteTag(Tag, Base, State); break;
    default: break;
  }
}

class TTagStreamReader {
 public:
  TTagStreamReader(size_t Base, bool Sprite, TSwfParseState& State, std::vector<TSwfFrame>& Frames)
      : FBase(Base), FSprite(Sprite), FState(State), FFrames(Frames) {}

  // False when the timeline must stop at a limit.
  bool Handle(const TSwfTag& Tag) {
    // ShowFrame is checked first; it is neither a definition nor a control tag.
    if (Tag.Code == kTagShowFrame) return ShowFrame();
    if (IsDefinition(Tag.Code)) {
      if (FSprite)
        FState.WarnTag(Tag, "definitions inside a sprite are skipped");
      else
        ReadDefinition(Tag, FBase, FState);
      return true;
    }
    switch (Tag.Code) {
      case kTagPlaceObject:
      case kTagPlaceObject2:
      case kTagPlaceObject3: return Add(ReadPlaceObjectTag(Tag));
      case kTagRemoveObject:
      case kTagRemoveObject2: return Add(ReadRemoveObjectTag(Tag));
      case kTagDoAction: return Add(ReadDoActionTag(Tag, FState));
      case kTagSetBackgroundColor: return SetBackground(ReadSetBackgroundTag(Tag));
      case kTagFrameLabel:
        // Only the first label of a frame is kept; later ones are consumed without being read.
        if (FCurrent.Label.empty()) FCurrent.Label = ReadFrameLabelTag(Tag);
        return true;
      // Video files free the picture of a frame before they define its id
      // again. Nothing to do: the next definition takes the id over, and
      // the old character is the movie's to keep for a later loop.
      case kTagFreeCharacter: return true;
      default: return true;
    }
  }

  // A last frame without ShowFrame is kept when it changes something.
  void Finish() {
    // Redefinitions are taken before the check below, so a trailing frame that only redefines ids
    // is still kept.
    TakeRedefinitions();
    const bool Changes = !FCurrent.Tags.empty() || !FCurrent.Defines.empty();
    if (Changes && FFrames.size() < FState.Limits.MaxFrames) FFrames.push_back(std::move(FCurrent));
  }

 private:
  bool ShowFrame() {
    // Closing a frame costs one record, and it also needs room under the frame limit.
    if (FFrames.size() >= FState.Limits.MaxFrames || !FState.HasRecordsLeft(1)) return Stop("frames");
    FState.TakeRecords(1);
    // Redefinitions made since the last ShowFrame belong to the frame being closed. FCurrent is
    // reset after the move so the next frame starts empty.
    TakeRedefinitions();
    FFrames.push_back(std::move(FCurrent));
    FCurrent = {};
    return true;
  }

  bool Add(TSwfControlTag&& Tag) {
    if (!FState.HasRecordsLeft(1)) return Stop("records");
    FState.TakeRecords(1);
    FCurrent.Tags.push_back(std::move(Tag));
    return true;
  }

  bool SetBackground(const TSwfSetBackground& Background) {
    // Only the first background of the main timeline sets the movie's colour; every background
    // tag, sprites' included, is still recorded in its frame.
    if (!FSprite && !FBackgroundSeen) FState.Movie.Background = Background.Color;
    FBackgroundSeen = true;
    return Add(Background);
  }

  // The ids this frame's definitions defined again. A sprite's frames take
  // none: only the main timeline reads definitions.
  void TakeRedefinitions() {
    if (FSprite) return;
    for (auto& Define : FState.TakeRedefinitions()) FCurrent.Defines.push_back(std::move(Define));
  }

  bool Stop(const char* What) {
    FState.Warn(std::string(FSprite ? "a sprite" : "the movie") + " has more " + What +
                " than the limit; the rest is left out");
    return false;
  }

  size_t FBase;
  bool FSprite;
  TSwfParseState& FState;
  std::vector<TSwfFrame>& FFrames;
  TSwfFrame FCurrent;
  bool FBackgroundSeen = false;
};

}  // namespace

TSwfTagStreamEnd ReadTagStream(TSwfBitReader& R, size_t Base, bool Sprite, TSwfParseState& State,
                               std::vector<TSwfFrame>& Frames) {
  TTagStreamReader Timeline(Base, Sprite, State, Frames);
  for (;;) {
    if (R.AtEnd()) {
      Timeline.Finish();
      return TSwfTagStreamEnd::DataEnd;
    }
    TSwfTag Tag;
    // Offsets are reported from the start of the file, not from the reader's first byte.
    Tag.Offset = Base + R.Offset();
    if (R.Remaining() < 2) {
      State.Warn("a tag header at byte " + std::to_string(Tag.Offset) + " is cut short; reading stops");
      Timeline.Finish();
      return TSwfTagStreamEnd::CutShort;
    }
    const uint16_t Head = R.U16();
    // The ten high bits are the code and the six low bits the short length. For example, 0x0043 is
    // code 1 with length 3.
    Tag.Code = Head >> 6;
    size_t Length = Head & kLongLength;
    // The four extra bytes are checked before U32 reads them, so a long form cut short ends
    // reading with a warning instead of failing.
    const bool LengthFits = Length != kLongLength || R.Remaining() >= 4;
    if (LengthFits && Length == kLongLength) Length = R.U32();
    if (!LengthFits || Length > R.Remaining()) {
      State.WarnTag(Tag, "the tag runs past the end of the data; reading stops");
      Timeline.Finish();
      return TSwfTagStreamEnd::CutShort;
    }
    // The body is taken before the End check, so the End tag's body is consumed as well.
    Tag.Body = R.Take(Length);
    if (Tag.Code == kTagEnd) {
      Timeline.Finish();
      return TSwfTagStreamEnd::EndTag;
    }
    try {
      if (!Timeline.Handle(Tag)) {
        Timeline.Finish();
        return TSwfTagStreamEnd::Stopped;
      }
    } catch (const ESwfError& Error) {
      // Reading goes on with the next tag, and anything the failed tag had not yet added stays out
      // of the frame.
      State.WarnTag(Tag, std::string(Error.what()) + "; the tag is skipped");
    }
  }
}

}  // namespace kinora::swf
