#include "SwfRenderer.h"

#include <QPaintEngine>
#include <cmath>

namespace kinora::swf {

namespace {

std::optional<TSwfColor> ToSwfColor(const std::optional<QColor>& Colour) {
  if (!Colour) return std::nullopt;
  const QColor C = Colour->toRgb();
  return TSwfColor{static_cast<uint8_t>(C.red()), static_cast<uint8_t>(C.green()), static_cast<uint8_t>(C.blue()),
                   static_cast<uint8_t>(C.alpha())};
}

// Target in the pixels of the image the painter draws into, when the frame
// can be written there as the painter would have put it: the raster engine
// on an image of the rasterizer's layout, a plain translation onto whole
// pixels, the painter's own opacity and composition, and every pixel of the
// target inside the clips. The frame is opaque (it starts from the
// background), so the image's alpha stays whole.
std::optional<TRasterTarget> DirectTarget(QPainter& Painter, const QRectF& Target) {
  QPaintEngine* Engine = Painter.paintEngine();
  if (Engine == nullptr || Engine->type() != QPaintEngine::Raster) return std::nullopt;
  QPaintDevice* Device = Engine->paintDevice();
  if (Device == nullptr || Device->devType() != QInternal::Image) return std::nullopt;
  auto& Image = *static_cast<QImage*>(Device);
  if (Image.format() != QImage::Format_ARGB32_Premultiplied && Image.format() != QImage::Format_RGB32)
    return std::nullopt;
  if (Painter.opacity() != 1.0 || Painter.compositionMode() != QPainter::CompositionMode_SourceOver)
    return std::nullopt;
  const QTransform T = Painter.deviceTransform();
  if (T.type() > QTransform::TxTranslate) return std::nullopt;
  const QRectF Mapped = T.mapRect(Target);
  const QRect Pixels = Mapped.toAlignedRect();
  if (QRectF(Pixels) != Mapped || Pixels.isEmpty() || !Image.rect().contains(Pixels)) return std::nullopt;
  if (const QRegion System = Engine->systemClip(); !System.isEmpty() && (System & Pixels) != QRegion(Pixels))
    return std::nullopt;
  if (Painter.hasClipping()) {
    const QRegion Clip = T.map(Painter.clipRegion());
    if ((Clip & Pixels) != QRegion(Pixels)) return std::nullopt;
  }
  const auto Stride = static_cast<ptrdiff_t>(Image.bytesPerLine() / 4);
  uint32_t* Origin = reinterpret_cast<uint32_t*>(Image.bits()) + Pixels.y() * Stride + Pixels.x();
  return TRasterTarget{Origin, Pixels.width(), Pixels.height(), Stride};
}

}  // namespace

void TSwfRenderer::Render(QPainter& Painter, const TSwfTimeline& Timeline, const QRectF& Target,
                          std::optional<QColor> Background) {
  const bool Opaque = !Background || Background->alpha() == 255;
  if (const std::optional<TRasterTarget> Direct = Opaque ? DirectTarget(Painter, Target) : std::nullopt) {
    FImage = QImage();
    FRaster.Render(*Direct, Timeline, ToSwfColor(Background), FQuality);
    return;
  }
  RenderViaImage(Painter, Timeline, Target, ToSwfColor(Background));
}

void TSwfRenderer::RenderViaImage(QPainter& Painter, const TSwfTimeline& Timeline, const QRectF& Target,
                                  const std::optional<TSwfColor>& Background) {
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
  const TRasterTarget Pixels{reinterpret_cast<uint32_t*>(FImage.bits()), Width, Height,
                             static_cast<ptrdiff_t>(FImage.bytesPerLine() / 4)};
  FRaster.Render(Pixels, Timeline, Background, FQuality);
  Painter.drawImage(Target, FImage);
}

void TSwfRenderer::Clear() {
  FRaster.Clear();
  FImage = QImage();
}

}  // namespace kinora::swf
