#include "ScreenBackdrops.h"

#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

#include "PackageBackground.h"
#include "graphics/Bitmap.h"
#include "package/FileStream.h"
#include "package/ScreenSaverFile.h"
#include "platform/BitmapImage.h"

namespace kinora {

namespace {

// A frameless window over one screen, painting a background bitmap.
class TBackdropWindow : public QWidget {
 public:
  explicit TBackdropWindow(QScreen* Screen)
      : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Backdrop"));
    // Closing the show's window ends the program, whatever backdrops remain.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::BlankCursor);
    setScreen(Screen);
  }

  void Place(const QRect& Geometry, TBitmap Background) {
    FBackground = std::move(Background);
    setGeometry(Geometry);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter Painter(this);
    PaintWindowBackground(Painter, rect(), &FBackground);
  }

 private:
  TBitmap FBackground;
};

}  // namespace

TScreenBackdrops::TScreenBackdrops(TScreenSaverFile& Package, std::string PackageFileName, std::string TempFolder,
                                   QScreen* ShowScreen)
    : FPackage(Package),
      FPackageFileName(std::move(PackageFileName)),
      FTempFolder(std::move(TempFolder)),
      FShowScreen(ShowScreen) {
  for (QScreen* Screen : QGuiApplication::screens()) Cover(Screen);
  connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* Screen) { Cover(Screen); });
  connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this](QScreen* Screen) { Uncover(Screen); });
}

TScreenBackdrops::~TScreenBackdrops() = default;

void TScreenBackdrops::CloseAll() {
  disconnect(qGuiApp, nullptr, this, nullptr);
  FWindows.clear();
}

// The package's background at the screen's size; black when its picture
// cannot be read, as the show's own window does.
static TBitmap PaintedBackground(TScreenSaverFile& Package, const std::string& PackageFileName,
                                 const std::string& TempFolder, QSize Size) {
  TBitmap Background;
  try {
    PaintPackageBackground(Package, PackageFileName, TempFolder, Size.width(), Size.height(), Background);
  } catch (const EFileError&) {
    Background = TBitmap();
  }
  return Background;
}

void TScreenBackdrops::Cover(QScreen* Screen) {
  if (Screen == nullptr || Screen == FShowScreen || FWindows.count(Screen) != 0) return;
  auto Window = std::make_unique<TBackdropWindow>(Screen);
  TBackdropWindow* Raw = Window.get();
  auto Place = [this, Screen, Raw] {
    const QRect Geometry = Screen->geometry();
    Raw->Place(Geometry, PaintedBackground(FPackage, FPackageFileName, FTempFolder, Geometry.size()));
  };
  Place();
  Window->show();
  // A screen that changes its size or place gets its backdrop moved and
  // painted again.
  connect(Screen, &QScreen::geometryChanged, Raw, Place);
  FWindows[Screen] = std::move(Window);
}

void TScreenBackdrops::Uncover(QScreen* Screen) { FWindows.erase(Screen); }

}  // namespace kinora
