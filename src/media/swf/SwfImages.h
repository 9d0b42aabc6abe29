#pragma once
// The movie's bitmaps as the toolkit's images, and their colour-transformed
// copies, each made once and kept. The plain images read the bitmaps' pixels
// where they are: a bitmap must outlive its entry (Clear before the movie
// goes).

#include <QImage>
#include <cstdint>
#include <map>
#include <utility>

#include "SwfModel.h"

namespace kinora::swf {

class TSwfImageCache {
 public:
  // A null image when the bitmap's pixels do not match its size.
  const QImage& Image(const TSwfBitmap& Bitmap);
  const QImage& Transformed(const TSwfBitmap& Bitmap, const TSwfColorTransform& Transform);
  // The image turned upside down, for transforms that flip it vertically
  // (the toolkit's scaled drawing misreads a flipped image).
  const QImage& UpsideDown(const QImage& Image);
  void Clear();

 private:
  struct TKey {
    const TSwfBitmap* Bitmap;
    double Mul[4];
    int32_t Add[4];
    auto operator<=>(const TKey&) const = default;
  };
  std::map<const TSwfBitmap*, QImage> FImages;
  std::map<TKey, QImage> FTransformed;
  std::map<qint64, QImage> FUpsideDown;  // by the source image's cache key
  uint64_t FTransformedPixels = 0, FUpsideDownPixels = 0;
};

// Every pixel through the transform, straight (not premultiplied) colours.
QImage TransformImage(const QImage& Source, const TSwfColorTransform& Transform);

}  // namespace kinora::swf
