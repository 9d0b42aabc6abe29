// The push button's look without a display: how mouse events and checking
// move its face and frame, the face colours, the frame's pixels and where
// picture and caption go.

#include <gtest/gtest.h>

#include "RunPicture.h"
#include "controls/KestButtonRules.h"

namespace kinora {
namespace {

using enum TFaceState;
using enum TFrameState;
using enum TButtonStyle;

// Turns a style into its enumerator's name for failure messages; any value other than bsNormal and
// bsFlat prints as "bsFlat3D".
const char* Name(TButtonStyle S) { return S == bsNormal ? "bsNormal" : S == bsFlat ? "bsFlat" : "bsFlat3D"; }

// The table pins the face to the event for every style: Enter and Up light it, Down darkens it,
// Leave makes it plain. The frame depends on the style: bsFlat stays Flat throughout, bsNormal is
// Raised except while down, and bsFlat3D is Raised or Sunken only while the mouse is on it and
// goes Flat on Leave.
TEST(ApplyButtonEvent, EveryStyleAndEvent) {
  struct TCase {
    TButtonStyle Style;
    TButtonEvent Event;
    TButtonState State;
  };
  // clang-format off
  const TCase kCases[] = {
      {bsNormal, TButtonEvent::Enter, {Light, Raised}}, {bsNormal, TButtonEvent::Leave, {Plain, Raised}},
      {bsNormal, TButtonEvent::Down,  {Dark, Sunken}},  {bsNormal, TButtonEvent::Up,    {Light, Raised}},
      {bsFlat,   TButtonEvent::Enter, {Light, Flat}},   {bsFlat,   TButtonEvent::Leave, {Plain, Flat}},
      {bsFlat,   TButtonEvent::Down,  {Dark, Flat}},    {bsFlat,   TButtonEvent::Up,    {Light, Flat}},
      {bsFlat3D, TButtonEvent::Enter, {Light, Raised}}, {bsFlat3D, TButtonEvent::Leave, {Plain, Flat}},
      {bsFlat3D, TButtonEvent::Down,  {Dark, Sunken}},  {bsFlat3D, TButtonEvent::Up,    {Light, Raised}},
  };
  // clang-format on
  for (const TCase& C : kCases)
    EXPECT_EQ(ApplyButtonEvent(C.Style, C.Event), C.State) << Name(C.Style) << " event " << int(C.Event);
}

// A group above zero gives the Light face and any other group gives the Dark one, so -3 counts as
// no group. The frame is Sunken except for bsFlat, which keeps Flat.
TEST(CheckedButtonState, GroupedIsLitAloneIsDarkFlatStaysFlat) {
  struct TCase {
    TButtonStyle Style;
    int32_t Group;
    TButtonState State;
  };
  const TCase kCases[] = {
      {bsNormal, 0, {Dark, Sunken}},  {bsFlat, 0, {Dark, Flat}},      {bsFlat3D, 0, {Dark, Sunken}},
      {bsNormal, -3, {Dark, Sunken}}, {bsNormal, 1, {Light, Sunken}}, {bsFlat, 2, {Light, Flat}},
      {bsFlat3D, 7, {Light, Sunken}},
  };
  for (const TCase& C : kCases) EXPECT_EQ(CheckedButtonState(C.Style, C.Group), C.State) << Name(C.Style) << C.Group;
}

// The Light face scales each channel by 1.15 and the Dark face by 0.85. Each result is cut toward
// zero and capped at 255.
TEST(FaceColor, ScaledCutAndClamped) {
  struct TCase {
    TRgb Color;
    TFaceState Face;
    bool Enabled;
    TRgb Expected;
  };
  // Worked examples: 201 x 1.15 = 231.15 gives 231 and 235 x 1.15 = 270.25 caps at 255; 201 x 0.85
  // = 170.85 gives 170. A Plain face, or any face on a disabled button, returns the colour
  // unchanged.
  const TCase kCases[] = {
      // 200 x 1.15 and 20 x 1.15 fall just short of 230 and 23 with the
      // single-precision factor; 200 x 0.85 and 20 x 0.85 just above.
      {{200, 20, 0}, Light, true, {229, 22, 0}},       {{200, 20, 0}, Dark, true, {170, 17, 0}},
      {{240, 100, 50}, Light, true, {255, 114, 57}},   {{201, 211, 235}, Light, true, {231, 242, 255}},
      {{201, 211, 235}, Dark, true, {170, 179, 199}},  {{255, 255, 255}, Dark, true, {216, 216, 216}},
      {{201, 211, 235}, Plain, true, {201, 211, 235}}, {{201, 211, 235}, Light, false, {201, 211, 235}},
      {{201, 211, 235}, Dark, false, {201, 211, 235}},
  };
  for (const TCase& C : kCases) {
    const TRgb Got = FaceColor(C.Color, C.Face, C.Enabled);
    EXPECT_EQ(Got, C.Expected) << int(C.Color.R) << "," << int(C.Color.G) << "," << int(C.Color.B) << " face "
                               << int(C.Face) << (C.Enabled ? "" : " disabled") << ": got " << int(Got.R) << ","
                               << int(Got.G) << "," << int(Got.B);
  }
}

// On a 6 x 4 button the first pen takes the left column and the top row up to x = 4. The second
// pen takes the right column and the rest of the bottom row.
TEST(FrameRuns, TopLeftThenBottomRight) {
  const TFrameRuns Runs = FrameRuns(6, 4);
  auto Grid = test::EmptyGrid(6, 4);
  test::MarkRuns(Grid, Runs.First, '1');
  test::MarkRuns(Grid, Runs.Second, '2');
  // The bottom-left corner stays with the first pen, the top-right one goes
  // to the second.
  const std::vector<std::string> kExpected = {
      "111112",
      "1....2",
      "1....2",
      "122222",
  };
  EXPECT_EQ(Grid, kExpected);
}

// Raised lights the top-left and shades the bottom-right, Sunken swaps the two pens, and Flat uses
// black for both.
TEST(FramePens, RaisedSunkenFlat) {
  constexpr TRgb W{255, 255, 255}, B{0, 0, 0};
  EXPECT_EQ(FramePens(Raised).First, W);
  EXPECT_EQ(FramePens(Raised).Second, B);
  EXPECT_EQ(FramePens(Sunken).First, B);
  EXPECT_EQ(FramePens(Sunken).Second, W);
  EXPECT_EQ(FramePens(Flat).First, B);
  EXPECT_EQ(FramePens(Flat).Second, B);
}

TEST(CalcKestLayout, CentredAndRaisedOnePixelUpLeft) {
  struct TCase {
    const char* Name;
    int32_t W, H;
    TFrameState Frame;
    TKestContent Content;
    TRect Graphic, Caption;
  };
  // Worked centring, 40 x 40 Flat caption of 13 pixels: the inner height is 38, (38 - 13) / 2 =
  // 12, plus the 1-pixel frame gives a top of 13, and Raised takes one pixel off each coordinate.
  // An oversized picture rounds toward minus infinity: 51 wide gives (38 - 51) / 2 = -7, then +1 =
  // -6.
  const TCase kCases[] = {
      {"caption", 40, 40, Flat, {false, 0, 0, true, 13}, {}, {1, 13, 39, 26}},
      {"caption raised", 40, 40, Raised, {false, 0, 0, true, 13}, {}, {0, 12, 38, 25}},
      {"caption in a dialog button", 75, 25, Sunken, {false, 0, 0, true, 13}, {}, {1, 6, 74, 19}},
      {"picture", 40, 40, Sunken, {true, 16, 16, false, 0}, {12, 12, 28, 28}, {}},
      {"picture raised", 40, 40, Raised, {true, 6, 4, false, 0}, {16, 17, 22, 21}, {}},
      // The caption's box starts at the left edge here, not inside the frame.
      {"picture over caption", 75, 50, Flat, {true, 16, 16, true, 13}, {29, 10, 45, 26}, {0, 26, 73, 39}},
      {"picture over caption raised", 75, 50, Raised, {true, 16, 16, true, 13}, {28, 9, 44, 25}, {-1, 25, 72, 38}},
      // Too large for the face: centred, reaching past the edges.
      {"picture too large", 40, 40, Flat, {true, 50, 50, false, 0}, {-5, -5, 45, 45}, {}},
      {"picture too large, odd", 40, 40, Flat, {true, 51, 45, false, 0}, {-6, -3, 45, 42}, {}},
      {"caption taller than the face", 40, 10, Flat, {false, 0, 0, true, 13}, {}, {1, -2, 39, 11}},
      {"nothing", 40, 40, Raised, {}, {}, {}},
  };
  for (const TCase& C : kCases) {
    const TKestLayout L = CalcKestLayout(C.W, C.H, C.Frame, C.Content);
    // Inner is the face inside the one-pixel frame whatever the content or frame state.
    EXPECT_EQ(L.Inner, (TRect{1, 1, C.W - 1, C.H - 1})) << C.Name;
    EXPECT_EQ(L.Graphic, C.Graphic) << C.Name;
    EXPECT_EQ(L.Caption, C.Caption) << C.Name;
  }
}

}  // namespace
}  // namespace kinora
