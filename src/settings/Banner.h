#pragma once
// The banner picture of the settings dialog: kept in the package, or a file
// beside the program.

#include <QImage>
#include <string>

namespace kinora {

class TScreenSaverFile;

// The banner of Package. One kept in the package is copied out under a safe
// name into TempFolder (a private folder of ours), read and deleted at once;
// otherwise a file BannerPicture names beside the program (ProgramFolder) is
// read. A null image when the package names no banner or when it cannot be
// read or decoded: the dialog then shows none and says nothing.
QImage LoadBanner(TScreenSaverFile& Package, const std::string& PackageFileName, const std::string& TempFolder,
                  const std::string& ProgramFolder);

}  // namespace kinora
