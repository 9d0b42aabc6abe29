#include "MediaPath.h"

#include "package/SafeName.h"

namespace kinora {

TMediaSource MediaSourceOf(const TItemRecord& Item, const TMediaFolders& Folders) {
  switch (Item.Location) {
    case kLocationOutsideFile:
      if (Item.FileName.empty()) return TMediaSource::None();
      return TMediaSource::File(Item.FileName);
    case kLocationWeb:
      if (Item.FileName.empty()) return TMediaSource::None();
      return TMediaSource::Address(Item.FileName);
    case kLocationProgramFolder:
      if (Item.FileName.empty()) return TMediaSource::None();
      return TMediaSource::File(ProgramFolderFile(Folders.ProgramFolder, Item.FileName));
    default:
      // Data inside the package; a negative position cannot be read.
      if (Item.Location < 0 || Item.Size <= 0) return TMediaSource::None();
      return TMediaSource::Range(Folders.PackageFileName, static_cast<uint64_t>(Item.Location),
                                 static_cast<uint64_t>(Item.Size), SafeFileName(Item.FileName));
  }
}

}  // namespace kinora
