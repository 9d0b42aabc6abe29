#include "MagickDecoder.h"

#include <Magick++.h>

#include <mutex>
#include <string>

#include "formats/PictureLimits.h"
#include "graphics/pictures/Picture.h"

namespace kinora {
namespace {

// Icons rarely hold more than a dozen sizes; the bound keeps a hostile file
// from making us decode the same list forever.
constexpr unsigned kMaxFrames = 64;

// GraphicsMagick asks before it executes a program (delegates such as
// Ghostscript) or fetches a URL; we refuse all of those. Plain file access
// stays allowed: coders read files beside a picture (a CUT's palette) and
// the library keeps temporary files.
MagickPassFail ConfirmAccess(const MagickLib::ConfirmAccessMode Mode, const char* /*Path*/,
                             MagickLib::ExceptionInfo* /*Exception*/) {
  switch (Mode) {
    case MagickLib::FileReadConfirmAccessMode:
    case MagickLib::FileWriteConfirmAccessMode: return MagickPass;
    default: return MagickFail;
  }
}

void SetLimits() {
  using namespace MagickLib;
  constexpr int64_t kGiB = 1LL << 30;
  // Limits are in bytes or pixels. The pixel cache of the largest picture
  // (400 megapixels of 16-bit RGBA) needs 3.2 GB; it must stay in memory, so
  // the disk cache is off.
  SetMagickResourceLimit(PixelsResource, kMaxPicturePixels);
  SetMagickResourceLimit(WidthResource, kMaxPictureSide);
  SetMagickResourceLimit(HeightResource, kMaxPictureSide);
  SetMagickResourceLimit(MemoryResource, 4 * kGiB);
  SetMagickResourceLimit(MapResource, 4 * kGiB);
  SetMagickResourceLimit(DiskResource, 0);
  SetMagickResourceLimit(ReadResource, 2 * kGiB);
}

std::string CoderMessage(std::string_view Coder, const std::string& Reason) {
  return std::string(Coder) + ": " + Reason;
}

bool IsPlainFileName(std::string_view Name) {
  return !Name.empty() && Name.find_first_of("[]%") == std::string_view::npos;
}

// Reads one frame with the coder forced: the "CODER:" prefix on the file name
// makes GraphicsMagick take the coder as given instead of sniffing the bytes.
// The frame is chosen by a "[n]" suffix on the name, since the subImage
// option alone is not honoured when reading from memory.
// Returns false when the file has no frame Index.
bool ReadFrame(const Magick::Blob& Blob, const TMagickRequest& Request, unsigned Index, Magick::Image& Frame) {
  Frame.quiet(true);
  Frame.magick(std::string(Request.Coder));
  Frame.subImage(Index);
  Frame.subRange(1);
  if (!Request.Size.empty()) Frame.size(Magick::Geometry(std::string(Request.Size)));
  const bool FromFile = IsPlainFileName(Request.SiblingsOf);
  const std::string Name = FromFile ? std::string(Request.SiblingsOf) : std::string("picture");
  const std::string ReadName = std::string(Request.Coder) + ":" + Name + "[" + std::to_string(Index) + "]";
  try {
    if (FromFile) {
      Frame.read(ReadName);
    } else {
      Frame.fileName(ReadName);
      Frame.read(Blob);
    }
  } catch (const Magick::Warning&) {
    // A damaged but readable file; what was decoded is shown.
  }
  return Frame.isValid() && Frame.columns() > 0 && Frame.rows() > 0;
}

Magick::Image ReadPicture(const Magick::Blob& Blob, const TMagickRequest& Request) {
  Magick::Image Best;
  const unsigned First = Request.Frames == TMagickFrames::Numbered ? Request.Frame : 0;
  if (!ReadFrame(Blob, Request, First, Best))
    throw EPictureError(CoderMessage(Request.Coder, "the file holds no picture"));
  if (Request.Frames != TMagickFrames::Largest) return Best;
  for (unsigned Index = 1; Index < kMaxFrames; ++Index) {
    Magick::Image Frame;
    try {
      if (!ReadFrame(Blob, Request, Index, Frame)) break;
    } catch (const Magick::Exception&) {
      break;  // past the last frame
    }
    if (uint64_t(Frame.columns()) * Frame.rows() > uint64_t(Best.columns()) * Best.rows()) Best = Frame;
  }
  return Best;
}

void CopyPixels(Magick::Image& Picture, std::string_view Coder, TBitmap& Out) {
  CheckPictureSize(Picture.columns(), Picture.rows(), Coder);
  if (Picture.colorSpace() != MagickLib::RGBColorspace) Picture.colorSpace(MagickLib::RGBColorspace);
  const auto Width = static_cast<int32_t>(Picture.columns());
  const auto Height = static_cast<int32_t>(Picture.rows());
  Out.SetSize(Width, Height);
  // "BGRA" as bytes is the bitmap's 0x00RRGGBB in memory once the top byte
  // (alpha here) is cleared.
  for (int32_t Y = 0; Y < Height; ++Y) {
    TPixel* Row = Out.Scanline(Y);
    Picture.write(0, Y, static_cast<unsigned>(Width), 1, "BGRA", MagickLib::CharPixel, Row);
    for (int32_t X = 0; X < Width; ++X) Row[X] &= 0x00FFFFFF;
  }
}

}  // namespace

void EnsureMagickReady() {
  static std::once_flag Once;
  std::call_once(Once, [] {
    Magick::InitializeMagick(nullptr);
    MagickLib::MagickSetConfirmAccessHandler(ConfirmAccess);
    SetLimits();
  });
}

void DecodeWithMagick(std::span<const uint8_t> Bytes, const TMagickRequest& Request, TBitmap& Out) {
  EnsureMagickReady();
  if (Bytes.empty()) throw EPictureError(CoderMessage(Request.Coder, "the file is empty"));
  try {
    const Magick::Blob Blob(Bytes.data(), Bytes.size());
    Magick::Image Picture = ReadPicture(Blob, Request);
    CopyPixels(Picture, Request.Coder, Out);
  } catch (const Magick::Exception& Error) {
    throw EPictureError(CoderMessage(Request.Coder, Error.what()));
  }
}

}  // namespace kinora
