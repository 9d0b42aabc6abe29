/*
 * Turns a play order into the next show-list index; with Count 3, repeat order takes Index 2 to 0.
 */
#include "PlayOrder.h"

namespace kinora {

int32_t NextItemIndex(uint8_t Order, int32_t Index, int32_t Count, TRandom& Random) {
  switch (Order) {
    case poRepeat: ++Index; return Index == Count ? 0 : Index;
    case poRandom: return Random.Next(Count);
    default: return Index;
  }
}

}  // namespace kinora
