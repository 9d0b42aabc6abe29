// kinora-bench-onscreen [--styles N,N,...|all] [--delay MS] [--repeats N]
//
// Transitions through the real transition widget on the X display, full
// screen: for each style, the time to compose a frame, the time to hand it
// to the X server (the toolkit's backing store flush) and to have the server
// done with it (a round trip after the flush), the achieved time from one
// frame to the next against Delay, and the time from the first timed frame
// (the first step; the frame at the start value comes with the set-up) to
// the last against its nominal (frames - 1) x Delay, 24 x 40 ms with the
// default step and delay. Prints whether the toolkit
// could use shared memory (MIT-SHM) for its images; QT_XCB_NO_MITSHM turns
// that off for a comparison: the toolkit tests whether the variable is set at
// all, so even an empty value turns it off. scripts/bench-onscreen.sh runs it
// on virtual servers of 1920x1080 and 3840x2160.
// --styles all times every style.

#include <xcb/xcb.h>

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "graphics/Bitmap.h"
#include "transitions/StyleFamily.h"
#include "transitions/TransitionView.h"

namespace {

using namespace kinora;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); }

xcb_connection_t* Connection() {
  auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return X11 != nullptr ? X11->connection() : nullptr;
}

// Waits until the server has handled every request sent so far.
void RoundTrip() {
  if (xcb_connection_t* C = Connection()) std::free(xcb_get_input_focus_reply(C, xcb_get_input_focus(C), nullptr));
}

bool ServerHasShm() {
  xcb_connection_t* C = Connection();
  if (C == nullptr) return false;
  static const char kName[] = "MIT-SHM";
  xcb_query_extension_reply_t* Reply =
      xcb_query_extension_reply(C, xcb_query_extension(C, sizeof kName - 1, kName), nullptr);
  const bool Present = Reply != nullptr && Reply->present;
  std::free(Reply);
  return Present;
}

// A picture with detail everywhere, so no style draws a flat colour.
TBitmap Picture(int32_t W, int32_t H, uint32_t Seed) {
  TBitmap B(W, H);
  for (int32_t Y = 0; Y < H; ++Y) {
    TPixel* Row = B.Scanline(Y);
    for (int32_t X = 0; X < W; ++X)
      Row[X] = RGBPixel(static_cast<uint8_t>(X * 3 + Seed), static_cast<uint8_t>(Y * 5 + Seed * 7),
                        static_cast<uint8_t>((X ^ Y) + Seed * 13));
  }
  return B;
}

struct TFrameTimes {
  std::vector<double> Compose, Handed, OnServer;  // ms per frame
  std::vector<Clock::time_point> Done;            // when the server had each frame
};

double Median(std::vector<double> V) {
  if (V.empty()) return 0;
  std::sort(V.begin(), V.end());
  return V[V.size() / 2];
}

double Max(const std::vector<double>& V) { return V.empty() ? 0 : *std::max_element(V.begin(), V.end()); }

const char* FamilyName(int Style) {
  switch (StyleFamily(Style)) {
    case TStyleFamily::Immediate: return "immediate";
    case TStyleFamily::Rectangle: return "rectangle";
    case TStyleFamily::Region: return "region";
    case TStyleFamily::Pixel: return "pixel";
    case TStyleFamily::None: return "none";
  }
  return "?";
}

TFrameTimes RunStyle(TTransitionView& View, int Style, const TBitmap& Next) {
  TFrameTimes T;
  Clock::time_point FrameStart = Clock::now(), Composed = FrameStart;
  bool Done = false, Preparing = false;
  View.OnBeforeNewFrame = [&](TCustomTransitionView&, TBitmap&, TBitmap&) { FrameStart = Clock::now(); };
  View.OnAfterNewFrame = [&](TCustomTransitionView&, TBitmap&, TBitmap&) { Composed = Clock::now(); };
  View.OnProgress = [&](TCustomTransitionView&) {
    const Clock::time_point Handed = Clock::now();
    RoundTrip();
    const Clock::time_point Server = Clock::now();
    T.Compose.push_back(Ms(Composed - FrameStart));
    T.Handed.push_back(Ms(Handed - Composed));
    T.OnServer.push_back(Ms(Server - Handed));
    // The frame at the start value is drawn while the transition is set up,
    // and the first timed frame follows it at once: the timed frames are the
    // steps after it, 25 of them (24 intervals) with the default step.
    if (!Preparing) T.Done.push_back(Server);
  };
  // The loop sleeps between events as the player's does: a loop polling for
  // them would take a core from the worker thread and the X server.
  QEventLoop Loop;
  View.OnComplete = [&](TCustomTransitionView&) {
    Done = true;
    Loop.quit();
  };
  View.Style = static_cast<uint8_t>(Style);
  View.SetPicture(Next);
  Preparing = true;
  View.Execute();
  Preparing = false;
  QTimer::singleShot(std::chrono::seconds(30), &Loop, &QEventLoop::quit);
  if (!Done) Loop.exec();
  View.OnBeforeNewFrame = nullptr;
  View.OnAfterNewFrame = nullptr;
  View.OnProgress = nullptr;
  View.OnComplete = nullptr;
  return T;
}

// A pixel in a corner of the window that notes what its paints land in:
// the toolkit's backing store image. Its format decides how a frame is drawn
// into it: the 32-bit formats take the frame's opaque pixels by row copies.
class TStoreProbe : public QWidget {
 public:
  using QWidget::QWidget;
  QImage::Format Format = QImage::Format_Invalid;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter Painter(this);
    QPaintDevice* Device = Painter.paintEngine() != nullptr ? Painter.paintEngine()->paintDevice() : nullptr;
    if (Device != nullptr && Device->devType() == QInternal::Image) Format = static_cast<QImage*>(Device)->format();
    Painter.fillRect(rect(), Qt::black);
  }
};

const char* FormatName(QImage::Format Format) {
  switch (Format) {
    case QImage::Format_RGB32: return "RGB32";
    case QImage::Format_ARGB32_Premultiplied: return "ARGB32_Premultiplied";
    case QImage::Format_Invalid: return "not seen";
    default: return "another format";
  }
}

std::vector<int> ParseStyles(const char* Text) {
  std::vector<int> Styles;
  if (std::strcmp(Text, "all") == 0) {
    for (int Style = 0; Style < 128; ++Style) Styles.push_back(Style);
    return Styles;
  }
  for (const char* P = Text; *P != '\0';) {
    char* End = nullptr;
    const long V = std::strtol(P, &End, 10);
    if (End == P || V < 0 || V > 127) return {};
    Styles.push_back(static_cast<int>(V));
    P = *End == ',' ? End + 1 : End;
  }
  return Styles;
}

}  // namespace

int main(int argc, char** argv) {
  // One style of every family and the slowest kernels of each.
  std::vector<int> Styles = {0, 1, 7, 13, 16, 35, 51, 58, 76, 100, 118, 119, 121, 123, 125};
  int Delay = 40, Repeats = 2;
  for (int I = 1; I < argc; ++I) {
    const std::string A = argv[I];
    if (A == "--styles" && I + 1 < argc) {
      Styles = ParseStyles(argv[++I]);
    } else if (A == "--delay" && I + 1 < argc) {
      Delay = std::atoi(argv[++I]);
    } else if (A == "--repeats" && I + 1 < argc) {
      Repeats = std::max(1, std::atoi(argv[++I]));
    } else {
      std::fprintf(stderr, "usage: kinora-bench-onscreen [--styles N,N,...|all] [--delay MS] [--repeats N]\n");
      return 2;
    }
  }
  if (Styles.empty() || Delay < 1 || Delay > 1000) {
    std::fprintf(stderr, "kinora-bench-onscreen: styles are 0..127, the delay 1..1000 ms\n");
    return 2;
  }
  // One screen pixel for every bitmap pixel, as in the player.
  ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  int ToolkitArgc = 1;
  char* ToolkitArgv[] = {argv[0], nullptr};
  QApplication App(ToolkitArgc, ToolkitArgv);
  if (Connection() == nullptr) {
    std::fprintf(stderr, "kinora-bench-onscreen: needs an X display\n");
    return 1;
  }
  const QRect Screen = QGuiApplication::primaryScreen()->geometry();
  const int32_t W = Screen.width(), H = Screen.height();
  std::printf("screen %dx%d, delay %d ms, server MIT-SHM %s, toolkit told %s\n", W, H, Delay,
              ServerHasShm() ? "present" : "absent",
              std::getenv("QT_XCB_NO_MITSHM") != nullptr ? "not to use it (QT_XCB_NO_MITSHM is set)"
                                                         : "to use it where it can");

  QWidget Window(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  Window.setGeometry(Screen);
  auto* View = new TTransitionView(&Window);
  View->SetAutoSize(false);
  View->SetBgMode(bmNone);
  View->setGeometry(0, 0, W, H);
  View->Delay = static_cast<uint16_t>(Delay);
  View->Reserve(W, H);
  auto* Probe = new TStoreProbe(&Window);
  Probe->setGeometry(0, 0, 1, 1);
  Window.show();
  for (int I = 0; I < 20; ++I) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  const TBitmap Pictures[2] = {Picture(W, H, 1), Picture(W, H, 97)};
  View->SetPicture(Pictures[0]);
  View->Style = 0;
  View->Execute();
  // The first timed transition must not find this one still running: it
  // would be ignored and its frames lost.
  const Clock::time_point Settle = Clock::now() + std::chrono::seconds(30);
  while (View->Busy() && Clock::now() < Settle) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  for (int I = 0; I < 10; ++I) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  std::printf("toolkit's backing store: %s\n", FormatName(Probe->Format));

  std::printf("%5s %-9s %6s %8s %8s %8s %8s %8s %9s %9s %7s\n", "style", "family", "frames", "compose", "hand",
              "server", "interval", "worst", "duration", "nominal", "over");
  std::printf("%5s %-9s %6s %8s %8s %8s %8s %8s %9s %9s %7s\n", "", "", "", "med ms", "med ms", "med ms", "med ms",
              "ms", "ms", "ms", "%");
  int Flip = 1;
  int Timed = 0, Within = 0, WorstStyle = -1;
  double WorstOver = 0;
  for (const int Style : Styles) {
    for (int R = 0; R < Repeats; ++R) {
      const TFrameTimes T = RunStyle(*View, Style, Pictures[Flip]);
      Flip = 1 - Flip;
      std::vector<double> Intervals;
      for (size_t I = 1; I < T.Done.size(); ++I) Intervals.push_back(Ms(T.Done[I] - T.Done[I - 1]));
      const double Duration = T.Done.size() > 1 ? Ms(T.Done.back() - T.Done.front()) : 0;
      const double Nominal = T.Done.size() > 1 ? static_cast<double>(T.Done.size() - 1) * Delay : 0;
      std::printf("%5d %-9s %6zu %8.2f %8.2f %8.2f %8.2f %8.2f %9.1f %9.1f %+7.1f\n", Style, FamilyName(Style),
                  T.Done.size(), Median(T.Compose), Median(T.Handed), Median(T.OnServer), Median(Intervals),
                  Max(Intervals), Duration, Nominal, Nominal > 0 ? (Duration / Nominal - 1) * 100 : 0.0);
      std::fflush(stdout);
      if (Nominal > 0) {
        const double Over = (Duration / Nominal - 1) * 100;
        ++Timed;
        if (std::abs(Over) <= 5) ++Within;
        if (WorstStyle < 0 || std::abs(Over) > std::abs(WorstOver)) WorstStyle = Style, WorstOver = Over;
      }
    }
  }
  if (Timed > 0)
    std::printf("runs within 5 %% of the nominal duration: %d of %d; farthest: style %d at %+.1f %%\n", Within, Timed,
                WorstStyle, WorstOver);
  return 0;
}
