#pragma once
// Fax pictures (.fax) come in two shapes: a TIFF of class F (Group 3 or 4
// compressed) or raw Group 3 data with no header at all, whose lines are the
// standard 1728 pixels wide. Only a TIFF byte-order mark tells them apart.

#include <cstdint>
#include <span>

namespace kinora {

enum class TFaxLayout { Tiff, RawGroup3 };

// Width of a raw Group 3 line: 215 mm at 8 dots a millimetre.
constexpr int32_t kRawFaxWidth = 1728;

// TIFF when the bytes start with a TIFF header ("II*\0" or "MM\0*"), else
// raw Group 3. Throws EPictureError for an empty file.
TFaxLayout ClassifyFax(std::span<const uint8_t> Bytes);

}  // namespace kinora
