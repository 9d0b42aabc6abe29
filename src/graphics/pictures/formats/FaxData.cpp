/*
 * Tells a TIFF fax from raw Group 3 data by the first four bytes alone; a non-empty file shorter
 * than four bytes counts as raw.
 */
#include "FaxData.h"

#include "graphics/pictures/Picture.h"

namespace kinora {

TFaxLayout ClassifyFax(std::span<const uint8_t> Bytes) {
  if (Bytes.empty()) throw EPictureError("FAX: the file is empty");
  if (Bytes.size() >= 4) {
    const bool Intel = Bytes[0] == 'I' && Bytes[1] == 'I' && Bytes[2] == 42 && Bytes[3] == 0;
    const bool Motorola = Bytes[0] == 'M' && Bytes[1] == 'M' && Bytes[2] == 0 && Bytes[3] == 42;
    if (Intel || Motorola) return TFaxLayout::Tiff;
  }
  return TFaxLayout::RawGroup3;
}

}  // namespace kinora
