#pragma once
// Which transition style the next image uses: the package's style list in
// order (cyclically, across everything shown in between) or at random.

#include <cstdint>

#include "package/ScreenSaverFile.h"
#include "platform/Random.h"

namespace kinora {

class TStyleSelector {
 public:
  // The style for the next image (0 when the list is empty or the order
  // unknown): the low 8 bits of the chosen entry.
  uint8_t SelectTransition(const TScreenSaverFile& Package, TRandom& Random);
  int32_t NextStyleIndex() const { return FNextStyleIndex; }

 private:
  int32_t FNextStyleIndex = 0;
};

}  // namespace kinora
