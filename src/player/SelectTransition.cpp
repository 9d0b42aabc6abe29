/*
 * Picks the next image's transition style from the package's list, cycling through it in turn or
 * drawing at random.
 */
#include "SelectTransition.h"

#include <array>

namespace kinora {

uint8_t TStyleSelector::SelectTransition(const TScreenSaverFile& Package, TRandom& Random) {
  std::array<int32_t, kMaxTransitionStyles> Styles{};
  int Count = 0;
  Package.GetTransitionStyles(Styles, Count);
  if (Count <= 0) return 0;
  switch (Package.TransitionOrder) {
    case 0:
      // The index is re-checked on every call, so if the list has shrunk the cycle restarts at
      // entry 0.
      if (FNextStyleIndex >= Count || FNextStyleIndex < 0) FNextStyleIndex = 0;
      return static_cast<uint8_t>(Styles[static_cast<size_t>(FNextStyleIndex++)]);
    case 1: return static_cast<uint8_t>(Styles[static_cast<size_t>(Random.Next(Count))]);
    default: return 0;
  }
}

}  // namespace kinora
