#pragma once
#include <string>

#include "package/ScreenSaverFile.h"

namespace kinora::pkg {

// Opens FileName as a standalone package when it starts with the settings
// signature, else as a package appended to a file. Every record is kept,
// missing outside files included. Throws EToolError with the reason when
// there is no readable package.
void OpenPackage(TScreenSaverFile& Package, const std::string& FileName, bool Writable);

bool IsAttached(const TScreenSaverFile& Package);

}  // namespace kinora::pkg
