#pragma once
// Plays a movie's timelines: the root one and one for every placed sprite,
// each with its own display list (objects by depth), frame and play state.
// No toolkit: the renderer walks the lists, a control calls Advance at the
// movie's frame rate.
//
// Frame actions run once every display list of a step has been changed, in
// the order their frames were entered; a goto from an action queues the
// actions of the frame it reaches behind them. Actions, gotos and sprite
// instances are bounded (TSwfTimelineLimits) so that no movie can hang the
// player or exhaust its memory.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SwfModel.h"

namespace kinora::swf {

class TSwfClip;
struct TSwfRunContext;

// A character on a display list, with what its placements gave it.
struct TSwfDisplayObject {
  uint16_t CharacterId = 0;
  TSwfMatrix Matrix;
  TSwfColorTransform ColorTransform;
  uint16_t Ratio = 0;
  std::string Name;
  uint16_t ClipDepth = 0;  // above 0: masks the depths above it up to this one instead of being drawn
  // The instance's own timeline when the character is a sprite (and the
  // limits allowed one); empty otherwise.
  std::shared_ptr<TSwfClip> Sprite;
};

// Drawn in key order. A depth may hold several objects: a placement without
// the move flag adds its object above those already there, as the player
// keeps showing them; a move, a replacement and a removal at that depth
// take the topmost one.
using TSwfDisplayList = std::multimap<uint16_t, TSwfDisplayObject>;

// The topmost object at Depth; none when the depth is empty.
const TSwfDisplayObject* TopmostAt(const TSwfDisplayList& List, uint16_t Depth);
TSwfDisplayObject* TopmostAt(TSwfDisplayList& List, uint16_t Depth);

struct TSwfTimelineLimits {
  uint32_t MaxActionsPerStep = 10000;      // per Advance or call from outside
  uint64_t MaxGotoWorkPerStep = 1u << 20;  // control tags replayed by gotos
  uint32_t MaxStack = 256;
  uint32_t MaxNesting = 32;   // sprites within sprites
  uint32_t MaxClips = 10000;  // sprite instances alive at once
};

// One timeline: the root's or a sprite instance's.
class TSwfClip : public std::enable_shared_from_this<TSwfClip> {
 public:
  TSwfClip(std::shared_ptr<TSwfRunContext> Context, const std::vector<TSwfFrame>& Frames, TSwfClip* Parent);
  ~TSwfClip();
  TSwfClip(const TSwfClip&) = delete;
  TSwfClip& operator=(const TSwfClip&) = delete;

  const TSwfDisplayList& DisplayList() const { return FDisplayList; }
  const std::vector<TSwfFrame>& Frames() const { return *FFrames; }
  int32_t FrameCount() const { return static_cast<int32_t>(FFrames->size()); }
  int32_t CurrentFrame() const { return FFrame; }  // 0-based
  bool Playing() const { return FPlaying; }
  TSwfClip* Parent() const { return FParent; }  // none for the root
  uint32_t Level() const { return FLevel; }     // 0 for the root

  void Play() { FPlaying = true; }
  void Stop() { FPlaying = false; }
  // Going to another frame rebuilds the display list and queues that frame's
  // actions; the play state stays. Frames are clamped to the timeline; the
  // current frame and an exhausted goto budget leave everything as it is.
  void GotoFrame(int32_t Frame);
  bool GotoLabel(std::string_view Label);  // false when no frame has it
  // Both stop the timeline; neither wraps around.
  void NextFrame();
  void PreviousFrame();
  // The sprite instance of that name among this timeline's objects.
  std::shared_ptr<TSwfClip> FindChild(std::string_view Name) const;

  // Driven by TSwfTimeline.
  void Start();        // enters frame 0
  void AdvanceTree();  // this timeline one frame when playing, then its sprites

 private:
  void Enter(int32_t Frame);    // applies one frame's tags to the list as it is
  void Rebuild(int32_t Frame);  // the list of Frame replayed from frame 0
  void ApplyFrameTags(int32_t Frame);
  void ApplyDefines(int32_t Frame);
  bool IsInstanceOf(const TSwfClip& Instance, uint16_t CharacterId) const;
  std::shared_ptr<TSwfClip> Instantiate(uint16_t CharacterId);
  void Queue(int32_t Frame);

  std::shared_ptr<TSwfRunContext> FContext;
  const std::vector<TSwfFrame>* FFrames;
  TSwfClip* FParent;
  uint32_t FLevel;
  uint64_t FBornStep;  // the step that placed it: it starts moving on the next one
  int32_t FFrame = 0;
  bool FPlaying = true;
  TSwfDisplayList FDisplayList;
};

// The player of a whole movie.
class TSwfTimeline {
 public:
  explicit TSwfTimeline(std::shared_ptr<const TSwfMovie> Movie, const TSwfTimelineLimits& Limits = {});
  ~TSwfTimeline();
  TSwfTimeline(TSwfTimeline&&) noexcept;
  TSwfTimeline& operator=(TSwfTimeline&&) noexcept;

  // The root timeline's play state; sprites keep their own.
  void Play();
  void Stop();
  bool Playing() const;
  // Runs the reached frame's actions at once; the play state stays.
  void GotoFrame(int32_t Frame);
  bool GotoLabel(const std::string& Label);
  int32_t CurrentFrame() const;
  int32_t FrameCount() const;
  // One frame: the root, then every sprite instance placed before this
  // call, each when it plays; at its last frame a timeline starts over.
  void Advance();

  // Grows whenever a timeline enters a frame: while it stays the same, the
  // picture does too.
  uint64_t Changes() const;

  // The colour of the main timeline's first SetBackground, wherever it
  // stands, else the movie's: the player takes the first and ignores the
  // others.
  TSwfColor Background() const;
  // The quality the movie asked for: High until its actions toggle it or
  // set _quality or _highquality.
  TSwfQuality Quality() const;
  // The character an id stands for now. Renderers look characters up here
  // rather than in the movie: a file may define an id again later on, and
  // the definition in force is the last one the root timeline's frames
  // made up to the frame it is on (a goto back replays them from frame 0).
  const TSwfCharacter* Character(uint16_t Id) const;
  const TSwfClip& Root() const { return *FRoot; }
  const std::shared_ptr<const TSwfMovie>& Movie() const { return FMovie; }

 private:
  void RunQueuedActions();

  std::shared_ptr<const TSwfMovie> FMovie;
  std::shared_ptr<TSwfRunContext> FContext;
  std::shared_ptr<TSwfClip> FRoot;
  TSwfColor FBackground;
};

}  // namespace kinora::swf
