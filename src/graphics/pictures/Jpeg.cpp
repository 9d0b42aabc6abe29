// JPEG through TurboJPEG, decoded straight into the bitmap's memory as
// B, G, R, X bytes (the bitmap's pixel layout), scaled in the decoder when
// the caller will shrink the picture at least that much anyway. What
// TurboJPEG refuses (CMYK and YCCK pictures, rare coding modes) goes to
// GraphicsMagick's JPEG coder.
//
// Damaged data: a file cut short inside its compressed data decodes with a
// warning, and we keep what was decoded (the rest is grey), as a picture
// that shows most of itself beats an error; anything TurboJPEG and
// GraphicsMagick both refuse raises EPictureError with TurboJPEG's reason.

#include "Jpeg.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "MagickDecoder.h"
#include "formats/PictureLimits.h"
#include "graphics/Geometry.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kinora {

namespace {

constexpr const char* kFormat = "JPEG";

struct TDestroyHandle {
  void operator()(void* Handle) const noexcept { tjDestroy(Handle); }
};

// One decompressor per thread, kept between pictures: it holds the
// decoder's tables and working memory, which need not be set up anew. After
// a failure it is dropped: a header that fails to parse leaves it in a state
// in which the next picture would fail too.
thread_local std::unique_ptr<void, TDestroyHandle> Decompressor;

tjhandle DecompressorHandle() {
  if (!Decompressor) Decompressor.reset(tjInitDecompress());
  if (!Decompressor) throw EPictureError(std::string(kFormat) + ": the decoder cannot start");
  return Decompressor.get();
}

// TurboJPEG's message for its last failure, on one line; the decompressor
// is dropped (see above).
std::string FailureReason(tjhandle Handle) {
  std::string Text = tjGetErrorStr2(Handle);
  std::replace(Text.begin(), Text.end(), '\n', ' ');
  Decompressor.reset();
  return std::string(kFormat) + ": " + Text;
}

struct TScale {
  int32_t Num;
  int32_t Denom;
};

// The reductions TurboJPEG does inside the inverse DCT, strongest first.
// 1/8 keeps only each block's average, which is all a picture shrunk at
// least 8 times more can show anyway.
constexpr TScale kReductions[] = {{1, 8}, {1, 4}, {1, 2}};
constexpr TScale kFullSize = {1, 1};

// The size of a picture decoded at Scale, rounded up as TurboJPEG does.
int32_t ScaledSide(int32_t Side, TScale Scale) {
  return static_cast<int32_t>((static_cast<int64_t>(Side) * Scale.Num + Scale.Denom - 1) / Scale.Denom);
}

struct TSize {
  int32_t Width;
  int32_t Height;
};

// The size the picture will be shown at: (W, H) fitted into the box the way
// the frame composition fits it (width first, then the height capped, with
// the same rounding).
TSize FittedSize(int32_t W, int32_t H, int32_t BoxW, int32_t BoxH) {
  TSize Fit = {W, H};
  if (W != BoxW) Fit = {BoxW, MulDiv(H, BoxW, W)};
  if (Fit.Height > BoxH) Fit = {MulDiv(Fit.Width, BoxH, Fit.Height), BoxH};
  return Fit;
}

// The strongest reduction whose result is still at least as large as the
// fitted size, so the resampler only ever shrinks what it gets.
TScale ChooseScale(int32_t W, int32_t H, const TDecodeHint& Hint) {
  if (!Hint.FitToBox || Hint.BoxWidth <= 0 || Hint.BoxHeight <= 0) return kFullSize;
  const TSize Fit = FittedSize(W, H, Hint.BoxWidth, Hint.BoxHeight);
  for (const TScale Scale : kReductions)
    if (ScaledSide(W, Scale) >= Fit.Width && ScaledSide(H, Scale) >= Fit.Height) return Scale;
  return kFullSize;
}

// TurboJPEG sets the X byte to 255; the bitmap's pixels have 0 there.
void ClearPadBytes(TBitmap& Bitmap) {
  const int32_t Width = Bitmap.Width();
  for (int32_t Y = 0; Y < Bitmap.Height(); ++Y) {
    TPixel* Row = Bitmap.Scanline(Y);
    int32_t X = 0;
#if defined(__SSE2__)
    const __m128i Mask = _mm_set1_epi32(0x00FFFFFF);
    for (; X + 4 <= Width; X += 4) {
      __m128i* P = reinterpret_cast<__m128i*>(Row + X);
      _mm_storeu_si128(P, _mm_and_si128(_mm_loadu_si128(P), Mask));
    }
#endif
    for (; X < Width; ++X) Row[X] &= 0x00FFFFFF;
  }
}

// GraphicsMagick's coder for what TurboJPEG cannot take. When TurboJPEG
// refused the data and GraphicsMagick fails too, TurboJPEG's reason is the
// one reported: it names the damage. Without one (a CMYK picture),
// GraphicsMagick's own error goes out.
TPictureSize DecodeWithFallback(std::span<const uint8_t> Bytes, TBitmap& Out, const std::string& TurboReason = {}) {
  try {
    DecodeWithMagick(Bytes, {.Coder = kFormat}, Out);
    return {Out.Width(), Out.Height()};
  } catch (const EPictureError&) {
    if (TurboReason.empty()) throw;
    throw EPictureError(TurboReason);
  }
}

}  // namespace

TPictureSize DecodeJpeg(std::span<const uint8_t> Bytes, TBitmap& Out, const TDecodeHint& Hint) {
  if (Bytes.empty()) throw EPictureError(std::string(kFormat) + ": the data is empty");
  const tjhandle Handle = DecompressorHandle();
  // TurboJPEG's API takes a non-const pointer but only reads the data.
  unsigned char* Data = const_cast<unsigned char*>(Bytes.data());
  const unsigned long Size = Bytes.size();

  int Width = 0, Height = 0, Subsampling = 0, Colourspace = 0;
  if (tjDecompressHeader3(Handle, Data, Size, &Width, &Height, &Subsampling, &Colourspace) != 0)
    return DecodeWithFallback(Bytes, Out, FailureReason(Handle));
  // Before anything is allocated: a header may claim any size.
  CheckPictureSize(Width, Height, kFormat);
  if (Colourspace == TJCS_CMYK || Colourspace == TJCS_YCCK) return DecodeWithFallback(Bytes, Out);

  const TScale Scale = ChooseScale(Width, Height, Hint);
  const int32_t ScaledWidth = ScaledSide(Width, Scale);
  const int32_t ScaledHeight = ScaledSide(Height, Scale);
  try {
    Out.SetSize(ScaledWidth, ScaledHeight);
  } catch (const std::bad_alloc&) {
    throw EPictureError(std::string(kFormat) + ": not enough memory for " + std::to_string(ScaledWidth) + " x " +
                        std::to_string(ScaledHeight));
  }
  const int Pitch = static_cast<int>(Out.Stride() * sizeof(TPixel));
  // A progressive file can hold thousands of tiny scans that take minutes
  // to decode; TurboJPEG stops past 500 of them.
  if (tjDecompress2(Handle, Data, Size, reinterpret_cast<unsigned char*>(Out.Scanline(0)), ScaledWidth, Pitch,
                    ScaledHeight, TJPF_BGRX, TJFLAG_LIMITSCANS) != 0 &&
      tjGetErrorCode(Handle) != TJERR_WARNING)
    return DecodeWithFallback(Bytes, Out, FailureReason(Handle));
  ClearPadBytes(Out);
  return {Width, Height};
}

}  // namespace kinora
