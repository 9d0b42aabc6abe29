#pragma once
// What all timelines of one player share: the movie, the limits, the
// budgets of the step being run and the queue of frames whose actions are
// due. Internal to the timeline's sources.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "SwfTimeline.h"

namespace kinora::swf {

struct TSwfPendingFrame {
  std::weak_ptr<TSwfClip> Clip;  // the timeline may be gone by the time its actions are due
  int32_t Frame = 0;
};

struct TSwfRunContext {
  std::shared_ptr<const TSwfMovie> Movie;
  TSwfTimelineLimits Limits;
  uint64_t Step = 0;    // how many times Advance ran
  uint32_t Clips = 0;   // sprite instances alive
  uint64_t Changes = 0;  // frames entered by any timeline
  uint32_t ActionsLeft = 0;
  uint64_t GotoWorkLeft = 0;
  std::optional<TSwfColor> Background;
  std::deque<TSwfPendingFrame> Pending;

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
