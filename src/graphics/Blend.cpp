// The cross-fade. Every colour byte becomes
// screen * (100 - P) / 100 + picture * P / 100 with each quotient truncated
// on its own, so the result is bit-exact on any machine and at every
// instruction-set level. PercentOfByte turns each quotient into one 16-bit
// multiply-high, so a vector of bytes widened to 16-bit lanes costs two
// multiplies and an add. The X byte goes through the same arithmetic; its
// value does not matter.

#include <algorithm>
#include <cstring>

#include "Draw.h"
#include "PixelMath.h"
#include "SimdLevel.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kinora {

namespace {

// The multipliers of one fade step; P in 1..99, so both fit 16 bits.
struct TFade {
  uint32_t KeepS;  // PercentMultiplier(100 - P)
  uint32_t TakeQ;  // PercentMultiplier(P)
};

void BlendRowPortable(TPixel* Screen, const TPixel* Picture, int32_t Width, TFade F) {
  for (int32_t X = 0; X < Width; ++X) {
    const TPixel S = Screen[X];
    const TPixel Q = Picture[X];
    TPixel Out = 0;
    for (int Shift = 0; Shift < 24; Shift += 8)
      Out |= (PercentOfByte((S >> Shift) & 0xFF, F.KeepS) + PercentOfByte((Q >> Shift) & 0xFF, F.TakeQ)) << Shift;
    Screen[X] = Out;
  }
}

#if defined(__SSE2__) && defined(__x86_64__)
// Bytes widened to 16-bit lanes; _mm_mulhi_epu16 is PercentOfByte. The two
// parts add up to at most 255, so the pack never saturates.
void BlendRowSse2(TPixel* Screen, const TPixel* Picture, int32_t Width, TFade F) {
  const __m128i Zero = _mm_setzero_si128();
  const __m128i KS = _mm_set1_epi16(static_cast<int16_t>(F.KeepS));
  const __m128i KQ = _mm_set1_epi16(static_cast<int16_t>(F.TakeQ));
  int32_t X = 0;
  for (; X + 4 <= Width; X += 4) {
    const __m128i S = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Screen + X));
    const __m128i Q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Picture + X));
    const __m128i Lo =
        _mm_add_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(S, Zero), KS), _mm_mulhi_epu16(_mm_unpacklo_epi8(Q, Zero), KQ));
    const __m128i Hi =
        _mm_add_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(S, Zero), KS), _mm_mulhi_epu16(_mm_unpackhi_epi8(Q, Zero), KQ));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Screen + X), _mm_packus_epi16(Lo, Hi));
  }
  BlendRowPortable(Screen + X, Picture + X, Width - X, F);
}
#endif

#if defined(__x86_64__)
// The SSE2 row twice as wide (unpack and pack work within 128-bit halves,
// so the pixel order is kept).
__attribute__((target("avx2"))) void BlendRowAvx2(TPixel* Screen, const TPixel* Picture, int32_t Width, TFade F) {
  const __m256i Zero = _mm256_setzero_si256();
  const __m256i KS = _mm256_set1_epi16(static_cast<int16_t>(F.KeepS));
  const __m256i KQ = _mm256_set1_epi16(static_cast<int16_t>(F.TakeQ));
  int32_t X = 0;
  for (; X + 8 <= Width; X += 8) {
    const __m256i S = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Screen + X));
    const __m256i Q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Picture + X));
    const __m256i Lo = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(S, Zero), KS),
                                        _mm256_mulhi_epu16(_mm256_unpacklo_epi8(Q, Zero), KQ));
    const __m256i Hi = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpackhi_epi8(S, Zero), KS),
                                        _mm256_mulhi_epu16(_mm256_unpackhi_epi8(Q, Zero), KQ));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Screen + X), _mm256_packus_epi16(Lo, Hi));
  }
  // GCC does not clear the upper register halves on leaving a target("avx2")
  // function; left dirty, they slow every SSE instruction that follows.
  _mm256_zeroupper();
  BlendRowPortable(Screen + X, Picture + X, Width - X, F);
}
#endif

using TBlendRow = void (*)(TPixel*, const TPixel*, int32_t, TFade);

TBlendRow BlendRowFor(TSimdLevel Level) {
  if (!SimdLevelSupported(Level)) return BlendRowPortable;
  switch (Level) {
#if defined(__x86_64__)
    case TSimdLevel::Avx2: return BlendRowAvx2;
#endif
#if defined(__SSE2__) && defined(__x86_64__)
    case TSimdLevel::Sse2: return BlendRowSse2;
#endif
    default: return BlendRowPortable;
  }
}

}  // namespace

void BlendBitmapsAt(TSimdLevel Level, TBitmap& Screen, const TBitmap& Picture, int32_t P) {
  const int32_t W = std::min(Screen.Width(), Picture.Width());
  const int32_t H = std::min(Screen.Height(), Picture.Height());
  if (W <= 0 || H <= 0) return;
  // Progress is a percentage; outside 0..100 the bytes would overflow.
  P = std::clamp(P, 0, 100);
  if (P == 0) return;  // s * 100 / 100 = s
  if (P == 100) {      // p * 100 / 100 = p
    for (int32_t Y = 0; Y < H; ++Y)
      std::memcpy(Screen.Scanline(Y), Picture.Scanline(Y), static_cast<size_t>(W) * sizeof(TPixel));
    return;
  }
  const TFade F{PercentMultiplier(static_cast<uint32_t>(100 - P)), PercentMultiplier(static_cast<uint32_t>(P))};
  const TBlendRow Row = BlendRowFor(Level);
  for (int32_t Y = 0; Y < H; ++Y) Row(Screen.Scanline(Y), Picture.Scanline(Y), W, F);
}

void BlendBitmaps(TBitmap& Screen, const TBitmap& Picture, int32_t P) {
  BlendBitmapsAt(BestSimdLevel(), Screen, Picture, P);
}

}  // namespace kinora
