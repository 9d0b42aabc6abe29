#pragma once
// The drawing kernels of the transitions. All of them clip to both bitmaps;
// none allocates. Pixels are copied whole (no smoothing, no blending except
// in BlendBitmaps).

#include "Bitmap.h"
#include "Region.h"

namespace kinora {

// Copies all of Src over Dst (the same size): the restore of every frame.
void CopyAll(const TBitmap& Src, TBitmap& Dst);

// Copies Src's SrcRect into Dst's DstRect, stretched or squeezed to its size
// by nearest neighbour (pixels are dropped or repeated; destination pixel i
// of n takes source pixel floor((i + 1/2) * m / n) of m). A DstRect whose
// Right < Left (or Bottom < Top) mirrors that axis: it covers columns Right
// to Left - 1 and is filled from right to left. Destination pixels whose
// source pixel lies outside Src are left as they are.
void StretchCopy(const TBitmap& Src, const TRect& SrcRect, TBitmap& Dst, const TRect& DstRect);

// The mirrored copy of the fold transitions: R is first clipped to Src;
// with MirrorX, D's left edge becomes D.Right + 1 and its right edge
// D.Left - 1 (one pixel wider on each side, drawn right to left); likewise
// for MirrorY; then StretchCopy.
void MirrorCopy(TBitmap& Dst, TRect D, const TBitmap& Src, TRect R, bool MirrorX, bool MirrorY);

// Copies the pixels of Src that lie inside Region to the same places in Dst.
void CopyThroughRegion(const TBitmap& Src, TBitmap& Dst, const TRegion& Region);

// Cross-fade: each colour byte of Screen becomes
// (screen * (100 - P)) / 100 + (picture * P) / 100, each product divided on
// its own (integer division). Works over the common size.
void BlendBitmaps(TBitmap& Screen, const TBitmap& Picture, int32_t P);

// Each Screen pixel (x, y) inside Picture's size takes Picture's pixel
// (PX + nearest(dx cos A - dy sin A), PY + nearest(dx sin A + dy cos A)),
// dx = x - PX, dy = y - PY, nearest rounding ties to even, when that lies
// inside Screen's size (and Picture's); otherwise it keeps its pixel.
void RotateBitmap(TBitmap& Screen, const TBitmap& Picture, int32_t PX, int32_t PY, double Angle);

// As CopyAll(Under, Screen) followed by RotateBitmap, in one pass that
// writes each Screen pixel once. Under has Screen's size.
void RotateBitmapOver(TBitmap& Screen, const TBitmap& Under, const TBitmap& Picture, int32_t PX, int32_t PY,
                      double Angle);

}  // namespace kinora
