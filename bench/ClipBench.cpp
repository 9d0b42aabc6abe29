// One video clip played full screen through the media player control, on
// the OpenGL or the software surface: what the process spends on it and how
// well the pictures keep up.
//
// kinora-bench-clip [--gl|--sw] [--size WxH] [--seconds S] [--clip PATH]
//
// Runs on the current display (under Xvfb: xvfb-run -s "-screen 0 1920x1080x24"
// kinora-bench-clip ...). Without --clip it makes a 1080p H.264 clip of a
// moving test picture (ffmpeg's own mpeg4 encoder when it has no H.264 one) in a
// private folder, a second longer than the run. --sw takes the software
// surface the way the program does where OpenGL is missing (the toolkit
// without GL integration); --gl refuses to run where OpenGL does not work.
// The control stays hidden until the media are open, as in the show.
//
// Prints the surface, the process's CPU time (user + system) per second of
// playback from the first frame on, the frames drawn against the clip's
// rate, the engine's dropped and late frame counts, and the time from the
// load to the first frame drawn, and the longest time the main thread was
// kept from its events during playback. The X server's own work (it shows the
// frames) is not in the process's figures.

#include <mpv/client.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "media/mpv/MediaPlayer.h"
#include "media/mpv/MpvPlayer.h"

namespace fs = std::filesystem;
using namespace kinora;

namespace {

enum class TSurfaceChoice { Default, Gl, Software };

struct TOptions {
  TSurfaceChoice Surface = TSurfaceChoice::Default;
  int Width = 0, Height = 0;  // 0: the whole screen
  double Seconds = 10;
  std::string Clip;
};

bool ParseSize(const char* Text, int& W, int& H) { return std::sscanf(Text, "%dx%d", &W, &H) == 2 && W > 0 && H > 0; }

bool ParseOptions(int Argc, char** Argv, TOptions& O) {
  for (int I = 1; I < Argc; ++I) {
    const std::string Key = Argv[I];
    const char* Value = I + 1 < Argc ? Argv[I + 1] : nullptr;
    if (Key == "--gl") {
      O.Surface = TSurfaceChoice::Gl;
    } else if (Key == "--sw") {
      O.Surface = TSurfaceChoice::Software;
    } else if (Key == "--size" && Value != nullptr) {
      if (!ParseSize(Value, O.Width, O.Height)) return false;
      ++I;
    } else if (Key == "--seconds" && Value != nullptr) {
      O.Seconds = std::atof(Value);
      if (!(O.Seconds > 0 && O.Seconds <= 3600)) return false;
      ++I;
    } else if (Key == "--clip" && Value != nullptr) {
      O.Clip = Value;
      ++I;
    } else {
      return false;
    }
  }
  return true;
}

double CpuSeconds() {
  rusage Usage{};
  ::getrusage(RUSAGE_SELF, &Usage);
  auto Seconds = [](const timeval& T) { return static_cast<double>(T.tv_sec) + T.tv_usec / 1e6; };
  return Seconds(Usage.ru_utime) + Seconds(Usage.ru_stime);
}

// Run without a shell: the folder's name goes to ffmpeg as it is.
int RunFfmpeg(const std::vector<std::string>& Args) {
  QStringList List{"-v", "error", "-y"};
  for (const std::string& A : Args) List << QString::fromStdString(A);
  return QProcess::execute("ffmpeg", List);
}

// The 1080p test clip, H.264 when ffmpeg can encode it.
std::string MakeClip(const fs::path& Folder, double Seconds) {
  const std::string Source = "testsrc2=s=1920x1080:r=30:d=" + std::to_string(Seconds + 1);
  const std::string H264 = (Folder / "clip-h264.mp4").string();
  std::fprintf(stderr, "making a %.0f s 1080p clip...\n", Seconds + 1);
  if (RunFfmpeg({"-f", "lavfi", "-i", Source, "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", H264}) ==
      0)
    return H264;
  const std::string Mpeg4 = (Folder / "clip-mpeg4.mp4").string();
  if (RunFfmpeg({"-f", "lavfi", "-i", Source, "-c:v", "mpeg4", "-q:v", "3", Mpeg4}) == 0) return Mpeg4;
  return {};
}

struct TResult {
  bool Opened = false;
  bool Failed = false;
  std::string Error;
  double FirstFrameMs = -1;
  double PlayedSeconds = 0;
  double CpuPerSecond = 0;
  uint64_t Frames = 0;
  int64_t Dropped = -1, Delayed = -1, DecoderDropped = -1;
  double LongestStallMs = 0;  // of the main thread during playback
  int32_t ClipWidth = 0, ClipHeight = 0;
  double ClipFps = 0;
};

TResult Play(const TOptions& O, const std::string& Clip, QWidget& Window) {
  TResult R;
  TWindowsMediaPlayer Player(&Window);
  Player.setGeometry(Window.rect());
  Player.hide();
  TMpvSurface* Surface = Player.Surface();

  QEventLoop Loop;
  QElapsedTimer Clock;
  double PlayStart = 0, CpuStart = 0;
  Player.OnOpenStateChange = [&](int32_t, int32_t New) {
    if (New != kOpenStateOpen) return;
    R.Opened = true;
    R.ClipWidth = Player.ImageSourceWidth();
    R.ClipHeight = Player.ImageSourceHeight();
    Player.show();
  };
  Player.OnError = [&](const std::string& Message) {
    R.Failed = true;
    R.Error = Message;
    Loop.quit();
  };
  Player.OnPlayStateChange = [&](int32_t, int32_t New) {
    if (New == kPlayStateStopped) Loop.quit();  // the clip ended before the time was up
  };
  // The main thread renders and paints the frames; a probe asking to fire
  // every 10 ms shows how long it is kept from its other events.
  QTimer Probe;
  Probe.setInterval(10);
  Probe.setTimerType(Qt::PreciseTimer);
  qint64 LastProbeNs = 0;
  QObject::connect(&Probe, &QTimer::timeout, [&] {
    const qint64 Now = Clock.nsecsElapsed();
    if (LastProbeNs != 0) R.LongestStallMs = std::max(R.LongestStallMs, (Now - LastProbeNs) / 1e6 - 10);
    LastProbeNs = Now;
  });
  // Polls for the first frame only: a fast timer would cost the CPU measured.
  QTimer FirstFrame;
  FirstFrame.setInterval(1);
  QTimer End;
  End.setSingleShot(true);
  QObject::connect(&End, &QTimer::timeout, &Loop, &QEventLoop::quit);
  QObject::connect(&FirstFrame, &QTimer::timeout, [&] {
    if (Surface->FramesDrawn() == 0) return;
    FirstFrame.stop();
    R.FirstFrameMs = Clock.nsecsElapsed() / 1e6;
    PlayStart = R.FirstFrameMs / 1e3;
    CpuStart = CpuSeconds();
    R.Frames = Surface->FramesDrawn();
    End.start(static_cast<int>(O.Seconds * 1000));
    Probe.start();
  });
  QTimer GiveUp;
  GiveUp.setSingleShot(true);
  QObject::connect(&GiveUp, &QTimer::timeout, &Loop, &QEventLoop::quit);
  GiveUp.start(static_cast<int>(O.Seconds * 1000) + 30000);

  Clock.start();
  FirstFrame.start();
  Player.SetFileName(TMediaSource::File(Clip));
  Loop.exec();

  if (R.FirstFrameMs < 0) return R;
  R.PlayedSeconds = Clock.nsecsElapsed() / 1e9 - PlayStart;
  R.CpuPerSecond = (CpuSeconds() - CpuStart) / R.PlayedSeconds;
  R.Frames = Surface->FramesDrawn() - R.Frames;
  R.Dropped = Player.Engine().PropertyInt("frame-drop-count");
  R.Delayed = Player.Engine().PropertyInt("vo-delayed-frame-count");
  R.DecoderDropped = Player.Engine().PropertyInt("decoder-frame-drop-count");
  mpv_get_property(Player.Engine().Handle(), "container-fps", MPV_FORMAT_DOUBLE, &R.ClipFps);
  return R;
}

}  // namespace

int main(int Argc, char** Argv) {
  TOptions O;
  if (!ParseOptions(Argc, Argv, O)) {
    std::fprintf(stderr, "usage: kinora-bench-clip [--gl|--sw] [--size WxH] [--seconds S] [--clip PATH]\n");
    return 2;
  }
  // What the program does where OpenGL is missing.
  if (O.Surface == TSurfaceChoice::Software) ::setenv("QT_XCB_GL_INTEGRATION", "none", 1);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  int ToolkitArgc = 1;
  QApplication App(ToolkitArgc, Argv);

  const bool Gl = GlVideoWorks();
  if (O.Surface == TSurfaceChoice::Gl && !Gl) {
    std::fprintf(stderr, "OpenGL video does not work here (platform %s)\n",
                 QGuiApplication::platformName().toUtf8().constData());
    return 1;
  }

  std::string Clip = O.Clip;
  fs::path Folder;
  if (Clip.empty()) {
    std::string Template = (fs::temp_directory_path() / "kinora-bench-clip-XXXXXX").string();
    if (::mkdtemp(Template.data()) == nullptr) {
      std::perror("mkdtemp");
      return 1;
    }
    Folder = Template;
    Clip = MakeClip(Folder, O.Seconds);
    if (Clip.empty()) {
      std::fprintf(stderr, "ffmpeg could not make the clip\n");
      fs::remove_all(Folder);
      return 1;
    }
  }

  QWidget Window(nullptr, Qt::FramelessWindowHint);
  Window.setStyleSheet("background: black");
  const QSize Screen = QGuiApplication::primaryScreen()->size();
  if (O.Width > 0) {
    Window.setGeometry(0, 0, O.Width, O.Height);
    Window.show();
  } else {
    Window.setGeometry(QRect(QPoint(0, 0), Screen));
    Window.showFullScreen();
  }

  const TResult R = Play(O, Clip, Window);
  if (!Folder.empty()) fs::remove_all(Folder);

  std::printf("surface            %s\n", Gl ? "OpenGL" : "software");
  std::printf("window             %dx%d (screen %dx%d)\n", Window.width(), Window.height(), Screen.width(),
              Screen.height());
  std::printf("clip               %s, %dx%d\n", fs::path(Clip).filename().c_str(), R.ClipWidth, R.ClipHeight);
  if (R.Failed) {
    std::printf("error              %s\n", R.Error.c_str());
    return 1;
  }
  if (R.FirstFrameMs < 0) {
    std::printf("no frame was drawn (media %s)\n", R.Opened ? "opened" : "never opened");
    return 1;
  }
  std::printf("first frame        %.1f ms after the load\n", R.FirstFrameMs);
  std::printf("played             %.2f s\n", R.PlayedSeconds);
  std::printf("cpu                %.3f s per s of playback (user + system, all threads)\n", R.CpuPerSecond);
  std::printf("frames drawn       %llu (%.1f per s, the clip has %.1f)\n", static_cast<unsigned long long>(R.Frames),
              R.Frames / R.PlayedSeconds, R.ClipFps);
  std::printf("frame-drop-count   %lld\n", static_cast<long long>(R.Dropped));
  std::printf("vo-delayed-frames  %lld\n", static_cast<long long>(R.Delayed));
  std::printf("decoder drops      %lld\n", static_cast<long long>(R.DecoderDropped));
  std::printf("main thread stall  %.1f ms at the longest\n", R.LongestStallMs);
  return 0;
}
