#include "Banner.h"

#include <unistd.h>

#include <exception>

#include "graphics/pictures/Picture.h"
#include "package/SafeName.h"
#include "package/ScreenSaverFile.h"

namespace kinora {
namespace {

// The banner is decoration: whatever keeps a picture from being read (a
// missing or damaged file, a format without a decoder, a size too large to
// hold) leaves the dialog without one.
QImage DecodeBanner(const std::string& FileName) {
  TBitmap Bitmap;
  try {
    LoadPicture(FileName, Bitmap);
  } catch (const std::exception&) {
    return {};
  }
  if (Bitmap.Empty()) return {};
  QImage Image(Bitmap.Width(), Bitmap.Height(), QImage::Format_RGB32);
  for (int32_t Y = 0; Y < Bitmap.Height(); ++Y) {
    const TPixel* From = Bitmap.Scanline(Y);
    auto* To = reinterpret_cast<QRgb*>(Image.scanLine(Y));
    for (int32_t X = 0; X < Bitmap.Width(); ++X) To[X] = 0xFF000000u | From[X];
  }
  return Image;
}

// Removes the extracted copy however reading it ends.
class TRemoveOnExit {
 public:
  explicit TRemoveOnExit(std::string FileName) : FFileName(std::move(FileName)) {}
  TRemoveOnExit(const TRemoveOnExit&) = delete;
  TRemoveOnExit& operator=(const TRemoveOnExit&) = delete;
  ~TRemoveOnExit() { ::unlink(FFileName.c_str()); }

 private:
  std::string FFileName;
};

QImage EmbeddedBanner(TScreenSaverFile& Package, const std::string& PackageFileName, const std::string& TempFolder) {
  const std::string Dest = ExtractionPath(TempFolder, Package.BannerPicture);
  const TRemoveOnExit Remove(Dest);
  std::string Extracted;
  try {
    Package.ExtractToFile(PackageFileName, Dest, Extracted, Package.BannerPictureSize, Package.BannerPicturePosition);
  } catch (const std::exception&) {
    return {};
  }
  if (Extracted.empty()) return {};
  return DecodeBanner(Extracted);
}

}  // namespace

QImage LoadBanner(TScreenSaverFile& Package, const std::string& PackageFileName, const std::string& TempFolder,
                  const std::string& ProgramFolder) {
  if (Package.BannerPicturePosition != kLocationOutsideFile)
    return EmbeddedBanner(Package, PackageFileName, TempFolder);
  if (Package.BannerPicture.empty()) return {};
  return DecodeBanner(ProgramFolderFile(ProgramFolder, Package.BannerPicture));
}

}  // namespace kinora
