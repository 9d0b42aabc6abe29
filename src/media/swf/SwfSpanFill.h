#pragma once
// The span fillers of SWF fill styles: solid colours, linear, radial and
// focal gradients (pad, reflect, repeat; normal or linear-RGB
// interpolation) and bitmaps (repeating or clipped, smoothed or not), each
// with the colour transform of the object applied to every colour it yields.
// No toolkit.

#include <cstdint>
#include <functional>
#include <memory>

#include "SwfModel.h"
#include "SwfRaster.h"

namespace kinora::swf {

// Finds a bitmap character by id; nullptr when there is none.
using TBitmapLookup = std::function<const TSwfBitmap*(uint16_t Id)>;

// ToDevice maps the shape's twips to device pixels (the object's full
// transform). Quality decides whether bitmaps are smoothed: low and medium
// never, high as the style says, best always (for the smoothed kinds).
// nullptr when the style paints nothing (a bitmap fill whose bitmap is
// missing, a gradient without stops, a matrix that cannot be inverted).
std::unique_ptr<TSpanFiller> MakeSpanFiller(const TSwfFillStyle& Style, const TSwfMatrix& ToDevice,
                                            const TSwfColorTransform& Cx, TSwfQuality Quality,
                                            const TBitmapLookup& Bitmaps);

// Premultiplied 0xAARRGGBB of Color through Cx.
uint32_t PremultipliedColor(const TSwfColor& Color, const TSwfColorTransform& Cx);

namespace detail {

// A bitmap fill's filler as MakeSpanFiller makes it, but sampling every row
// the general way, never through the shortcut for unturned bitmaps: the
// tests hold the two to the same pixels. nullptr for other kinds.
std::unique_ptr<TSpanFiller> MakeGeneralBitmapFiller(const TSwfFillStyle& Style, const TSwfMatrix& ToDevice,
                                                     const TSwfColorTransform& Cx, TSwfQuality Quality,
                                                     const TBitmapLookup& Bitmaps);

}  // namespace detail

}  // namespace kinora::swf
