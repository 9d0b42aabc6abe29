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
  std::vector<int32_t> Rows;  // the rows that have events, in order, and then H as the end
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
  Events.Rows.resize(static_cast<size_t>(H) + 1);
  size_t EventRows = 0;
  for (int32_t Y = 0; Y < H; ++Y) {
    Events.Rows[EventRows] = Y;
    EventRows += Events.RowStart[static_cast<size_t>(Y)] != Events.RowStart[static_cast<size_t>(Y) + 1];
  }
  Events.Rows[EventRows] = H;
  Events.Rows.resize(EventRows + 1);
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
  const TColumnEvents Columns = ColumnKind != 0 ? DrawColumnEvents(B, W, H, ColumnKind, Random) : TColumnEvents{};
  const int32_t Overlap = H % kBand;
  const int64_t ColumnWidth = kBand + W % kBand;

  TRegionBuilder Builder(std::move(Out));
  TBitRow Covered(Columns.Columns);
  std::vector<uint8_t> Depth(Columns.Columns, 0);  // a column's two intervals may overlap
  // One band's spans are gathered here and handed over at once. A band
  // holds at most one run per two columns in each of its five gaps (plus
  // the columns two gaps share) and four pieces.
  std::vector<TSpan> Spans(Columns.Columns + 16);
  const int32_t Reach = W % kBand;  // how far the last column of a run reaches into the next
  size_t EventRow = 0;              // the first of Columns.Rows at or below Y
  // The row pieces over rows [Y, PiecesEnd), in increasing From.
  TInterval Pieces[4];
  int Count = 0;
  int32_t PiecesEnd = 0;
  for (int32_t Y = 0; Y < H;) {
    int32_t Next = H;
    if (ColumnKind != 0) {
      if (Columns.Rows[EventRow] == Y) {
        for (uint32_t E = Columns.RowStart[static_cast<size_t>(Y)]; E < Columns.RowStart[static_cast<size_t>(Y) + 1];
             ++E) {
          const uint32_t Item = Columns.Items[E];
          const size_t Column = Item >> 1;
          const auto Now = static_cast<uint8_t>(Depth[Column] + 2 * (Item & 1) - 1);
          Depth[Column] = Now;
          Covered.Assign(Column, Now != 0);
        }
        ++EventRow;
      }
      Next = Columns.Rows[EventRow];
    }

    if (RowKind != 0) {
      if (Y == PiecesEnd) {
        const int32_t Band = Y / kBand, Offset = Y % kBand;
        const bool Shared = Offset < Overlap;
        PiecesEnd = std::min(H, Band * kBand + (Shared ? Overlap : kBand));
        Count = 0;
        const auto Take = [&](const TRowBand& From) {
          for (int I = 0; I < From.Count; ++I) Pieces[Count++] = From.Pieces[I];
        };
        if (Shared && Band > 0) Take(Rows[static_cast<size_t>(Band) - 1]);
        Take(Rows[static_cast<size_t>(Band)]);
        for (int I = 1; I < Count; ++I)  // at most four pieces
          for (int J = I; J > 0 && Pieces[J].From < Pieces[J - 1].From; --J) std::swap(Pieces[J], Pieces[J - 1]);
      }
      Next = std::min(Next, PiecesEnd);
    }

    // In increasing x: the column runs in the gap before each row piece,
    // then the piece. Columns wholly inside a piece are not looked at. A
    // span that starts inside the last one extends it, as the builder would;
    // one that starts before it (a column reaching back over a short piece)
    // leaves the band to the builder's sort.
    size_t SpanCount = 0;
    bool Sorted = true;
    const auto Append = [&](int32_t Left, int32_t Right) {
      if (Right <= Left) return;
      if (SpanCount > 0) {
        TSpan& Last = Spans[SpanCount - 1];
        if (Left >= Last.Left && Left <= Last.Right) {
          Last.Right = std::max(Last.Right, Right);
          return;
        }
        Sorted = Sorted && Left > Last.Left;
      }
      Spans[SpanCount++] = {Left, Right};
    };
    const auto AddRuns = [&](int64_t GapLeft, int64_t GapRight) {
      // Columns c with 5c < GapRight and 5c + width > GapLeft, that is
      // c >= floor((GapLeft - width) / 5) + 1 (a negative numerator only
      // happens where the clamp to 0 decides anyway).
      const int64_t FirstColumn = std::max<int64_t>(0, (GapLeft - ColumnWidth + kBand) / kBand);
      const int64_t EndColumn = (GapRight + kBand - 1) / kBand;
      if (FirstColumn >= EndColumn) return;
      // Columns c to e - 1 span [5c, 5e + W mod 5): the edges are written
      // straight into the spans after the last one, and then the first new
      // span is merged as Append would.
      TSpan* const Added = Spans.data() + SpanCount;
      const size_t RunCount = Covered.ForEachRunEdge(
          static_cast<size_t>(FirstColumn), static_cast<size_t>(EndColumn),
          [&](size_t I, size_t Column) { Added[I].Left = static_cast<int32_t>(Column) * kBand; },
          [&](size_t I, size_t Column) { Added[I].Right = static_cast<int32_t>(Column) * kBand + Reach; });
      if (RunCount == 0) return;
      Added[RunCount - 1].Right = std::min(Added[RunCount - 1].Right, W);  // only the last column passes W
      // Runs are a column apart or more, so a run starts past the end of
      // the one before (5 > W mod 5): only the first may join a span before
      // it, and no span before reaches past the first run's end (a column
      // reaches at most 9 pixels, less than two columns, past GapLeft).
      if (SpanCount > 0) {
        TSpan& Last = Spans[SpanCount - 1];
        if (Added[0].Left >= Last.Left && Added[0].Left <= Last.Right) {
          Last.Right = std::max(Last.Right, Added[0].Right);
          std::copy(Added + 1, Added + RunCount, Added);
          SpanCount += RunCount - 1;
          return;
        }
        Sorted = Sorted && Added[0].Left > Last.Left;
      }
      SpanCount += RunCount;
    };
    int64_t GapLeft = 0;
    for (int I = 0; I < Count; ++I) {
      if (Pieces[I].To <= GapLeft) continue;  // inside the piece before
      AddRuns(GapLeft, Pieces[I].From);
      Append(static_cast<int32_t>(Pieces[I].From), static_cast<int32_t>(Pieces[I].To));
      GapLeft = std::max(GapLeft, Pieces[I].To);
    }
    AddRuns(GapLeft, W);

    Builder.BeginBand(Y, Next);
    if (Sorted) {
      Builder.AddSpans({Spans.data(), SpanCount});
    } else {
      for (size_t I = 0; I < SpanCount; ++I) Builder.AddSpan(Spans[I].Left, Spans[I].Right);
    }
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
