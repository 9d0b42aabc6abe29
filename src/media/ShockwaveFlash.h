#pragma once
// The animation control the player hosts: loads an SWF file, plays it at
// the movie's own frame rate and paints the current frame stretched over
// the whole control (the player gives the control the movie's aspect).
//
// Loading happens at once on the calling thread; a complete load reports
// ready state 4 once, later, through the event loop. A movie that cannot be
// read at all reports an error the same way and leaves the reason in
// Error(); a damaged one plays as far as it could be read, reports nothing
// and stays at ready state 3. Movies come from files or from a stretch of
// bytes inside one (a package), read where they lie; the control fetches
// nothing from the web.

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
#include "platform/MediaControls.h"

namespace kinora {

class TShockwaveFlash : public QWidget, public TFlashControl {
 public:
  explicit TShockwaveFlash(QWidget* Parent = nullptr);
  ~TShockwaveFlash() override;

  void SetMovie(const TMediaSource& Source) override;
  // A movie file; an empty path only unloads the movie.
  void SetMovie(const std::string& Path);
  const std::string& Movie() const { return FMovie; }
  const std::string& Error() const { return FError; }
  int32_t ReadyState() const { return FReadyState; }  // 0 loading (or nothing loaded) .. 4 complete

  // The main timeline's play state; Stop leaves animated sprites running.
  void Play() override;
  void Stop() override;
  bool Playing() const;
  void GotoFrame(int32_t Frame) override;  // 0-based; keeps the play state
  int32_t CurrentFrame() const override;   // 0-based; 0 without a movie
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
  void SetFocus() override;
  void SetCursor(int32_t Value) override;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  void Unload();
  void StartClock();
  void Tick();
  void Load(const std::string& Name, const std::function<swf::TSwfMovie()>& Read);
  void Started();
  void ReportReadyState(int32_t State);
  void ReportError();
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
