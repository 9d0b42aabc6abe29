#pragma once
// One libmpv engine handle and the media loaded into it, as the clip
// controls see it: load a source, pause, mute, stop, and two events per
// load (loaded, with the picture size; ended, with the reason), each called
// from the event loop. Events of a load that was replaced or stopped never
// come out. Media that end before they loaded end with an error.
//
// Threads: everything here runs on the main thread. mpv's wakeup callback
// only queues a call to DrainEvents there; the engine's API is never called
// from mpv's own threads.
//
// Diagnostics: when KINORA_MEDIA_LOG names a file, each handle appends one
// line per event, "<monotonic ms> <instance name> <event> <detail>":
// load <media name>, loaded <W>x<H>, playing, end eof|stop|error <message>
// (the controls write "playing").

#include <QObject>
#include <cstdint>
#include <functional>
#include <string>

#include "MpvStreams.h"
#include "platform/MediaControls.h"

struct mpv_handle;
struct mpv_event;

namespace kinora {

class TMpvSurface;

enum class TMpvEnd { Eof, Stop, Error };

class TMpvPlayer : public QObject {
  Q_OBJECT
 public:
  // Surface null: a sound-only handle (no video track is ever selected).
  // With a surface, it is attached here, before any load.
  TMpvPlayer(std::string InstanceName, TMpvSurface* Surface, QObject* Parent = nullptr);
  ~TMpvPlayer() override;
  TMpvPlayer(const TMpvPlayer&) = delete;
  TMpvPlayer& operator=(const TMpvPlayer&) = delete;

  // False when the engine could not be created; every call is then a no-op
  // and every load ends in an error.
  bool Valid() const { return FHandle != nullptr; }

  // Replaces what is loaded with Source, paused or playing. Local media go
  // through the stream protocol; of addresses only http and https are
  // handed on, others end in an error.
  void Load(const TMediaSource& Source, bool Paused);
  // Ends the current media; no event of them comes out afterwards.
  void Stop();
  void SetPause(bool Paused);
  void SetMute(bool Mute);
  // 0..100.
  void SetVolume(int32_t Volume);
  // True from the loaded event to the end of the media.
  bool Loaded() const { return FState == TLoadState::Loaded; }

  // For measurements and tests: an integer property of the engine, -1 when
  // it has none now.
  int64_t PropertyInt(const char* Name) const;
  // Any property as text, empty when it has none now.
  std::string PropertyString(const char* Name) const;
  mpv_handle* Handle() const { return FHandle; }
  void Log(const std::string& Event, const std::string& Detail) const;

  std::function<void(int32_t Width, int32_t Height)> OnLoaded;
  std::function<void(TMpvEnd Reason, const std::string& Message)> OnEnded;

  // A handle with the options every instance uses, initialized; nullptr
  // when libmpv refuses. Video: rendered through the render API, else none.
  static mpv_handle* CreateHandle(bool Video);

 private:
  enum class TLoadState { Idle, Starting, WaitingForSize, Loaded };

  Q_INVOKABLE void DrainEventsSlot();

  void DrainEvents();
  void HandleEvent(const mpv_event& Event);
  void HandleFileLoaded();
  void HandleSizeChange();
  void HandleEndFile(const mpv_event& Event);
  void ReportLoaded(int32_t Width, int32_t Height);
  void ReportEnd(TMpvEnd Reason, const std::string& Message);
  void FailLater(const std::string& Message);
  void LogDropped();

  std::string FName;
  bool FVideo;
  TMpvStreams FStreams;  // outlives FHandle: destroyed after it
  TMpvSurface* FSurface;
  mpv_handle* FHandle = nullptr;
  // The playlist entry of the current load; events of others are dropped.
  int64_t FEntry = -1;
  int64_t FStartedEntry = -1;  // the entry whose FILE_LOADED comes next
  uint64_t FSerial = 0;        // counts loads and stops, for queued failures
  TLoadState FState = TLoadState::Idle;
};

}  // namespace kinora
