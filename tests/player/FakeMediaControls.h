/*
 * Fake media controls append one text line per call to a TCallLog they hold by reference, so a
 * test can compare the exact order of calls across a control and its visual. Describe turns
 * sources and rectangles into the text used in those lines. Each fake keeps the last values it was
 * given in public fields for tests to read or preset. Its engine-side methods (Opened, Started,
 * Ended, Report, Ready, Error, Fail) call the matching event handler only when one is set. The log
 * must outlive every fake that holds it.
 */
#pragma once
// Clip controls that record what they are asked, one line a call, and whose
// events the tests fire by hand as the media engine would.

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/MediaControls.h"

namespace kinora::test {

using TCallLog = std::vector<std::string>;

// A range reads as path, offset, size and name, e.g. range /opt/show/kinora @4096+1000 c.avi; a
// kind outside the switch gives "?".
inline std::string Describe(const TMediaSource& S) {
  switch (S.Kind) {
    case TMediaSource::TKind::mkNone: return "none";
    case TMediaSource::TKind::mkFile: return "file " + S.Path;
    case TMediaSource::TKind::mkAddress: return "address " + S.Path;
    case TMediaSource::TKind::mkRange:
      return "range " + S.Path + " @" + std::to_string(S.Offset) + "+" + std::to_string(S.Size) + " " + S.Name;
  }
  return "?";
}

// Edges, not width and height: 240,180,560,420 is a 320 x 240 rectangle.
inline std::string Describe(const TRect& R) {
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
         std::to_string(R.Bottom);
}

// Bounds and Visible mirror the last calls, so tests can check the panel without parsing the log.
class TFakeVisual : public TVisual {
 public:
  explicit TFakeVisual(TCallLog& Log) : FLog(Log) {}
  void SetBounds(const TRect& R) override {
    Bounds = R;
    FLog.push_back("bounds " + Describe(R));
  }
  void SetVisible(bool V) override {
    Visible = V;
    FLog.push_back(V ? "show" : "hide");
  }
  TRect Bounds;
  bool Visible = false;

 private:
  TCallLog& FLog;
};

// std::to_string of a bool gives 0 or 1, hence lines such as mute 0. SetFileName resets State to
// 0, and Play and Stop set the state the way the engine would.
class TFakeMediaPlayer : public TMediaPlayerControl {
 public:
  explicit TFakeMediaPlayer(TCallLog& Log) : FLog(Log) {}
  void SetShowControls(bool V) override { Say("showcontrols " + std::to_string(V)); }
  void SetClickToPlay(bool V) override { Say("clicktoplay " + std::to_string(V)); }
  void SetAutoStart(bool V) override { Say("autostart " + std::to_string(V)); }
  void SetEnableContextMenu(bool V) override { Say("contextmenu " + std::to_string(V)); }
  void SetAutoSize(bool V) override { Say("autosize " + std::to_string(V)); }
  void SetDisplaySize(int32_t V) override { Say("displaysize " + std::to_string(V)); }
  void SetFileName(const TMediaSource& S) override {
    Say("filename " + Describe(S));
    State = 0;
  }
  void Open(const TMediaSource& S) override { Say("open " + Describe(S)); }
  void Play() override {
    Say("play");
    State = kPlayStatePlaying;
  }
  void Stop() override {
    Say("stop");
    State = kPlayStateStopped;
  }
  void SetMute(bool V) override {
    Say("mute " + std::to_string(V));
    Muted = V;
  }
  bool Mute() const override { return Muted; }
  int32_t ImageSourceWidth() const override { return Width; }
  int32_t ImageSourceHeight() const override { return Height; }
  int32_t PlayState() const override { return State; }

  // The engine's side.
  void Opened(int32_t W, int32_t H) {
    Width = W;
    Height = H;
    if (OnOpenStateChange) OnOpenStateChange(0, kOpenStateOpen);
  }
  void Started() {
    const int32_t Old = State;
    State = kPlayStatePlaying;
    if (OnPlayStateChange) OnPlayStateChange(Old, State);
  }
  // Called when already stopped, it reports stopped to stopped, which the tests use for a repeated
  // end.
  void Ended() {
    const int32_t Old = State;
    State = kPlayStateStopped;
    if (OnPlayStateChange) OnPlayStateChange(Old, State);
  }
  void Error() {
    if (OnError) OnError("cannot play");
  }

  int32_t Width = 0, Height = 0, State = 0;
  bool Muted = false;

 private:
  void Say(const std::string& S) { FLog.push_back(S); }
  TCallLog& FLog;
};

// Unlike the player fake, DoPlay leaves State alone: only Report and DoStop change it. Report
// stores the state before calling the one-argument handler, so PlayState inside the handler reads
// the new value.
class TFakeRealControl : public TRealControl {
 public:
  explicit TFakeRealControl(TCallLog& Log) : FLog(Log) {}
  void SetControls(const std::string& V) override { Say("controls " + V); }
  void SetSource(const TMediaSource& S) override { Say("source " + Describe(S)); }
  void DoPlay() override { Say("play"); }
  void DoStop() override {
    Say("stop");
    State = 0;
  }
  void SetMute(bool V) override { Say("mute " + std::to_string(V)); }
  void SetVolume(int32_t V) override { Say("volume " + std::to_string(V)); }
  int32_t GetClipWidth() const override { return Width; }
  int32_t GetClipHeight() const override { return Height; }
  int32_t PlayState() const override { return State; }

  void Report(int32_t NewState) {
    State = NewState;
    if (OnPlayStateChange) OnPlayStateChange(NewState);
  }
  void Error() {
    if (OnError) OnError("cannot play");
  }

  int32_t Width = 0, Height = 0, State = 0;

 private:
  void Say(const std::string& S) { FLog.push_back(S); }
  TCallLog& FLog;
};

// SetMovie logs its line before throwing when FailOnMovie is set, so the log still shows the
// attempt; a successful load resets Frame to 0.
class TFakeFlashControl : public TFlashControl {
 public:
  explicit TFakeFlashControl(TCallLog& Log) : FLog(Log) {}
  void SetMovie(const TMediaSource& S) override {
    Say("movie " + Describe(S));
    if (FailOnMovie) throw std::runtime_error("cannot load");
    Frame = 0;
  }
  void Play() override { Say("play"); }
  void Stop() override { Say("stop"); }
  void GotoFrame(int32_t F) override {
    Say("goto " + std::to_string(F));
    Frame = F;
  }
  int32_t CurrentFrame() const override { return Frame; }
  void SetFocus() override { Say("focus"); }
  void SetCursor(int32_t V) override { Say("cursor " + std::to_string(V)); }

  // The engine's side.
  void Ready(int32_t State = kReadyStateComplete) {
    if (OnReadyStateChange) OnReadyStateChange(State);
  }
  void Fail() {
    if (OnError) OnError("cannot load");
  }
  // Preset by tests to stand for the movie's current position; GotoFrame also writes it.
  int32_t Frame = 0;
  bool FailOnMovie = false;

 private:
  void Say(const std::string& Line) { FLog.push_back(Line); }
  TCallLog& FLog;
};

}  // namespace kinora::test
