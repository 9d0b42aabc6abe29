// The player window's event loop during a show of large photos: how long the
// main thread is kept from its events (input, timers, the next frame) and how
// long a transition takes to start after the sequencer's timer fires.
//
// kinora-bench-player [--items N] [--size WxH] [--photo WxH] [--interval S] [--styles A,B,...]
//                     [--huge WxH]
//
// A probe timer asks to fire every 2 ms; the longest gap between two of its
// firings, less those 2 ms, is the longest stall. Runs on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise. With KINORA_BENCH_TRACE set
// every stall over 16 ms is printed with its time and the item on screen.
// With --huge the first photo has that size: the resident size at the end
// shows whether the memory it took was given back.

#include <turbojpeg.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/Timer.h"
#include "player/FormMain.h"
#include "player/Stage.h"
#include "transitions/TransitionView.h"

namespace fs = std::filesystem;
using namespace kinora;

namespace {

struct TOptions {
  int Items = 20;
  int Width = 1920, Height = 1080;
  int PhotoWidth = 4000, PhotoHeight = 3000;
  int Interval = 1;
  std::vector<int> Styles{1, 51, 80, 119};
  int HugeWidth = 0, HugeHeight = 0;  // the first photo at this size, when set
};

bool ParseSize(const char* Text, int& W, int& H) { return std::sscanf(Text, "%dx%d", &W, &H) == 2 && W > 0 && H > 0; }

bool ParseStyles(const char* Text, std::vector<int>& Styles) {
  Styles.clear();
  for (const char* P = Text; *P != '\0';) {
    char* End = nullptr;
    const long Style = std::strtol(P, &End, 10);
    if (End == P || Style < 0 || Style > 127 || Styles.size() == 256) return false;
    Styles.push_back(static_cast<int>(Style));
    P = *End == ',' ? End + 1 : End;
  }
  return !Styles.empty();
}

TOptions ParseOptions(int Argc, char** Argv) {
  TOptions O;
  for (int I = 1; I + 1 < Argc; I += 2) {
    const std::string Key = Argv[I];
    const char* Value = Argv[I + 1];
    bool Ok = true;
    if (Key == "--items")
      Ok = (O.Items = std::atoi(Value)) > 0;
    else if (Key == "--size")
      Ok = ParseSize(Value, O.Width, O.Height);
    else if (Key == "--photo")
      Ok = ParseSize(Value, O.PhotoWidth, O.PhotoHeight);
    else if (Key == "--interval")
      Ok = (O.Interval = std::atoi(Value)) >= 0;
    else if (Key == "--styles")
      Ok = ParseStyles(Value, O.Styles);
    else if (Key == "--huge")
      Ok = ParseSize(Value, O.HugeWidth, O.HugeHeight);
    else
      Ok = false;
    if (!Ok) {
      std::fprintf(stderr,
                   "usage: kinora-bench-player [--items N] [--size WxH] [--photo WxH] [--interval S] [--styles "
                   "A,B,...] [--huge WxH]\n");
      std::exit(2);
    }
  }
  return O;
}

// A photo-like JPEG: smooth gradients with fine noise, so it neither
// compresses to nothing nor decodes faster than a real photo.
void WritePhoto(const fs::path& Path, int W, int H, int Seed) {
  std::vector<unsigned char> Rgb(static_cast<size_t>(W) * H * 3);
  uint32_t Noise = 2463534242u + static_cast<uint32_t>(Seed);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      Noise ^= Noise << 13;
      Noise ^= Noise >> 17;
      Noise ^= Noise << 5;
      unsigned char* P = &Rgb[(static_cast<size_t>(Y) * W + X) * 3];
      P[0] = static_cast<unsigned char>((X * 255 / W + Seed * 40 + (Noise & 15)) & 255);
      P[1] = static_cast<unsigned char>((Y * 255 / H + ((Noise >> 4) & 15)) & 255);
      P[2] = static_cast<unsigned char>(((X + Y) * 255 / (W + H) + Seed * 13 + ((Noise >> 8) & 15)) & 255);
    }
  tjhandle Handle = tjInitCompress();
  unsigned char* Out = nullptr;
  unsigned long Size = 0;
  if (tjCompress2(Handle, Rgb.data(), W, 0, H, TJPF_RGB, &Out, &Size, TJSAMP_420, 90, 0) != 0) {
    std::fprintf(stderr, "cannot encode a photo: %s\n", tjGetErrorStr2(Handle));
    std::exit(1);
  }
  std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(Out), static_cast<std::streamsize>(Size));
  tjFree(Out);
  tjDestroy(Handle);
}

// With tracing on, every event the main thread takes longer than 10 ms to
// deliver is printed with its receiver, so a stall can be traced to its cause.
class TTracingApplication : public QApplication {
 public:
  TTracingApplication(int& Argc, char** Argv)
      : QApplication(Argc, Argv), FTrace(std::getenv("KINORA_BENCH_TRACE") != nullptr) {}
  bool notify(QObject* Receiver, QEvent* Event) override {
    if (!FTrace) return QApplication::notify(Receiver, Event);
    QElapsedTimer Timer;
    Timer.start();
    const int Type = Event->type();
    const bool Done = QApplication::notify(Receiver, Event);
    if (Timer.elapsed() > 10)
      std::printf("  event %d to %s took %lld ms\n", Type, Receiver->metaObject()->className(),
                  static_cast<long long>(Timer.elapsed()));
    return Done;
  }

 private:
  bool FTrace;
};

class TQuietDesktop : public TDesktop {
 public:
  TPoint CursorPos() override { return {}; }
  void SetCursorPos(TPoint) override {}
  void MoveCursorBy(int32_t, int32_t) override {}
  void SetScreenSaverActive(bool) override {}
  void ShowErrorMessage(const std::string&, const std::string&) override {}
};

// Resident and peak resident size of this process in MiB.
std::pair<double, double> ResidentMiB() {
  std::ifstream Status("/proc/self/status");
  double Now = 0, Peak = 0;
  for (std::string Line; std::getline(Status, Line);) {
    if (Line.rfind("VmRSS:", 0) == 0) Now = std::atof(Line.c_str() + 6) / 1024;
    if (Line.rfind("VmHWM:", 0) == 0) Peak = std::atof(Line.c_str() + 6) / 1024;
  }
  return {Now, Peak};
}

double Percentile(std::vector<double> Values, double P) {
  if (Values.empty()) return 0;
  std::sort(Values.begin(), Values.end());
  return Values[static_cast<size_t>(P * static_cast<double>(Values.size() - 1))];
}

}  // namespace

int main(int Argc, char** Argv) {
  const TOptions O = ParseOptions(Argc, Argv);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int QtArgc = 1;
  TTracingApplication App(QtArgc, Argv);

  const fs::path Folder = fs::temp_directory_path() / ("kinora-bench-player-" + std::to_string(::getpid()));
  fs::create_directories(Folder);
  std::printf("making %d photos of %dx%d ...\n", O.Items, O.PhotoWidth, O.PhotoHeight);
  std::fflush(stdout);
  TSingleFile Package;
  Package.ImageInterval = O.Interval;
  Package.ImageEnlargeFit = 1;
  Package.TransitionStyleCount = static_cast<int32_t>(O.Styles.size());
  for (size_t I = 0; I < O.Styles.size(); ++I) Package.TransitionStyles[I] = O.Styles[I];
  for (int I = 0; I < O.Items; ++I) {
    const fs::path Photo = Folder / ("photo" + std::to_string(I) + ".jpg");
    if (I == 0 && O.HugeWidth > 0)
      WritePhoto(Photo, O.HugeWidth, O.HugeHeight, I);
    else
      WritePhoto(Photo, O.PhotoWidth, O.PhotoHeight, I);
    TItemRecord& Item = Package.ShowList.AddItem();
    Item.Kind = ikImage;
    Item.Location = kLocationOutsideFile;
    Item.FileName = Photo.string();
    Item.Caption = "photo " + std::to_string(I);
  }

  TQuietDesktop Desktop;
  TFixedStage Stage(O.Width, O.Height, /*OwnsScreen=*/false);
  TFormMain Form(TPlayerContext{&Package, Folder.string(), Folder.string(), Folder.string(), false}, Stage, Desktop);

  // Tick to first frame: the sequencer's timer, then the first frame the
  // transition control draws after it.
  QElapsedTimer Clock;
  Clock.start();
  std::vector<double> StartDelays;
  qint64 TickAt = -1;
  auto Tick = Form.TimerPlayer->OnTimer;
  Form.TimerPlayer->OnTimer = [&] {
    TickAt = Clock.nsecsElapsed();
    Tick();
  };
  Form.TransitionView->OnAfterNewFrame = [&](TCustomTransitionView&, TBitmap&, TBitmap&) {
    if (TickAt < 0) return;
    StartDelays.push_back(static_cast<double>(Clock.nsecsElapsed() - TickAt) / 1e6);
    TickAt = -1;
  };

  // The event-loop probe.
  std::vector<double> Gaps;
  qint64 Last = -1;
  QTimer Probe;
  Probe.setTimerType(Qt::PreciseTimer);
  QObject::connect(&Probe, &QTimer::timeout, [&] {
    const qint64 Now = Clock.nsecsElapsed();
    if (Last >= 0) Gaps.push_back(std::max(0.0, static_cast<double>(Now - Last) / 1e6 - 2.0));
    if (Last >= 0 && std::getenv("KINORA_BENCH_TRACE") != nullptr && Gaps.back() > 16)
      std::printf("stall %.1f ms at %.3f s (item %d)\n", Gaps.back(), static_cast<double>(Now) / 1e9, Form.ItemIndex());
    Last = Now;
  });

  Form.show();
  Probe.start(2);
  // Count items started until every photo has been shown once and the last
  // one's transition has started.
  int Started = 0;
  int32_t Index = -1;
  QElapsedTimer Limit;
  Limit.start();
  const qint64 Deadline = static_cast<qint64>(O.Items) * (O.Interval * 1000 + 5000) + 10000;
  while (static_cast<int>(StartDelays.size()) < O.Items && Limit.elapsed() < Deadline) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (Form.ItemIndex() != Index) {
      Index = Form.ItemIndex();
      ++Started;
    }
  }
  Probe.stop();
  const auto [Resident, Peak] = ResidentMiB();
  Form.close();
  fs::remove_all(Folder);

  const double Worst = Gaps.empty() ? 0 : *std::max_element(Gaps.begin(), Gaps.end());
  const size_t Over16 = static_cast<size_t>(std::count_if(Gaps.begin(), Gaps.end(), [](double G) { return G > 16; }));
  std::printf("show of %d photos %dx%d at %dx%d, ImageInterval %d s: %d items started, %zu transitions timed\n",
              O.Items, O.PhotoWidth, O.PhotoHeight, O.Width, O.Height, O.Interval, Started, StartDelays.size());
  std::printf("main-thread stall (probe every 2 ms, %zu samples): worst %.1f ms, p99 %.1f ms, %zu over 16 ms\n",
              Gaps.size(), Worst, Percentile(Gaps, 0.99), Over16);
  // The first picture has no picture before it to be prepared behind.
  const std::vector<double> Later(StartDelays.begin() + (StartDelays.empty() ? 0 : 1), StartDelays.end());
  std::printf("timer to first transition frame: first picture %.1f ms; the others median %.1f ms, worst %.1f ms\n",
              StartDelays.empty() ? 0 : StartDelays[0], Percentile(Later, 0.5),
              Later.empty() ? 0 : *std::max_element(Later.begin(), Later.end()));
  std::printf("resident at the end of the show %.0f MiB, peak %.0f MiB\n", Resident, Peak);
  return static_cast<int>(StartDelays.size()) < O.Items ? 1 : 0;
}
