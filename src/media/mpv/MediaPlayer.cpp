/*
 * Adapts a TMpvClip to the media player control: the clip's opened, playing and stopped reports
 * become open-state and play-state changes, each passed on with its old and new value only when
 * the value really changes, while errors pass straight through. Open resets both states silently
 * and hands the source to the clip with the stored auto-start flag.
 */
#include "MediaPlayer.h"

namespace kinora {

TWindowsMediaPlayer::TWindowsMediaPlayer(QWidget* Parent, bool ShowsVideo)
    : TMpvClipWidget(Parent, ShowsVideo ? "video" : "music", ShowsVideo) {
  FClip->OnOpened = [this](int32_t Width, int32_t Height) {
    FImageWidth = Width;
    FImageHeight = Height;
    const int32_t Old = FOpenState;
    // Media loaded again by Play report opened once more; the picture size is updated, but no
    // state change is reported.
    if (Old == kOpenStateOpen) return;
    FOpenState = kOpenStateOpen;
    if (OnOpenStateChange) OnOpenStateChange(Old, kOpenStateOpen);
  };
  FClip->OnPlaying = [this] { SetPlayState(kPlayStatePlaying); };
  FClip->OnStopped = [this] { SetPlayState(kPlayStateStopped); };
  FClip->OnError = [this](const std::string& Message) {
    if (OnError) OnError(Message);
  };
}

TWindowsMediaPlayer::~TWindowsMediaPlayer() = default;

void TWindowsMediaPlayer::SetPlayState(int32_t State) {
  const int32_t Old = FPlayState;
  if (Old == State) return;
  FPlayState = State;
  if (OnPlayStateChange) OnPlayStateChange(Old, State);
}

void TWindowsMediaPlayer::SetFileName(const TMediaSource& Source) { Open(Source); }

void TWindowsMediaPlayer::Open(const TMediaSource& Source) {
  // The old media's state goes without a report: nothing of them may arrive
  // once they are replaced.
  FOpenState = 0;
  FPlayState = kPlayStateStopped;
  FImageWidth = 0;
  FImageHeight = 0;
  FClip->Open(Source, FAutoStart);
}

void TWindowsMediaPlayer::Play() { FClip->Play(); }

void TWindowsMediaPlayer::Stop() { FClip->Stop(); }

void TWindowsMediaPlayer::SetMute(bool Value) {
  FMute = Value;
  FClip->SetMute(Value);
}

}  // namespace kinora
