// A straight edge with loose blocks scattered ahead of it. Bands f pixels
// thick start every f / 2 pixels, so up to three of them overlap. Every
// block of a band sits on a fixed grid ahead of the edge, so a band is a bit
// mask (bit 0 the edge piece, bit i the block i positions ahead), the union
// of overlapping bands is the OR of their masks, and each run of set bits is
// one span. The result is clipped to the picture.

#include <algorithm>
#include <bit>
#include <cassert>
#include <vector>

#include "BitRow.h"
#include "RegionStyles.h"

namespace kinora {

namespace {

using TMask = uint64_t;

// The sizes of the drip zone for a picture Extent long, the progress
// Reach along it.
struct TDripGrid {
  int64_t Block = 2;  // f: block size and band thickness
  int64_t Pitch = 1;  // f / 2: distance between band starts
  int32_t Count = 0;  // n: block positions ahead of the edge
  int32_t Near = 0;   // t: positions up to here are twice as likely
  // One band's draws in their order, block n down to block 2: random(i)
  // chooses block i when at most 1 near the edge, 0 farther out.
  TRandom::TChance Chances[64];

  TDripGrid(int64_t Reach, int64_t Extent) {
    const int64_t Zone = Reach < Extent ? Extent / 10 : 0;
    Block = std::max<int64_t>(Zone / 20, 2);
    Pitch = Block / 2;
    // Block >= Zone / 20 rounded down, so Count <= 40 and the mask has room.
    Count = static_cast<int32_t>(Zone / Block);
    Near = static_cast<int32_t>(((3 * Zone) / Block) / 4);
    assert(Count < 64);
    for (int32_t I = Count; I >= 2; --I) Chances[Count - I] = TRandom::TChance::Make(I, I <= Near ? 1 : 0);
  }

  // For i = n down to 1, random(i) chooses block i when r <= 1 near the
  // edge, r = 0 farther out. Random(1) is 0 without a draw, so block 1 is
  // always chosen and only blocks n..2 draw: bit j of the result is block
  // n - j.
  uint64_t DrawChoices(TRandom& Random) const {
    const auto Draws = static_cast<size_t>(std::max(Count - 1, 0));
    return Random.NextAtMost({Chances, Draws});
  }

  // The cells of one band: bit 0 the edge piece, bit i block i.
  TMask DrawBand(TRandom& Random) const {
    if (Count < 1) return 1;
    TMask Mask = 0b11;
    for (uint64_t Choices = DrawChoices(Random); Choices != 0; Choices &= Choices - 1)
      Mask |= TMask{1} << (Count - std::countr_zero(Choices));
    return Mask;
  }

  // Where cell i lies along the band, for an edge coming from the far end
  // (FromEnd: the edge piece is [Extent - Reach, Extent), block i lies i
  // blocks before it) or from the near end (edge [0, Reach), block i is
  // [Reach + (i - 1) f, Reach + i f)). Gives cells First..Last as one
  // interval [From, To).
  void RunInterval(bool FromEnd, int64_t Reach, int64_t Extent, int32_t First, int32_t Last, int64_t& From,
                   int64_t& To) const {
    if (FromEnd) {
      const int64_t EdgeStart = Extent - Reach;
      From = EdgeStart - Last * Block;
      To = First == 0 ? Extent : EdgeStart - First * Block + Block;
    } else {
      From = First == 0 ? 0 : Reach + (First - 1) * Block;
      To = Reach + Last * Block;
    }
  }
};

// Transposes a 64 x 64 bit matrix, row i being word i and column j bit j:
// afterwards bit i of word j is what bit j of word i was. Swaps ever
// smaller blocks, 32 x 32 down to single bits, with masks.
void Transpose64(uint64_t* A) {
  uint64_t Mask = 0x00000000ffffffffu;
  for (int Size = 32; Size != 0; Size >>= 1, Mask ^= Mask << Size) {
    for (int K = 0; K < 64; K = (K + Size + 1) & ~Size) {
      const uint64_t T = ((A[K] >> Size) ^ A[K + Size]) & Mask;
      A[K] ^= T << Size;
      A[K + Size] ^= T;
    }
  }
}

// Calls Emit(From, To) for each run of set bits of Mask, in increasing
// position along the axis.
template <class TEmit>
void ForEachCellRun(const TDripGrid& Grid, TMask Mask, bool FromEnd, int64_t Reach, int64_t Extent, TEmit&& Emit) {
  int32_t Runs[2 * 64];
  int RunCount = 0;
  while (Mask != 0) {
    const int First = std::countr_zero(Mask);
    const int End = First + std::countr_one(Mask >> First);
    Runs[RunCount++] = First;
    Runs[RunCount++] = End - 1;
    Mask = End >= 64 ? 0 : Mask & ~TMask{0} << End;
  }
  // From the far end, higher cells lie farther left: walk the runs backward.
  for (int K = 0; K < RunCount; K += 2) {
    const int R = FromEnd ? RunCount - 2 - K : K;
    int64_t From = 0, To = 0;
    Grid.RunInterval(FromEnd, Reach, Extent, Runs[R], Runs[R + 1], From, To);
    Emit(From, To);
  }
}

// Band k covers rows [k Pitch, k Pitch + Block); the rows between two
// consecutive band edges (a band starting or ending) are covered by the same
// bands, and rows with the same union of masks make one region band.
void DripRows(int64_t A, int32_t W, int32_t H, int Kind, TRandom& Random, TRegion& Out) {
  const TDripGrid Grid(A, W);
  const auto BandCount = static_cast<int64_t>((H + Grid.Pitch - 1) / Grid.Pitch);
  std::vector<TMask> Bands(static_cast<size_t>(BandCount));
  for (TMask& Band : Bands) Band = Grid.DrawBand(Random);

  const bool FromEnd = Kind == 1;
  TRegionBuilder Builder(std::move(Out));
  const auto AddBand = [&](int64_t Top, int64_t Bottom, TMask Mask) {
    Builder.BeginBand(static_cast<int32_t>(Top), static_cast<int32_t>(Bottom));
    ForEachCellRun(Grid, Mask, FromEnd, A, W, [&](int64_t From, int64_t To) {
      From = std::max<int64_t>(From, 0);
      To = std::min<int64_t>(To, W);
      if (From < To) Builder.AddSpan(static_cast<int32_t>(From), static_cast<int32_t>(To));
    });
  };
  int64_t Top = 0;  // of the rows with mask Open, not yet added
  TMask Open = 0;
  for (int64_t Y = 0; Y < H;) {
    int64_t K = std::min(Y / Grid.Pitch, BandCount - 1);  // the last band to start at or above Y
    int64_t Next = std::min<int64_t>(H, (Y / Grid.Pitch + 1) * Grid.Pitch);
    TMask Mask = 0;
    for (; K >= 0 && K * Grid.Pitch + Grid.Block > Y; --K) {
      Mask |= Bands[static_cast<size_t>(K)];
      Next = std::min(Next, K * Grid.Pitch + Grid.Block);
    }
    if (Mask != Open) {
      if (Top < Y) AddBand(Top, Y, Open);
      Top = Y;
      Open = Mask;
    }
    Y = Next;
  }
  AddBand(Top, H, Open);
  Out = Builder.Finish();
}

// Columns f wide start every f / 2 pixels; each cell of the grid along y
// (edge piece or block) becomes one band, holding as bits the columns that
// chose it. A run of such columns is one span, and since a column reaches
// at least to the start of the one after next, runs one column apart merge.
// Every column has the edge piece and block 1, so those two cells are one
// span each and hold no bits.
void DripColumns(int64_t B, int32_t W, int32_t H, int Kind, TRandom& Random, TRegion& Out) {
  const TDripGrid Grid(B, H);
  const size_t Count = static_cast<size_t>((W + Grid.Pitch - 1) / Grid.Pitch);
  std::vector<TBitRow> Cells(static_cast<size_t>(Grid.Count) + 1, TBitRow(Grid.Count >= 2 ? Count : 0));
  // 64 columns' choices at a time, one word each, turned into one word per
  // cell: bit j of column c's choices becomes bit c of cell n - j.
  for (size_t First = 0; Grid.Count >= 2 && First < Count; First += 64) {
    uint64_t Block[64] = {};
    const size_t Columns = std::min<size_t>(64, Count - First);
    for (size_t I = 0; I < Columns; ++I) Block[I] = Grid.DrawChoices(Random);
    Transpose64(Block);
    for (int32_t J = 0; J <= Grid.Count - 2; ++J)
      Cells[static_cast<size_t>(Grid.Count - J)].AssignWord(First / 64, Block[J]);
  }

  const bool FromEnd = Kind == 1;
  TRegionBuilder Builder(std::move(Out));
  std::vector<TSpan> Spans(Count / 2 + 1);  // runs are a column apart
  const auto AddCell = [&](int32_t Cell) {
    int64_t Top = 0, Bottom = 0;
    Grid.RunInterval(FromEnd, B, H, Cell, Cell, Top, Bottom);
    Top = std::max<int64_t>(Top, 0);
    Bottom = std::min<int64_t>(Bottom, H);
    if (Top >= Bottom) return;
    Builder.BeginBand(static_cast<int32_t>(Top), static_cast<int32_t>(Bottom));
    const auto Right = [&](size_t End) {
      return static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(End - 1) * Grid.Pitch + Grid.Block, W));
    };
    if (Cell <= 1) {
      Builder.AddSpan(0, Right(Count));
      return;
    }
    const auto Pitch = static_cast<int32_t>(Grid.Pitch);
    const size_t Runs = Cells[static_cast<size_t>(Cell)].ForEachRunEdge(
        0, Count, [&](size_t I, size_t First) { Spans[I].Left = static_cast<int32_t>(First) * Pitch; },
        [&](size_t I, size_t End) { Spans[I].Right = Right(End); });
    if (Runs == 0) return;
    // Lefts and Rights both grow from run to run, so a run joins the span
    // before it exactly when it starts by that span's end.
    size_t Last = 0;
    for (size_t I = 1; I < Runs; ++I) {
      const bool Join = Spans[I].Left <= Spans[Last].Right;
      Last += !Join;
      Spans[Last].Left = Join ? Spans[Last].Left : Spans[I].Left;
      Spans[Last].Right = Spans[I].Right;
    }
    Builder.AddSpans({Spans.data(), Last + 1});
  };
  // Cells from top to bottom: from the bottom edge the farthest block is
  // highest; from the top edge the edge piece is.
  if (FromEnd)
    for (int32_t Cell = Grid.Count; Cell >= 0; --Cell) AddCell(Cell);
  else
    for (int32_t Cell = 0; Cell <= Grid.Count; ++Cell) AddCell(Cell);
  Out = Builder.Finish();
}

}  // namespace

void DripRegion(int32_t A, int32_t B, int32_t W, int32_t H, int RowKind, int ColumnKind, TRandom& Random,
                TRegion& Out) {
  if (W <= 0 || H <= 0 || (RowKind == 0 && ColumnKind == 0)) {
    Out.Clear();
    return;
  }
  if (ColumnKind == 0) return DripRows(A, W, H, RowKind, Random, Out);
  if (RowKind == 0) return DripColumns(B, W, H, ColumnKind, Random, Out);
  TRegion Rows, Columns;
  DripRows(A, W, H, RowKind, Random, Rows);
  DripColumns(B, W, H, ColumnKind, Random, Columns);
  TRegion::Union(Rows, Columns, Out);
}

TRegion DripRegion(int32_t A, int32_t B, int32_t W, int32_t H, int RowKind, int ColumnKind, TRandom& Random) {
  TRegion Out;
  DripRegion(A, B, W, H, RowKind, ColumnKind, Random, Out);
  return Out;
}

}  // namespace kinora
