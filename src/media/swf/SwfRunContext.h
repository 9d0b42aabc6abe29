#pragma once
// What all timelines of one player share: the movie, the limits, the
// budgets of the step being run and the queue of frames whose actions are
// due. Internal to the timeline's sources.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

#include "SwfTimeline.h"

namespace kinora::swf {

struct TSwfPendingFrame {
  std::weak_ptr<TSwfClip> Clip;  // the timeline may be gone by the time its actions are due
  int32_t Frame = 0;
};

struct TSwfRunContext {
  std::shared_ptr<const TSwfMovie> Movie;
  TSwfTimelineLimits Limits;
  uint64_t Step = 0;     // how many times Advance ran
  uint32_t Clips = 0;    // sprite instances alive
  uint64_t Changes = 0;  // frames entered by any timeline
  uint32_t ActionsLeft = 0;
  uint64_t GotoWorkLeft = 0;
  TSwfQuality Quality = TSwfQuality::High;  // the player's, as the movie's actions last set it
  std::deque<TSwfPendingFrame> Pending;
  // The ids the root timeline's frames defined again, up to the frame it
  // is on: they stand before the movie's dictionary. The characters are
  // the movie's, shared and never copied.
  std::map<uint16_t, std::shared_ptr<const TSwfCharacter>> Redefined;

  const TSwfCharacter* Character(uint16_t Id) const {
    const auto It = Redefined.find(Id);
    return It == Redefined.end() ? Movie->Find(Id) : It->second.get();
  }

  // Fresh budgets for one step or one call from outside.
  void BeginBatch() {
    ActionsLeft = Limits.MaxActionsPerStep;
    GotoWorkLeft = Limits.MaxGotoWorkPerStep;
  }
  void SpendGotoWork(uint64_t Work) { GotoWorkLeft = Work >= GotoWorkLeft ? 0 : GotoWorkLeft - Work; }
};

// Runs the queued frames' actions until the queue or the action budget is
// exhausted; what is left over is dropped.
void RunPendingActions(TSwfRunContext& Context);

}  // namespace kinora::swf
