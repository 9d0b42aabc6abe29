// Feeds arbitrary bytes to the package object as an attached package and as
// a standalone one. Nothing may crash or read out of bounds, and whatever
// reads successfully must survive a write and a second read unchanged.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "package/PackageFormat.h"
#include "package/ScreenSaverFile.h"

namespace {

void CheckRoundTrip(const kinora::TScreenSaverFile& Package) {
  using namespace kinora;
  TPackageSettings Written = Package;
  Written.Magic = kPackageSignature;
  Written.Version = kWriterVersion;
  std::vector<uint8_t> Block = EncodeSettingsBlock(Written, Package.ShowList, Package.MusicList);
  TSpanSource Source(Block);
  TDecodedPackage Again;
  if (!DecodeSettingsBlock(Source, Again, nullptr).Ok() || !(Again.Settings == Written) ||
      static_cast<int>(Again.ShowList.size()) != Package.ShowList.Count() ||
      static_cast<int>(Again.MusicList.size()) != Package.MusicList.Count())
    std::abort();
  for (size_t I = 0; I < Again.ShowList.size(); ++I)
    if (!(Again.ShowList[I] == Package.ShowList[static_cast<int>(I)])) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static int Handle = ::memfd_create("package", 0);
  if (Handle < 0) return 0;
  if (::ftruncate(Handle, 0) != 0 || ::pwrite(Handle, Data, Size, 0) != static_cast<ssize_t>(Size)) return 0;
  const std::string Path = "/proc/self/fd/" + std::to_string(Handle);

  kinora::TSingleFile Attached;
  Attached.DropMissingFiles = false;
  if (Attached.OpenAttached(Path) && Attached.LastError.empty()) CheckRoundTrip(Attached);

  kinora::TSingleFile Standalone;
  Standalone.DropMissingFiles = false;
  if (Standalone.OpenFile(Path, false) && Standalone.LastError.empty()) CheckRoundTrip(Standalone);
  return 0;
}
