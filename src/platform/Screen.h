#pragma once
// The size of the primary screen, read afresh at every call. This layer
// knows no GUI toolkit: the program's start-up installs a provider that asks
// the toolkit (Qt) for the primary screen, tests install their own, and
// without one the size is {0, 0}. A show does not place its pictures by this
// size: it takes its size from its stage, the window it is played in.

#include <functional>

#include "graphics/Placement.h"

namespace kinora {

using TScreenSizeProvider = std::function<TScreenSize()>;

// Installs the provider; an empty function restores the default, which
// knows no screen and reports {0, 0}.
void SetScreenSizeProvider(TScreenSizeProvider Provider);
// Asks the installed provider now.
TScreenSize PrimaryScreenSize();

}  // namespace kinora
