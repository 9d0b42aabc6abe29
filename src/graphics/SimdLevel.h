#pragma once
// Instruction sets the pixel kernels have code for. BlendBitmaps,
// RotateBitmap and StretchCopy run with the best level the processor offers; the *At entry
// points take the level, so tests can hold every level this machine runs to
// the same expectations, and benchmarks can compare them.

#include <cstdint>

#include "Bitmap.h"

namespace kinora {

enum class TSimdLevel {
  Portable,  // plain C++, any processor
  Sse2,      // the x86-64 baseline
  Avx2,      // chosen at run time when the processor has it
};

bool SimdLevelSupported(TSimdLevel Level);
TSimdLevel BestSimdLevel();

// As BlendBitmaps and RotateBitmap, at a level SimdLevelSupported accepts.
void BlendBitmapsAt(TSimdLevel Level, TBitmap& Screen, const TBitmap& Picture, int32_t P);
void RotateBitmapAt(TSimdLevel Level, TBitmap& Screen, const TBitmap& Picture, int32_t PX, int32_t PY, double Angle);
// As StretchCopy, at a level, and on the calling thread alone (StretchCopy
// shares large copies with a worker thread).
void StretchCopyAt(TSimdLevel Level, const TBitmap& Src, const TRect& SrcRect, TBitmap& Dst, const TRect& DstRect);

}  // namespace kinora
