#pragma once
// The media player control on libmpv: video clips (with a surface filling
// the widget) and, as a sound-only instance, the background music. It
// behaves as the player's logic expects of a media player control: open
// state 6 once the media are open and their picture size is known, play
// state 2 while playing and 0 when stopped or at the end, each change
// reported once, later, from the event loop; media that never open report
// one error and no state change.

#include <QWidget>

#include "MpvClip.h"
#include "platform/MediaControls.h"

namespace kinora {

class TWindowsMediaPlayer : public TMpvClipWidget, public TMediaPlayerControl {
 public:
  // ShowsVideo false: the music instance, which never selects a picture.
  explicit TWindowsMediaPlayer(QWidget* Parent, bool ShowsVideo = true);
  ~TWindowsMediaPlayer() override;

  // Stored only: no controls or menus are ever shown.
  void SetShowControls(bool Value) override { FShowControls = Value; }
  void SetClickToPlay(bool Value) override { FClickToPlay = Value; }
  void SetEnableContextMenu(bool Value) override { FEnableContextMenu = Value; }
  void SetAutoSize(bool Value) override { FAutoSize = Value; }
  void SetDisplaySize(int32_t Value) override { FDisplaySize = Value; }
  void SetAutoStart(bool Value) override { FAutoStart = Value; }

  void SetFileName(const TMediaSource& Source) override;
  void Open(const TMediaSource& Source) override;
  void Play() override;
  void Stop() override;
  void SetMute(bool Value) override;
  bool Mute() const override { return FMute; }
  int32_t ImageSourceWidth() const override { return FImageWidth; }
  int32_t ImageSourceHeight() const override { return FImageHeight; }
  int32_t PlayState() const override { return FPlayState; }

  bool ShowControls() const { return FShowControls; }
  bool ClickToPlay() const { return FClickToPlay; }
  bool EnableContextMenu() const { return FEnableContextMenu; }
  bool AutoSize() const { return FAutoSize; }
  int32_t DisplaySize() const { return FDisplaySize; }
  bool AutoStart() const { return FAutoStart; }
  int32_t OpenState() const { return FOpenState; }

 private:
  void SetPlayState(int32_t State);

  bool FShowControls = true;
  bool FClickToPlay = true;
  bool FAutoStart = true;
  bool FEnableContextMenu = true;
  bool FAutoSize = true;
  int32_t FDisplaySize = 0;
  bool FMute = false;
  int32_t FOpenState = 0;
  int32_t FPlayState = kPlayStateStopped;
  int32_t FImageWidth = 0;
  int32_t FImageHeight = 0;
};

}  // namespace kinora
