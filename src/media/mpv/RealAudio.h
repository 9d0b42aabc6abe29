#pragma once
// The streaming clip control on libmpv, for RealMedia clips: it shows their
// pictures through a surface of its own filling the widget. Play state 3 is
// reported once playback runs and the clip's size is known, 0 at the end or
// after DoStop, each once and later from the event loop; clips that never
// open report one error.

#include <QWidget>
#include <string>

#include "MpvClip.h"
#include "platform/MediaControls.h"

namespace kinora {

class TRealAudio : public TMpvClipWidget, public TRealControl {
 public:
  explicit TRealAudio(QWidget* Parent);
  ~TRealAudio() override;

  // Stored only: no controls are ever shown.
  void SetControls(const std::string& Value) override { FControls = Value; }
  // Takes effect with the next DoPlay.
  void SetSource(const TMediaSource& Source) override {
    FSource = Source;
    FSourcePlayed = false;
  }
  void DoPlay() override;
  void DoStop() override;
  void SetMute(bool Value) override { FClip->SetMute(Value); }
  // Values above 100 are full volume.
  void SetVolume(int32_t Value) override { FClip->SetVolume(Value); }
  int32_t GetClipWidth() const override { return FClipWidth; }
  int32_t GetClipHeight() const override { return FClipHeight; }
  int32_t PlayState() const override { return FPlayState; }

  const std::string& Controls() const { return FControls; }

 private:
  void SetPlayState(int32_t State);

  std::string FControls;
  TMediaSource FSource;
  bool FSourcePlayed = false;  // FSource is what the engine holds
  int32_t FClipWidth = 0;
  int32_t FClipHeight = 0;
  int32_t FPlayState = kPlayStateStopped;
};

}  // namespace kinora
