#include "FormMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <chrono>
#include <exception>

#include "CaptionLabel.h"
#include "ClipPresenters.h"
#include "FlashPresenter.h"
#include "ImagePresenter.h"
#include "PackageBackground.h"
#include "WebPicture.h"
#include "media/ShockwaveFlash.h"
#include "media/mpv/MediaPlayer.h"
#include "media/mpv/RealAudio.h"
#include "package/Codepage.h"
#include "package/FileFound.h"
#include "package/SafeName.h"
#include "platform/BitmapImage.h"
#include "platform/Random.h"
#include "platform/desktop/Timer.h"
#include "platform/net/Downloader.h"
#include "transitions/TransitionView.h"

namespace kinora {

namespace {

constexpr int32_t kParkDistance = 2000;  // relative move that parks the pointer in the bottom-right corner

uint32_t SteadyMilliseconds() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TInputSettings InputSettingsOf(const TPackageSettings& P) {
  return {P.DisableMouse != 0, P.DisableKeyPress != 0, P.FlashAllowMouse != 0};
}

}  // namespace

TFormMain::TFormMain(TPlayerContext Context, TStage& Stage, TDesktop& Desktop)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FContext(std::move(Context)),
      FPackage(*FContext.Package),
      FStage(Stage),
      FDesktop(Desktop),
      FInput(InputSettingsOf(*FContext.Package)),
      FSequencer(FPackage.ShowList, FPackage.MediaPlayOrder, GlobalRandom(), *this) {
  setWindowTitle(QStringLiteral("FormMain"));
  // The transition control comes first so that the caption paints over it.
  TransitionView = new TTransitionView(this);
  TransitionView->SetAutoSize(false);
  TransitionView->SetBgMode(bmNone);
  TransitionView->Color = RGBPixel(0, 0, 0);
  TransitionView->hide();
  LabelCaption = new TCaptionLabel(this);
  PanelBack = new QWidget(this);
  PanelBack->hide();
  TimerPlayer = new TTimer(this);
  TimerPlayer->OnTimer = [this] { TimerPlayerTimer(); };
  TimerCheck = new TTimer(this);
  TimerCheck->SetInterval(500);
  TimerMusic = new TTimer(this);
  FImages = std::make_unique<TImagePresenter>(
      *TransitionView, TImageSource{FContext.Package, FContext.PackageFileName, FContext.ProgramFolder},
      GlobalRandom());
  FormCreate();
}

TFormMain::~TFormMain() {
  // A window destroyed without being closed still gives back what it took.
  if (!FClosed) FormClose();
  FStage.OnChange = nullptr;
}

void TFormMain::CheckFlashEngine() {
  FFlash = nullptr;
  if (!FPackage.ShowList.HasFlash()) return;
  if (FContext.FlashAvailable) {
    FFlash = new TShockwaveFlash(this);
    FFlash->hide();
    FFlash->SetMenu(false);
    FFlash->lower();
    FFlash->SetBackgroundColor(0);
    // Without the mouse allowed, the pointer over the movie is the window's.
    FFlash->SetMouseAllowed(FPackage.FlashAllowMouse != 0);
    return;
  }
  // Without the engine the run goes on without Flash when its library lies
  // beside the program; otherwise the program cannot work as installed.
  if (FileFound(ProgramFolderFile(FContext.ProgramFolder, "flash.ocx"))) return;
  FDesktop.ShowErrorMessage("Processing halted, Please install the Screen Saver again.",
                            DecodeText(FPackage.ScreenSaverName, FPackage.CaptionFont.Charset));
  FTerminateRequested = true;
  // Ends the message loop as soon as it starts.
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

// The streaming clip control first, then the video control inside its
// panel; each only when the show has such items and the engine is there.
void TFormMain::CreateClipControls() {
  const TMediaFolders Folders{FContext.PackageFileName, FContext.ProgramFolder};
  const TClipSettings Settings{FPackage.MovieDisplaySize, FPackage.MovieRandomPosition != 0, FPackage.MovieMute != 0};
  const Qt::CursorShape Cursor = FStage.OwnsScreen() ? Qt::BlankCursor : Qt::ArrowCursor;
  if (FPackage.ShowList.HasRealMedia() && FContext.RealAvailable) {
    FRealPlayer = new TRealAudio(this);
    FRealPlayer->hide();
    FRealPlayer->SetControls("ImageWindow");
    FRealPlayer->lower();
    FRealPlayer->setCursor(Cursor);
  }
  if (FPackage.ShowList.HasMovie() && FContext.MediaPlayerAvailable) {
    FVideoPlayer = new TWindowsMediaPlayer(PanelBack);
    FVideoPlayer->SetShowControls(false);
    FVideoPlayer->SetClickToPlay(false);
    FVideoPlayer->SetAutoStart(false);
    FVideoPlayer->SetEnableContextMenu(false);
    FVideoPlayer->SetAutoSize(false);
    FVideoPlayer->SetDisplaySize(4);
    // The control fills its panel, whatever bounds the panel takes.
    auto* Fill = new QHBoxLayout(PanelBack);
    Fill->setContentsMargins(0, 0, 0, 0);
    Fill->addWidget(FVideoPlayer);
    FVideoPlayer->setCursor(Cursor);
  }
  FPanelVisual.Reset(PanelBack);
  FRealVisual.Reset(FRealPlayer);
  FVideoPresenter =
      std::make_unique<TVideoPresenter>(FVideoPlayer, FPanelVisual, Folders, Settings, FStage, GlobalRandom());
  FRealPresenter =
      std::make_unique<TRealPresenter>(FRealPlayer, FRealVisual, Folders, Settings, FStage, GlobalRandom());
}

// A show that owns the screen holds off the system's screen saver, parks and
// hides the pointer and ends on input; one in a host's window leaves all of
// that to the host.
void TFormMain::FormCreate() {
  const bool OwnsScreen = FStage.OwnsScreen();
  if (OwnsScreen) FDesktop.SetScreenSaverActive(false);
  CheckFlashEngine();
  FFlashVisual.Reset(FFlash);
  FFlashPresenter = std::make_unique<TFlashPresenter>(
      FFlash, FFlashVisual, TMediaFolders{FContext.PackageFileName, FContext.ProgramFolder},
      TFlashSettings{FPackage.FlashDisplaySize, FPackage.FlashRandomPosition != 0, FPackage.FlashAllowMouse != 0,
                     FPackage.AutoFlip != 0},
      FStage, GlobalRandom(), static_cast<TFlashHost&>(*this));
  TimerCheck->OnTimer = [this] { FFlashPresenter->TimerCheckTimer(); };
  CreateClipControls();
  if (OwnsScreen) {
    FOwnsScreen = true;
    FStartCursor = FDesktop.CursorPos();
    FDesktop.MoveCursorBy(kParkDistance, kParkDistance);
    // The parking move is the first move of the run, and where it left the
    // pointer is where the movement test measures from. The window does not
    // exist on the screen yet, so that move never reaches the input hook.
    FInput.TakeReference(FDesktop.CursorPos());
  }
  QPalette Black = palette();
  Black.setColor(QPalette::Window, Qt::black);
  setPalette(Black);
  PanelBack->setPalette(Black);
  PanelBack->setAutoFillBackground(true);
  // The window paints all of itself from its background bitmap.
  setAttribute(Qt::WA_OpaquePaintEvent);
  LabelCaption->SetText(QString());
  TimerPlayer->SetEnabled(false);
  GlobalRandom().Seed(SteadyMilliseconds() ^
                      static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  if (OwnsScreen) {
    setCursor(Qt::BlankCursor);
    PanelBack->setCursor(Qt::BlankCursor);
    TransitionView->setCursor(Qt::BlankCursor);
  }
  PlaceOnStage();
  FStage.OnChange = [this] { StageChanged(); };
  // Input ends only a show that owns the screen; in a host's window the
  // host decides when the show ends.
  if (OwnsScreen) {
    qApp->installEventFilter(this);
    FHookInstalled = true;
  }
}

void TFormMain::PlaceOnStage() {
  const TScreenSize Size = FStage.Size();
  const TPoint Origin = FStage.Origin();
  setGeometry(Origin.X, Origin.Y, Size.Width, Size.Height);
  TransitionView->setGeometry(0, 0, Size.Width, Size.Height);
  if (FMusicPlayer != nullptr) FMusicPlayer->move(0, Size.Height);
  // Before the show starts, so its first transition does not wait for memory.
  TransitionView->Reserve(Size.Width, Size.Height);
}

// The stage changed size: the window follows, and the background is painted
// afresh for the pictures that come next.
void TFormMain::StageChanged() {
  if (FClosed) return;
  PlaceOnStage();
  if (FShown) PaintBackground();
}

void TFormMain::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TFormMain::FormShow() {
  if (FFlash != nullptr) FFlash->SetCursor(FPackage.FlashAllowMouse != 0 ? kCursorDefault : kCursorNone);
  SetupCaption();
  PaintBackground();
  FDownloader = std::make_unique<TDownloader>();
  FDownloader->SetTargetFolder(FContext.TempFolder);
  FDownloader->OnDoneFile = [this](TDownloader& Sender, const std::string& FileName, int64_t FileSize) {
    DownloaderDoneFile(Sender, FileName, FileSize);
  };
  FDownloader->OnError = [this](TDownloader& Sender) { DownloaderError(Sender); };
  // The old picture stays on screen while the transfer runs; the
  // sequencer's clock waits for the fetched picture's outcome.
  FImages->StartWebImage = [this](const TItemRecord& Item) {
    FDownloader->SetTargetFolder(FContext.TempFolder);
    FDownloader->SetAddress(Item.FileName);
    FDownloader->Start();
  };
  FSequencer.Start();
  StartMusic();
}

// The music plays on its own clock beside the show, unless the package mutes
// it or has none.
void TFormMain::StartMusic() {
  if (FPackage.MusicList.Count() == 0 || !FContext.MediaPlayerAvailable || FPackage.MusicMute != 0) return;
  FMusicPlayer = new TWindowsMediaPlayer(this, /*ShowsVideo=*/false);
  FMusicPlayer->move(0, FStage.Size().Height);
  const TMusicSettings Settings{FPackage.MusicPlayOrder, FPackage.MusicInterval, FPackage.MusicRandomOne != 0};
  FMusic = std::make_unique<TMusicSequence>(FPackage.MusicList, Settings,
                                            TMediaFolders{FContext.PackageFileName, FContext.ProgramFolder},
                                            GlobalRandom(), *FMusicPlayer, static_cast<TMusicHost&>(*this));
  TimerMusic->OnTimer = [this] {
    if (FMusic != nullptr) FMusic->TimerMusicTimer();
  };
  FMusic->Start();
}

void TFormMain::SetupCaption() {
  LabelCaption->SetCaptionFont(FPackage.CaptionFont);
  LabelCaption->setCursor(Qt::BlankCursor);
  TCaptionPlace Place = LabelCaption->Place();
  ApplyCaptionLocation(FPackage.CaptionLocation, Place);
  LabelCaption->SetPlace(Place);
}

void TFormMain::PaintBackground() {
  const TScreenSize Size = FStage.Size();
  auto Background = std::make_shared<TBitmap>();
  try {
    PaintPackageBackground(FPackage, FContext.PackageFileName, FContext.TempFolder, Size.Width, Size.Height,
                           *Background);
  } catch (const std::exception&) {
    // The background picture could not be extracted: the show goes on over
    // what was painted before the picture.
  }
  FBackground = std::move(Background);
  FImages->SetBackground(FBackground);
  update();
}

void TFormMain::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  PaintWindowBackground(Painter, rect(), FBackground.get());
}

void TFormMain::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  LabelCaption->Dock();
}

bool TFormMain::CurrentIsFlash() const {
  const int32_t Index = FSequencer.ItemIndex();
  if (Index < 0 || Index >= FPackage.ShowList.Count()) return false;
  TItemRecord Item;
  FPackage.ShowList.GetItem(Index, Item);
  return Item.Kind == ikFlash;
}

bool TFormMain::eventFilter(QObject* Watched, QEvent* Event) {
  if (FHookInstalled) AppMessage(Watched, Event);
  return false;  // every input is still delivered as usual
}

void TFormMain::AppMessage(QObject* Watched, QEvent* Event) {
  // Input reaches a top-level window first and is then passed on to the
  // widget under it; counting it at the window counts it once.
  if (!Watched->isWindowType()) return;
  TInputKind Kind = TInputKind::ikOther;
  int32_t VirtualKey = 0;
  switch (Event->type()) {
    case QEvent::KeyPress:
      Kind = TInputKind::ikKeyDown;
      if (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape) VirtualKey = kVirtualKeyEscape;
      break;
    case QEvent::MouseMove: Kind = TInputKind::ikMouseMove; break;
    case QEvent::MouseButtonPress: {
      const Qt::MouseButton B = static_cast<QMouseEvent*>(Event)->button();
      if (B == Qt::LeftButton || B == Qt::RightButton || B == Qt::MiddleButton) Kind = TInputKind::ikButtonDown;
      break;
    }
    default: return;
  }
  if (Kind == TInputKind::ikOther) return;
  const TPoint Pointer = Kind == TInputKind::ikMouseMove ? FDesktop.CursorPos() : TPoint{};
  if (FInput.ShouldClose(Kind, VirtualKey, CurrentIsFlash(), Pointer)) close();
}

void TFormMain::closeEvent(QCloseEvent* Event) {
  if (!FClosed) FormClose();
  Event->accept();
  QCoreApplication::quit();  // the main form's close ends the message loop
}

void TFormMain::FormClose() {
  FClosed = true;
  try {
    if (FHookInstalled) {
      qApp->removeEventFilter(this);
      FHookInstalled = false;
    }
    FSequencer.Stop();
    TimerPlayer->SetEnabled(false);
    TimerCheck->SetEnabled(false);
    TimerMusic->SetEnabled(false);
    FFlashPresenter->Forget();
    if (FFlash != nullptr) {
      FFlash->Stop();
      delete FFlash;
      FFlash = nullptr;
    }
    CloseClipControls();
    // The program ends at once: a transfer is not waited for, and its
    // partial file goes now (the temporary folder goes at the end anyway).
    if (FDownloader != nullptr) FDownloader->Abort();
    FImages->Close();
    FBackground.reset();
  } catch (...) {
    // Whatever failed above, the pointer and the screen saver are given back.
  }
  if (!FOwnsScreen) return;
  unsetCursor();
  FDesktop.SetScreenSaverActive(true);
  FDesktop.SetCursorPos(FStartCursor);
}

// The video control goes first, then the music stops, then the streaming
// clip control goes.
void TFormMain::CloseClipControls() {
  if (FVideoPresenter != nullptr) FVideoPresenter->Forget();
  if (FVideoPlayer != nullptr) {
    if (FVideoPlayer->PlayState() == kPlayStatePlaying) FVideoPlayer->Stop();
    delete FVideoPlayer;
    FVideoPlayer = nullptr;
  }
  if (FMusic != nullptr) FMusic->Close();
  if (FRealPresenter != nullptr) FRealPresenter->Forget();
  FRealVisual.Reset(nullptr);
  if (FRealPlayer != nullptr) {
    FRealPlayer->DoStop();
    delete FRealPlayer;
    FRealPlayer = nullptr;
  }
}

void TFormMain::TimerPlayerTimer() { FSequencer.Tick(); }

void TFormMain::DownloaderDoneFile(TDownloader&, const std::string& FileName, int64_t) {
  FImages->ShowWebPicture(UsableWebPicture(FileName));
}

// Nothing is reported to the user: a black picture stands for the item.
void TFormMain::DownloaderError(TDownloader&) { FImages->ShowWebPicture(std::string()); }

void TFormMain::ArmTick(uint32_t Ms) {
  TimerPlayer->SetInterval(Ms);
  TimerPlayer->SetEnabled(true);
}

void TFormMain::DisarmTick() { TimerPlayer->SetEnabled(false); }

void TFormMain::ShowCaption(const TItemRecord& Item) {
  LabelCaption->SetText(QString::fromStdString(DecodeText(Item.Caption, FPackage.CaptionFont.Charset)));
  if (OnItemStart) OnItemStart(Item);
}

TPresenter* TFormMain::PresenterFor(uint8_t Kind) {
  switch (Kind) {
    case ikImage: return FImages.get();
    case ikFlash: return FFlashPresenter.get();
    case ikVideo: return FVideoPresenter.get();
    case ikRealMedia: return FRealPresenter.get();
    default: return nullptr;
  }
}

void TFormMain::ArmMusic(uint32_t Ms) {
  TimerMusic->SetInterval(Ms == 0 ? 1 : Ms);  // an interval of 0 would never fire
  TimerMusic->SetEnabled(true);
}

void TFormMain::DisarmMusic() { TimerMusic->SetEnabled(false); }

void TFormMain::ArmCheck() { TimerCheck->SetEnabled(true); }

void TFormMain::DisarmCheck() { TimerCheck->SetEnabled(false); }

// A show in a host's window leaves the stacking of windows to the host.
void TFormMain::BringToFront() {
  if (FClosed || !FStage.OwnsScreen() || isActiveWindow()) return;
  raise();
  activateWindow();
}

}  // namespace kinora
