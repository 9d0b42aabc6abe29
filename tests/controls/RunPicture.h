#pragma once
// Runs of pixels drawn as rows of characters, so a test can state the pixels
// it expects as a small picture.

#include <string>
#include <vector>

#include "graphics/Geometry.h"

namespace kinora::test {

// Marks every pixel of Runs inside a W x H grid of '.' with Mark; runs drawn
// later overwrite earlier ones, as paint does.
inline void MarkRuns(std::vector<std::string>& Grid, const std::vector<TRect>& Runs, char Mark) {
  for (const TRect& R : Runs)
    for (int32_t Y = R.Top; Y < R.Bottom; ++Y)
      for (int32_t X = R.Left; X < R.Right; ++X) Grid.at(Y).at(X) = Mark;
}

inline std::vector<std::string> EmptyGrid(int32_t W, int32_t H) {
  return std::vector<std::string>(H, std::string(W, '.'));
}

}  // namespace kinora::test
