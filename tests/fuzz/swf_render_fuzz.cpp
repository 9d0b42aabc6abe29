// Feeds arbitrary bytes through the whole SWF engine: the parser, the
// timeline for a few frames (actions, gotos and sprites included) and the
// renderer drawing one frame into a small image. Whatever the movie's
// matrices, line widths, gradients and bitmaps say reaches the toolkit's
// painter here, so this is where values it cannot take show up.
//
// The painter draws into a plain image: no display and no application
// object are needed (texts are glyph shapes, no fonts are involved). The
// limits are lower than the defaults so that one run stays in the
// milliseconds under the sanitizers; the code paths are the same.

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "media/swf/SwfParser.h"
#include "media/swf/SwfRenderer.h"
#include "media/swf/SwfTimeline.h"

namespace {

using namespace kinora::swf;

constexpr int kWidth = 64, kHeight = 48;
constexpr int kAdvances = 3;

TSwfLimits ParseLimits() {
  TSwfLimits Limits;
  Limits.MaxUncompressedBytes = 256u << 10;
  Limits.MaxCharacters = 1024;
  Limits.MaxFrames = 1024;
  Limits.MaxRecordsPerShape = 1u << 14;
  Limits.MaxStylesPerShape = 1024;
  Limits.MaxBitmapPixels = 256u << 10;
  Limits.MaxTotalBitmapPixels = 1u << 20;
  Limits.MaxActionsPerBlock = 1024;
  Limits.MaxGlyphsPerFont = 1024;
  Limits.MaxTotalRecords = 1u << 16;
  return Limits;
}

TSwfTimelineLimits PlayLimits() {
  TSwfTimelineLimits Limits;
  Limits.MaxActionsPerStep = 1000;
  Limits.MaxGotoWorkPerStep = 1u << 14;
  Limits.MaxNesting = 8;
  Limits.MaxClips = 256;
  return Limits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const TSwfLimits Limits = ParseLimits();
  std::shared_ptr<const TSwfMovie> Movie;
  try {
    Movie = std::make_shared<const TSwfMovie>(ParseSwf(std::span<const uint8_t>(Data, Size), Limits));
  } catch (const ESwfError&) {
    return 0;
  }
  TSwfTimeline Timeline(Movie, PlayLimits());
  for (int I = 0; I < kAdvances; ++I) {
    Timeline.Advance();
    if (Timeline.FrameCount() > 0 && (Timeline.CurrentFrame() < 0 || Timeline.CurrentFrame() >= Timeline.FrameCount()))
      std::abort();
  }
  QImage Image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::black);
  {
    QPainter Painter(&Image);
    TSwfRenderer Renderer;
    Renderer.Render(Painter, Timeline, QRectF(0, 0, kWidth, kHeight));
  }
  return 0;
}
