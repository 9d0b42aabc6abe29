#pragma once
// Decoding through GraphicsMagick (Magick++) for the formats we do not write
// ourselves. The coder is always named by the caller and GraphicsMagick is
// told to trust that name, so the content of a file is never sniffed: a
// PostScript file named x.png reaches the PNG coder and fails there.
//
// GraphicsMagick is initialised once, on first use, from any thread. Its
// resource limits follow PictureLimits.h, and it may not run any external
// program (delegates such as Ghostscript) nor fetch URLs.

#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/Bitmap.h"

namespace kinora {

// Which picture of a file with several to show.
enum class TMagickFrames {
  // The frame numbered TMagickRequest::Frame (animations and multi-page
  // TIFF: 0; Photo CD numbers its resolutions, 3 is the 768 x 512 base).
  Numbered,
  // The frame with the most pixels (icons hold one picture at several sizes).
  Largest,
};

struct TMagickRequest {
  std::string_view Coder = {};  // GraphicsMagick's name for the format: "BMP", "TGA"
  // The file the bytes came from, for coders that read files beside it (a
  // Dr. Halo CUT reads its .pal); empty otherwise. GraphicsMagick then reads
  // the file itself, since a coder reading from memory cannot open files
  // beside it. Names holding characters GraphicsMagick gives a meaning to
  // ("[", "]", "%") are not passed on: the bytes are decoded alone.
  std::string_view SiblingsOf = {};
  // A size the data does not carry, in GraphicsMagick's geometry syntax
  // ("1728x0" for raw fax lines); empty when the file gives its own.
  std::string_view Size = {};
  TMagickFrames Frames = TMagickFrames::Numbered;
  unsigned Frame = 0;
};

// Decodes Bytes with the requested coder into Out as 8-bit RGB; alpha is
// dropped. Throws EPictureError naming the coder.
void DecodeWithMagick(std::span<const uint8_t> Bytes, const TMagickRequest& Request, TBitmap& Out);

// Installs the process-wide GraphicsMagick settings described above; every
// decoding calls it, and tests call it to inspect the settings. Thread-safe.
void EnsureMagickReady();

}  // namespace kinora
