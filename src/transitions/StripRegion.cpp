// Interleaved strips 5 pixels thick at a pitch of 10: even strips start at
// multiples of 10, odd strips 5 further on. Row strips are built as bands
// top to bottom; column strips as a few row ranges, each holding every
// column strip that covers it. Everything is clipped to the picture.

#include <algorithm>
#include <vector>

#include "RegionStyles.h"

namespace kinora {

namespace {

constexpr int32_t kStrip = 5;
constexpr int32_t kPitch = 10;

// Adds the band [Top, Bottom) x [Left, Right) clipped to the picture W x H.
// Calls must come with increasing rows, as the builder needs them.
void AddPiece(TRegionBuilder& Builder, int64_t Left, int64_t Top, int64_t Right, int64_t Bottom, int32_t W, int32_t H) {
  Top = std::clamp<int64_t>(Top, 0, H);
  Bottom = std::clamp<int64_t>(Bottom, 0, H);
  Left = std::clamp<int64_t>(Left, 0, W);
  Right = std::clamp<int64_t>(Right, 0, W);
  if (Top >= Bottom || Left >= Right) return;
  Builder.BeginBand(static_cast<int32_t>(Top), static_cast<int32_t>(Bottom));
  Builder.AddSpan(static_cast<int32_t>(Left), static_cast<int32_t>(Right));
}

void RowStrips(int64_t A, int32_t W, int32_t H, int32_t N, int Kind, TRegion& Out) {
  TRegionBuilder Builder(std::move(Out));
  if (A > W) {
    // Second half: the even strips are complete, the odd ones grow.
    for (int64_t Y = kStrip; Y < int64_t{H} + kStrip; Y += kPitch) {
      AddPiece(Builder, 0, Y - kStrip, W, Y, W, H);
      if (Kind == 1 || Kind == 4)
        AddPiece(Builder, 2 * int64_t{W} - A, Y, W, Y + kStrip, W, H);
      else if (Kind == 2 || Kind == 5)
        AddPiece(Builder, 0, Y, A - W, Y + kStrip, W, H);
    }
    Out = Builder.Finish();
    return;
  }
  if (A + N > W) A = W;  // a strip within the snap distance completes at once
  for (int64_t Y = 0; Y < int64_t{H} + kStrip; Y += kPitch) {
    switch (Kind) {
      case 1:
      case 5: AddPiece(Builder, W - A, Y, W, Y + kStrip, W, H); break;
      case 2:
      case 4: AddPiece(Builder, 0, Y, A, Y + kStrip, W, H); break;
      case 3:
        AddPiece(Builder, W - A, Y, W, Y + kStrip, W, H);
        AddPiece(Builder, 0, Y + kStrip, A, Y + kPitch, W, H);
        break;
      default: break;
    }
  }
  Out = Builder.Finish();
}

// All column strips starting at FirstX + k * kPitch (FirstX 0 for the even
// strips, 5 for the odd ones), each covering rows [Top, Bottom).
struct TStripSet {
  int32_t FirstX;
  int64_t Top;
  int64_t Bottom;
};

void ColumnStrips(int64_t B, int32_t W, int32_t H, int32_t N, int Kind, TRegion& Out) {
  std::vector<TStripSet> Sets;
  if (B > H) {
    Sets.push_back({0, 0, H});
    if (Kind == 1 || Kind == 4)
      Sets.push_back({kStrip, 2 * int64_t{H} - B, H});
    else if (Kind == 2 || Kind == 5)
      Sets.push_back({kStrip, 0, B - H});
  } else {
    if (B + N > H) B = H;
    if (Kind == 1 || Kind == 5 || Kind == 3) Sets.push_back({0, H - B, H});
    if (Kind == 2 || Kind == 4) Sets.push_back({0, 0, B});
    if (Kind == 3) Sets.push_back({kStrip, 0, B});
  }

  // Between two consecutive row edges the same strip sets are present.
  std::vector<int64_t> Edges{0, H};
  for (TStripSet& S : Sets) {
    S.Top = std::clamp<int64_t>(S.Top, 0, H);
    S.Bottom = std::clamp<int64_t>(S.Bottom, 0, H);
    Edges.push_back(S.Top);
    Edges.push_back(S.Bottom);
  }
  std::sort(Edges.begin(), Edges.end());
  Edges.erase(std::unique(Edges.begin(), Edges.end()), Edges.end());

  TRegionBuilder Builder(std::move(Out));
  for (size_t E = 0; E + 1 < Edges.size(); ++E) {
    const int64_t Top = Edges[E];
    bool Even = false, Odd = false;
    for (const TStripSet& S : Sets) {
      if (S.Top > Top || S.Bottom <= Top) continue;
      (S.FirstX == 0 ? Even : Odd) = true;
    }
    if (!Even && !Odd) continue;
    Builder.BeginBand(static_cast<int32_t>(Top), static_cast<int32_t>(Edges[E + 1]));
    if (Even && Odd) {
      Builder.AddSpan(0, W);
      continue;
    }
    for (int64_t X = Even ? 0 : kStrip; X < W; X += kPitch)
      Builder.AddSpan(static_cast<int32_t>(X), static_cast<int32_t>(std::min<int64_t>(X + kStrip, W)));
  }
  Out = Builder.Finish();
}

}  // namespace

void StripRegion(int32_t A, int32_t B, int32_t W, int32_t H, int32_t N, int RowKind, int ColumnKind, TRegion& Out) {
  if (W <= 0 || H <= 0 || (RowKind == 0 && ColumnKind == 0)) {
    Out.Clear();
    return;
  }
  if (ColumnKind == 0) return RowStrips(A, W, H, N, RowKind, Out);
  if (RowKind == 0) return ColumnStrips(B, W, H, N, ColumnKind, Out);
  TRegion Rows, Columns;
  RowStrips(A, W, H, N, RowKind, Rows);
  ColumnStrips(B, W, H, N, ColumnKind, Columns);
  TRegion::Union(Rows, Columns, Out);
}

TRegion StripRegion(int32_t A, int32_t B, int32_t W, int32_t H, int32_t N, int RowKind, int ColumnKind) {
  TRegion Out;
  StripRegion(A, B, W, H, N, RowKind, ColumnKind, Out);
  return Out;
}

}  // namespace kinora
