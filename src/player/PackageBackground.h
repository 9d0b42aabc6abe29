#pragma once
// The player's painted background: the package's background settings
// applied to a screen-sized bitmap, with a picture embedded in the package
// extracted to the temporary folder for the painter and removed after.

#include <string>

#include "graphics/Bitmap.h"
#include "package/ScreenSaverFile.h"

namespace kinora {

// Sizes Canvas to Width x Height and paints it once. Throws EFileError when
// the package file cannot be opened or the temporary copy cannot be made.
void PaintPackageBackground(TScreenSaverFile& Package, const std::string& PackageFileName,
                            const std::string& TempFolder, int32_t Width, int32_t Height, TBitmap& Canvas);

}  // namespace kinora
