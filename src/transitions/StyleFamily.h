#pragma once
// How a transition style number brings the new picture on; the frame
// composition treats each family differently.

namespace kinora {

enum class TStyleFamily {
  Immediate,  // 0: the whole picture at once, or the custom-draw event
  Rectangle,  // 1..57: stretched copies of rectangles
  Region,     // 58..117 and 123..127: the picture drawn inside a region
  Pixel,      // 118..122: the style writes pixels itself
  None,       // above 127: nothing is drawn, the old screen stays
};

TStyleFamily StyleFamily(int Style);

}  // namespace kinora
