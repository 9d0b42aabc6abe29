/*
 * Maps points through 2x3 affine matrices, chains two matrices and inverts one. Composition and
 * inversion both return plain matrices, and inversion refuses a zero or non-finite result.
 */
#include "SwfMatrix.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kinora::swf {

TSwfPoint MapPoint(const TSwfMatrix& M, double X, double Y) {
  // X' = ScaleX·X + RotateSkew1·Y + TranslateX, and Y' = RotateSkew0·X + ScaleY·Y + TranslateY.
  return {M.ScaleX * X + M.RotateSkew1 * Y + M.TranslateX, M.RotateSkew0 * X + M.ScaleY * Y + M.TranslateY};
}

TSwfMatrix ComposeMatrices(const TSwfMatrix& Inner, const TSwfMatrix& Outer) {
  TSwfMatrix R;
  R.ScaleX = Outer.ScaleX * Inner.ScaleX + Outer.RotateSkew1 * Inner.RotateSkew0;
  R.RotateSkew1 = Outer.ScaleX * Inner.RotateSkew1 + Outer.RotateSkew1 * Inner.ScaleY;
  R.RotateSkew0 = Outer.RotateSkew0 * Inner.ScaleX + Outer.ScaleY * Inner.RotateSkew0;
  R.ScaleY = Outer.RotateSkew0 * Inner.RotateSkew1 + Outer.ScaleY * Inner.ScaleY;
  // The combined translation is Inner's offset carried through Outer.
  const TSwfPoint T = MapPoint(Outer, Inner.TranslateX, Inner.TranslateY);
  R.TranslateX = T.X;
  R.TranslateY = T.Y;
  return R;
}

bool InvertMatrix(const TSwfMatrix& M, TSwfMatrix& Out) {
  const double Det = M.ScaleX * M.ScaleY - M.RotateSkew0 * M.RotateSkew1;
  if (!std::isfinite(Det) || Det == 0) return false;
  TSwfMatrix R;
  R.ScaleX = M.ScaleY / Det;
  R.RotateSkew1 = -M.RotateSkew1 / Det;
  R.RotateSkew0 = -M.RotateSkew0 / Det;
  R.ScaleY = M.ScaleX / Det;
  // For example, ScaleX 2 with TranslateX 10 inverts to ScaleX 0.5 and TranslateX −5.
  R.TranslateX = -(R.ScaleX * M.TranslateX + R.RotateSkew1 * M.TranslateY);
  R.TranslateY = -(R.RotateSkew0 * M.TranslateX + R.ScaleY * M.TranslateY);
  const double All[] = {R.ScaleX, R.RotateSkew0, R.RotateSkew1, R.ScaleY, R.TranslateX, R.TranslateY};
  if (!std::all_of(std::begin(All), std::end(All), [](double V) { return std::isfinite(V); })) return false;
  Out = R;
  return true;
}

}  // namespace kinora::swf
