/*
 * Steps the show list through a small state machine. Start arms a tick, and Tick presents one item
 * and moves to sPresenting. The presenter's outcome callback then goes through Wait to arm the
 * next tick, and arms it only while that item is still current. Each outcome carries a serial, so
 * a late report from an earlier item changes nothing.
 */
#include "Sequencer.h"

#include "PlayOrder.h"

namespace kinora {

namespace {
constexpr uint32_t kFirstTickMs = 1;
}

TSequencer::TSequencer(const TItemList& List, uint8_t PlayOrder, TRandom& Random, TSequencerHost& Host)
    : FList(List), FPlayOrder(PlayOrder), FRandom(Random), FHost(Host) {}

void TSequencer::Start() {
  if (FState != TState::sIdle || FList.Count() == 0) return;
  // Starting at -1 lets repeat order's increment land on index 0 for the first item.
  FItemIndex = -1;
  Wait(kFirstTickMs);
}

void TSequencer::Wait(uint32_t Ms) {
  FState = TState::sWaiting;
  FHost.ArmTick(Ms);
}

int32_t TSequencer::PeekNextIndex() {
  // The index is drawn once and cached until the next Tick consumes it. That way HintNext's
  // prefetch and the tick agree, even in random order.
  if (!FNextIndex) FNextIndex = NextItemIndex(FPlayOrder, FItemIndex, FList.Count(), FRandom);
  return *FNextIndex;
}

void TSequencer::Tick() {
  if (FState != TState::sWaiting) return;
  FHost.DisarmTick();
  FItemIndex = PeekNextIndex();
  FNextIndex.reset();
  TItemRecord Item;  // stays empty (kind 0) for an index outside the list
  FList.GetItem(FItemIndex, Item);
  FHost.ShowCaption(Item);
  TPresenter* Presenter = FHost.PresenterFor(Item.Kind);
  // The previous presenter is stopped and hidden only when the kind changes. Consecutive items of
  // one kind reuse the presenter already on screen.
  if (Item.Kind != FLastItemKind) {
    Retire(FLastItemKind);
    FLastItemKind = Item.Kind;
    if (Presenter != nullptr && Presenter->Available()) Presenter->BringUp();
  }
  if (Presenter == nullptr || !Presenter->Available()) {
    Wait(kSkipPauseMs);
    return;
  }
  Present(*Presenter, Item);
}

void TSequencer::Retire(uint8_t Kind) {
  TPresenter* Previous = FHost.PresenterFor(Kind);
  if (Previous == nullptr || !Previous->Available()) return;
  Previous->Stop();
  Previous->Hide();
}

void TSequencer::Present(TPresenter& Presenter, const TItemRecord& Item) {
  FState = TState::sPresenting;
  // Each Start gets a fresh serial, and both callbacks carry it. Finished or Failed from a
  // replaced item then sees a mismatch and returns.
  const uint64_t Serial = ++FSerial;
  Presenter.OnFinished = [this, Serial](uint32_t PauseMs) { Finished(Serial, PauseMs); };
  Presenter.OnFailed = [this, Serial] { Failed(Serial); };
  Presenter.Start(Item, FItemIndex);
}

void TSequencer::Finished(uint64_t Serial, uint32_t PauseMs) {
  if (FState != TState::sPresenting || Serial != FSerial) return;
  Wait(PauseMs);
  HintNext();
}

void TSequencer::Failed(uint64_t Serial) {
  if (FState != TState::sPresenting || Serial != FSerial) return;
  Wait(kSkipPauseMs);
  HintNext();
}

// While the pause after an item runs, the next one can be made ready.
void TSequencer::HintNext() {
  const int32_t Next = PeekNextIndex();
  TItemRecord Item;
  FList.GetItem(Next, Item);
  TPresenter* Presenter = FHost.PresenterFor(Item.Kind);
  if (Presenter != nullptr && Presenter->Available()) Presenter->Prefetch(Item, Next);
}

void TSequencer::Stop() {
  if (FState == TState::sStopped) return;
  const bool WasPresenting = FState == TState::sPresenting;
  FState = TState::sStopped;
  FHost.DisarmTick();
  // While merely waiting, no presenter has an item running, so there is nothing to stop.
  if (!WasPresenting) return;
  if (TPresenter* Current = FHost.PresenterFor(FLastItemKind)) Current->Stop();
}

}  // namespace kinora
