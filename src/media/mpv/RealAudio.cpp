/*
 * Turns the clip's callbacks into the control's reports: OnOpened stores the clip size, OnPlaying
 * and OnStopped set the play state, and errors are passed on. SetPlayState reports only a change,
 * so repeated callbacks give one report.
 */
#include "RealAudio.h"

namespace kinora {

TRealAudio::TRealAudio(QWidget* Parent) : TMpvClipWidget(Parent, "real", true) {
  FClip->OnOpened = [this](int32_t Width, int32_t Height) {
    FClipWidth = Width;
    FClipHeight = Height;
  };
  FClip->OnPlaying = [this] { SetPlayState(kRealStatePlaying); };
  FClip->OnStopped = [this] { SetPlayState(kPlayStateStopped); };
  FClip->OnError = [this](const std::string& Message) {
    if (OnError) OnError(Message);
  };
}

TRealAudio::~TRealAudio() = default;

void TRealAudio::SetPlayState(int32_t State) {
  if (FPlayState == State) return;
  FPlayState = State;
  if (OnPlayStateChange) OnPlayStateChange(State);
}

void TRealAudio::DoPlay() {
  if (FSourcePlayed) return FClip->Play();
  // A new source replaces the clip held, without reports of the old one.
  FSourcePlayed = true;
  // The state is set directly rather than through SetPlayState, so the reset itself reports
  // nothing.
  FPlayState = kPlayStateStopped;
  FClipWidth = 0;
  FClipHeight = 0;
  FClip->Open(FSource, true);
}

void TRealAudio::DoStop() { FClip->Stop(); }

}  // namespace kinora
