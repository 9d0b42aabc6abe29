/*
 * Works out the size an image item's picture takes on screen, composes the picture onto a copy of
 * the screen-sized background, and turns preparation time into the time the image still stands.
 * ScaledImageRect gives the size that ImagePreparer resamples to, and that result is what
 * ComposeImageFrame places.
 */
#include "ImageFrame.h"

#include <algorithm>
#include <cstdint>

#include "graphics/Draw.h"
#include "graphics/Placement.h"

namespace kinora {

TRect ScaledImageRect(int32_t SourceWidth, int32_t SourceHeight, const TImageLayout& Layout, int32_t ScreenWidth,
                      int32_t ScreenHeight) {
  // Without fitting, the picture keeps its stored size, whether it is tiled, centred or placed at
  // random.
  if (!Layout.EnlargeFit) return {0, 0, SourceWidth, SourceHeight};
  const TRect R = FitRect(SourceWidth, SourceHeight, ScreenWidth, ScreenHeight);
  return {0, 0, R.Width(), R.Height()};
}

void ComposeImageFrame(const TBitmap& Background, const TBitmap& Scaled, const TImageLayout& Layout, TRandom& Random,
                       TBitmap& Frame) {
  Frame.SetSize(Background.Width(), Background.Height());
  CopyAll(Background, Frame);
  if (Scaled.Empty()) return;
  const int32_t SW = Frame.Width(), SH = Frame.Height(), W = Scaled.Width(), H = Scaled.Height();
  if (Layout.Tile) {
    // Whole copies from the top-left corner; the last ones are cut off.
    for (int32_t Y = 0; Y < SH; Y += H)
      for (int32_t X = 0; X < SW; X += W) StretchCopy(Scaled, Scaled.Bounds(), Frame, Scaled.Bounds().Translated(X, Y));
    return;
  }
  TPoint At{(SW - W) / 2, (SH - H) / 2};  // truncated toward zero: a large picture is cropped evenly
  if (Layout.RandomPosition) At = GetRandomPos(W, H, TScreenSize{SW, SH}, Random);
  StretchCopy(Scaled, Scaled.Bounds(), Frame, Scaled.Bounds().Translated(At.X, At.Y));
}

int32_t RemainingDisplayTime(uint32_t ElapsedMs, int32_t ImageIntervalSeconds) {
  const int64_t Wanted = static_cast<int64_t>(ImageIntervalSeconds) * 1000;
  // The interval is widened to 64 bits before the multiplication so that a large setting cannot
  // overflow. For example, an interval of 5 s with 1200 ms elapsed leaves 3800 ms, and 6000 ms
  // elapsed gives 100.
  if (static_cast<int64_t>(ElapsedMs) < Wanted)
    return static_cast<int32_t>(std::min<int64_t>(Wanted - ElapsedMs, INT32_MAX));
  return 100;
}

}  // namespace kinora
