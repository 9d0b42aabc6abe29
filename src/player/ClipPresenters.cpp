/*
 * Places and plays clips through two presenters that share TClipPresenter's placement: ClipRect
 * sizes a clip within the stage by the display-size mode and may move it to a random spot, and
 * ShowAt applies that and shows the visual. TVideoPresenter opens a source and waits for the open
 * state before placing and playing; TRealPresenter plays at once and places on each playing
 * report. Both call Finished when the clip stops and Failed on an error or empty source. FActive
 * gates every control event, so reports after Stop, an error or the end are ignored.
 */
#include "ClipPresenters.h"

#include "graphics/Placement.h"

namespace kinora {

namespace {
// The volume the streaming clip control is given for an audible clip: its
// scale tops out below it, so it means full volume.
constexpr int32_t kRealFullVolume = 1000;
}  // namespace

TRect ClipRect(int32_t W, int32_t H, const TClipSettings& Settings, const TStage& Stage, TRandom& Random) {
  const TScreenSize Area = Stage.Size();
  TRect R = GetDisplayRect(W, H, Settings.DisplaySize, Area);
  if (Settings.RandomPosition) RandomizeRect(R, Area, Random);
  return R;
}

void TClipPresenter::ShowAt(int32_t W, int32_t H) {
  FVisual.SetBounds(ClipRect(W, H, FSettings, FStage, FRandom));
  FVisual.SetVisible(true);
}

// --- video clips -----------------------------------------------------------

TVideoPresenter::TVideoPresenter(TMediaPlayerControl* Control, TVisual& Panel, TMediaFolders Folders,
                                 TClipSettings Settings, const TStage& Stage, TRandom& Random)
    : TClipPresenter(Panel, std::move(Folders), Settings, Stage, Random), FControl(Control) {
  // Play-state and error handlers are set once here; the open-state handler is set per item in
  // ShowVideoItem.
  Attach();
}

void TVideoPresenter::Attach() {
  if (FControl == nullptr) return;
  FControl->OnPlayStateChange = [this](int32_t Old, int32_t New) { VideoPlayerPlayStateChange(Old, New); };
  FControl->OnError = [this](const std::string&) { VideoPlayerError(); };
}

void TVideoPresenter::Forget() {
  if (FControl != nullptr) {
    // Clearing all three handlers keeps a late event from the control away from a presenter that
    // is gone.
    FControl->OnOpenStateChange = nullptr;
    FControl->OnPlayStateChange = nullptr;
    FControl->OnError = nullptr;
  }
  FControl = nullptr;
  FActive = false;
}

void TVideoPresenter::Start(const TItemRecord& Item, int32_t /*Index*/) {
  if (FControl == nullptr) return;
  // The previous clip is let go first, so its size is not taken for this one.
  FControl->SetFileName(TMediaSource::None());
  FControl->SetShowControls(false);
  ShowVideoItem(Item);
}

void TVideoPresenter::ShowVideoItem(const TItemRecord& Item) {
  FControl->OnOpenStateChange = [this](int32_t Old, int32_t New) { VideoPlayerOpenStateChange(Old, New); };
  const TMediaSource Source = MediaSourceOf(Item, FFolders);
  // An item naming no media is passed over through Failed rather than left waiting for an open
  // that never comes.
  if (Source.Empty()) {
    FControl->Stop();
    Failed();
    return;
  }
  // Set before Open, so an open report raised from within Open already passes the check in
  // VideoPlayerOpenStateChange.
  FActive = true;
  FControl->Open(Source);
  FControl->SetMute(FSettings.Mute);
}

void TVideoPresenter::VideoPlayerOpenStateChange(int32_t /*OldState*/, int32_t NewState) {
  if (NewState != kOpenStateOpen || !FActive) return;
  ShowAt(FControl->ImageSourceWidth(), FControl->ImageSourceHeight());
  FControl->Play();
}

void TVideoPresenter::VideoPlayerPlayStateChange(int32_t OldState, int32_t NewState) {
  // Repeated stopped reports and reports after the item ended are ignored, because FActive is
  // cleared on the first one.
  if (NewState == OldState || NewState != kPlayStateStopped || !FActive) return;
  FActive = false;
  if (FControl->PlayState() == kPlayStatePlaying) FControl->Stop();
  FVisual.SetVisible(false);
  Finished(kClipPauseMs);
}

void TVideoPresenter::VideoPlayerError() {
  if (!FActive) return;
  FActive = false;
  FControl->Stop();
  FVisual.SetVisible(false);
  Failed();
}

void TVideoPresenter::Stop() {
  if (FControl == nullptr) return;
  // Read before FActive is cleared, so a clip still opening can be told apart from one never
  // started.
  const bool WasActive = FActive;
  FActive = false;
  if (FControl->PlayState() == kPlayStatePlaying) {
    FControl->Stop();
  } else if (WasActive) {
    // Still opening: it must not come up after the show has moved on.
    FControl->SetFileName(TMediaSource::None());
  }
}

void TVideoPresenter::Hide() { FVisual.SetVisible(false); }

// --- streaming clips -------------------------------------------------------

TRealPresenter::TRealPresenter(TRealControl* Control, TVisual& Visual, TMediaFolders Folders, TClipSettings Settings,
                               const TStage& Stage, TRandom& Random)
    : TClipPresenter(Visual, std::move(Folders), Settings, Stage, Random), FControl(Control) {
  if (FControl != nullptr) FControl->OnError = [this](const std::string&) { RealPlayerError(); };
}

void TRealPresenter::Forget() {
  if (FControl != nullptr) {
    FControl->OnPlayStateChange = nullptr;
    FControl->OnError = nullptr;
  }
  FControl = nullptr;
  FActive = false;
}

void TRealPresenter::Start(const TItemRecord& Item, int32_t /*Index*/) {
  if (FControl == nullptr) return;
  ShowRealItem(Item);
  // Attached only when ShowRealItem started a clip, so an empty source leaves no handler that
  // could fire.
  if (FActive) FControl->OnPlayStateChange = [this](int32_t NewState) { RealPlayerPlayStateChange(NewState); };
}

void TRealPresenter::ShowRealItem(const TItemRecord& Item) {
  const TMediaSource Source = MediaSourceOf(Item, FFolders);
  if (Source.Empty()) {
    FControl->DoStop();
    Failed();
    return;
  }
  FActive = true;
  FControl->SetSource(Source);
  if (FSettings.Mute) {
    FControl->SetMute(true);
  } else {
    FControl->SetMute(false);
    // Each unmuted clip gets kRealFullVolume anew, not just the first one.
    FControl->SetVolume(kRealFullVolume);
  }
  FControl->DoPlay();
}

// Every report of playing places the clip anew (a new random position each
// time); the end of the clip lets the show go on.
void TRealPresenter::RealPlayerPlayStateChange(int32_t NewState) {
  if (!FActive) return;
  if (NewState == kRealStatePlaying) {
    ShowAt(FControl->GetClipWidth(), FControl->GetClipHeight());
  } else if (NewState == kPlayStateStopped) {
    FActive = false;
    FControl->DoStop();
    // Dropped so no later report for this clip reaches the presenter; Start attaches it again for
    // the next item.
    FControl->OnPlayStateChange = nullptr;
    FVisual.SetVisible(false);
    Finished(kClipPauseMs);
  }
}

void TRealPresenter::RealPlayerError() {
  if (!FActive) return;
  FActive = false;
  FControl->DoStop();
  FControl->OnPlayStateChange = nullptr;
  FVisual.SetVisible(false);
  Failed();
}

void TRealPresenter::Stop() {
  if (FControl == nullptr) return;
  // Unlike the video presenter, Stop always stops the control, whether a clip was playing, opening
  // or not active.
  FActive = false;
  FControl->OnPlayStateChange = nullptr;
  FControl->DoStop();
}

void TRealPresenter::Hide() { FVisual.SetVisible(false); }

}  // namespace kinora
