/*
 * Maps an item record to a media source. A non-negative Location is the offset of Size bytes
 * inside the package file, and negative values are markers for an outside file, a web address or a
 * program-folder file.
 */
#include "MediaPath.h"

#include "package/SafeName.h"

namespace kinora {

TMediaSource MediaSourceOf(const TItemRecord& Item, const TMediaFolders& Folders) {
  // Data inside the package, read where they lie.
  if (Item.Location >= 0) {
    // Embedded data of zero or negative size give an empty source.
    if (Item.Size <= 0) return TMediaSource::None();
    return TMediaSource::Range(Folders.PackageFileName, static_cast<uint64_t>(Item.Location),
                               static_cast<uint64_t>(Item.Size), SafeFileName(Item.FileName));
  }
  if (Item.FileName.empty()) return TMediaSource::None();
  switch (Item.Location) {
    case kLocationOutsideFile: return TMediaSource::File(Item.FileName);
    case kLocationWeb: return TMediaSource::Address(Item.FileName);
    case kLocationProgramFolder: return TMediaSource::File(ProgramFolderFile(Folders.ProgramFolder, Item.FileName));
    default: return TMediaSource::None();  // a negative position cannot be read
  }
}

}  // namespace kinora
