#include "FormMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <chrono>
#include <exception>

#include "CaptionLabel.h"
#include "PackageBackground.h"
#include "PlayOrder.h"
#include "media/ShockwaveFlash.h"
#include "package/Codepage.h"
#include "package/FileFound.h"
#include "package/SafeName.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "platform/desktop/Timer.h"
#include "transitions/TransitionView.h"

namespace kinora {

namespace {

constexpr int32_t kParkDistance = 2000;  // relative move that parks the pointer in the bottom-right corner
constexpr uint32_t kFailedImagePauseMs = 100;

uint32_t SteadyMilliseconds() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TInputSettings InputSettingsOf(const TPackageSettings& P) {
  return {P.DisableMouse != 0, P.DisableKeyPress != 0, P.FlashAllowMouse != 0};
}

}  // namespace

TFormMain::TFormMain(TPlayerContext Context, TDesktop& Desktop)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      TickCount(&SteadyMilliseconds),
      FContext(std::move(Context)),
      FPackage(*FContext.Package),
      FDesktop(Desktop),
      FPreparer({FContext.Package, FContext.PackageFileName, FContext.ProgramFolder}),
      FInput(InputSettingsOf(*FContext.Package)) {
  setWindowTitle(QStringLiteral("FormMain"));
  // The transition control comes first so that the caption paints over it.
  TransitionView = new TTransitionView(this);
  TransitionView->SetAutoSize(false);
  TransitionView->SetBgMode(bmNone);
  TransitionView->Color = RGBPixel(0, 0, 0);
  TransitionView->hide();
  TransitionView->OnComplete = [this](TCustomTransitionView&) { TransitionViewComplete(); };
  LabelCaption = new TCaptionLabel(this);
  PanelBack = new QWidget(this);
  PanelBack->hide();
  TimerPlayer = new TTimer(this);
  TimerPlayer->OnTimer = [this] { TimerPlayerTimer(); };
  TimerCheck = new TTimer(this);
  TimerCheck->SetInterval(500);
  TimerMusic = new TTimer(this);
  FormCreate();
}

TFormMain::~TFormMain() {
  // A window destroyed without being closed still gives back what it took.
  if (!FClosed) FormClose();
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

void TFormMain::FormCreate() {
  FDesktop.SetScreenSaverActive(false);
  CheckFlashEngine();
  FStartCursor = FDesktop.CursorPos();
  FDesktop.MoveCursorBy(kParkDistance, kParkDistance);
  // The parking move is the first move of the run, and where it left the
  // pointer is where the movement test measures from. The window does not
  // exist on the screen yet, so that move never reaches the input hook.
  FInput.TakeReference(FDesktop.CursorPos());
  QPalette Black = palette();
  Black.setColor(QPalette::Window, Qt::black);
  setPalette(Black);
  PanelBack->setPalette(Black);
  PanelBack->setAutoFillBackground(true);
  // The window paints all of itself from its background bitmap.
  setAttribute(Qt::WA_OpaquePaintEvent);
  LabelCaption->SetText(QString());
  TimerPlayer->SetEnabled(false);
  GlobalRandom().Seed(SteadyMilliseconds() ^ static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  setCursor(Qt::BlankCursor);
  PanelBack->setCursor(Qt::BlankCursor);
  TransitionView->setCursor(Qt::BlankCursor);
  const TScreenSize Screen = PrimaryScreenSize();
  setGeometry(0, 0, Screen.Width, Screen.Height);
  TransitionView->setGeometry(0, 0, Screen.Width, Screen.Height);
  qApp->installEventFilter(this);
  FHookInstalled = true;
}

void TFormMain::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TFormMain::FormShow() {
  if (FFlash != nullptr) FFlash->setCursor(FPackage.FlashAllowMouse != 0 ? Qt::ArrowCursor : Qt::BlankCursor);
  SetupCaption();
  PaintBackground();
  FItemIndex = -1;
  if (FPackage.ShowList.Count() > 0) {
    TimerPlayer->SetInterval(1);
    TimerPlayer->SetEnabled(true);
  }
}

void TFormMain::SetupCaption() {
  LabelCaption->SetCaptionFont(FPackage.CaptionFont);
  LabelCaption->setCursor(Qt::BlankCursor);
  TCaptionPlace Place = LabelCaption->Place();
  ApplyCaptionLocation(FPackage.CaptionLocation, Place);
  LabelCaption->SetPlace(Place);
}

void TFormMain::PaintBackground() {
  const TScreenSize Screen = PrimaryScreenSize();
  FBackground = std::make_unique<TBitmap>();
  try {
    PaintPackageBackground(FPackage, FContext.PackageFileName, FContext.TempFolder, Screen.Width, Screen.Height,
                           *FBackground);
  } catch (const std::exception&) {
    // The background picture could not be extracted: the show goes on over
    // what was painted before the picture.
  }
  update();
}

void TFormMain::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  if (FBackground == nullptr || FBackground->Empty()) {
    Painter.fillRect(rect(), Qt::black);
    return;
  }
  const TBitmap& B = *FBackground;
  const QImage Image(reinterpret_cast<const uchar*>(B.Scanline(0)), B.Width(), B.Height(),
                     static_cast<qsizetype>(B.Stride() * sizeof(TPixel)), QImage::Format_RGB32);
  Painter.drawImage(0, 0, Image);
}

void TFormMain::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  LabelCaption->Dock();
}

bool TFormMain::CurrentIsFlash() const {
  if (FItemIndex < 0 || FItemIndex >= FPackage.ShowList.Count()) return false;
  TItemRecord Item;
  FPackage.ShowList.GetItem(FItemIndex, Item);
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
    case QEvent::MouseMove:
      Kind = TInputKind::ikMouseMove;
      break;
    case QEvent::MouseButtonPress: {
      const Qt::MouseButton B = static_cast<QMouseEvent*>(Event)->button();
      if (B == Qt::LeftButton || B == Qt::RightButton || B == Qt::MiddleButton) Kind = TInputKind::ikButtonDown;
      break;
    }
    default:
      return;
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
    TimerPlayer->SetEnabled(false);
    TimerCheck->SetEnabled(false);
    TimerMusic->SetEnabled(false);
    if (FFlash != nullptr) {
      FFlash->Stop();
      delete FFlash;
      FFlash = nullptr;
    }
    TransitionView->OnComplete = nullptr;
    if (TransitionView->Busy()) TransitionView->Stop();
    FBackground.reset();
  } catch (...) {
    // Whatever failed above, the pointer and the screen saver are given back.
  }
  unsetCursor();
  FDesktop.SetScreenSaverActive(true);
  FDesktop.SetCursorPos(FStartCursor);
}

void TFormMain::TimerPlayerTimer() {
  TimerPlayer->SetEnabled(false);
  const TItemList& List = FPackage.ShowList;
  FItemIndex = NextItemIndex(FPackage.MediaPlayOrder, FItemIndex, List.Count(), GlobalRandom());
  TItemRecord Item;  // stays empty (kind 0) for an index outside the list
  List.GetItem(FItemIndex, Item);
  LabelCaption->SetText(QString::fromStdString(DecodeText(Item.Caption, FPackage.CaptionFont.Charset)));
  if (Item.Kind != FLastItemKind) {
    RetirePresenter(FLastItemKind);
    FLastItemKind = Item.Kind;
    if (Item.Kind == ikImage && TransitionView->isHidden()) TransitionView->show();
  }
  if (Item.Kind == ikImage && Item.Location != kLocationWeb) {
    TransitionView->Style = FStyles.SelectTransition(FPackage, GlobalRandom());
    ShowImageItem(Item);
    return;
  }
  // Flash, video and RealMedia items, web images and unknown kinds have no
  // presenter here yet: the show moves on after a pause.
  if (Item.Kind == ikImage) TransitionView->Style = FStyles.SelectTransition(FPackage, GlobalRandom());
  SkipItem();
}

void TFormMain::RetirePresenter(uint8_t Kind) {
  if (Kind == ikImage) {
    if (TransitionView->Busy()) TransitionView->Stop();
    TransitionView->hide();
  } else if (Kind == ikFlash && FFlash != nullptr) {
    FFlash->Stop();
    FFlash->GotoFrame(0);
    FFlash->hide();
  }
  // Video and streaming media have no control here yet: nothing to retire.
}

void TFormMain::SkipItem() {
  TimerPlayer->SetInterval(kSkipPauseMs);
  TimerPlayer->SetEnabled(true);
}

void TFormMain::TransitionViewComplete() { TimerPlayer->SetEnabled(true); }

void TFormMain::ShowImageItem(const TItemRecord& Item) {
  const int32_t T = PrepareImage(Item);
  TransitionView->Execute();
  TimerPlayer->SetInterval(T == -1 ? kFailedImagePauseMs : static_cast<uint32_t>(T));
  // With no picture at all (the first image of the run failed) the control
  // ignores Execute and reports no completion; the show goes on regardless.
  if (TransitionView->Picture().Empty()) TimerPlayer->SetEnabled(true);
}

int32_t TFormMain::PrepareImage(const TItemRecord& Item) {
  int32_t T = -1;
  if (FBackground != nullptr) T = FPreparer.PrepareImage(Item, *FBackground, GlobalRandom(), FFrame, TickCount);
  if (T >= 0) {
    TransitionView->SetPicture(FFrame);
    return T;
  }
  TransitionView->Stop();
  TransitionView->Clear();
  return -1;
}

}  // namespace kinora
