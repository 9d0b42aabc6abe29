#pragma once
// Which input ends the show. The window's application-wide hook hands every
// key, click and pointer move here once; nothing is consumed, the hook only
// learns whether to close the window.

#include <cstdint>

#include "graphics/Geometry.h"

namespace kinora {

enum class TInputKind : uint8_t { ikKeyDown, ikMouseMove, ikButtonDown, ikOther };

constexpr int32_t kVirtualKeyEscape = 27;

struct TInputSettings {
  bool DisableMouse = false;
  bool DisableKeyPress = false;
  bool FlashAllowMouse = false;
};

class TInputRules {
 public:
  explicit TInputRules(TInputSettings Settings) : FSettings(Settings) {}

  // True when the input should close the window. VirtualKey is the Windows
  // key code (27 for Escape) of a key press; CurrentIsFlash tells whether the
  // current item is a Flash item; Pointer is the pointer's position on the
  // screen now, read by the caller (not the event's own coordinates).
  bool ShouldClose(TInputKind Kind, int32_t VirtualKey, bool CurrentIsFlash, TPoint Pointer);

  // Takes the reference of the movement test from a position the pointer
  // was put at, as the first move would (a coordinate of 0 is not taken).
  void TakeReference(TPoint Pointer);

  int32_t MouseOriginX() const { return FOriginX; }
  int32_t MouseOriginY() const { return FOriginY; }

 private:
  bool Moved(int32_t& Origin, int32_t Value) const;

  TInputSettings FSettings;
  // The first position a move reported, per axis; 0 means not taken yet.
  int32_t FOriginX = 0;
  int32_t FOriginY = 0;
};

}  // namespace kinora
