#pragma once
// The player window: borderless, on top, covering its stage. It paints the
// package's background, hosts the controls that present the items and the
// presenters over them, runs the sequencer on its timer and, when the show
// owns the screen, closes on the user's input, leaving the pointer and the
// system's screen saver as it found them.
//
// Everything runs on the main thread: the window's events, the
// application-wide input hook, the timers, the sequencer and the presenters'
// outcomes (pictures are prepared on a worker and handed over here).

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "FlashPresenter.h"
#include "InputRules.h"
#include "MusicSequence.h"
#include "Sequencer.h"
#include "Stage.h"
#include "WidgetVisual.h"
#include "graphics/Bitmap.h"
#include "package/ScreenSaverFile.h"
#include "platform/Desktop.h"

namespace kinora {

class TCaptionLabel;
class TDownloader;
class TRealAudio;
class TRealPresenter;
class TVideoPresenter;
class TWindowsMediaPlayer;
class TImagePresenter;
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
  bool RealAvailable = false;
  bool MediaPlayerAvailable = false;
};

class TFormMain : public QWidget, private TSequencerHost, private TMusicHost, private TFlashHost {
 public:
  // Runs FormCreate. Stage and Desktop must outlive the window.
  TFormMain(TPlayerContext Context, TStage& Stage, TDesktop& Desktop);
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
  // The clip controls, made when the show has such items and the engine is
  // available: streaming clips (a child of the window), video clips (filling
  // PanelBack), and the music instance (below the stage, never seen).
  TRealAudio* FRealPlayer = nullptr;
  TWindowsMediaPlayer* FVideoPlayer = nullptr;
  TWindowsMediaPlayer* FMusicPlayer = nullptr;
  // Fetches web image items into the temporary folder; made when the window
  // is first shown, with no owner, and kept for the run.
  std::unique_ptr<TDownloader> FDownloader;

  // State, for the start-up and for tests.
  int32_t ItemIndex() const { return FSequencer.ItemIndex(); }
  uint8_t LastItemKind() const { return FSequencer.LastItemKind(); }
  // Told as each item of the show list starts.
  std::function<void(const TItemRecord& Item)> OnItemStart;
  const TBitmap* Background() const { return FBackground.get(); }
  TPoint StartCursor() const { return FStartCursor; }
  bool Closed() const { return FClosed; }
  // True when creating the window asked the application to end.
  bool TerminateRequested() const { return FTerminateRequested; }
  TImagePresenter& Images() { return *FImages; }
  TFlashPresenter& FlashPresenter() { return *FFlashPresenter; }
  const TSequencer& Sequencer() const { return FSequencer; }
  const TMusicSequence* Music() const { return FMusic.get(); }

  void TimerPlayerTimer();
  // The outcomes of a web image item's transfer.
  void DownloaderDoneFile(TDownloader& Sender, const std::string& FileName, int64_t FileSize);
  void DownloaderError(TDownloader& Sender);

 protected:
  void showEvent(QShowEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  // TSequencerHost
  void ArmTick(uint32_t Ms) override;
  void DisarmTick() override;
  void ShowCaption(const TItemRecord& Item) override;
  TPresenter* PresenterFor(uint8_t Kind) override;
  // TMusicHost
  void ArmMusic(uint32_t Ms) override;
  void DisarmMusic() override;
  // TFlashHost
  void ArmCheck() override;
  void DisarmCheck() override;
  void BringToFront() override;

  void FormCreate();
  void CheckFlashEngine();
  void CreateClipControls();
  void StartMusic();
  void CloseClipControls();
  void PlaceOnStage();
  void StageChanged();
  void FormShow();
  void FormClose();
  void AppMessage(QObject* Watched, QEvent* Event);
  void PaintBackground();
  void SetupCaption();
  bool CurrentIsFlash() const;

  TPlayerContext FContext;
  TSingleFile& FPackage;
  TStage& FStage;
  TDesktop& FDesktop;
  TInputRules FInput;
  TSequencer FSequencer;
  std::unique_ptr<TImagePresenter> FImages;
  std::unique_ptr<TFlashPresenter> FFlashPresenter;
  TWidgetVisual FFlashVisual;
  TWidgetVisual FPanelVisual;
  TWidgetVisual FRealVisual;
  std::unique_ptr<TVideoPresenter> FVideoPresenter;
  std::unique_ptr<TRealPresenter> FRealPresenter;
  std::unique_ptr<TMusicSequence> FMusic;
  std::shared_ptr<const TBitmap> FBackground;
  TPoint FStartCursor;
  bool FOwnsScreen = false;  // took the pointer and the screen saver; gives them back at close
  bool FHookInstalled = false;
  bool FShown = false;
  bool FClosed = false;
  bool FTerminateRequested = false;
};

}  // namespace kinora
