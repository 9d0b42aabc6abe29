#pragma once
// The order in which the show list is played.

#include <cstdint>

#include "platform/Random.h"

namespace kinora {

enum TPlayOrder : uint8_t { poRepeat = 0, poRandom = 1 };

// The index of the next item after Index in a list of Count items: the next
// one, wrapping to 0 (Repeat); any item (Random); Index itself otherwise.
int32_t NextItemIndex(uint8_t Order, int32_t Index, int32_t Count, TRandom& Random);

}  // namespace kinora
