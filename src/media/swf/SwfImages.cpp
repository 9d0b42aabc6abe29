#include "SwfImages.h"

#include <cstring>

#include "SwfBrushes.h"

namespace kinora::swf {

namespace {

// Fading or tinting bitmaps makes a copy for every step of the effect.
constexpr size_t kMaxTransformed = 64;

QImage ToImage(const TSwfBitmap& Bitmap) {
  const auto Pixels = static_cast<uint64_t>(Bitmap.Width) * static_cast<uint64_t>(Bitmap.Height);
  if (Bitmap.Width <= 0 || Bitmap.Height <= 0 || Bitmap.Pixels.size() < Pixels) return {};
  QImage Image(Bitmap.Width, Bitmap.Height, QImage::Format_ARGB32_Premultiplied);
  if (Image.isNull()) return {};
  for (int32_t Y = 0; Y < Bitmap.Height; ++Y)
    std::memcpy(Image.scanLine(Y), Bitmap.Pixels.data() + static_cast<size_t>(Y) * Bitmap.Width,
                static_cast<size_t>(Bitmap.Width) * sizeof(uint32_t));
  return Image;
}

}  // namespace

const QImage& TSwfImageCache::Image(const TSwfBitmap& Bitmap) {
  const auto [It, Added] = FImages.try_emplace(&Bitmap);
  if (Added) It->second = ToImage(Bitmap);
  return It->second;
}

const QImage& TSwfImageCache::Transformed(const TSwfBitmap& Bitmap, const TSwfColorTransform& T) {
  const TKey Key{&Bitmap, {T.RMul, T.GMul, T.BMul, T.AMul}, {T.RAdd, T.GAdd, T.BAdd, T.AAdd}};
  const auto Found = FTransformed.find(Key);
  if (Found != FTransformed.end()) return Found->second;
  if (FTransformed.size() >= kMaxTransformed) FTransformed.clear();
  return FTransformed.emplace(Key, TransformImage(Image(Bitmap), T)).first->second;
}

void TSwfImageCache::Clear() {
  FImages.clear();
  FTransformed.clear();
}

QImage TransformImage(const QImage& Source, const TSwfColorTransform& Transform) {
  if (Source.isNull()) return {};
  QImage Straight = Source.convertToFormat(QImage::Format_ARGB32);
  for (int Y = 0; Y < Straight.height(); ++Y) {
    auto* Row = reinterpret_cast<QRgb*>(Straight.scanLine(Y));
    for (int X = 0; X < Straight.width(); ++X) {
      const QRgb P = Row[X];
      const TSwfColor C = Apply(Transform, TSwfColor{static_cast<uint8_t>(qRed(P)), static_cast<uint8_t>(qGreen(P)),
                                                     static_cast<uint8_t>(qBlue(P)), static_cast<uint8_t>(qAlpha(P))});
      Row[X] = qRgba(C.R, C.G, C.B, C.A);
    }
  }
  return Straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace kinora::swf
