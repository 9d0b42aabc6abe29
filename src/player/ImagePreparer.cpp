#include "ImagePreparer.h"

#include "graphics/Resample.h"
#include "graphics/pictures/Jpeg.h"
#include "graphics/pictures/Picture.h"
#include "package/FileFound.h"
#include "package/SafeName.h"

namespace kinora {

TPictureSize TImagePreparer::LoadSource(const TItemRecord& Item, const TDecodeHint& Hint) {
  if (Item.Location == kLocationOutsideFile) {
    if (FileFound(Item.FileName)) return LoadPicture(Item.FileName, FPicture, Hint);
    // A missing outside file shows as a black screen.
    FPicture.SetSize(Hint.BoxWidth, Hint.BoxHeight);
    FPicture.Fill(RGBPixel(0, 0, 0));
    return {FPicture.Width(), FPicture.Height()};
  }
  if (Item.Location == kLocationProgramFolder)
    return LoadPicture(ProgramFolderFile(FSource.ProgramFolder, Item.FileName), FPicture, Hint);
  if (!FSource.Package->LoadToStream(FSource.PackageFileName, FData, Item.Size, Item.Location))
    throw EPictureError("the picture's data lie outside the package file");
  return DecodeJpeg(FData, FPicture, Hint);
}

TImageLayout TImagePreparer::LayoutOf(const TScreenSaverFile& P) {
  return {P.ImageEnlargeFit != 0, P.ImageTile != 0, P.ImageRandomPosition != 0};
}

TPrepareStatus TImagePreparer::PrepareFrame(const TItemRecord& Item, const TBitmap& Background,
                                            const TImageLayout& Layout, TRandom& Random, TBitmap& Frame,
                                            const TCancelCheck& Cancelled) {
  const auto Abandoned = [&] { return Cancelled && Cancelled(); };
  try {
    const int32_t SW = Background.Width(), SH = Background.Height();
    // A picture that will be fitted to the screen may be decoded smaller;
    // its fitted size still comes from the size it is stored at.
    const TPictureSize Stored = LoadSource(Item, TDecodeHint{Layout.EnlargeFit, SW, SH});
    if (Abandoned()) return TPrepareStatus::psCancelled;
    const TRect Size = ScaledImageRect(Stored.Width, Stored.Height, Layout, SW, SH);
    FScaled.SetSize(Size.Width(), Size.Height());
    ResampleImage(FPicture, FScaled);
    if (Abandoned()) return TPrepareStatus::psCancelled;
    ComposeImageFrame(Background, FScaled, Layout, Random, FFrame);
  } catch (const std::exception&) {
    return TPrepareStatus::psFailed;  // unreadable file or format, damaged data, no memory: the caller falls back
  }
  std::swap(Frame, FFrame);
  return TPrepareStatus::psOk;
}

int32_t TImagePreparer::PrepareImage(const TItemRecord& Item, const TBitmap& Background, TRandom& Random,
                                     TBitmap& Frame, const std::function<uint32_t()>& Tick) {
  const uint32_t Start = Tick();
  if (PrepareFrame(Item, Background, LayoutOf(*FSource.Package), Random, Frame) != TPrepareStatus::psOk) return -1;
  return RemainingDisplayTime(Tick() - Start, FSource.Package->ImageInterval);
}

}  // namespace kinora
