#pragma once
// Prepares the frame of an image item: loads the picture (an outside file
// by its extension, or data embedded in the package by their signature),
// scales it with the linear filter and composes it on the background. Its
// bitmaps and buffers live from picture to picture, so a show does not
// touch fresh memory for every image; those that grew past four times the
// frame's size for one huge picture are released after it. One preparer
// belongs to one thread at a time.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ImageFrame.h"
#include "graphics/pictures/Picture.h"
#include "package/ScreenSaverFile.h"

namespace kinora {

struct TImageSource {
  TScreenSaverFile* Package = nullptr;  // settings and LoadToStream (any thread)
  std::string PackageFileName;          // where embedded data lie: the open package's own descriptor when it is
                                        // the package's FileName, so they read after the file's name is gone
  std::string ProgramFolder;            // files an item names in the program's folder
};

enum class TPrepareStatus { psOk, psFailed, psCancelled };

// Asked between the steps of a preparation; true abandons it.
using TCancelCheck = std::function<bool()>;

class TImagePreparer {
 public:
  explicit TImagePreparer(TImageSource Source) : FSource(std::move(Source)) {}

  // Composes Item's frame into Frame on a copy of Background (screen-sized)
  // and returns the milliseconds the image should still stand, or -1 when
  // the picture could not be prepared (Frame is then unchanged). Tick is
  // the millisecond clock the preparation time is measured with.
  int32_t PrepareImage(const TItemRecord& Item, const TBitmap& Background, TRandom& Random, TBitmap& Frame,
                       const std::function<uint32_t()>& Tick);

  // The same without the timing, with the layout given: Frame receives the
  // composed frame only when the result is psOk.
  TPrepareStatus PrepareFrame(const TItemRecord& Item, const TBitmap& Background, const TImageLayout& Layout,
                              TRandom& Random, TBitmap& Frame, const TCancelCheck& Cancelled = {});

  // The layout Package's settings ask for.
  static TImageLayout LayoutOf(const TScreenSaverFile& Package);

  // The memory the preparer keeps for the next picture, in bytes.
  size_t RetainedBytes() const;

 private:
  TPictureSize LoadSource(const TItemRecord& Item, const TDecodeHint& Hint);
  TPrepareStatus Compose(const TItemRecord& Item, const TBitmap& Background, const TImageLayout& Layout,
                         TRandom& Random, const std::function<bool()>& Abandoned);
  void ReleaseOversized(size_t LimitBytes);

  TImageSource FSource;
  TBitmap FPicture;  // the decoded picture
  TBitmap FScaled;   // the picture at its size on screen
  TBitmap FFrame;    // composed here first, so a failure leaves the caller's frame alone
  std::vector<uint8_t> FData;
};

}  // namespace kinora
