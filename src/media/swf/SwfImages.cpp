#include "SwfImages.h"

#include "SwfBrushes.h"

namespace kinora::swf {

namespace {

// Tinted and flipped images are copies: fading or tinting bitmaps makes one
// for every step of the effect, and a movie can ask for many of large
// bitmaps. Each kind starts over past a count or a number of pixels.
constexpr size_t kMaxDerived = 64;
constexpr uint64_t kMaxDerivedPixels = 32u << 20;

// Room for a copy of Source in Cache, whose copies hold Pixels.
template <typename TCache>
void MakeRoom(TCache& Cache, uint64_t& Pixels, const QImage& Source) {
  const uint64_t More = static_cast<uint64_t>(Source.width()) * static_cast<uint64_t>(Source.height());
  if (Cache.size() >= kMaxDerived || Pixels + More > kMaxDerivedPixels) {
    Cache.clear();
    Pixels = 0;
  }
  Pixels += More;
}

// The image reads the bitmap's own pixels (the same premultiplied 32-bit
// layout) instead of copying them: a video movie defines a new bitmap every
// frame, and a copy of each kept here would double what the movie holds.
// The movie outlives the cache (the renderer drops both together), and the
// painter only reads the image.
QImage ToImage(const TSwfBitmap& Bitmap) {
  const auto Pixels = static_cast<uint64_t>(Bitmap.Width) * static_cast<uint64_t>(Bitmap.Height);
  if (Bitmap.Width <= 0 || Bitmap.Height <= 0 || Bitmap.Pixels.size() < Pixels) return {};
  return QImage(reinterpret_cast<const uchar*>(Bitmap.Pixels.data()), Bitmap.Width, Bitmap.Height,
                static_cast<qsizetype>(Bitmap.Width) * static_cast<qsizetype>(sizeof(uint32_t)),
                QImage::Format_ARGB32_Premultiplied);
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
  const QImage& Source = Image(Bitmap);
  MakeRoom(FTransformed, FTransformedPixels, Source);
  return FTransformed.emplace(Key, TransformImage(Source, T)).first->second;
}

const QImage& TSwfImageCache::UpsideDown(const QImage& Image) {
  const auto Found = FUpsideDown.find(Image.cacheKey());
  if (Found != FUpsideDown.end()) return Found->second;
  MakeRoom(FUpsideDown, FUpsideDownPixels, Image);
  return FUpsideDown.emplace(Image.cacheKey(), Image.mirrored(false, true)).first->second;
}

void TSwfImageCache::Clear() {
  FImages.clear();
  FTransformed.clear();
  FUpsideDown.clear();
  FTransformedPixels = FUpsideDownPixels = 0;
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
