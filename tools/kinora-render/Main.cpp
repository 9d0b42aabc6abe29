// kinora-render: single transition frames and a contact sheet of all styles,
// as PNG files, for people choosing styles and for checking them by eye.

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <algorithm>

#include "SwfFrame.h"
#include "TestPictures.h"
#include "background/Background.h"
#include "graphics/Placement.h"
#include "graphics/pictures/Picture.h"
#include "player/ImagePreparer.h"
#include "transitions/TransitionFrame.h"

#ifndef KINORA_VERSION
// Fallback for builds that do not define the version; --version prints it after the program name.
#define KINORA_VERSION "0"
#endif

namespace {

using namespace kinora;

// Printed to stdout for help, and to stderr after an unknown command or a usage error.
const char* const kUsage =
    "usage: kinora-render COMMAND [OPTION]... -o OUT\n"
    "\n"
    "Draws what a show draws into image files, without a display.\n"
    "\n"
    "Commands:\n"
    "  transition --style N --progress P [--step S] [--seed K] --from OLD.png --to NEW.png -o OUT.png\n"
    "      one frame of a transition from OLD to NEW\n"
    "  gallery -o GALLERY.png [--size WxH]\n"
    "      a contact sheet of every style\n"
    "  image FILE -o OUT.png\n"
    "      a picture as the player decodes it\n"
    "  background --size WxH --mode M [--color C] [--begin C] [--end C] [--direction D]\n"
    "             [--picture FILE --picture-mode PM] -o OUT.png\n"
    "      a screen's background\n"
    "  compose --size WxH [--fit] [--tile] [--random --seed K] [--background BG.png] FILE -o OUT.png\n"
    "      a picture placed on a screen as the show places it (--fit, --tile, --random)\n"
    "  swf FILE --frame N [--size WxH] [--quality Q] -o OUT.png\n"
    "      one frame of a Flash movie\n"
    "\n"
    "Values:\n"
    "  N    transition style, 0..127; for swf, the frame counted from 0\n"
    "  P    progress in percent, 0..100\n"
    "  S    step of the style, 1..100\n"
    "  K    random seed, 0..2147483647\n"
    "  WxH  size in pixels\n"
    "  C    colour 0x00BBGGRR (decimal or 0x hexadecimal)\n"
    "  M    background mode: 0 solid colour, 1 gradient, 2 picture\n"
    "  D    gradient direction: 0 left to right, 1 right to left, 2 top to bottom, 3 bottom to top\n"
    "  PM   picture mode: 0 stretched, 1 fitted, 2 tiled\n"
    "  Q    (swf) low (no antialiasing), medium, high or best; the movie's own by default\n"
    "  OUT  written in the format its extension names: .png, .jpg or .jpeg, .bmp, .ppm\n"
    "\n"
    "Options:\n"
    "  -h, --help   print this help and exit (also after a command)\n"
    "  --version    print the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 on any error.\n";

// main catches this type apart from other errors, so that the usage text follows the message only
// for mistakes in the command line.
struct TUsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using TOptions = std::map<std::string, std::string>;

// The options each command takes; flags are the ones without a value.
const std::map<std::string, std::vector<std::string>> kCommandOptions = {
    {"transition", {"--style", "--progress", "--step", "--seed", "--from", "--to", "-o"}},
    {"gallery", {"--size", "-o"}},
    {"image", {"-o"}},
    {"background",
     {"--size", "--mode", "--color", "--begin", "--end", "--direction", "--picture", "--picture-mode", "-o"}},
    {"compose", {"--size", "--fit", "--tile", "--random", "--seed", "--background", "-o"}},
    {"swf", {"--frame", "--size", "--quality", "-o"}},
};

// The image format the extension of Path names, of those the toolkit can write.
const char* OutputFormat(const std::string& Path) {
  // The extension runs from the last dot and is lowercased first, so "OUT.PNG" becomes ".png" and
  // matches "PNG". A name with no dot yields an empty extension, which matches nothing, and the
  // error is thrown.
  static const std::pair<const char*, const char*> kFormats[] = {
      {".png", "PNG"}, {".jpg", "JPEG"}, {".jpeg", "JPEG"}, {".bmp", "BMP"}, {".ppm", "PPM"}};
  const size_t Dot = Path.rfind('.');
  std::string Extension = Dot == std::string::npos ? "" : Path.substr(Dot);
  std::transform(Extension.begin(), Extension.end(), Extension.begin(),
                 [](unsigned char C) { return std::tolower(C); });
  for (const auto& [Ext, Format] : kFormats)
    if (Extension == Ext && QImageWriter::supportedImageFormats().contains(QByteArray(Format).toLower())) return Format;
  throw TUsageError("cannot tell the format to write " + Path + " in: name it .png, .jpg, .bmp or .ppm");
}

// Options with values, flags (stored as "1") and at most one positional
// argument (stored under ""). Options the command does not take are refused,
// and so is an output whose format the tool cannot write.
TOptions Options(int argc, char** argv) {
  static const char* const kFlags[] = {"--fit", "--tile", "--random"};
  // argv[1] must be a key of kCommandOptions; main calls this only after matching the command.
  const std::vector<std::string>& Allowed = kCommandOptions.at(argv[1]);
  TOptions O;
  for (int I = 2; I < argc; ++I) {
    const std::string A = argv[I];
    // A lone "-" is too short to be an option, so it counts as the positional argument.
    const bool Option = A.size() > 1 && A[0] == '-';
    // Checked before the flag test, so a flag such as --fit given to transition is refused.
    if (Option && std::find(Allowed.begin(), Allowed.end(), A) == Allowed.end())
      throw TUsageError("unknown option " + A + " for " + argv[1]);
    if (std::find(std::begin(kFlags), std::end(kFlags), A) != std::end(kFlags)) {
      O[A] = "1";
    } else if (Option) {
      if (I + 1 >= argc) throw TUsageError(A + " needs a value");
      // The next argument is taken verbatim even when it starts with '-'. "--seed -1" stores "-1",
      // and Number then rejects it. A repeated option keeps its last value.
      O[A] = argv[++I];
    } else {
      if (O.count("")) throw TUsageError("more than one file given");
      O[""] = A;
    }
  }
  // Checks the output name early, so a bad extension fails before any loading or drawing; the
  // returned format is not used here.
  if (O.count("-o")) OutputFormat(O.at("-o"));
  return O;
}

TScreenSize Size(const TOptions& O) {
  int W = 0, H = 0;
  auto It = O.find("--size");
  if (It == O.end()) throw TUsageError("missing --size");
  // "640x480" gives W 640 and H 480. Each side must lie in 1..16384.
  if (std::sscanf(It->second.c_str(), "%dx%d", &W, &H) != 2 || W < 1 || H < 1 || W > 16384 || H > 16384)
    throw TUsageError("--size needs WxH between 1x1 and 16384x16384");
  return {W, H};
}

// Colours and other 32-bit values: decimal or 0x hexadecimal.
uint32_t Word(const TOptions& O, const std::string& Key, uint32_t Default) {
  auto It = O.find(Key);
  if (It == O.end()) return Default;
  size_t Used = 0;
  unsigned long long V = 0;
  try {
    // Base 0 reads "0xFF" as hex and "255" as decimal. Used must cover the whole text, so "12ab"
    // (Used 2) is refused. stoull wraps "-1" to the largest value, which the 0xFFFFFFFF test then
    // rejects.
    V = std::stoull(It->second, &Used, 0);
  } catch (const std::exception&) {
    // Unparsable or overflowing text ends here with Used 0, which forces the error below.
    Used = 0;
  }
  if (Used != It->second.size() || V > 0xFFFFFFFFull) throw TUsageError(Key + " needs a 32-bit number");
  return static_cast<uint32_t>(V);
}

int Number(const TOptions& O, const std::string& Key, int Default, int Low, int High) {
  auto It = O.find(Key);
  if (It == O.end()) return Default;
  size_t Used = 0;
  int V = 0;
  try {
    // Decimal only. Callers pass a Default outside Low..High (as Transition passes -1) to tell a
    // missing option from a given one.
    V = std::stoi(It->second, &Used);
  } catch (const std::exception&) {
    Used = 0;
  }
  if (Used != It->second.size() || V < Low || V > High)
    throw TUsageError(Key + " needs a whole number in " + std::to_string(Low) + ".." + std::to_string(High));
  return V;
}

std::string Required(const TOptions& O, const std::string& Key) {
  auto It = O.find(Key);
  if (It == O.end()) throw TUsageError("missing " + Key);
  return It->second;
}

// Converted to RGB32 first so each row holds 32-bit pixels, which are read as TPixel and copied
// row by row into the bitmap's scanlines.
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
  // The reverse of FromImage, writing each bitmap row into an RGB32 image.
  QImage Image(B.Width(), B.Height(), QImage::Format_RGB32);
  for (int Y = 0; Y < B.Height(); ++Y)
    std::copy(B.Scanline(Y), B.Scanline(Y) + B.Width(), reinterpret_cast<TPixel*>(Image.scanLine(Y)));
  return Image;
}

TBitmap Load(const std::string& Path) {
  QImage Image;
  // The format is forced to PNG, so other files fail here even if Qt could read them.
  if (!Image.load(QString::fromStdString(Path), "PNG")) throw std::runtime_error("cannot read " + Path + " as PNG");
  return FromImage(Image);
}

void Save(const QImage& Image, const std::string& Path) {
  // The format again comes from the extension, as checked in Options.
  if (!Image.save(QString::fromStdString(Path), OutputFormat(Path))) throw std::runtime_error("cannot write " + Path);
}

int Transition(const TOptions& O) {
  // The -1 default lies outside 0..127, so -1 here means --style was not given.
  const int Style = Number(O, "--style", -1, 0, 127);
  if (Style < 0) throw TUsageError("missing --style");
  const int Progress = Number(O, "--progress", -1, 0, 100);
  if (Progress < 0) throw TUsageError("missing --progress");
  // Step defaults to 4 and the seed to 1 when not given.
  const int Step = Number(O, "--step", 4, 1, 100);
  TRandom Random(static_cast<uint32_t>(Number(O, "--seed", 1, 0, INT32_MAX)));
  const TBitmap Old = Load(Required(O, "--from")), New = Load(Required(O, "--to"));
  // Both pictures must have the same size, as the frame renderer requires.
  if (Old.Width() != New.Width() || Old.Height() != New.Height())
    throw std::runtime_error("the two pictures differ in size");
  TBitmap Screen;
  ComposeTransitionFrame(Old, New, Style, Progress, Step, Random, Screen);
  Save(ToImage(Screen), Required(O, "-o"));
  return 0;
}

int Gallery(const TOptions& O) {
  // The default cell is 96x72. A given --size must lie between 16x12 and 1024x768.
  int W = 96, H = 72;
  if (auto It = O.find("--size"); It != O.end() && (std::sscanf(It->second.c_str(), "%dx%d", &W, &H) != 2 || W < 16 ||
                                                    H < 12 || W > 1024 || H > 768))
    throw TUsageError("--size needs WxH between 16x12 and 1024x768");
  const int Progresses[] = {25, 50, 75};
  const int PerRow = 8, Label = 16, Gap = 6;
  // With 96x72, CellW is 290 (three frames and two 1-pixel gaps) and CellH is 88. The sheet, 8 per
  // row and 16 rows for 128 styles, is 8*296+6 = 2374 by 16*94+6 = 1510.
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
    // Style 9 lands in column 1 of row 1.
    const int X0 = Gap + (Style % PerRow) * (CellW + Gap), Y0 = Gap + (Style / PerRow) * (CellH + Gap);
    Painter.drawText(X0, Y0, CellW, Label, Qt::AlignLeft | Qt::AlignVCenter, QString("%1   (25, 50, 75 %)").arg(Style));
    for (int I = 0; I < 3; ++I) {
      // The generator is reseeded with the style number for each frame, so a style's three frames
      // start from the same sequence and the sheet is the same on every run.
      TRandom Random(static_cast<uint32_t>(Style));
      ComposeTransitionFrame(Old, New, Style, Progresses[I], 4, Random, Screen);
      // The step of W+1 leaves the one-pixel gap counted in CellW.
      Painter.drawImage(X0 + I * (W + 1), Y0 + Label, ToImage(Screen));
    }
  }
  // Painting is ended before the sheet is saved, so the saved image holds all the drawing.
  Painter.end();
  Save(Sheet, Required(O, "-o"));
  return 0;
}

int Image(const TOptions& O) {
  TBitmap Picture;
  // The picture file is the positional argument, stored under the empty key.
  LoadPicture(Required(O, ""), Picture);
  if (Picture.Empty()) throw std::runtime_error("the picture is empty");
  Save(ToImage(Picture), Required(O, "-o"));
  return 0;
}

int Background(const TOptions& O) {
  const TScreenSize S = Size(O);
  TBitmap Canvas(S.Width, S.Height);
  Canvas.Fill(RGBPixel(0, 0, 0));
  // The painter draws into Canvas at the given size.
  TBackground Painter(Canvas, S.Width, S.Height);
  // The order the player sets them in; each real change repaints.
  Painter.SetMode(static_cast<uint8_t>(Number(O, "--mode", 0, 0, 255)));
  // Begin defaults to white (0xFFFFFF) and end to black, in the 0x00BBGGRR layout.
  Painter.SetBeginColor(Word(O, "--begin", 0xFFFFFF));
  Painter.SetEndColor(Word(O, "--end", 0));
  Painter.SetColor(Word(O, "--color", 0));
  Painter.SetDirection(static_cast<uint8_t>(Number(O, "--direction", 0, 0, 255)));
  // The picture mode, default 1, is set only when a picture is given.
  if (O.count("--picture")) {
    Painter.SetPictureFile(O.at("--picture"));
    Painter.SetPictureMode(static_cast<uint8_t>(Number(O, "--picture-mode", 1, 0, 255)));
  }
  Painter.Paint();
  Save(ToImage(Canvas), Required(O, "-o"));
  return 0;
}

int Compose(const TOptions& O) {
  const TScreenSize S = Size(O);
  // Black unless --background gives a PNG of exactly the frame's size.
  TBitmap Background(S.Width, S.Height);
  Background.Fill(RGBPixel(0, 0, 0));
  if (O.count("--background")) {
    const TBitmap Given = Load(O.at("--background"));
    if (Given.Width() != S.Width || Given.Height() != S.Height)
      throw std::runtime_error("the background must have the frame's size");
    Background = Given;
  }
  TSingleFile Package;  // settings of the composition, as a package holds them
  // The three flags become 1 or 0 in the package fields that hold these settings.
  Package.ImageEnlargeFit = O.count("--fit") ? 1 : 0;
  Package.ImageTile = O.count("--tile") ? 1 : 0;
  Package.ImageRandomPosition = O.count("--random") ? 1 : 0;
  TItemRecord Item;
  Item.Kind = ikImage;
  Item.Location = kLocationOutsideFile;
  Item.FileName = Required(O, "");
  TRandom Random(static_cast<uint32_t>(Number(O, "--seed", 1, 0, INT32_MAX)));
  TImagePreparer Preparer({&Package, "", ""});
  TBitmap Frame;
  // A negative result counts as failure. The callback passed always answers 0.
  if (Preparer.PrepareImage(Item, Background, Random, Frame, [] { return 0u; }) < 0)
    throw std::runtime_error("cannot prepare " + Item.FileName);
  Save(ToImage(Frame), Required(O, "-o"));
  return 0;
}

int Swf(const TOptions& O) {
  // 0 by 0 asks RenderSwfFrame for the movie's own size.
  int32_t Width = 0, Height = 0;
  if (O.count("--size")) {
    const TScreenSize S = Size(O);
    Width = S.Width;
    Height = S.Height;
  }
  std::optional<swf::TSwfQuality> Quality;
  if (const auto It = O.find("--quality"); It != O.end()) {
    // A name outside this table leaves Quality empty, which is refused below.
    static const std::pair<const char*, swf::TSwfQuality> kQualities[] = {{"low", swf::TSwfQuality::Low},
                                                                          {"medium", swf::TSwfQuality::Medium},
                                                                          {"high", swf::TSwfQuality::High},
                                                                          {"best", swf::TSwfQuality::Best}};
    for (const auto& [Name, Value] : kQualities)
      if (It->second == Name) Quality = Value;
    if (!Quality) throw TUsageError("--quality needs low, medium, high or best");
  }
  // The frame defaults to 0, the movie's first.
  const QImage Image = RenderSwfFrame(Required(O, ""), Number(O, "--frame", 0, 0, INT32_MAX), Width, Height, Quality);
  Save(Image, Required(O, "-o"));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Help and version come before the toolkit starts: they need none of it.
  const std::string Command = argc > 1 ? argv[1] : "";
  // Help is honoured anywhere after a known command, so "gallery -o x.png -h" prints usage and
  // exits 0 before any option is checked. After an unknown command, -h is not looked for.
  if (Command == "--help" || Command == "-h" ||
      (kCommandOptions.count(Command) && std::any_of(argv + 2, argv + argc, [](const char* A) {
         return std::string(A) == "--help" || std::string(A) == "-h";
       }))) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (Command == "--version") {
    std::puts("kinora-render " KINORA_VERSION);
    return 0;
  }
  // Text needs the toolkit's font machinery, but never a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The toolkit sees only the program's name: it would take options such as
  // --style out of the command line for itself.
  int ToolkitArgc = 1;
  // QGuiApplication keeps a reference to argc, so ToolkitArgc must outlive App. The array ends in
  // nullptr, as argv does.
  char* ToolkitArgv[] = {argv[0], nullptr};
  QGuiApplication App(ToolkitArgc, ToolkitArgv);
  try {
    if (Command == "transition") return Transition(Options(argc, argv));
    if (Command == "gallery") return Gallery(Options(argc, argv));
    if (Command == "image") return Image(Options(argc, argv));
    if (Command == "background") return Background(Options(argc, argv));
    if (Command == "compose") return Compose(Options(argc, argv));
    if (Command == "swf") return Swf(Options(argc, argv));
    // With no command at all, only the usage text is printed.
    if (!Command.empty()) std::fprintf(stderr, "kinora-render: unknown command '%s'\n", Command.c_str());
    std::fputs(kUsage, stderr);
  } catch (const TUsageError& E) {
    // Usage errors print the message and the usage, other errors only the message; both fall
    // through to exit status 1.
    std::fprintf(stderr, "kinora-render: %s\n%s", E.what(), kUsage);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "kinora-render: %s\n", E.what());
  }
  return 1;
}
