// Every style's frame composed the quick way (the style restores the old
// screen around what it draws, rows shared with a worker thread) against
// the plain way (a full restore first, one thread). The frame is odd-sized
// and large enough to be split between threads.

#include <gtest/gtest.h>

#include "graphics/RowBands.h"
#include "transitions/TransitionFrame.h"

namespace kinora {
namespace {

TBitmap Numbered(int32_t W, int32_t H, TPixel Base) {
  TBitmap B(W, H);
  for (int32_t Y = 0; Y < H; ++Y)
    for (int32_t X = 0; X < W; ++X) B.SetPixel(X, Y, Base + static_cast<TPixel>(Y * W + X));
  return B;
}

// Leaves the worker thread on for the other tests.
struct TSingleThreaded {
  TSingleThreaded() { SetRowChunksThreaded(false); }
  ~TSingleThreaded() { SetRowChunksThreaded(true); }
};

TEST(FrameCompositionTest, QuickFramesEqualPlainFramesForEveryStyle) {
  constexpr int32_t W = 803, H = 541;
  const TBitmap Old = Numbered(W, H, 0x800000);
  const TBitmap New = Numbered(W, H, 0x100000);
  TBitmap Quick(W, H), Plain;
  for (int Style = 0; Style < 128; ++Style)
    for (int P : {0, 1, 13, 50, 77, 99, 100}) {
      SCOPED_TRACE(testing::Message() << "style " << Style << " at " << P);
      // Whatever the reused bitmap held must not show through.
      Quick.Fill(0xABCDEF);
      TRandom QuickRandom(Style * 101 + P), PlainRandom(Style * 101 + P);
      const auto QuickResult = ComposeTransitionFrame(Old, New, Style, P, 4, QuickRandom, Quick);
      {
        TSingleThreaded One;
        TTransitionFrameHooks Hooks;
        Hooks.BeforeStyle = [] {};  // a hook makes the full restore come first
        const auto PlainResult = ComposeTransitionFrame(Old, New, Style, P, 4, PlainRandom, Plain, Hooks);
        ASSERT_EQ(QuickResult.has_value(), PlainResult.has_value());
        if (QuickResult) {
          EXPECT_EQ(QuickResult->Dest, PlainResult->Dest);
          EXPECT_EQ(QuickResult->CompleteNow, PlainResult->CompleteNow);
        }
      }
      ASSERT_TRUE(Quick == Plain);
    }
}

}  // namespace
}  // namespace kinora
