#pragma once
// The show's sequencer: steps through the show list one item at a time.
// Each tick picks the next item (list order, random, or the same again),
// shows its caption, retires the previous kind's presenter when the kind
// changes and hands the item to the presenter of its kind. The presenter's
// outcome arms the next tick, so exactly one item is in progress; an item
// with no presenter on this system, or one that fails, is passed over after
// a pause.
//
// No toolkit: the host supplies the clock (ArmTick), the caption and the
// presenters, and calls Tick when the clock fires.

#include <cstdint>
#include <optional>

#include "Presenter.h"
#include "package/ItemList.h"
#include "platform/Random.h"

namespace kinora {

// Pause before the next item when an item cannot be presented (a kind with
// no presenter on this system, or a presenter that failed), so that the show
// moves on instead of standing still.
constexpr uint32_t kSkipPauseMs = 500;

class TSequencerHost {
 public:
  virtual ~TSequencerHost() = default;
  // Tick once, Ms milliseconds from now (replacing an armed tick).
  virtual void ArmTick(uint32_t Ms) = 0;
  virtual void DisarmTick() = 0;
  virtual void ShowCaption(const TItemRecord& Item) = 0;
  // The presenter of Kind; nullptr when the kind has none.
  virtual TPresenter* PresenterFor(uint8_t Kind) = 0;
};

class TSequencer {
 public:
  enum class TState {
    sIdle,        // not started, or nothing to play
    sWaiting,     // a tick is armed
    sPresenting,  // an item is in progress; its outcome arms the next tick
    sStopped,     // for good
  };

  TSequencer(const TItemList& List, uint8_t PlayOrder, TRandom& Random, TSequencerHost& Host);

  // Arms the first tick at once (1 ms); an empty list never starts.
  void Start();
  void Tick();
  // Stops for good: disarms the clock, stops the current presenter, and
  // takes no outcome after.
  void Stop();

  TState State() const { return FState; }
  int32_t ItemIndex() const { return FItemIndex; }
  uint8_t LastItemKind() const { return FLastItemKind; }
  // The index the next tick will take. For random order it is drawn now
  // (once), so its item can be made ready before its tick.
  int32_t PeekNextIndex();

 private:
  void Retire(uint8_t Kind);
  void Present(TPresenter& Presenter, const TItemRecord& Item);
  void Finished(uint64_t Serial, uint32_t PauseMs);
  void Failed(uint64_t Serial);
  void HintNext();
  void Wait(uint32_t Ms);

  const TItemList& FList;
  uint8_t FPlayOrder;
  TRandom& FRandom;
  TSequencerHost& FHost;
  TState FState = TState::sIdle;
  int32_t FItemIndex = -1;
  uint8_t FLastItemKind = 0;
  std::optional<int32_t> FNextIndex;  // drawn ahead of its tick
  uint64_t FSerial = 0;               // of the item in progress; outcomes of older ones are stale
};

}  // namespace kinora
