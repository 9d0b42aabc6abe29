#include "ImagePreparer.h"

#include "graphics/Resample.h"
#include "graphics/pictures/Jpeg.h"
#include "graphics/pictures/Picture.h"
#include "package/FileFound.h"
#include "package/SafeName.h"

namespace kinora {

void TImagePreparer::LoadSource(const TItemRecord& Item, const TDecodeHint& Hint) {
  if (Item.Location == kLocationOutsideFile) {
    if (FileFound(Item.FileName)) {
      LoadPicture(Item.FileName, FPicture, Hint);
    } else {
      // A missing outside file shows as a black screen.
      FPicture.SetSize(Hint.BoxWidth, Hint.BoxHeight);
      FPicture.Fill(RGBPixel(0, 0, 0));
    }
    return;
  }
  if (Item.Location == kLocationProgramFolder) {
    LoadPicture(ProgramFolderFile(FSource.ProgramFolder, Item.FileName), FPicture, Hint);
    return;
  }
  if (!FSource.Package->LoadToStream(FSource.PackageFileName, FData, Item.Size, Item.Location))
    throw EPictureError("the picture's data lie outside the package file");
  DecodeJpeg(FData, FPicture, Hint);
}

int32_t TImagePreparer::PrepareImage(const TItemRecord& Item, const TBitmap& Background, TRandom& Random,
                                     TBitmap& Frame, const std::function<uint32_t()>& Tick) {
  const uint32_t Start = Tick();
  const TScreenSaverFile& P = *FSource.Package;
  const TImageLayout Layout{P.ImageEnlargeFit != 0, P.ImageTile != 0, P.ImageRandomPosition != 0};
  try {
    const int32_t SW = Background.Width(), SH = Background.Height();
    // A picture that will be fitted to the screen may be decoded smaller;
    // its fitted size still comes from the size it is stored at.
    const TDecodeHint Hint{Layout.EnlargeFit, SW, SH};
    LoadSource(Item, Hint);
    const int32_t W = Hint.NaturalWidth > 0 ? Hint.NaturalWidth : FPicture.Width();
    const int32_t H = Hint.NaturalHeight > 0 ? Hint.NaturalHeight : FPicture.Height();
    const TRect Size = ScaledImageRect(W, H, Layout, SW, SH);
    FScaled.SetSize(Size.Width(), Size.Height());
    ResampleImage(FPicture, FScaled);
    ComposeImageFrame(Background, FScaled, Layout, Random, FFrame);
  } catch (const std::exception&) {
    return -1;  // unreadable file or format, damaged data, no memory: the caller falls back
  }
  std::swap(Frame, FFrame);
  return RemainingDisplayTime(Tick() - Start, P.ImageInterval);
}

}  // namespace kinora
