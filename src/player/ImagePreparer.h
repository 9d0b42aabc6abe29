#pragma once
// Prepares the frame of an image item: loads the picture (an outside file
// by its extension, or JPEG data embedded in the package), scales it with
// the linear filter and composes it on the background. Its bitmaps and
// buffers live from picture to picture, so a show does not touch fresh
// memory for every image.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ImageFrame.h"
#include "graphics/pictures/Picture.h"
#include "package/ScreenSaverFile.h"

namespace kinora {

struct TImageSource {
  TScreenSaverFile* Package = nullptr;  // settings and LoadToStream
  std::string PackageFileName;          // where embedded data lie
  std::string ProgramFolder;            // files an item names in the program's folder
};

class TImagePreparer {
 public:
  explicit TImagePreparer(TImageSource Source) : FSource(std::move(Source)) {}

  // Composes Item's frame into Frame on a copy of Background (screen-sized)
  // and returns the milliseconds the image should still stand, or -1 when
  // the picture could not be prepared (Frame is then unchanged). Tick is
  // the millisecond clock the preparation time is measured with.
  int32_t PrepareImage(const TItemRecord& Item, const TBitmap& Background, TRandom& Random, TBitmap& Frame,
                       const std::function<uint32_t()>& Tick);

 private:
  void LoadSource(const TItemRecord& Item, const TDecodeHint& Hint);

  TImageSource FSource;
  TBitmap FPicture;  // the decoded picture
  TBitmap FScaled;   // the picture at its size on screen
  TBitmap FFrame;    // composed here first, so a failure leaves the caller's frame alone
  std::vector<uint8_t> FData;
};

}  // namespace kinora
