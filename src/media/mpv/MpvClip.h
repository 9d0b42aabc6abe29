#pragma once
// What both clip controls share on top of one engine handle: the media they
// hold, whether they were asked to play, and the three things they report
// (opened with a size, playing, stopped) or an error for media that never
// opened. Each report is made once per change and delivered later from the
// event loop, never from inside a call; reports of media that were replaced
// are dropped.

#include <QObject>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "MpvPlayer.h"
#include "MpvSurface.h"
#include "platform/MediaControls.h"

namespace kinora {

class TMpvClip : public QObject {
 public:
  // Surface null: sound only.
  TMpvClip(std::string InstanceName, TMpvSurface* Surface, QObject* Parent = nullptr);

  // Replaces the media; an empty source closes them. Play: start at once.
  void Open(const TMediaSource& Source, bool Play);
  // Plays the media held: resumes them, or loads them again after the end
  // or a stop.
  void Play();
  void Stop();
  void SetMute(bool Mute) { FPlayer.SetMute(Mute); }
  void SetVolume(int32_t Volume) { FPlayer.SetVolume(Volume); }

  bool Playing() const { return FPlaying; }
  TMpvPlayer& Player() { return FPlayer; }

  std::function<void(int32_t Width, int32_t Height)> OnOpened;
  std::function<void()> OnPlaying;
  std::function<void()> OnStopped;
  std::function<void(const std::string& Message)> OnError;

 private:
  void HandleLoaded(int32_t Width, int32_t Height);
  void HandleEnded(TMpvEnd Reason, const std::string& Message);
  void StartPlaying();
  void Deliver(std::function<void()> Report);

  TMpvPlayer FPlayer;
  TMediaSource FSource;
  uint64_t FSerial = 0;    // one per media opened; reports carry it
  bool FWantPlay = false;  // asked to play the media held
  bool FInEngine = false;  // loading or loaded in the engine
  bool FOpened = false;    // the media held have opened once
  bool FPlaying = false;   // playing was reported last, not stopped
};

// What both controls are on screen: a black widget with the surface (when
// they show pictures) filling it, and the clip under it.
class TMpvClipWidget : public QWidget {
 public:
  ~TMpvClipWidget() override;

  // For tests and measurements; null without pictures.
  TMpvSurface* Surface() const { return FSurface.get(); }
  TMpvPlayer& Engine() { return FClip->Player(); }

 protected:
  // ShowsVideo false: sound only, no surface.
  TMpvClipWidget(QWidget* Parent, std::string InstanceName, bool ShowsVideo);
  void resizeEvent(QResizeEvent* Event) override;

  std::unique_ptr<TMpvSurface> FSurface;
  std::unique_ptr<TMpvClip> FClip;  // after FSurface: freed before it
};

}  // namespace kinora
