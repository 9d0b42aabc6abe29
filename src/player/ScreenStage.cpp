/*
 * Presents one screen's geometry as the show's stage and forwards that screen's geometry changes
 * to OnChange. FScreen is a QPointer, so once the screen object is destroyed, Size and Origin
 * return empty values.
 */
#include "ScreenStage.h"

#include <QGuiApplication>

namespace kinora {

TScreenStage::TScreenStage(QScreen* Screen) : FScreen(Screen != nullptr ? Screen : QGuiApplication::primaryScreen()) {
  if (FScreen != nullptr)
    FGeometryChanged = QObject::connect(FScreen, &QScreen::geometryChanged, [this] {
      if (OnChange) OnChange();
    });
}

// The lambda captures this without a context object, so only this explicit disconnect ends the
// connection before the screen itself goes away.
TScreenStage::~TScreenStage() { QObject::disconnect(FGeometryChanged); }

TScreenSize TScreenStage::Size() const {
  if (FScreen == nullptr) return {};
  const QSize S = FScreen->geometry().size();
  return {S.width(), S.height()};
}

TPoint TScreenStage::Origin() const {
  if (FScreen == nullptr) return {};
  const QPoint P = FScreen->geometry().topLeft();
  return {P.x(), P.y()};
}

}  // namespace kinora
