/*
 * Reads the small shared SWF structures from a bit reader: rectangles, matrices and colour
 * transforms are bit-packed, start and end on a byte boundary, and take each field's bit width
 * from a leading count, while colours are read as whole bytes.
 */
#include "SwfRecords.h"

namespace kinora::swf {

TSwfRect ReadRect(TSwfBitReader& R) {
  R.Align();
  const unsigned Bits = R.UB(5);
  TSwfRect Rect;
  // The order is XMin, XMax, YMin, YMax, not X then Y pairs.
  Rect.XMin = R.SB(Bits);
  Rect.XMax = R.SB(Bits);
  Rect.YMin = R.SB(Bits);
  Rect.YMax = R.SB(Bits);
  R.Align();
  return Rect;
}

TSwfMatrix ReadMatrix(TSwfBitReader& R) {
  R.Align();
  TSwfMatrix M;
  if (R.Flag()) {
    const unsigned Bits = R.UB(5);
    M.ScaleX = R.FB(Bits);
    M.ScaleY = R.FB(Bits);
  }
  if (R.Flag()) {
    const unsigned Bits = R.UB(5);
    M.RotateSkew0 = R.FB(Bits);
    M.RotateSkew1 = R.FB(Bits);
  }
  // Translation is always present, with its own width.
  const unsigned Bits = R.UB(5);
  M.TranslateX = R.SB(Bits);
  M.TranslateY = R.SB(Bits);
  R.Align();
  return M;
}

TSwfColorTransform ReadColorTransform(TSwfBitReader& R, bool WithAlpha) {
  R.Align();
  const bool HasAdd = R.Flag();
  const bool HasMul = R.Flag();
  const unsigned Bits = R.UB(4);
  TSwfColorTransform T;
  if (HasMul) {
    // Multipliers are 8.8 fixed point: a raw 256 gives 1.0.
    T.RMul = R.SB(Bits) / 256.0;
    T.GMul = R.SB(Bits) / 256.0;
    T.BMul = R.SB(Bits) / 256.0;
    if (WithAlpha) T.AMul = R.SB(Bits) / 256.0;
  }
  if (HasAdd) {
    T.RAdd = R.SB(Bits);
    T.GAdd = R.SB(Bits);
    T.BAdd = R.SB(Bits);
    if (WithAlpha) T.AAdd = R.SB(Bits);
  }
  R.Align();
  return T;
}

TSwfColor ReadRgb(TSwfBitReader& R) {
  const auto B = R.Take(3);
  // RGB records carry no alpha, so it is opaque.
  return {B[0], B[1], B[2], 255};
}

TSwfColor ReadRgba(TSwfBitReader& R) {
  const auto B = R.Take(4);
  return {B[0], B[1], B[2], B[3]};
}

}  // namespace kinora::swf
