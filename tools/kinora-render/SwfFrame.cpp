/*
 * Loads an SWF file into a shared movie, plays a timeline from the start Frame steps, and paints
 * that state into a black image of the chosen size. The size defaults to the movie's frame size,
 * converted from twips and rounded. The result is converted to opaque RGB32.
 */
#include "SwfFrame.h"

#include <QPainter>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "media/swf/SwfParser.h"
#include "media/swf/SwfRenderer.h"
#include "media/swf/SwfTimeline.h"

namespace kinora {

namespace {

constexpr int32_t kMaxSide = 8192;

// Twips are divided by the pixels-per-twip constant and rounded to the nearest whole pixel.
int32_t Pixels(int32_t Twips) { return static_cast<int32_t>(std::lround(Twips / double(swf::kTwipsPerPixel))); }

}  // namespace

QImage RenderSwfFrame(const std::string& Path, int32_t Frame, int32_t Width, int32_t Height,
                      std::optional<swf::TSwfQuality> Quality) {
  auto Movie = std::make_shared<const swf::TSwfMovie>(swf::LoadSwfFile(Path));
  // If either side is 0 or less, both sides are replaced by the movie's own.
  if (Width <= 0 || Height <= 0) {
    Width = Pixels(Movie->FrameSize.Width());
    Height = Pixels(Movie->FrameSize.Height());
  }
  if (Width <= 0 || Height <= 0 || Width > kMaxSide || Height > kMaxSide)
    throw std::runtime_error("the movie's size is unusable; give --size");
  swf::TSwfTimeline Timeline(Movie);
  // Frame 0 takes no steps and shows the state the timeline starts in.
  for (int32_t I = 0; I < Frame; ++I) Timeline.Advance();
  QImage Image(Width, Height, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::black);
  QPainter Painter(&Image);
  swf::TSwfRenderer Renderer;
  Renderer.SetQuality(Quality);
  Renderer.Render(Painter, Timeline, QRectF(0, 0, Width, Height));
  Painter.end();
  // Drops the alpha channel; the black fill shows wherever nothing was drawn.
  return Image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace kinora
