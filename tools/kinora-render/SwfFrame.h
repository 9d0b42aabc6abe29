#pragma once
// One frame of an SWF movie as a picture: the timeline played from the
// start, actions applied, then drawn.

#include <QImage>
#include <cstdint>
#include <optional>
#include <string>

#include "media/swf/SwfModel.h"

namespace kinora {

// Frame N counted from 0: the state after N frame steps. Width and Height
// 0 take the movie's own size (rounded to whole pixels). Throws when the
// movie cannot be read or the size is unusable. Quality, when given, is
// drawn at instead of the movie's own.
QImage RenderSwfFrame(const std::string& Path, int32_t Frame, int32_t Width, int32_t Height,
                      std::optional<swf::TSwfQuality> Quality = std::nullopt);

}  // namespace kinora
