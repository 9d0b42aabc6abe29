#include "OpenPackage.h"

#include "PackageJson.h"
#include "RegularFile.h"

namespace kinora::pkg {

namespace {
bool StartsWithSignature(const std::string& FileName) {
  try {
    TFileStream Stream(FileName, TFileStream::fmOpenRead);
    uint8_t B[4] = {};
    return Stream.Read(B, 4) == 4 && B[0] == 0x11 && B[1] == 0x00 && B[2] == 0x11 && B[3] == 0x00;
  } catch (const EFileError& E) {
    throw EToolError(E.what());
  }
}
}  // namespace

void OpenPackage(TScreenSaverFile& Package, const std::string& FileName, bool Writable) {
  RequireRegularFile(FileName, "package");
  Package.DropMissingFiles = false;
  const bool Ok = StartsWithSignature(FileName) ? Package.OpenFile(FileName, Writable) : Package.OpenAttached(FileName);
  // A wrong signature inside a good trailer opens with defaults; a tool
  // reports it instead of showing an empty package.
  if (!Ok || !Package.LastError.empty())
    throw EToolError(Package.LastError.empty() ? "cannot open " + FileName : Package.LastError);
}

bool IsAttached(const TScreenSaverFile& Package) { return Package.SettingsOffset >= 0; }

}  // namespace kinora::pkg
