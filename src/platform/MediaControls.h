#pragma once
// What the player uses of the two clip controls: the media player (video
// clips and, as a second instance, the background music) and the streaming
// clip control. The player's logic is written against these interfaces; the
// controls on the media engine implement them (media/MediaPlayer.h,
// media/RealAudio.h) and tests stand in with fakes.
//
// Events are delivered on the main thread from the event loop, never from
// inside one of the calls below, so a handler may call back into the
// control.

#include <cstdint>
#include <functional>
#include <string>

#include "graphics/Geometry.h"

namespace kinora {

// What a control is to open: a file, a web address, or a stretch of bytes
// inside a file (media kept in the package, played where it lies).
struct TMediaSource {
  enum class TKind { mkNone, mkFile, mkAddress, mkRange };
  TKind Kind = TKind::mkNone;
  std::string Path;     // the file (mkFile, mkRange) or the address (mkAddress)
  uint64_t Offset = 0;  // mkRange: where the media start in Path
  uint64_t Size = 0;    // mkRange: how many bytes they take
  std::string Name;     // the media's own file name, a hint to the engine for its kind

  static TMediaSource None() { return {}; }
  static TMediaSource File(std::string P) { return {TKind::mkFile, std::move(P), 0, 0, {}}; }
  static TMediaSource Address(std::string A) { return {TKind::mkAddress, std::move(A), 0, 0, {}}; }
  static TMediaSource Range(std::string P, uint64_t Off, uint64_t Len, std::string N) {
    return {TKind::mkRange, std::move(P), Off, Len, std::move(N)};
  }
  bool Empty() const { return Kind == TKind::mkNone; }
};

// Open states and play states the player looks at.
constexpr int32_t kOpenStateOpen = 6;     // media open, picture size known
constexpr int32_t kPlayStateStopped = 0;  // stopped, or at the end of the media
constexpr int32_t kPlayStatePlaying = 2;  // media player: playing
constexpr int32_t kRealStatePlaying = 3;  // streaming clip control: playing

// A control's place on its parent and whether it shows.
class TVisual {
 public:
  virtual ~TVisual() = default;
  virtual void SetBounds(const TRect& R) = 0;
  virtual void SetVisible(bool Visible) = 0;
};

class TMediaPlayerControl {
 public:
  virtual ~TMediaPlayerControl() = default;
  // Creation-time settings of the video instance; the music instance keeps
  // the defaults (controls shown, click to play, auto start on, context
  // menu on, auto size on, display size 0).
  virtual void SetShowControls(bool Value) = 0;
  virtual void SetClickToPlay(bool Value) = 0;
  virtual void SetAutoStart(bool Value) = 0;
  virtual void SetEnableContextMenu(bool Value) = 0;
  virtual void SetAutoSize(bool Value) = 0;
  virtual void SetDisplaySize(int32_t Value) = 0;
  // Replaces the current media; an empty source (the player sets "" or " ")
  // closes it. With auto start on, the new media start playing by themselves.
  virtual void SetFileName(const TMediaSource& Source) = 0;
  // Opens without playing when auto start is off.
  virtual void Open(const TMediaSource& Source) = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void SetMute(bool Value) = 0;
  virtual bool Mute() const = 0;
  // Valid once open state 6 has been reported; 0 x 0 for sound only.
  virtual int32_t ImageSourceWidth() const = 0;
  virtual int32_t ImageSourceHeight() const = 0;
  virtual int32_t PlayState() const = 0;

  std::function<void(int32_t OldState, int32_t NewState)> OnOpenStateChange;
  std::function<void(int32_t OldState, int32_t NewState)> OnPlayStateChange;
  // The media could not be opened or played (missing, unknown format, an
  // address that does not answer). Play state 0 is not reported for media
  // that never opened.
  std::function<void(const std::string& Message)> OnError;
};

class TRealControl {
 public:
  virtual ~TRealControl() = default;
  virtual void SetControls(const std::string& Value) = 0;
  virtual void SetSource(const TMediaSource& Source) = 0;
  virtual void DoPlay() = 0;
  virtual void DoStop() = 0;
  virtual void SetMute(bool Value) = 0;
  // 0 (silent) to 100 (full); the player sets 1000, which is full.
  virtual void SetVolume(int32_t Value) = 0;
  // Valid once play state 3 has been reported; 0 x 0 for sound only.
  virtual int32_t GetClipWidth() const = 0;
  virtual int32_t GetClipHeight() const = 0;
  virtual int32_t PlayState() const = 0;

  std::function<void(int32_t NewState)> OnPlayStateChange;
  std::function<void(const std::string& Message)> OnError;
};

// Ready state the animation control reports once a movie is completely loaded.
constexpr int32_t kReadyStateComplete = 4;

// Cursor values a control takes, as the player sets them.
constexpr int32_t kCursorDefault = 0, kCursorNone = -1, kCursorArrow = -2;

// What the player uses of the animation control.
class TFlashControl {
 public:
  virtual ~TFlashControl() = default;

  // Replaces the current movie; an empty source only unloads it.
  virtual void SetMovie(const TMediaSource& Source) = 0;
  virtual void Play() = 0;
  // Halts the movie; its frame number stays readable.
  virtual void Stop() = 0;
  virtual void GotoFrame(int32_t Frame) = 0;
  // Grows while the movie runs; stops growing (or drops) once it halted or
  // started over.
  virtual int32_t CurrentFrame() const = 0;
  virtual void SetFocus() = 0;
  // kCursorDefault, kCursorNone or kCursorArrow over the movie.
  virtual void SetCursor(int32_t Value) = 0;

  // kReadyStateComplete once the movie is completely loaded.
  std::function<void(int32_t NewState)> OnReadyStateChange;
  // The movie could not be loaded at all. Not raised by the controls this
  // player was made for; ours reports it so that the show can move on.
  std::function<void(const std::string& Message)> OnError;
};

}  // namespace kinora
