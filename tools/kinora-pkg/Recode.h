#pragma once
// The texts of a package are bytes in the code page of the caption font's
// character set; a new character set needs every text stored anew.

#include <cstdint>

#include "package/ScreenSaverFile.h"

namespace kinora::pkg {

// Re-encodes every text of Package (settings, the font's name, both lists'
// captions, file names and types) from code page From to code page To.
// Throws EToolError naming the first text that To cannot hold; Package is
// unchanged then.
void RecodeTexts(TScreenSaverFile& Package, uint8_t From, uint8_t To);

}  // namespace kinora::pkg
