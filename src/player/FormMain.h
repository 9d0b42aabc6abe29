#pragma once
// The player window: borderless, on top, covering the primary screen. It
// paints the package's background, hosts the controls that present the
// items, steps through the show list on its timer and closes on the user's
// input, leaving the pointer and the system's screen saver as it found them.
//
// Everything runs on the main thread: the window's events, the
// application-wide input hook, the timers and the transition control's
// completion (which that control hands to the main thread).

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ImagePreparer.h"
#include "InputRules.h"
#include "SelectTransition.h"
#include "graphics/Bitmap.h"
#include "package/ScreenSaverFile.h"
#include "platform/Desktop.h"

namespace kinora {

class TCaptionLabel;
class TShockwaveFlash;
class TTimer;
class TTransitionView;

// What the window takes from the start-up.
struct TPlayerContext {
  TSingleFile* Package = nullptr;  // opened; outlives the window
  std::string PackageFileName;
  std::string TempFolder;
  std::string ProgramFolder;
  bool FlashAvailable = false;
};

// Pause before the next item when an item cannot be presented (a kind with
// no presenter on this system, or a presenter that failed), so that the show
// moves on instead of standing still.
constexpr uint32_t kSkipPauseMs = 500;

class TFormMain : public QWidget {
 public:
  // Runs FormCreate. Desktop must outlive the window.
  TFormMain(TPlayerContext Context, TDesktop& Desktop);
  ~TFormMain() override;

  TTransitionView* TransitionView = nullptr;
  TCaptionLabel* LabelCaption = nullptr;
  QWidget* PanelBack = nullptr;
  TTimer* TimerPlayer = nullptr;
  TTimer* TimerCheck = nullptr;
  TTimer* TimerMusic = nullptr;
  // The animation control, made only when the show has animation items and
  // the engine is available; a child of the window.
  TShockwaveFlash* FFlash = nullptr;

  // State, for the start-up and for tests.
  int32_t ItemIndex() const { return FItemIndex; }
  uint8_t LastItemKind() const { return FLastItemKind; }
  const TBitmap* Background() const { return FBackground.get(); }
  TPoint StartCursor() const { return FStartCursor; }
  bool Closed() const { return FClosed; }
  // True when creating the window asked the application to end.
  bool TerminateRequested() const { return FTerminateRequested; }
  // The millisecond clock image preparation is measured with.
  std::function<uint32_t()> TickCount;

  void TimerPlayerTimer();
  void TransitionViewComplete();

 protected:
  void showEvent(QShowEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void FormCreate();
  void CheckFlashEngine();
  void FormShow();
  void FormClose();
  void AppMessage(QObject* Watched, QEvent* Event);
  void PaintBackground();
  void SetupCaption();
  void RetirePresenter(uint8_t Kind);
  void SkipItem();
  void ShowImageItem(const TItemRecord& Item);
  int32_t PrepareImage(const TItemRecord& Item);
  bool CurrentIsFlash() const;

  TPlayerContext FContext;
  TSingleFile& FPackage;
  TDesktop& FDesktop;
  TImagePreparer FPreparer;
  TStyleSelector FStyles;
  TInputRules FInput;
  int32_t FItemIndex = -1;
  uint8_t FLastItemKind = 0;
  std::unique_ptr<TBitmap> FBackground;
  TBitmap FFrame;  // the frame an image is composed into
  TPoint FStartCursor;
  bool FHookInstalled = false;
  bool FShown = false;
  bool FClosed = false;
  bool FTerminateRequested = false;
};

}  // namespace kinora
