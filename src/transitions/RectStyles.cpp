#include "RectStyles.h"

#include <cstddef>
#include <iterator>
#include <tuple>

namespace kinora {

namespace {

// The terms every rectangle style is written in, derived once per frame.
// The names follow the style table: ÷ is C++ integer division, so the
// negative halves of style 57 truncate toward zero.
struct TRectTerms {
  int32_t W, H, X, Y;
  int32_t W2, H2, X2, Y2;
  int32_t Mx1, Mx2;  // the centred span of width X
  int32_t My1, My2;  // the centred span of height Y
  int32_t F, G;      // fold width and height
  int32_t S, T;      // smear width and height
  TRect Full;
};

// Half the uncovered part near the start, half the hidden part near the end,
// a tenth of the side in between: the fold never reaches past either edge.
int32_t FoldSize(int32_t Side, int32_t Extent) {
  if (Extent < Side / 5) return Extent / 2;
  if (Side - Extent < Side / 5) return (Side - Extent) / 2;
  return Side / 10;
}

TRectTerms MakeTerms(const TFrameGeometry& G) {
  TRectTerms v{};
  v.W = G.W;
  v.H = G.H;
  v.X = G.X;
  v.Y = G.Y;
  v.W2 = G.W / 2;
  v.H2 = G.H / 2;
  v.X2 = G.X / 2;
  v.Y2 = G.Y / 2;
  v.Mx1 = (G.W - G.X) / 2;
  v.Mx2 = (G.W + G.X) / 2;
  v.My1 = (G.H - G.Y) / 2;
  v.My2 = (G.H + G.Y) / 2;
  v.F = FoldSize(G.W, G.X);
  v.G = FoldSize(G.H, G.Y);
  v.S = G.W / 20;
  v.T = G.H / 20;
  v.Full = {0, 0, G.W, G.H};
  return v;
}

TRectCopy Copy(const TRect& Dest, const TRect& Src) { return {Dest, Src}; }
TRectCopy InPlace(const TRect& R) { return {R, R}; }
// Fold copies: Dest stays the unwidened strip; the mirrored drawing kernel
// widens it by a pixel on each side and clips Src itself.
TRectCopy FoldX(const TRect& Dest, const TRect& Src) { return {Dest, Src, true, false}; }
TRectCopy FoldY(const TRect& Dest, const TRect& Src) { return {Dest, Src, false, true}; }

TRectFrame MakeFrame(const TRectCopy& Final) {
  TRectFrame Result;
  Result.Dest = Final.Dest;
  Result.Src = Final.Src;
  return Result;
}

// Extras in the order they are drawn, then the final pair.
template <std::size_t N>
TRectFrame MakeFrame(const TRectCopy (&Extras)[N], const TRectCopy& Final) {
  static_assert(N <= std::tuple_size_v<decltype(TRectFrame::Extra)>, "at most three extra copies");
  TRectFrame Result = MakeFrame(Final);
  for (std::size_t I = 0; I < N; ++I) Result.Extra[I] = Extras[I];
  Result.ExtraCount = static_cast<int>(N);
  return Result;
}

using TRectRule = TRectFrame (*)(const TRectTerms&);

// One row per style, in style order from 1. Styles 18 to 34 repeat 1 to 17
// with the axes exchanged; they are written out rather than derived so that
// every row can be read against its stored number on its own.
// clang-format off
constexpr TRectRule kRectRules[] = {
    // 1 squeeze, right edge
    [](const TRectTerms& v) { return MakeFrame(Copy({v.W - v.X, 0, v.W, v.H}, v.Full)); },
    // 2 squeeze, left edge
    [](const TRectTerms& v) { return MakeFrame(Copy({0, 0, v.X, v.H}, v.Full)); },
    // 3 slide in from the right
    [](const TRectTerms& v) { return MakeFrame(Copy({v.W - v.X, 0, 2 * v.W - v.X, v.H}, v.Full)); },
    // 4 slide in from the left
    [](const TRectTerms& v) { return MakeFrame(Copy({v.X - v.W, 0, v.X, v.H}, v.Full)); },
    // 5 wipe from the left
    [](const TRectTerms& v) { return MakeFrame(InPlace({0, 0, v.X, v.H})); },
    // 6 wipe from the right
    [](const TRectTerms& v) { return MakeFrame(InPlace({v.W - v.X, 0, v.W, v.H})); },
    // 7 zoom from the left
    [](const TRectTerms& v) { return MakeFrame(Copy({0, 0, 2 * v.W - v.X, v.H}, {0, 0, v.X, v.H})); },
    // 8 zoom from the right
    [](const TRectTerms& v) { return MakeFrame(Copy({v.X - v.W, 0, v.W, v.H}, {v.W - v.X, 0, v.W, v.H})); },
    // 9 zoom from the centre, horizontal
    [](const TRectTerms& v) {
      return MakeFrame(Copy({v.X - v.W, 0, 2 * v.W - v.X, v.H}, {v.Mx1, 0, v.Mx2, v.H}));
    },
    // 10 squeeze, centre, horizontal
    [](const TRectTerms& v) { return MakeFrame(Copy({v.Mx1, 0, v.Mx2, v.H}, v.Full)); },
    // 11 wipe from the centre, horizontal
    [](const TRectTerms& v) { return MakeFrame(InPlace({v.Mx1, 0, v.Mx2, v.H})); },
    // 12 two-sided wipe, horizontal
    [](const TRectTerms& v) {
      return MakeFrame({InPlace({0, 0, v.X2 + 1, v.H})}, InPlace({v.W - v.X2 - 1, 0, v.W, v.H}));
    },
    // 13 two-sided squeeze, horizontal
    [](const TRectTerms& v) {
      return MakeFrame({Copy({0, 0, v.X2 + 1, v.H}, {0, 0, v.W2 + 1, v.H})},
                   Copy({v.W - v.X2 - 1, 0, v.W, v.H}, {v.W2, 0, v.W, v.H}));
    },
    // 14 fold from the left
    [](const TRectTerms& v) {
      return MakeFrame({FoldX({v.X, 0, v.X + v.F, v.H}, {v.X + v.F, 0, v.X + 2 * v.F, v.H})},
                   InPlace({0, 0, v.X, v.H}));
    },
    // 15 fold from the right
    [](const TRectTerms& v) {
      return MakeFrame({FoldX({v.W - v.X - v.F, 0, v.W - v.X, v.H}, {v.W - v.X - 2 * v.F, 0, v.W - v.X - v.F, v.H})},
                   InPlace({v.W - v.X, 0, v.W, v.H}));
    },
    // 16 smear from the left
    [](const TRectTerms& v) {
      return MakeFrame({InPlace({0, 0, v.X, v.H})}, Copy({v.X, 0, v.W, v.H}, {v.X, 0, v.X + v.S, v.H}));
    },
    // 17 smear from the right
    [](const TRectTerms& v) {
      return MakeFrame({InPlace({v.W - v.X, 0, v.W, v.H})},
                   Copy({0, 0, v.W - v.X, v.H}, {v.W - v.X - v.S, 0, v.W - v.X, v.H}));
    },
    // 18 squeeze, bottom edge
    [](const TRectTerms& v) { return MakeFrame(Copy({0, v.H - v.Y, v.W, v.H}, v.Full)); },
    // 19 squeeze, top edge
    [](const TRectTerms& v) { return MakeFrame(Copy({0, 0, v.W, v.Y}, v.Full)); },
    // 20 slide in from the bottom
    [](const TRectTerms& v) { return MakeFrame(Copy({0, v.H - v.Y, v.W, 2 * v.H - v.Y}, v.Full)); },
    // 21 slide in from the top
    [](const TRectTerms& v) { return MakeFrame(Copy({0, v.Y - v.H, v.W, v.Y}, v.Full)); },
    // 22 wipe from the top
    [](const TRectTerms& v) { return MakeFrame(InPlace({0, 0, v.W, v.Y})); },
    // 23 wipe from the bottom
    [](const TRectTerms& v) { return MakeFrame(InPlace({0, v.H - v.Y, v.W, v.H})); },
    // 24 zoom from the top
    [](const TRectTerms& v) { return MakeFrame(Copy({0, 0, v.W, 2 * v.H - v.Y}, {0, 0, v.W, v.Y})); },
    // 25 zoom from the bottom
    [](const TRectTerms& v) { return MakeFrame(Copy({0, v.Y - v.H, v.W, v.H}, {0, v.H - v.Y, v.W, v.H})); },
    // 26 zoom from the centre, vertical
    [](const TRectTerms& v) {
      return MakeFrame(Copy({0, v.Y - v.H, v.W, 2 * v.H - v.Y}, {0, v.My1, v.W, v.My2}));
    },
    // 27 squeeze, centre, vertical
    [](const TRectTerms& v) { return MakeFrame(Copy({0, v.My1, v.W, v.My2}, v.Full)); },
    // 28 wipe from the centre, vertical
    [](const TRectTerms& v) { return MakeFrame(InPlace({0, v.My1, v.W, v.My2})); },
    // 29 two-sided wipe, vertical
    [](const TRectTerms& v) {
      return MakeFrame({InPlace({0, 0, v.W, v.Y2 + 1})}, InPlace({0, v.H - v.Y2 - 1, v.W, v.H}));
    },
    // 30 two-sided squeeze, vertical
    [](const TRectTerms& v) {
      return MakeFrame({Copy({0, 0, v.W, v.Y2 + 1}, {0, 0, v.W, v.H2 + 1})},
                   Copy({0, v.H - v.Y2 - 1, v.W, v.H}, {0, v.H2, v.W, v.H}));
    },
    // 31 fold from the top
    [](const TRectTerms& v) {
      return MakeFrame({FoldY({0, v.Y, v.W, v.Y + v.G}, {0, v.Y + v.G, v.W, v.Y + 2 * v.G})},
                   InPlace({0, 0, v.W, v.Y}));
    },
    // 32 fold from the bottom
    [](const TRectTerms& v) {
      return MakeFrame({FoldY({0, v.H - v.Y - v.G, v.W, v.H - v.Y}, {0, v.H - v.Y - 2 * v.G, v.W, v.H - v.Y - v.G})},
                   InPlace({0, v.H - v.Y, v.W, v.H}));
    },
    // 33 smear from the top
    [](const TRectTerms& v) {
      return MakeFrame({InPlace({0, 0, v.W, v.Y})}, Copy({0, v.Y, v.W, v.H}, {0, v.Y, v.W, v.Y + v.T}));
    },
    // 34 smear from the bottom
    [](const TRectTerms& v) {
      return MakeFrame({InPlace({0, v.H - v.Y, v.W, v.H})},
                   Copy({0, 0, v.W, v.H - v.Y}, {0, v.H - v.Y - v.T, v.W, v.H - v.Y}));
    },
    // 35 squeeze, bottom-right corner
    [](const TRectTerms& v) { return MakeFrame(Copy({v.W - v.X, v.H - v.Y, v.W, v.H}, v.Full)); },
    // 36 squeeze, top-right corner
    [](const TRectTerms& v) { return MakeFrame(Copy({v.W - v.X, 0, v.W, v.Y}, v.Full)); },
    // 37 squeeze, top-left corner
    [](const TRectTerms& v) { return MakeFrame(Copy({0, 0, v.X, v.Y}, v.Full)); },
    // 38 squeeze, bottom-left corner
    [](const TRectTerms& v) { return MakeFrame(Copy({0, v.H - v.Y, v.X, v.H}, v.Full)); },
    // 39 slide in from the bottom-right
    [](const TRectTerms& v) {
      return MakeFrame(Copy({v.W - v.X, v.H - v.Y, 2 * v.W - v.X, 2 * v.H - v.Y}, v.Full));
    },
    // 40 slide in from the top-right
    [](const TRectTerms& v) { return MakeFrame(Copy({v.W - v.X, v.Y - v.H, 2 * v.W - v.X, v.Y}, v.Full)); },
    // 41 slide in from the top-left
    [](const TRectTerms& v) { return MakeFrame(Copy({v.X - v.W, v.Y - v.H, v.X, v.Y}, v.Full)); },
    // 42 slide in from the bottom-left
    [](const TRectTerms& v) { return MakeFrame(Copy({v.X - v.W, v.H - v.Y, v.X, 2 * v.H - v.Y}, v.Full)); },
    // 43 wipe from the top-left
    [](const TRectTerms& v) { return MakeFrame(InPlace({0, 0, v.X, v.Y})); },
    // 44 wipe from the bottom-left
    [](const TRectTerms& v) { return MakeFrame(InPlace({0, v.H - v.Y, v.X, v.H})); },
    // 45 wipe from the bottom-right
    [](const TRectTerms& v) { return MakeFrame(InPlace({v.W - v.X, v.H - v.Y, v.W, v.H})); },
    // 46 wipe from the top-right
    [](const TRectTerms& v) { return MakeFrame(InPlace({v.W - v.X, 0, v.W, v.Y})); },
    // 47 zoom from the top-left
    [](const TRectTerms& v) {
      return MakeFrame(Copy({0, 0, 2 * v.W - v.X, 2 * v.H - v.Y}, {0, 0, v.X, v.Y}));
    },
    // 48 zoom from the bottom-left
    [](const TRectTerms& v) {
      return MakeFrame(Copy({0, v.Y - v.H, 2 * v.W - v.X, v.H}, {0, v.H - v.Y, v.X, v.H}));
    },
    // 49 zoom from the bottom-right
    [](const TRectTerms& v) {
      return MakeFrame(Copy({v.X - v.W, v.Y - v.H, v.W, v.H}, {v.W - v.X, v.H - v.Y, v.W, v.H}));
    },
    // 50 zoom from the top-right
    [](const TRectTerms& v) {
      return MakeFrame(Copy({v.X - v.W, 0, v.W, 2 * v.H - v.Y}, {v.W - v.X, 0, v.W, v.Y}));
    },
    // 51 zoom from the centre (the control's default)
    [](const TRectTerms& v) {
      return MakeFrame(Copy({v.X - v.W, v.Y - v.H, 2 * v.W - v.X, 2 * v.H - v.Y}, {v.Mx1, v.My1, v.Mx2, v.My2}));
    },
    // 52 squeeze, centre
    [](const TRectTerms& v) { return MakeFrame(Copy({v.Mx1, v.My1, v.Mx2, v.My2}, v.Full)); },
    // 53 wipe from the centre (box)
    [](const TRectTerms& v) { return MakeFrame(InPlace({v.Mx1, v.My1, v.Mx2, v.My2})); },
    // 54 closing frame from all four edges: top, bottom, left, then right
    [](const TRectTerms& v) {
      return MakeFrame({InPlace({0, 0, v.W, v.Y2}), InPlace({0, v.H - v.Y2, v.W, v.H}), InPlace({0, 0, v.X2, v.H})},
                   InPlace({v.W - v.X2, 0, v.W, v.H}));
    },
    // 55 four corners in place: top-left, bottom-left, bottom-right, then top-right
    [](const TRectTerms& v) {
      return MakeFrame({InPlace({0, 0, v.X2 + 1, v.Y2 + 1}), InPlace({0, v.H - v.Y2 - 1, v.X2 + 1, v.H}),
                    InPlace({v.W - v.X2 - 1, v.H - v.Y2 - 1, v.W, v.H})},
                   InPlace({v.W - v.X2 - 1, 0, v.W, v.Y2 + 1}));
    },
    // 56 the picture's quarters squeezed into the four growing corners, same order as 55
    [](const TRectTerms& v) {
      return MakeFrame({Copy({0, 0, v.X2 + 1, v.Y2 + 1}, {0, 0, v.W2 + 1, v.H2 + 1}),
                    Copy({0, v.H - v.Y2, v.X2 + 1, v.H}, {0, v.H2 + 1, v.W2 + 1, v.H}),
                    Copy({v.W - v.X2, v.H - v.Y2, v.W, v.H}, {v.W2 + 1, v.H2 + 1, v.W, v.H})},
                   Copy({v.W - v.X2, 0, v.W, v.Y2 + 1}, {v.W2 + 1, 0, v.W, v.H2 + 1}));
    },
    // 57 four quarters sliding in: top-left from the left, top-right from the
    // top, bottom-right from the right, bottom-left from the bottom
    [](const TRectTerms& v) {
      return MakeFrame({Copy({(v.X - v.W) / 2, 0, v.X2 + 1, v.H2 + 1}, {0, 0, v.W2 + 1, v.H2 + 1}),
                    Copy({v.W2 - 1, (v.Y - v.H) / 2, v.W, v.Y2 + 1}, {v.W2 - 1, 0, v.W, v.H2 + 1}),
                    Copy({v.W - v.X2, v.H2 - 1, v.W + (v.W - v.X) / 2, v.H}, {v.W2 + 1, v.H2 - 1, v.W, v.H})},
                   Copy({0, v.H - v.Y2, v.W2 + 1, v.H + (v.H - v.Y) / 2}, {0, v.H2 + 1, v.W2 + 1, v.H}));
    },
};
// clang-format on

static_assert(std::size(kRectRules) == kLastRectStyle - kFirstRectStyle + 1, "one rule per rectangle style");

}  // namespace

void ComputeRectStyle(int Style, const TFrameGeometry& G, TRectFrame& Frame) {
  // A number outside the family draws nothing rather than a stale frame.
  if (Style < kFirstRectStyle || Style > kLastRectStyle) {
    Frame = TRectFrame{};
    return;
  }
  Frame = kRectRules[Style - kFirstRectStyle](MakeTerms(G));
}

}  // namespace kinora
