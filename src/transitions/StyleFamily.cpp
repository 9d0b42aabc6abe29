/*
 * Sorts a style number into its drawing family; negative numbers and those above 127 fall to None.
 */
#include "StyleFamily.h"

namespace kinora {

TStyleFamily StyleFamily(int Style) {
  if (Style == 0) return TStyleFamily::Immediate;
  if (Style >= 1 && Style <= 57) return TStyleFamily::Rectangle;
  if (Style >= 118 && Style <= 122) return TStyleFamily::Pixel;
  // Comes after the pixel check, so 118..122 never reach this wider range.
  if (Style >= 58 && Style <= 127) return TStyleFamily::Region;
  return TStyleFamily::None;
}

}  // namespace kinora
