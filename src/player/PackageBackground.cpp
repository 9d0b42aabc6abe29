/*
 * Paints a package's background settings onto a bitmap of the requested size. A picture stored
 * inside the package is first extracted to the temporary folder, and that copy is deleted once the
 * painter has used it.
 */
#include "PackageBackground.h"

#include <unistd.h>

#include "background/Background.h"
#include "package/SafeName.h"

namespace kinora {

void PaintPackageBackground(TScreenSaverFile& Package, const std::string& PackageFileName,
                            const std::string& TempFolder, int32_t Width, int32_t Height, TBitmap& Canvas) {
  Canvas.SetSize(Width, Height);
  TBackground Painter(Canvas, Width, Height);
  Painter.SetMode(Package.BackgroundMode);
  Painter.SetBeginColor(Package.GradientBeginColor);
  Painter.SetEndColor(Package.GradientEndColor);
  Painter.SetColor(Package.BackgroundColor);
  Painter.SetDirection(Package.GradientDirection);
  std::string Extracted;  // the temporary copy, removed below
  if (!Package.BackgroundPicture.empty()) {
    // A position of -1 means the picture is an outside file used by its stored name. Any other
    // value is where the picture sits inside the package file. Only in that case is Extracted
    // filled, so only the extracted copy is unlinked.
    if (Package.BackgroundPicturePosition == -1) {
      Painter.SetPictureFile(Package.BackgroundPicture);
    } else {
      Package.ExtractToFile(PackageFileName, ExtractionPath(TempFolder, Package.BackgroundPicture), Extracted,
                            Package.BackgroundPictureSize, Package.BackgroundPicturePosition);
      Painter.SetPictureFile(Extracted);
    }
    Painter.SetPictureMode(Package.BackgroundPictureMode);
  }
  Painter.Paint();
  if (!Extracted.empty()) ::unlink(Extracted.c_str());
}

}  // namespace kinora
