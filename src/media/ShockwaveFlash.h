#pragma once
// The animation control the player hosts: loads an SWF file, plays it at
// the movie's own frame rate and paints the current frame stretched over
// the whole control (the player gives the control the movie's aspect).
//
// Loading happens at once on the calling thread; a complete load reports
// ready state 4 once, later, through the event loop. A file that cannot be
// read reports nothing and leaves the reason in Error(); a damaged one
// plays as far as it could be read, reports nothing either and stays at
// ready state 3.

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "media/swf/SwfRenderer.h"
#include "media/swf/SwfTimeline.h"

namespace kinora {

class TShockwaveFlash : public QWidget {
 public:
  using TReadyStateChangeEvent = std::function<void(TShockwaveFlash& Sender, int32_t NewState)>;

  explicit TShockwaveFlash(QWidget* Parent = nullptr);
  ~TShockwaveFlash() override;

  // Replaces the current movie; an empty path only unloads it.
  void SetMovie(const std::string& Path);
  const std::string& Movie() const { return FMovie; }
  const std::string& Error() const { return FError; }
  int32_t ReadyState() const { return FReadyState; }  // 0 loading (or nothing loaded) .. 4 complete

  // The main timeline's play state; Stop leaves animated sprites running.
  void Play();
  void Stop();
  bool Playing() const;
  void GotoFrame(int32_t Frame);  // 0-based; keeps the play state
  int32_t CurrentFrame() const;   // 0-based; 0 without a movie
  int32_t TotalFrames() const;

  // 0x00BBGGRR, replacing the movie's own background; -1 keeps the movie's.
  void SetBackgroundColor(int32_t Value);
  int32_t BackgroundColor() const { return FBackgroundColor; }
  // Kept for the player's settings: the control never shows a context menu.
  void SetMenu(bool Value) { FMenu = Value; }
  bool Menu() const { return FMenu; }
  // When false, mouse events go through the control to what lies under it.
  void SetMouseAllowed(bool Value);
  bool MouseAllowed() const { return FMouseAllowed; }

  TReadyStateChangeEvent OnReadyStateChange;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  void Unload();
  void StartClock();
  void Tick();
  void ReportReadyState(int32_t State);
  std::optional<QColor> BackgroundOverride() const;

  std::string FMovie, FError;
  int32_t FReadyState = 0;
  int32_t FBackgroundColor = -1;
  bool FMenu = true;
  bool FMouseAllowed = true;
  uint64_t FLoadCount = 0;  // a report still queued for an older load is dropped
  std::unique_ptr<swf::TSwfTimeline> FTimeline;
  swf::TSwfRenderer FRenderer;
  QTimer FClock;
  QElapsedTimer FElapsed;
  double FFramePeriod = 0;  // milliseconds
  double FNextDue = 0;      // milliseconds on FElapsed
};

}  // namespace kinora
