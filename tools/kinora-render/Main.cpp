// kinora-render: single transition frames and a contact sheet of all styles,
// as PNG files, for people choosing styles and for checking them by eye.

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Frame.h"
#include "TestPictures.h"

namespace {

using namespace kinora;

const char* const kUsage =
    "usage: kinora-render transition --style N --progress P [--step S] [--seed K]\n"
    "                                --from OLD.png --to NEW.png -o OUT.png\n"
    "       kinora-render gallery -o GALLERY.png [--size WxH]\n";

struct TUsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::map<std::string, std::string> Options(int argc, char** argv) {
  std::map<std::string, std::string> O;
  for (int I = 2; I < argc; I += 2) {
    if (I + 1 >= argc) throw TUsageError(std::string(argv[I]) + " needs a value");
    O[argv[I]] = argv[I + 1];
  }
  return O;
}

int Number(const std::map<std::string, std::string>& O, const std::string& Key, int Default, int Low, int High) {
  auto It = O.find(Key);
  if (It == O.end()) return Default;
  size_t Used = 0;
  int V = 0;
  try {
    V = std::stoi(It->second, &Used);
  } catch (const std::exception&) {
    Used = 0;
  }
  if (Used != It->second.size() || V < Low || V > High)
    throw TUsageError(Key + " needs a whole number in " + std::to_string(Low) + ".." + std::to_string(High));
  return V;
}

std::string Required(const std::map<std::string, std::string>& O, const std::string& Key) {
  auto It = O.find(Key);
  if (It == O.end()) throw TUsageError("missing " + Key);
  return It->second;
}

TBitmap FromImage(const QImage& Source) {
  const QImage Image = Source.convertToFormat(QImage::Format_RGB32);
  TBitmap B(Image.width(), Image.height());
  for (int Y = 0; Y < Image.height(); ++Y) {
    const auto* Line = reinterpret_cast<const TPixel*>(Image.constScanLine(Y));
    std::copy(Line, Line + Image.width(), B.Scanline(Y));
  }
  return B;
}

QImage ToImage(const TBitmap& B) {
  QImage Image(B.Width(), B.Height(), QImage::Format_RGB32);
  for (int Y = 0; Y < B.Height(); ++Y)
    std::copy(B.Scanline(Y), B.Scanline(Y) + B.Width(), reinterpret_cast<TPixel*>(Image.scanLine(Y)));
  return Image;
}

TBitmap Load(const std::string& Path) {
  QImage Image;
  if (!Image.load(QString::fromStdString(Path), "PNG")) throw std::runtime_error("cannot read " + Path + " as PNG");
  return FromImage(Image);
}

void Save(const QImage& Image, const std::string& Path) {
  if (!Image.save(QString::fromStdString(Path), "PNG")) throw std::runtime_error("cannot write " + Path);
}

int Transition(const std::map<std::string, std::string>& O) {
  const int Style = Number(O, "--style", -1, 0, 255);
  if (Style < 0) throw TUsageError("missing --style");
  const int Progress = Number(O, "--progress", -1, 0, 100);
  if (Progress < 0) throw TUsageError("missing --progress");
  const int Step = Number(O, "--step", 4, 1, 100);
  TRandom Random(static_cast<uint32_t>(Number(O, "--seed", 1, 0, INT32_MAX)));
  const TBitmap Old = Load(Required(O, "--from")), New = Load(Required(O, "--to"));
  if (Old.Width() != New.Width() || Old.Height() != New.Height())
    throw std::runtime_error("the two pictures differ in size");
  TBitmap Screen;
  render::RenderFrame(Old, New, Style, Progress, Step, Random, Screen);
  Save(ToImage(Screen), Required(O, "-o"));
  return 0;
}

int Gallery(const std::map<std::string, std::string>& O) {
  int W = 96, H = 72;
  if (auto It = O.find("--size"); It != O.end() && (std::sscanf(It->second.c_str(), "%dx%d", &W, &H) != 2 ||
                                                    W < 16 || H < 12 || W > 1024 || H > 768))
    throw TUsageError("--size needs WxH between 16x12 and 1024x768");
  const int Progresses[] = {25, 50, 75};
  const int PerRow = 8, Label = 16, Gap = 6;
  const int CellW = 3 * W + 2, CellH = Label + H;
  QImage Sheet(PerRow * (CellW + Gap) + Gap, 16 * (CellH + Gap) + Gap, QImage::Format_RGB32);
  Sheet.fill(QColor(32, 32, 32));
  QPainter Painter(&Sheet);
  Painter.setPen(QColor(235, 235, 235));
  QFont Font("DejaVu Sans");
  Font.setPixelSize(11);
  Painter.setFont(Font);
  const TBitmap Old = render::OldTestPicture(W, H), New = render::NewTestPicture(W, H);
  TBitmap Screen;
  for (int Style = 0; Style < 128; ++Style) {
    const int X0 = Gap + (Style % PerRow) * (CellW + Gap), Y0 = Gap + (Style / PerRow) * (CellH + Gap);
    Painter.drawText(X0, Y0, CellW, Label, Qt::AlignLeft | Qt::AlignVCenter,
                     QString("%1   (25, 50, 75 %)").arg(Style));
    for (int I = 0; I < 3; ++I) {
      TRandom Random(static_cast<uint32_t>(Style));
      render::RenderFrame(Old, New, Style, Progresses[I], 4, Random, Screen);
      Painter.drawImage(X0 + I * (W + 1), Y0 + Label, ToImage(Screen));
    }
  }
  Painter.end();
  Save(Sheet, Required(O, "-o"));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Text needs the toolkit's font machinery, but never a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  const std::string Command = argc > 1 ? argv[1] : "";
  try {
    if (Command == "transition") return Transition(Options(argc, argv));
    if (Command == "gallery") return Gallery(Options(argc, argv));
    std::fputs(kUsage, stderr);
  } catch (const TUsageError& E) {
    std::fprintf(stderr, "kinora-render: %s\n%s", E.what(), kUsage);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "kinora-render: %s\n", E.what());
  }
  return 1;
}
