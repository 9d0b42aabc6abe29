#pragma once
// Matrices of the movie format without the toolkit: a point through a
// matrix, two matrices one after the other, and the inverse.

#include "SwfModel.h"

namespace kinora::swf {

struct TSwfPoint {
  double X = 0, Y = 0;
};

TSwfPoint MapPoint(const TSwfMatrix& M, double X, double Y);
// Inner first, then Outer.
TSwfMatrix ComposeMatrices(const TSwfMatrix& Inner, const TSwfMatrix& Outer);
// False, leaving Out alone, when M cannot be inverted or its inverse is not
// finite.
bool InvertMatrix(const TSwfMatrix& M, TSwfMatrix& Out);

}  // namespace kinora::swf
