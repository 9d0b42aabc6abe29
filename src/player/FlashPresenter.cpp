/*
 * Presents flash movies placed as clips from the frame size stored with the item. ShowFlashItem
 * sets the bounds, hooks the ready-state handler and starts the movie, turning any exception into
 * Failed. Once the control reports complete, the host's check is armed, and TimerCheckTimer ends
 * the movie when its frame stops advancing, if autoflip is on. Stop, FlashError and that end each
 * disarm the check and detach the ready handler, and FActive gates every event.
 */
#include "FlashPresenter.h"

#include <exception>

#include "ClipPresenters.h"

namespace kinora {

TFlashPresenter::TFlashPresenter(TFlashControl* Control, TVisual& Visual, TMediaFolders Folders,
                                 TFlashSettings Settings, const TStage& Stage, TRandom& Random, TFlashHost& Host)
    : FControl(Control),
      FVisual(Visual),
      FFolders(std::move(Folders)),
      FSettings(Settings),
      FStage(Stage),
      FRandom(Random),
      FHost(Host) {
  if (FControl != nullptr) FControl->OnError = [this](const std::string&) { FlashError(); };
}

void TFlashPresenter::Forget() {
  if (FControl != nullptr) Detach();
  if (FControl != nullptr) FControl->OnError = nullptr;
  FControl = nullptr;
  FActive = false;
}

void TFlashPresenter::Detach() { FControl->OnReadyStateChange = nullptr; }

void TFlashPresenter::BringUp() {
  if (FControl != nullptr) FVisual.SetVisible(true);
}

void TFlashPresenter::Start(const TItemRecord& Item, int32_t /*Index*/) {
  if (FControl == nullptr) return;
  ShowFlashItem(Item);
}

void TFlashPresenter::ShowFlashItem(const TItemRecord& Item) {
  // Placed as a clip is, from the frame size stored with the item.
  FVisual.SetBounds(
      ClipRect(Item.Width, Item.Height, {FSettings.DisplaySize, FSettings.RandomPosition}, FStage, FRandom));
  const TMediaSource Source = MediaSourceOf(Item, FFolders);
  try {
    FControl->SetFocus();
    FControl->OnReadyStateChange = [this](int32_t NewState) { FlashReadyStateChange(NewState); };
    if (FSettings.AllowMouse) FControl->SetCursor(kCursorArrow);
    if (Source.Empty()) throw std::runtime_error("the item names no movie");
    FActive = true;
    FControl->SetMovie(Source);
    FControl->Play();
  } catch (const std::exception&) {
    // The sequencer stays stopped on a movie that fails; passing it over
    // after the usual pause keeps the show going.
    FActive = false;
    FControl->Stop();
    Failed();
  }
}

void TFlashPresenter::FlashReadyStateChange(int32_t NewState) {
  if (NewState == kReadyStateComplete && FActive) FHost.ArmCheck();
}

void TFlashPresenter::TimerCheckTimer() {
  if (FSettings.AutoFlip && FActive && FControl != nullptr) {
    const int32_t Frame = FControl->CurrentFrame();
    // A frame not past the last one seen means the movie ended or looped: with FLastFlashFrame at
    // 40, a current frame of 40 or 3 ends it, while 41 is stored for the next tick.
    if (Frame <= FLastFlashFrame) {
      FHost.DisarmCheck();
      Detach();
      FControl->Stop();
      FActive = false;
      // Reset so the next movie's first check compares against zero.
      FLastFlashFrame = 0;
      Finished(kFlashPauseMs);
    } else {
      FLastFlashFrame = FControl->CurrentFrame();
    }
  }
  // Raised on every tick, whether or not autoflip is on or a movie is active.
  FHost.BringToFront();
}

void TFlashPresenter::FlashError() {
  if (!FActive) return;
  FActive = false;
  FHost.DisarmCheck();
  Detach();
  FControl->Stop();
  Failed();
}

void TFlashPresenter::Stop() {
  FActive = false;
  if (FControl == nullptr) return;
  FHost.DisarmCheck();
  Detach();
  FControl->Stop();
  // Rewinding leaves the control on its first frame after the movie is stopped.
  FControl->GotoFrame(0);
}

void TFlashPresenter::Hide() {
  if (FControl != nullptr) FVisual.SetVisible(false);
}

}  // namespace kinora
