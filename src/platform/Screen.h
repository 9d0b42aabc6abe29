#pragma once
// The size of the primary screen, read afresh at every call. There is no GUI
// toolkit yet: whoever knows the screen (the future player) installs a
// provider; tests install their own.

#include <cstdint>
#include <functional>

namespace kinora {

struct TScreenSize {
  int32_t Width = 0;
  int32_t Height = 0;
  bool operator==(const TScreenSize&) const = default;
};

using TScreenSizeProvider = std::function<TScreenSize()>;

// Installs the provider; an empty function restores the default, which
// knows no screen and reports {0, 0}.
void SetScreenSizeProvider(TScreenSizeProvider Provider);
// Asks the installed provider now.
TScreenSize PrimaryScreenSize();

}  // namespace kinora
