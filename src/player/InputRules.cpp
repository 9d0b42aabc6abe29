#include "InputRules.h"

#include <cstdlib>

namespace kinora {

namespace {
constexpr int32_t kMoveTolerance = 5;  // pixels on either axis that do not count as a move
}

bool TInputRules::Moved(int32_t& Origin, int32_t Value) const {
  // A coordinate of 0 is never taken as the reference; the next move tries again.
  if (Origin == 0) {
    Origin = Value;
    return false;
  }
  return std::abs(static_cast<int64_t>(Origin) - Value) > kMoveTolerance;
}

void TInputRules::TakeReference(TPoint Pointer) {
  Moved(FOriginX, Pointer.X);
  Moved(FOriginY, Pointer.Y);
}

bool TInputRules::ShouldClose(TInputKind Kind, int32_t VirtualKey, bool CurrentIsFlash, TPoint Pointer) {
  const bool MouseIgnored = FSettings.DisableMouse || (CurrentIsFlash && FSettings.FlashAllowMouse);
  switch (Kind) {
    case TInputKind::ikKeyDown: return !FSettings.DisableKeyPress || VirtualKey == kVirtualKeyEscape;
    case TInputKind::ikMouseMove: {
      if (MouseIgnored) return false;
      // Both axes are tested (and their references taken) independently.
      const bool X = Moved(FOriginX, Pointer.X);
      const bool Y = Moved(FOriginY, Pointer.Y);
      return X || Y;
    }
    case TInputKind::ikButtonDown: return !MouseIgnored;
    case TInputKind::ikOther: break;
  }
  return false;
}

}  // namespace kinora
