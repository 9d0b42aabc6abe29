#pragma once
// The movie's bitmaps as the toolkit's images, and their colour-transformed
// copies, each made once and kept.

#include <QImage>
#include <map>
#include <utility>

#include "SwfModel.h"

namespace kinora::swf {

class TSwfImageCache {
 public:
  // A null image when the bitmap's pixels do not match its size.
  const QImage& Image(const TSwfBitmap& Bitmap);
  const QImage& Transformed(const TSwfBitmap& Bitmap, const TSwfColorTransform& Transform);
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
};

// Every pixel through the transform, straight (not premultiplied) colours.
QImage TransformImage(const QImage& Source, const TSwfColorTransform& Transform);

}  // namespace kinora::swf
