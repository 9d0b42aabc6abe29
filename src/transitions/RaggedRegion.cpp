// Bands 5 pixels apart whose ends are jittered by fresh random draws in
// every frame, so the edge trembles. Each band reaches H mod 5 (W mod 5)
// pixels into the next one, so the last band ends exactly at the picture's
// edge. Row and column bands are drawn first and then swept once, top to
// bottom, into the region, clipped to the picture.

#include <algorithm>
#include <vector>

#include "BitRow.h"
#include "RegionStyles.h"

namespace kinora {

namespace {

constexpr int32_t kBand = 5;

// An interval [From, To) along one axis; empty when To <= From.
struct TInterval {
  int64_t From = 0;
  int64_t To = 0;
};

// The one or two intervals of a band along its length, drawing r1 to r4
// in the order they are named (kinds 1 and 2 use only r1 and r2). Extent is
// the picture's length along the band (W for row bands), Half its half.
// The pieces are named for row bands; column bands use the same formulas
// with the axes exchanged.
int RaggedPieces(int Kind, int64_t Extent, int64_t Half, int64_t A, int32_t C, TRandom& Random, TInterval* Out) {
  const int64_t R1 = Random.Next(C);
  const int64_t R2 = Random.Next(C);
  switch (Kind) {
    case 1: Out[0] = {R1 + (Extent - A) - R2, Extent}; return 1;
    case 2: Out[0] = {0, R1 + A - R2}; return 1;
    default: break;
  }
  const int64_t R3 = Random.Next(C);
  const int64_t R4 = Random.Next(C);
  if (Kind == 3) {
    Out[0] = {(R1 + (Extent - A) - R2) / 2, Half};
    Out[1] = {Half, (R3 + (Extent + A) - R4) / 2};
  } else {
    Out[0] = {Extent - (R1 + A - R2) / 2, Extent};
    Out[1] = {0, (R3 + A - R4) / 2};
  }
  return 2;
}

// The pieces of one row band, clipped to the picture, sorted by From.
struct TRowBand {
  TInterval Pieces[2];
  int Count = 0;
};

std::vector<TRowBand> DrawRowBands(int64_t A, int32_t W, int32_t H, int Kind, TRandom& Random) {
  const int32_t C = A < W ? W / 7 : 0;
  std::vector<TRowBand> Bands;
  Bands.reserve(static_cast<size_t>(H / kBand + 1));
  for (int32_t Y = 0; Y < H; Y += kBand) {
    TInterval Drawn[2];
    const int Count = RaggedPieces(Kind, W, W / 2, A, C, Random, Drawn);
    TRowBand& Band = Bands.emplace_back();
    for (int I = 0; I < Count; ++I) {
      const TInterval Piece{std::max<int64_t>(Drawn[I].From, 0), std::min<int64_t>(Drawn[I].To, W)};
      if (Piece.From < Piece.To) Band.Pieces[Band.Count++] = Piece;
    }
    if (Band.Count == 2 && Band.Pieces[1].From < Band.Pieces[0].From) std::swap(Band.Pieces[0], Band.Pieces[1]);
  }
  return Bands;
}

// Where the column intervals start and end, grouped by row (a counting
// sort over the rows): the events of row y are Items[RowStart[y]] up to
// Items[RowStart[y + 1]], each column << 1 | starts.
struct TColumnEvents {
  std::vector<uint32_t> RowStart;
  std::vector<uint32_t> Items;
  size_t Columns = 0;
};

TColumnEvents DrawColumnEvents(int64_t B, int32_t W, int32_t H, int Kind, TRandom& Random) {
  const int32_t C = B < H ? H / 7 : 0;
  TColumnEvents Events;
  Events.Columns = static_cast<size_t>((W + kBand - 1) / kBand);
  std::vector<TInterval> Rows;  // two per column, empty ones included
  Rows.reserve(Events.Columns * 2);
  Events.RowStart.assign(static_cast<size_t>(H) + 2, 0);
  for (size_t Column = 0; Column < Events.Columns; ++Column) {
    TInterval Drawn[2];
    const int Count = RaggedPieces(Kind, H, H / 2, B, C, Random, Drawn);
    for (int I = 0; I < 2; ++I) {
      TInterval Piece{};
      if (I < Count) Piece = {std::max<int64_t>(Drawn[I].From, 0), std::min<int64_t>(Drawn[I].To, H)};
      if (Piece.From >= Piece.To) Piece = {};
      Rows.push_back(Piece);
      if (Piece.From >= Piece.To) continue;
      ++Events.RowStart[static_cast<size_t>(Piece.From) + 1];
      ++Events.RowStart[static_cast<size_t>(Piece.To) + 1];
    }
  }
  for (size_t Y = 1; Y < Events.RowStart.size(); ++Y) Events.RowStart[Y] += Events.RowStart[Y - 1];
  Events.Items.resize(Events.RowStart.back());
  std::vector<uint32_t> Fill(Events.RowStart.begin(), Events.RowStart.end() - 1);
  for (size_t I = 0; I < Rows.size(); ++I) {
    if (Rows[I].From >= Rows[I].To) continue;
    const uint32_t Column = static_cast<uint32_t>(I / 2);
    Events.Items[Fill[static_cast<size_t>(Rows[I].From)]++] = Column << 1 | 1;
    Events.Items[Fill[static_cast<size_t>(Rows[I].To)]++] = Column << 1;
  }
  return Events;
}

}  // namespace

// One sweep down the rows. Row bands cut the rows at 5k and 5k + H mod 5
// (band k reaches H mod 5 rows into band k + 1, so rows [5k, 5k + H mod 5)
// hold the pieces of both); column intervals cut them where they start and
// end, and the columns covering the current rows are kept as bits, a run of
// bits being one span (neighbouring columns overlap by W mod 5; a column
// left out leaves a gap). Each range between two cuts is one band: its row
// pieces and column runs, merged in increasing x.
void RaggedRegion(int32_t A, int32_t B, int32_t W, int32_t H, int RowKind, int ColumnKind, TRandom& Random,
                  TRegion& Out) {
  if (W <= 0 || H <= 0 || (RowKind == 0 && ColumnKind == 0)) {
    Out.Clear();
    return;
  }
  // Rows draw first, as the style names them.
  const std::vector<TRowBand> Rows = RowKind != 0 ? DrawRowBands(A, W, H, RowKind, Random) : std::vector<TRowBand>();
  const TColumnEvents Columns =
      ColumnKind != 0 ? DrawColumnEvents(B, W, H, ColumnKind, Random) : TColumnEvents{{}, {}, 0};
  const int32_t Overlap = H % kBand;
  const int64_t ColumnWidth = kBand + W % kBand;

  TRegionBuilder Builder(std::move(Out));
  TBitRow Covered(Columns.Columns);
  std::vector<uint8_t> Depth(Columns.Columns, 0);  // a column's two intervals may overlap
  int32_t NextEventRow = 0;                        // no events before this row
  for (int32_t Y = 0; Y < H;) {
    int32_t Next = H;
    if (ColumnKind != 0) {
      for (uint32_t E = Columns.RowStart[static_cast<size_t>(Y)]; E < Columns.RowStart[static_cast<size_t>(Y) + 1];
           ++E) {
        const size_t Column = Columns.Items[E] >> 1;
        if (Columns.Items[E] & 1) {
          if (Depth[Column]++ == 0) Covered.Set(Column);
        } else if (--Depth[Column] == 0) {
          Covered.Clear(Column);
        }
      }
      NextEventRow = std::max(NextEventRow, Y + 1);
      while (NextEventRow < H && Columns.RowStart[static_cast<size_t>(NextEventRow)] ==
                                     Columns.RowStart[static_cast<size_t>(NextEventRow) + 1])
        ++NextEventRow;
      Next = std::min(Next, NextEventRow);
    }

    TInterval Pieces[4];
    int Count = 0;
    if (RowKind != 0) {
      const int32_t Band = Y / kBand, Offset = Y % kBand;
      const bool Shared = Offset < Overlap;
      Next = std::min(Next, Band * kBand + (Shared ? Overlap : kBand));
      const auto Take = [&](const TRowBand& From) {
        for (int I = 0; I < From.Count; ++I) Pieces[Count++] = From.Pieces[I];
      };
      if (Shared && Band > 0) Take(Rows[static_cast<size_t>(Band) - 1]);
      Take(Rows[static_cast<size_t>(Band)]);
      for (int I = 1; I < Count; ++I)  // at most four pieces
        for (int J = I; J > 0 && Pieces[J].From < Pieces[J - 1].From; --J) std::swap(Pieces[J], Pieces[J - 1]);
    }

    // In increasing x: the column runs in the gap before each row piece,
    // then the piece. Columns wholly inside a piece are not looked at.
    Builder.BeginBand(Y, Next);
    const auto AddRuns = [&](int64_t GapLeft, int64_t GapRight) {
      // Columns c with 5c < GapRight and 5c + width > GapLeft, that is
      // c >= floor((GapLeft - width) / 5) + 1 (a negative numerator only
      // happens where the clamp to 0 decides anyway).
      const int64_t FirstColumn = std::max<int64_t>(0, (GapLeft - ColumnWidth + kBand) / kBand);
      const int64_t EndColumn = (GapRight + kBand - 1) / kBand;
      if (FirstColumn >= EndColumn) return;
      Covered.ForEachRun(
          static_cast<size_t>(FirstColumn), static_cast<size_t>(EndColumn), [&](size_t First, size_t End) {
            const int64_t Right = std::min<int64_t>(static_cast<int64_t>(End - 1) * kBand + ColumnWidth, W);
            Builder.AddSpan(static_cast<int32_t>(First * kBand), static_cast<int32_t>(Right));
          });
    };
    int64_t GapLeft = 0;
    for (int I = 0; I < Count; ++I) {
      if (Pieces[I].To <= GapLeft) continue;  // inside the piece before
      AddRuns(GapLeft, Pieces[I].From);
      Builder.AddSpan(static_cast<int32_t>(Pieces[I].From), static_cast<int32_t>(Pieces[I].To));
      GapLeft = std::max(GapLeft, Pieces[I].To);
    }
    AddRuns(GapLeft, W);
    Y = Next;
  }
  Out = Builder.Finish();
}

TRegion RaggedRegion(int32_t A, int32_t B, int32_t W, int32_t H, int RowKind, int ColumnKind, TRandom& Random) {
  TRegion Out;
  RaggedRegion(A, B, W, H, RowKind, ColumnKind, Random, Out);
  return Out;
}

}  // namespace kinora
