// Time per frame of every SWF fixture, drawn the way the control draws it:
// one frame step of the timeline and the frame painted over the whole
// target, at 800x600 and at 1920x1080, by the former painter-based renderer
// and by the scanline renderer in the same run. A movie built here of 3000
// small shapes, each its own colour, joins the fixtures. Figures are the
// median time per step (and the scanline renderer's worst) over at least
// two passes through each movie, next to the goal of a quarter of the
// movie's frame period.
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

#include "media/swf/SwfPainterRenderer.h"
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

template <typename TRenderer>
TFigures TimeFrames(const std::shared_ptr<const TSwfMovie>& Movie, int Width, int Height) {
  TSwfTimeline Timeline(Movie);
  TRenderer Renderer;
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

// 3000 shapes of about 12x10 px, each a character of its own with its own
// colour and a curved top, over an 800x600 frame.
std::shared_ptr<const TSwfMovie> ManyShapesMovie() {
  constexpr int kCount = 3000, kColumns = 60;
  auto Movie = std::make_shared<TSwfMovie>();
  Movie->Version = 8;
  Movie->FrameSize = {0, 800 * kTwipsPerPixel, 0, 600 * kTwipsPerPixel};
  Movie->FrameRate = 24;
  Movie->Complete = true;
  TSwfFrame& Frame = Movie->Frames.emplace_back();
  using C = TSwfPathCommand;
  for (int I = 0; I < kCount; ++I) {
    const auto Id = static_cast<uint16_t>(I + 1);
    TSwfShape Shape;
    Shape.Id = Id;
    Shape.Version = 3;
    TSwfShapeLayer& Layer = Shape.Layers.emplace_back();
    TSwfFillStyle Fill;
    Fill.Color = {static_cast<uint8_t>(I * 37), static_cast<uint8_t>(I * 91), static_cast<uint8_t>(I * 53), 255};
    Layer.Fills.push_back(Fill);
    Layer.FillPaths.push_back({1,
                               {{C::MoveTo, 0, 0, 0, 40},
                                {C::CurveTo, 120, -40, 240, 40},
                                {C::LineTo, 0, 0, 240, 200},
                                {C::LineTo, 0, 0, 0, 200},
                                {C::LineTo, 0, 0, 0, 40}}});
    Movie->Dictionary[Id] = std::make_shared<const TSwfCharacter>(std::move(Shape));
    TSwfPlaceObject Place;
    Place.Version = 2;
    Place.Depth = Id;
    Place.HasCharacter = true;
    Place.CharacterId = Id;
    Place.HasMatrix = true;
    Place.Matrix.TranslateX = (I % kColumns) * 266 + 7;
    Place.Matrix.TranslateY = (I / kColumns) * 240 + 11;
    Frame.Tags.emplace_back(std::in_place_type<TSwfPlaceObject>, std::move(Place));
  }
  Movie->DeclaredFrameCount = 1;
  return Movie;
}

void Report(const std::string& Name, const std::shared_ptr<const TSwfMovie>& Movie, int& Met, int& Counted) {
  const double Goal = 1000.0 / Movie->FrameRate / 4;
  const TFigures OldSmall = TimeFrames<TSwfPainterRenderer>(Movie, 800, 600);
  const TFigures NewSmall = TimeFrames<TSwfRenderer>(Movie, 800, 600);
  const TFigures OldLarge = TimeFrames<TSwfPainterRenderer>(Movie, 1920, 1080);
  const TFigures NewLarge = TimeFrames<TSwfRenderer>(Movie, 1920, 1080);
  ++Counted;
  Met += NewLarge.Median <= Goal;
  std::printf("%-30s %5.1f %7.2f %9.3f %9.3f %9.3f %9.3f %9.3f%s\n", Name.c_str(), Movie->FrameRate, Goal,
              OldSmall.Median, NewSmall.Median, OldLarge.Median, NewLarge.Median, NewLarge.Worst,
              NewLarge.Median <= Goal ? "" : "  over goal");
  std::fflush(stdout);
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
                 "  plays and draws every .swf file under FOLDER (the SWF test fixtures by default) with the\n"
                 "  former painter-based renderer and the scanline renderer, and a movie of 3000 shapes\n");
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
  std::printf("median ms per frame step; old = painter renderer, new = scanline renderer at the movie's quality\n");
  std::printf("%-30s %5s %7s %9s %9s %9s %9s %9s\n", "fixture", "fps", "goal", "800 old", "800 new", "1080 old",
              "1080 new", "1080 max");
  int Met = 0, Counted = 0;
  for (const fs::path& File : Files) {
    std::shared_ptr<const TSwfMovie> Movie;
    try {
      Movie = std::make_shared<const TSwfMovie>(LoadSwfFile(File.string()));
    } catch (const std::exception& E) {
      std::printf("%-30s unreadable: %s\n", fs::relative(File, Root).c_str(), E.what());
      continue;
    }
    Report(fs::relative(File, Root).string(), Movie, Met, Counted);
  }
  Report("(3000 shapes, built here)", ManyShapesMovie(), Met, Counted);
  std::printf("%d of %d movies within a quarter of their frame period at 1920x1080 (median, scanline renderer)\n", Met,
              Counted);
  return 0;
}
