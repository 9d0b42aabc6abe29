// The one table from file extension to decoder. The extension alone picks
// the row; no decoder ever sees a file whose name asks for another format.

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "EmfDecoder.h"
#include "Jpeg.h"
#include "MagickDecoder.h"
#include "Picture.h"
#include "formats/AnimatorPicture.h"
#include "formats/EpsPreview.h"
#include "formats/FaxData.h"
#include "formats/PhoContainer.h"
#include "formats/PsdPicture.h"
#include "package/SafeOpen.h"

namespace kinora {
namespace {

// What a decoder gets: the file's bytes and, when it came from a file, its
// name (for formats that keep part of the picture in a file beside it).
struct TPictureInput {
  std::span<const uint8_t> Bytes;
  std::string_view FileName;
};

// Returns the stored size when the decoder delivered the picture smaller,
// else {} (the picture is at its stored size).
using TDecodeFunction = TPictureSize (*)(const TPictureInput& Input, TBitmap& Out, const TDecodeHint& Hint);

struct TPictureFormat {
  std::string_view Name;
  std::array<std::string_view, 5> Extensions;  // lower case, without dots; unused slots empty
  TDecodeFunction Decode;
};

// A GraphicsMagick coder name usable as a template argument, so each row
// names its coder in place.
template <size_t N>
struct TCoderName {
  char Text[N]{};
  constexpr TCoderName(const char (&Name)[N]) { std::copy_n(Name, N, Text); }
};

template <TCoderName Coder, TMagickFrames Frames = TMagickFrames::Numbered, unsigned Frame = 0>
TPictureSize DecodeAs(const TPictureInput& Input, TBitmap& Out, const TDecodeHint&) {
  DecodeWithMagick(Input.Bytes, {.Coder = Coder.Text, .Frames = Frames, .Frame = Frame}, Out);
  return {};
}

// True when the palette files the CUT coder opens beside FileName (its
// extension replaced by .PAL or .pal) are regular files or absent: the coder
// opens them itself, and a FIFO there would block it.
bool PaletteFilesAreSafe(std::string_view FileName) {
  const std::filesystem::path Path(FileName);
  for (const char* Extension : {".PAL", ".pal"})
    if (IsSpecialFile(std::filesystem::path(Path).replace_extension(Extension).string())) return false;
  return true;
}

// A Dr. Halo CUT keeps its colours in a .pal file of the same name; the coder
// looks for it beside the file when there is one.
TPictureSize DecodeCut(const TPictureInput& Input, TBitmap& Out, const TDecodeHint&) {
  const bool Siblings = !Input.FileName.empty() && PaletteFilesAreSafe(Input.FileName);
  DecodeWithMagick(Input.Bytes, {.Coder = "CUT", .SiblingsOf = Siblings ? Input.FileName : std::string_view()}, Out);
  return {};
}

TPictureSize DecodeJpegFile(const TPictureInput& Input, TBitmap& Out, const TDecodeHint& Hint) {
  return DecodeJpeg(Input.Bytes, Out, Hint);
}

TPictureSize DecodePhoFile(const TPictureInput& Input, TBitmap& Out, const TDecodeHint& Hint) {
  const std::span<const uint8_t> Jpeg = FindPhoJpeg(Input.Bytes);
  if (Jpeg.empty()) {
    Out = TBitmap();
    return {};
  }
  return DecodeJpeg(Jpeg, Out, Hint);
}

TPictureSize DecodeEpsPreview(const TPictureInput& Input, TBitmap& Out, const TDecodeHint&) {
  DecodeWithMagick(FindEpsTiffPreview(Input.Bytes), {.Coder = "TIFF"}, Out);
  return {};
}

TPictureSize DecodeFax(const TPictureInput& Input, TBitmap& Out, const TDecodeHint&) {
  if (ClassifyFax(Input.Bytes) == TFaxLayout::Tiff) {
    DecodeWithMagick(Input.Bytes, {.Coder = "TIFF"}, Out);
    return {};
  }
  // Height 0: as many lines as the data holds.
  const std::string Size = std::to_string(kRawFaxWidth) + "x0";
  DecodeWithMagick(Input.Bytes, {.Coder = "FAX", .Size = Size}, Out);
  return {};
}

// FIXME: GraphicsMagick 1.3.40 places RLA rows at (row modulo width), so a
// picture taller than wide comes out scrambled; it is refused instead until
// the library is fixed or we read RLA ourselves.
TPictureSize DecodeRla(const TPictureInput& Input, TBitmap& Out, const TDecodeHint&) {
  TBitmap Picture;
  DecodeWithMagick(Input.Bytes, {.Coder = "RLA"}, Picture);
  if (Picture.Height() > Picture.Width()) throw EPictureError("RLA: pictures taller than wide cannot be read yet");
  Out = std::move(Picture);
  return {};
}

TPictureSize DecodeAnimatorFile(const TPictureInput& Input, TBitmap& Out, const TDecodeHint&) {
  DecodeAnimatorPicture(Input.Bytes, Out);
  return {};
}

TPictureSize DecodePsdFile(const TPictureInput& Input, TBitmap& Out, const TDecodeHint&) {
  DecodePsd(Input.Bytes, Out);
  return {};
}

// FIXME: Paint Shop Pro files are recognised but not decoded yet; they fail
// like any unreadable picture, so the show skips them.
TPictureSize DecodePspFile(const TPictureInput&, TBitmap&, const TDecodeHint&) {
  throw EPictureError("PSP: Paint Shop Pro pictures cannot be shown yet");
}

TPictureSize DecodeEmfFile(const TPictureInput& Input, TBitmap& Out, const TDecodeHint&) {
  DecodeEmf(Input.Bytes, Out);
  return {};
}

// Several extensions mean other formats to GraphicsMagick (.rle, .scr, .rgb,
// .rpf and the Targa variants), which is why every row names its coder.
constexpr std::array kFormats = {
    TPictureFormat{"BMP", {"bmp", "dib", "rle"}, DecodeAs<"BMP">},  // .rle: run-length encoded Windows bitmap
    TPictureFormat{"ICO", {"ico"}, DecodeAs<"ICO", TMagickFrames::Largest>},
    TPictureFormat{"WMF", {"wmf"}, DecodeAs<"WMF">},
    TPictureFormat{"EMF", {"emf"}, DecodeEmfFile},
    TPictureFormat{"JPEG", {"jfif", "jpg", "jpe", "jpeg"}, DecodeJpegFile},
    TPictureFormat{"GIF", {"gif"}, DecodeAs<"GIF">},
    TPictureFormat{"TGA", {"tga", "win", "vst", "vda", "icb"}, DecodeAs<"TGA">},
    TPictureFormat{"TIFF", {"tiff", "tif"}, DecodeAs<"TIFF">},
    TPictureFormat{"FAX", {"fax"}, DecodeFax},
    TPictureFormat{"EPS", {"eps"}, DecodeEpsPreview},
    TPictureFormat{"PCX", {"pcx", "pcc", "scr"}, DecodeAs<"PCX">},
    TPictureFormat{"RLA", {"rla", "rpf"}, DecodeRla},
    TPictureFormat{"SGI", {"sgi", "rgba", "rgb", "bw"}, DecodeAs<"SGI">},
    TPictureFormat{"PSD", {"psd", "pdd"}, DecodePsdFile},
    TPictureFormat{"PNM", {"ppm", "pgm", "pbm"}, DecodeAs<"PNM">},  // one coder reads all three
    TPictureFormat{"Animator", {"cel", "pic"}, DecodeAnimatorFile},
    TPictureFormat{"PCD", {"pcd"}, DecodeAs<"PCD", TMagickFrames::Numbered, 3>},  // the 768 x 512 base image
    TPictureFormat{"CUT", {"cut"}, DecodeCut},
    TPictureFormat{"PSP", {"psp"}, DecodePspFile},
    TPictureFormat{"PNG", {"png"}, DecodeAs<"PNG">},
    TPictureFormat{"PHO", {"pho"}, DecodePhoFile},
};

std::string NormalizeExtension(std::string_view Extension) {
  if (!Extension.empty() && Extension.front() == '.') Extension.remove_prefix(1);
  std::string Lower(Extension);
  std::transform(Lower.begin(), Lower.end(), Lower.begin(),
                 [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
  return Lower;
}

const TPictureFormat* FindFormat(std::string_view Extension) {
  const std::string Key = NormalizeExtension(Extension);
  if (Key.empty()) return nullptr;
  for (const TPictureFormat& Format : kFormats)
    if (std::find(Format.Extensions.begin(), Format.Extensions.end(), Key) != Format.Extensions.end()) return &Format;
  return nullptr;
}

const TPictureFormat& RequireFormat(std::string_view Extension) {
  const TPictureFormat* Format = FindFormat(Extension);
  if (Format == nullptr) throw EPictureError("no picture format has the extension \"" + std::string(Extension) + "\"");
  return *Format;
}

TPictureSize StoredSize(TPictureSize Reported, const TBitmap& Out) {
  return Reported.Width > 0 ? Reported : TPictureSize{Out.Width(), Out.Height()};
}

// A named file may be a FIFO or a device: the safe reader refuses anything
// but a regular file and never reads past its size.
std::vector<uint8_t> ReadWholeFile(const std::string& FileName) {
  try {
    return ReadRegularFile(FileName);
  } catch (const EFileError& E) {
    throw EPictureError(std::string("cannot read the picture: ") + E.what());
  }
}

}  // namespace

TPictureSize LoadPicture(const std::string& FileName, TBitmap& Out, const TDecodeHint& Hint) {
  const std::string Extension = std::filesystem::path(FileName).extension().string();
  const TPictureFormat& Format = RequireFormat(Extension);
  const std::vector<uint8_t> Bytes = ReadWholeFile(FileName);
  return StoredSize(Format.Decode({Bytes, FileName}, Out, Hint), Out);
}

TPictureSize LoadPictureFromMemory(std::span<const uint8_t> Bytes, std::string_view Extension, TBitmap& Out,
                                   const TDecodeHint& Hint) {
  return StoredSize(RequireFormat(Extension).Decode({Bytes, {}}, Out, Hint), Out);
}

bool IsRegisteredExtension(std::string_view Extension) { return FindFormat(Extension) != nullptr; }

std::vector<std::string> RegisteredExtensions() {
  std::vector<std::string> Extensions;
  for (const TPictureFormat& Format : kFormats)
    for (std::string_view Extension : Format.Extensions)
      if (!Extension.empty()) Extensions.emplace_back(Extension);
  return Extensions;
}

}  // namespace kinora
