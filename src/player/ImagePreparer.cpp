#include "ImagePreparer.h"

#include "graphics/Resample.h"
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
  // Packages made on Windows embed JPEG only, but any format we read may be
  // embedded; the data carry no name, so their signature tells.
  return LoadPictureBySignature(FData, FPicture, Hint);
}

size_t TImagePreparer::RetainedBytes() const {
  return FPicture.CapacityBytes() + FScaled.CapacityBytes() + FFrame.CapacityBytes() + FData.capacity();
}

// Buffers are kept for the next picture so it needs no fresh memory, but one
// huge picture must not hold its memory for the rest of the show: a buffer
// larger than the limit is given back. A buffer's size was set for this
// picture, so a buffer within the limit never holds more than the limit.
void TImagePreparer::ReleaseOversized(size_t LimitBytes) {
  for (TBitmap* Bitmap : {&FPicture, &FScaled, &FFrame})
    if (Bitmap->CapacityBytes() > LimitBytes) *Bitmap = TBitmap();
  if (FData.capacity() > LimitBytes) std::vector<uint8_t>().swap(FData);
}

TImageLayout TImagePreparer::LayoutOf(const TScreenSaverFile& P) {
  return {P.ImageEnlargeFit != 0, P.ImageTile != 0, P.ImageRandomPosition != 0};
}

TPrepareStatus TImagePreparer::PrepareFrame(const TItemRecord& Item, const TBitmap& Background,
                                            const TImageLayout& Layout, TRandom& Random, TBitmap& Frame,
                                            const TCancelCheck& Cancelled) {
  const auto Abandoned = [&] { return Cancelled && Cancelled(); };
  // Four times the frame: a JPEG fitted to the screen is decoded at the
  // strongest reduction still as large as its fit, so at less than twice the
  // fit in each direction; such pictures, the bulk of a show, keep reusing
  // the buffers. Larger ones (a picture shown at its own size, formats
  // decoded in full) give their memory back.
  const size_t Limit =
      4 * static_cast<size_t>(Background.Width()) * static_cast<size_t>(Background.Height()) * sizeof(TPixel);
  const TPrepareStatus Status = Compose(Item, Background, Layout, Random, Abandoned);
  ReleaseOversized(Limit);
  if (Status == TPrepareStatus::psOk) std::swap(Frame, FFrame);
  return Status;
}

TPrepareStatus TImagePreparer::Compose(const TItemRecord& Item, const TBitmap& Background, const TImageLayout& Layout,
                                       TRandom& Random, const std::function<bool()>& Abandoned) {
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
  return TPrepareStatus::psOk;
}

int32_t TImagePreparer::PrepareImage(const TItemRecord& Item, const TBitmap& Background, TRandom& Random,
                                     TBitmap& Frame, const std::function<uint32_t()>& Tick) {
  const uint32_t Start = Tick();
  if (PrepareFrame(Item, Background, LayoutOf(*FSource.Package), Random, Frame) != TPrepareStatus::psOk) return -1;
  return RemainingDisplayTime(Tick() - Start, FSource.Package->ImageInterval);
}

}  // namespace kinora
