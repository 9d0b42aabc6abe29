#pragma once
// The libmpv engine as the start-up's media probes see it: registered for
// RealMedia and the media player, a probe succeeds when an engine handle can
// be created and initialized here. The engine objects make the controls.

#include <QWidget>

#include "MediaPlayer.h"
#include "RealAudio.h"
#include "platform/MediaEngines.h"

namespace kinora {

class TMpvEngine : public TMediaEngine {
 public:
  // Owned by Parent like any child widget.
  TWindowsMediaPlayer* CreateMediaPlayer(QWidget* Parent, bool ShowsVideo = true) const {
    return new TWindowsMediaPlayer(Parent, ShowsVideo);
  }
  TRealAudio* CreateRealAudio(QWidget* Parent) const { return new TRealAudio(Parent); }
};

// Called once at start-up, before the probes run.
void RegisterMpvEngines();

}  // namespace kinora
