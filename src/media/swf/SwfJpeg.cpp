#include "SwfJpeg.h"

#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "SwfParser.h"

namespace kinora::swf {
namespace {

constexpr uint8_t kMarker = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;

bool MarkerAt(std::span<const uint8_t> Data, size_t At, uint8_t Code) {
  return At + 1 < Data.size() && Data[At] == kMarker && Data[At + 1] == Code;
}

// Markers without a length field: the restart markers and TEM.
bool IsStandaloneMarker(uint8_t Code) { return (Code >= 0xD0 && Code <= 0xD7) || Code == 0x01; }

// Some encoders open the data with an end marker before the start marker.
std::span<const uint8_t> WithoutStrayHeader(std::span<const uint8_t> Data) {
  if (MarkerAt(Data, 0, kEndOfImage) && MarkerAt(Data, 2, kStartOfImage)) return Data.subspan(2);
  return Data;
}

// Copies the marker segments up to the first scan, leaving out the end and
// start markers where one stream ends and the next begins; the scan and all
// after it are copied as they are.
std::vector<uint8_t> MergeStreams(std::span<const uint8_t> In) {
  std::vector<uint8_t> Out;
  Out.reserve(In.size());
  if (!MarkerAt(In, 0, kStartOfImage)) return {In.begin(), In.end()};
  Out.insert(Out.end(), {kMarker, kStartOfImage});
  size_t At = 2;
  while (At + 1 < In.size() && In[At] == kMarker) {
    const uint8_t Code = In[At + 1];
    if (Code == kMarker) {
      ++At;  // fill byte
    } else if (Code == kStartOfImage) {
      At += 2;
    } else if (Code == kEndOfImage && MarkerAt(In, At + 2, kStartOfImage)) {
      At += 4;
    } else if (Code == kEndOfImage || Code == kStartOfScan) {
      break;
    } else if (IsStandaloneMarker(Code)) {
      Out.insert(Out.end(), In.begin() + At, In.begin() + At + 2);
      At += 2;
    } else {
      if (At + 4 > In.size()) break;
      const size_t Length = size_t(In[At + 2]) << 8 | In[At + 3];
      if (Length < 2 || Length + 2 > In.size() - At) break;
      Out.insert(Out.end(), In.begin() + At, In.begin() + At + 2 + Length);
      At += 2 + Length;
    }
  }
  Out.insert(Out.end(), In.begin() + std::min(At, In.size()), In.end());
  return Out;
}

std::string DecoderMessage(void* Handle) {
  std::string Text = tjGetErrorStr2(Handle);
  std::replace(Text.begin(), Text.end(), '\n', ' ');
  return "JPEG: " + Text;
}

}  // namespace

std::vector<uint8_t> JoinJpegParts(std::span<const uint8_t> Tables, std::span<const uint8_t> Picture) {
  Tables = WithoutStrayHeader(Tables);
  Picture = WithoutStrayHeader(Picture);
  if (Tables.empty()) return MergeStreams(Picture);
  std::vector<uint8_t> Joined(Tables.begin(), Tables.end());
  Joined.insert(Joined.end(), Picture.begin(), Picture.end());
  return MergeStreams(Joined);
}

bool IsPngData(std::span<const uint8_t> Data) {
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return Data.size() >= sizeof kSignature && std::memcmp(Data.data(), kSignature, sizeof kSignature) == 0;
}

bool IsGifData(std::span<const uint8_t> Data) { return Data.size() >= 6 && std::memcmp(Data.data(), "GIF8", 4) == 0; }

void TSwfJpegDecoder::TDestroyHandle::operator()(void* Handle) const noexcept { tjDestroy(Handle); }

TSwfJpegDecoder::TSwfJpegDecoder(std::vector<uint8_t> Jpeg) : FJpeg(std::move(Jpeg)), FHandle(tjInitDecompress()) {
  if (!FHandle) throw ESwfError("JPEG: the decoder cannot start");
  int Width = 0, Height = 0, Subsampling = 0, Colorspace = 0;
  if (tjDecompressHeader3(FHandle.get(), FJpeg.data(), static_cast<unsigned long>(FJpeg.size()), &Width, &Height,
                          &Subsampling, &Colorspace) != 0)
    throw ESwfError(DecoderMessage(FHandle.get()));
  if (Width <= 0 || Height <= 0) throw ESwfError("JPEG: the picture has no pixels");
  FWidth = Width;
  FHeight = Height;
}

std::vector<uint32_t> TSwfJpegDecoder::Decode() {
  std::vector<uint32_t> Pixels(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight));
  // Laid out as bytes in memory, BGRA on a little-endian machine and ARGB on
  // a big-endian one both read as 0xAARRGGBB words; TurboJPEG sets A to 0xFF.
  const int Format = std::endian::native == std::endian::little ? TJPF_BGRA : TJPF_ARGB;
  if (tjDecompress2(FHandle.get(), FJpeg.data(), static_cast<unsigned long>(FJpeg.size()),
                    reinterpret_cast<unsigned char*>(Pixels.data()), FWidth, FWidth * 4, FHeight, Format, 0) != 0 &&
      tjGetErrorCode(FHandle.get()) != TJERR_WARNING)
    throw ESwfError(DecoderMessage(FHandle.get()));
  return Pixels;
}

}  // namespace kinora::swf
