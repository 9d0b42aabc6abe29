// Where the LED radio button draws its bracket, LED and caption.

#include <gtest/gtest.h>

#include "RunPicture.h"
#include "controls/VoRadioRules.h"

namespace kinora {
namespace {

TEST(CalcVoRadioLayout, LedCoreAndCaptionBoxes) {
  struct TCase {
    int32_t W, H, LedSize, CaptionHeight;
    TRect Led, Core, Caption;
  };
  const TCase kCases[] = {
      // The dialog's page selector.
      {120, 33, 11, 13, {109, 11, 120, 22}, {111, 13, 118, 20}, {0, 10, 99, 23}},
      {100, 20, 15, 13, {85, 2, 100, 17}, {87, 4, 98, 15}, {0, 3, 75, 16}},
      // Taller LED and caption than the control: centred past its edges.
      {60, 10, 13, 15, {47, -2, 60, 11}, {49, 0, 58, 9}, {0, -3, 37, 12}},
  };
  for (const TCase& C : kCases) {
    const TVoRadioLayout L = CalcVoRadioLayout(C.W, C.H, C.LedSize, C.CaptionHeight);
    EXPECT_EQ(L.Led, C.Led) << C.W << "x" << C.H;
    EXPECT_EQ(L.Core, C.Core) << C.W << "x" << C.H;
    EXPECT_EQ(L.Caption, C.Caption) << C.W << "x" << C.H;
  }
}

TEST(CalcVoRadioLayout, BracketRunsToHalfTheLed) {
  // 14 x 5 with an LED of 7: the arms end at 14 - 3 - 2 = 9, the bottom one
  // a pixel short.
  auto Grid = test::EmptyGrid(14, 5);
  test::MarkRuns(Grid, CalcVoRadioLayout(14, 5, 7, 3).Bracket, '#');
  const std::vector<std::string> kExpected = {
      "##########....", "#.............", "#.............", "#.............", "#########.....",
  };
  EXPECT_EQ(Grid, kExpected);
}

TEST(CalcVoRadioLayout, BracketOfThePageSelector) {
  auto Grid = test::EmptyGrid(120, 33);
  test::MarkRuns(Grid, CalcVoRadioLayout(120, 33, 11, 13).Bracket, '#');
  EXPECT_EQ(Grid[0], std::string(114, '#') + std::string(6, '.'));
  EXPECT_EQ(Grid[32], std::string(113, '#') + std::string(7, '.'));
  for (int Y = 1; Y < 32; ++Y) EXPECT_EQ(Grid[Y], "#" + std::string(119, '.')) << Y;
}

}  // namespace
}  // namespace kinora
