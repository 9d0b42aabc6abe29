#pragma once
// Where a clip, a movie or a music piece is found, by the item's source
// marker: a file outside the package, a file beside the program, a web
// address, or data inside the package, which the media engine reads where
// they lie instead of from a copy.

#include <string>

#include "package/ItemList.h"
#include "platform/MediaControls.h"

namespace kinora {

struct TMediaFolders {
  std::string PackageFileName;  // the file whose data embedded items are
  std::string ProgramFolder;    // files an item names beside the program
};

// The source of Item; an empty source when the marker names nothing that can
// be played (a negative position other than the markers, an empty name).
TMediaSource MediaSourceOf(const TItemRecord& Item, const TMediaFolders& Folders);

}  // namespace kinora
