// Time per frame of every SWF fixture, drawn the way the control draws it:
// one frame step of the timeline and the frame painted over the whole
// target, at 800x600 and at 1920x1080. Figures are the median and the
// worst step over at least two passes through each movie, next to the
// movie's own frame period and the goal of a quarter of it.
//
//   kinora-bench-swf-fixtures [FIXTURE_DIR]

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "media/swf/SwfParser.h"
#include "media/swf/SwfRenderer.h"
#include "media/swf/SwfTimeline.h"

namespace {

using namespace kinora::swf;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct TFigures {
  double Median = 0, Worst = 0;
};

TFigures TimeFrames(const std::shared_ptr<const TSwfMovie>& Movie, int Width, int Height) {
  TSwfTimeline Timeline(Movie);
  TSwfRenderer Renderer;
  QImage Target(Width, Height, QImage::Format_ARGB32_Premultiplied);
  const int Steps = std::max<int>(40, 2 * static_cast<int>(Movie->Frames.size()));
  std::vector<double> Times;
  for (int I = 0; I < Steps; ++I) {
    const auto T0 = Clock::now();
    if (I > 0) Timeline.Advance();
    QPainter Painter(&Target);
    Renderer.Render(Painter, Timeline, QRectF(0, 0, Width, Height));
    Painter.end();
    Times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - T0).count());
  }
  std::sort(Times.begin(), Times.end());
  return {Times[Times.size() / 2], Times.back()};
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The toolkit sees only the program's name, so the command line stays ours.
  int ToolkitArgc = 1;
  char* ToolkitArgv[] = {argv[0], nullptr};
  QGuiApplication App(ToolkitArgc, ToolkitArgv);
  const std::string Arg = argc > 1 ? argv[1] : "";
  if (argc > 2 || Arg == "--help" || Arg == "-h" || (Arg.size() > 1 && Arg[0] == '-')) {
    const bool Help = argc == 2 && (Arg == "--help" || Arg == "-h");
    std::fprintf(Help ? stdout : stderr,
                 "usage: kinora-bench-swf-fixtures [FOLDER]\n"
                 "  plays and draws every .swf file under FOLDER (the SWF test fixtures by default)\n");
    return Help ? 0 : 1;
  }
  const fs::path Root = argc > 1 ? fs::path(Arg) : fs::path(KINORA_SWF_FIXTURES);
  std::vector<fs::path> Files;
  std::error_code Error;
  for (auto It = fs::recursive_directory_iterator(Root, Error); !Error && It != fs::recursive_directory_iterator();
       It.increment(Error))
    if (It->path().extension() == ".swf") Files.push_back(It->path());
  if (Error) {
    std::fprintf(stderr, "kinora-bench-swf-fixtures: %s: %s\n", Root.c_str(), Error.message().c_str());
    return 1;
  }
  std::sort(Files.begin(), Files.end());
  std::printf("%-36s %6s %9s %9s %9s %9s %9s\n", "fixture", "fps", "goal ms", "800 med", "800 max", "1080 med",
              "1080 max");
  int Met = 0, Counted = 0;
  for (const fs::path& File : Files) {
    std::shared_ptr<const TSwfMovie> Movie;
    try {
      Movie = std::make_shared<const TSwfMovie>(LoadSwfFile(File.string()));
    } catch (const std::exception& E) {
      std::printf("%-36s unreadable: %s\n", fs::relative(File, Root).c_str(), E.what());
      continue;
    }
    const double Goal = 1000.0 / Movie->FrameRate / 4;
    const TFigures Small = TimeFrames(Movie, 800, 600);
    const TFigures Large = TimeFrames(Movie, 1920, 1080);
    ++Counted;
    Met += Large.Median <= Goal;
    std::printf("%-36s %6.1f %9.2f %9.3f %9.3f %9.3f %9.3f%s\n", fs::relative(File, Root).c_str(), Movie->FrameRate,
                Goal, Small.Median, Small.Worst, Large.Median, Large.Worst, Large.Median <= Goal ? "" : "  over goal");
  }
  std::printf("%d of %d fixtures within a quarter of their frame period at 1920x1080 (median)\n", Met, Counted);
  return 0;
}
