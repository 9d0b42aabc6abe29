#include "SwfRenderer.h"

#include <cmath>

namespace kinora::swf {

void TSwfRenderer::Render(QPainter& Painter, const TSwfTimeline& Timeline, const QRectF& Target,
                          std::optional<QColor> Background) {
  // The picture is made at the device's resolution, so that a scaled or
  // high-density painter gets every device pixel drawn rather than stretched.
  const QRectF Device = Painter.deviceTransform().mapRect(Target);
  const int Width = static_cast<int>(std::lround(Device.width())),
            Height = static_cast<int>(std::lround(Device.height()));
  if (Width <= 0 || Height <= 0) return;
  if (FImage.width() != Width || FImage.height() != Height) {
    FImage = QImage(Width, Height, QImage::Format_ARGB32_Premultiplied);
    if (FImage.isNull()) return;  // out of memory: nothing drawn rather than a crash
  }
  std::optional<TSwfColor> Ground;
  if (Background) {
    const QColor C = Background->toRgb();
    Ground = TSwfColor{static_cast<uint8_t>(C.red()), static_cast<uint8_t>(C.green()), static_cast<uint8_t>(C.blue()),
                       static_cast<uint8_t>(C.alpha())};
  }
  const TRasterTarget Pixels{reinterpret_cast<uint32_t*>(FImage.bits()), Width, Height,
                             static_cast<ptrdiff_t>(FImage.bytesPerLine() / 4)};
  FRaster.Render(Pixels, Timeline, Ground, FQuality);
  Painter.drawImage(Target, FImage);
}

void TSwfRenderer::Clear() {
  FRaster.Clear();
  FImage = QImage();
}

}  // namespace kinora::swf
