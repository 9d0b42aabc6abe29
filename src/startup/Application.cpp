#include "Application.h"

#include <malloc.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QWindow>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "DisplayCheck.h"
#include "Startup.h"
#include "media/FlashEngine.h"
#include "media/mpv/MpvEngine.h"
#include "package/Codepage.h"
#include "platform/Screen.h"
#include "platform/desktop/TerminationSignals.h"
#include "platform/desktop/X11Desktop.h"
#include "player/FormMain.h"
#include "player/HostWindowStage.h"
#include "player/ScreenBackdrops.h"
#include "player/ScreenStage.h"
#include "settings/FormOption.h"

namespace kinora {

namespace {

struct TApplicationState {
  // The command line the toolkit sees: the program's name alone, so that it
  // takes no option out of a command line the program does not read.
  std::string ProgramName;
  int ToolkitArgc = 1;
  char* ToolkitArgv[2] = {nullptr, nullptr};
  std::unique_ptr<QApplication> Application;
  TPlayerPlacement Placement;
  std::function<void()> ItemStart;
  std::unique_ptr<TX11Desktop> Desktop;
  std::unique_ptr<QWidget> OwnHost;  // the window of the program's own, for OwnWindow
  std::unique_ptr<TStage> Stage;
  std::unique_ptr<TScreenBackdrops> Backdrops;  // the other screens of a full-screen run
  std::unique_ptr<TFormMain> MainForm;
  std::unique_ptr<TFormOption> OptionForm;
};

TApplicationState& State() {
  static TApplicationState S;
  return S;
}

// Ends the run from outside the windows: a termination signal, the host
// window gone.
void EndRun() {
  if (State().MainForm != nullptr) State().MainForm->close();
  if (State().OptionForm != nullptr) State().OptionForm->reject();
  QCoreApplication::quit();
}

void Initialize() {
  TApplicationState& S = State();
  // The toolkit would abort without a display it can reach; say why and end
  // instead. Its plugin folder is known before the application object exists.
  const std::string PlatformFolder = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms";
  if (const std::optional<std::string> Problem = DisplayProblem(PlatformPlugins({PlatformFolder})))
    throw std::runtime_error(*Problem);
  // One screen pixel for every bitmap pixel: the show is composed at the
  // screen's own resolution.
  if (std::getenv("QT_ENABLE_HIGHDPI_SCALING") == nullptr) ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  // A show allocates and frees picture-sized buffers all day long. With the
  // allocator's self-raising threshold such buffers end up on the heap after
  // the first free and its fragments keep the resident size creeping up; a
  // fixed threshold keeps every large buffer mapped on its own and returned
  // to the system when freed.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  // The clip engine runs many threads (decoders, demuxers, sound), and each
  // thread that allocates gets an arena of its own, which keeps what it
  // freed. Two arenas keep the resident size of a show with clips and music
  // flat (a 10-minute soak: +1.3 % from the second minute to the last, where
  // the default number of arenas gave +4.3 %).
  mallopt(M_ARENA_MAX, 2);
  S.ToolkitArgc = 1;
  S.ToolkitArgv[0] = S.ProgramName.data();
  // Clip surfaces draw with OpenGL contexts of their own that share their
  // textures with the window's.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  S.Application = std::make_unique<QApplication>(S.ToolkitArgc, S.ToolkitArgv);
  // Our own animation engine answers the start-up's probe that follows.
  RegisterFlashEngine();
  // Media engines parse numbers with the C library and refuse other locales.
  std::setlocale(LC_NUMERIC, "C");
  // The clip engine answers the probes for video and streaming clips.
  RegisterMpvEngines();
  SetScreenSizeProvider([] {
    const QScreen* Screen = QGuiApplication::primaryScreen();
    if (Screen == nullptr) return TScreenSize{};
    const QSize Size = Screen->geometry().size();
    return TScreenSize{Size.width(), Size.height()};
  });
  OnTerminationSignal(&EndRun);
}

constexpr int kOwnWindowWidth = 800;
constexpr int kOwnWindowHeight = 600;

// The window a show in a host plays in; for OwnWindow it is made here.
uint64_t HostWindowId() {
  TApplicationState& S = State();
  switch (S.Placement.Kind) {
    case TPlayerPlacement::TKind::FullScreen:
    case TPlayerPlacement::TKind::HostWindow: return S.Placement.Window;
    case TPlayerPlacement::TKind::RootWindow: return RootWindowId();
    case TPlayerPlacement::TKind::OwnWindow: break;
  }
  S.OwnHost = std::make_unique<QWidget>();
  S.OwnHost->setWindowTitle(QString::fromStdString(DecodeText(Package->ScreenSaverName, Package->CaptionFont.Charset)));
  S.OwnHost->resize(kOwnWindowWidth, kOwnWindowHeight);
  S.OwnHost->setAttribute(Qt::WA_NativeWindow);
  S.OwnHost->show();
  return S.OwnHost->winId();
}

void CreatePlayerWindow() {
  TApplicationState& S = State();
  S.Desktop = std::make_unique<TX11Desktop>();
  TPlayerContext Context{Package,
                         PackageFileName,
                         TempFolder,
                         ProgramFolder,
                         FlashAvailable != 0,
                         RealAvailable != 0,
                         MediaPlayerAvailable != 0};
  QWindow* Host = nullptr;
  if (S.Placement.Kind != TPlayerPlacement::TKind::FullScreen) {
    auto Stage = std::make_unique<THostWindowStage>(HostWindowId());
    Stage->OnHostGone = &EndRun;
    Host = Stage->Host();
    S.Stage = std::move(Stage);
  } else {
    S.Stage = std::make_unique<TScreenStage>();
  }
  S.MainForm = std::make_unique<TFormMain>(std::move(Context), *S.Stage, *S.Desktop);
  if (S.ItemStart) S.MainForm->OnItemStart = [](const TItemRecord&) { State().ItemStart(); };
  if (Host != nullptr) {
    // The show's window becomes a child of the host's: it shows only there,
    // and goes with it.
    S.MainForm->winId();
    S.MainForm->windowHandle()->setParent(Host);
    S.MainForm->show();
    return;
  }
  S.Backdrops =
      std::make_unique<TScreenBackdrops>(*Package, PackageFileName, TempFolder, QGuiApplication::primaryScreen());
  S.MainForm->show();
  S.MainForm->activateWindow();
}

// The dialog is the only window: closing it, with OK or Cancel, ends the
// message loop.
void CreateSettingsDialog() {
  TApplicationState& S = State();
  S.OptionForm = std::make_unique<TFormOption>(TOptionContext{Package, PackageFileName, TempFolder, ProgramFolder});
  S.OptionForm->show();
  S.OptionForm->activateWindow();
}

void CreateWindow(uint8_t Mode) {
  if (Mode == kRunModeSettings)
    CreateSettingsDialog();
  else
    CreatePlayerWindow();
}

void Run() {
  TApplicationState& S = State();
  if (S.Application != nullptr && (S.MainForm != nullptr || S.OptionForm != nullptr)) QApplication::exec();
}

void Finalize() {
  TApplicationState& S = State();
  S.Backdrops.reset();
  S.MainForm.reset();
  S.OptionForm.reset();
  S.Stage.reset();
  S.OwnHost.reset();
  S.Desktop.reset();
  SetScreenSizeProvider({});
  S.Application.reset();
}

}  // namespace

void SetItemStartHook(std::function<void()> Hook) { State().ItemStart = std::move(Hook); }

void UsePlayerApplication(int& Argc, char** Argv, TPlayerPlacement Placement) {
  State().ProgramName = Argc > 0 && Argv[0] != nullptr ? Argv[0] : "kinora";
  State().Placement = Placement;
  SetApplicationHooks({&Initialize, &CreateWindow, &Run, &Finalize});
}

}  // namespace kinora
