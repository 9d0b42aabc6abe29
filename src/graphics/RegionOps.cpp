// Union, intersection and exclusive-or of regions: one walk down the band
// lists, and in each common row range one walk along the span lists, so the
// cost is linear in the sizes of the inputs and the result. Runs of spans
// that only one input covers are skipped (intersection) or copied as a
// block (union) after a galloping search, so a band with a few spans
// against one with hundreds costs little more than the copy.

#include <algorithm>
#include <cassert>
#include <limits>

#include "Region.h"

namespace kinora {

namespace {

// The first index I >= From with !Before(Spans[I]), for a predicate that
// holds on a prefix: gallop forward, then bisect the last step.
template <class TBefore>
size_t Gallop(std::span<const TSpan> Spans, size_t From, TBefore&& Before) {
  size_t Step = 1, Low = From;
  while (From + Step < Spans.size() && Before(Spans[From + Step])) {
    Low = From + Step;
    Step *= 2;
  }
  const size_t High = std::min(From + Step, Spans.size());
  return static_cast<size_t>(std::partition_point(Spans.begin() + static_cast<std::ptrdiff_t>(Low),
                                                  Spans.begin() + static_cast<std::ptrdiff_t>(High), Before) -
                             Spans.begin());
}

// Appends spans in increasing order to a plain list, merging a span that
// touches the last one; the same calls as TRegionBuilder, for scratch lists.
class TSpanList {
 public:
  explicit TSpanList(std::vector<TSpan>& Spans) : FSpans(Spans) { FSpans.clear(); }
  void AddSpan(int32_t Left, int32_t Right) {
    if (Right <= Left) return;
    if (!FSpans.empty() && Left <= FSpans.back().Right) {
      FSpans.back().Right = std::max(FSpans.back().Right, Right);
      return;
    }
    FSpans.push_back({Left, Right});
  }
  void AddSpans(std::span<const TSpan> Spans) {
    size_t I = 0;
    while (I < Spans.size() && !FSpans.empty() && Spans[I].Left <= FSpans.back().Right) {
      AddSpan(Spans[I].Left, Spans[I].Right);
      ++I;
    }
    FSpans.insert(FSpans.end(), Spans.begin() + static_cast<std::ptrdiff_t>(I), Spans.end());
  }

 private:
  std::vector<TSpan>& FSpans;
};

template <class TSink>
void UnionSpans(std::span<const TSpan> A, std::span<const TSpan> B, TSink& Out) {
  size_t IA = 0, IB = 0;
  while (IA < A.size() && IB < B.size()) {
    if (A[IA].Right < B[IB].Left) {
      const int32_t Limit = B[IB].Left;
      const size_t End = Gallop(A, IA, [Limit](const TSpan& S) { return S.Right < Limit; });
      Out.AddSpans(A.subspan(IA, End - IA));
      IA = End;
      continue;
    }
    if (B[IB].Right < A[IA].Left) {
      const int32_t Limit = A[IA].Left;
      const size_t End = Gallop(B, IB, [Limit](const TSpan& S) { return S.Right < Limit; });
      Out.AddSpans(B.subspan(IB, End - IB));
      IB = End;
      continue;
    }
    // Overlapping or touching: one span, extended while either side reaches
    // it. The spans one side swallows are skipped by galloping; the last of
    // them reaches farthest.
    const int32_t Left = std::min(A[IA].Left, B[IB].Left);
    int32_t Right = std::max(A[IA].Right, B[IB].Right);
    ++IA;
    ++IB;
    for (;;) {
      const auto Reached = [&Right](const TSpan& S) { return S.Left <= Right; };
      if (IA < A.size() && Reached(A[IA])) {
        IA = Gallop(A, IA, Reached);
        Right = std::max(Right, A[IA - 1].Right);
      } else if (IB < B.size() && Reached(B[IB])) {
        IB = Gallop(B, IB, Reached);
        Right = std::max(Right, B[IB - 1].Right);
      } else {
        break;
      }
    }
    Out.AddSpan(Left, Right);
  }
  Out.AddSpans(A.subspan(IA));
  Out.AddSpans(B.subspan(IB));
}

template <class TSink>
void IntersectSpans(std::span<const TSpan> A, std::span<const TSpan> B, TSink& Out) {
  size_t IA = 0, IB = 0;
  while (IA < A.size() && IB < B.size()) {
    if (A[IA].Right <= B[IB].Left) {
      const int32_t Limit = B[IB].Left;
      IA = Gallop(A, IA, [Limit](const TSpan& S) { return S.Right <= Limit; });
      continue;
    }
    if (B[IB].Right <= A[IA].Left) {
      const int32_t Limit = A[IA].Left;
      IB = Gallop(B, IB, [Limit](const TSpan& S) { return S.Right <= Limit; });
      continue;
    }
    if (A[IA] == B[IB]) {
      // Runs of equal spans (strips of the same grid) are copied as a block.
      size_t Run = 1;
      while (IA + Run < A.size() && IB + Run < B.size() && A[IA + Run] == B[IB + Run]) ++Run;
      Out.AddSpans(A.subspan(IA, Run));
      IA += Run;
      IB += Run;
      continue;
    }
    Out.AddSpan(std::max(A[IA].Left, B[IB].Left), std::min(A[IA].Right, B[IB].Right));
    const int32_t RightA = A[IA].Right, RightB = B[IB].Right;
    if (RightA <= RightB) ++IA;
    if (RightB <= RightA) ++IB;
  }
}

// Walks the edges of both inputs in order, keeping which of them the walk
// is inside of, and emits an edge wherever exactly-one-of changes. Output
// edges fall on distinct x, so the result is canonical.
void XorSpans(std::span<const TSpan> A, std::span<const TSpan> B, TRegionBuilder& Out) {
  constexpr int64_t kEnd = std::numeric_limits<int64_t>::max();  // past every edge
  size_t IA = 0, IB = 0;
  bool InA = false, InB = false;
  int32_t Start = 0;
  for (;;) {
    const int64_t EdgeA = IA < A.size() ? (InA ? A[IA].Right : A[IA].Left) : kEnd;
    const int64_t EdgeB = IB < B.size() ? (InB ? B[IB].Right : B[IB].Left) : kEnd;
    const int64_t X = std::min(EdgeA, EdgeB);
    if (X == kEnd) return;
    const bool Before = InA != InB;
    if (EdgeA == X) {
      if (InA) ++IA;
      InA = !InA;
    }
    if (EdgeB == X) {
      if (InB) ++IB;
      InB = !InB;
    }
    const bool After = InA != InB;
    if (After == Before) continue;
    if (After)
      Start = static_cast<int32_t>(X);
    else
      Out.AddSpan(Start, static_cast<int32_t>(X));
  }
}

enum class TRegionOp { Union, Intersect, Xor };

// Row ranges covered by one input only are copied (union, xor) or skipped
// (intersection); ranges covered by both are combined span by span. The
// builder folds equal neighbouring bands back together.
TRegion CombinePair(TRegionOp Op, const TRegion& A, const TRegion& B, TRegion&& Storage) {
  const bool KeepLone = Op != TRegionOp::Intersect;
  const std::vector<TBand>& BandsA = A.Bands();
  const std::vector<TBand>& BandsB = B.Bands();
  TRegionBuilder Out(std::move(Storage));
  const auto Both = [&](std::span<const TSpan> SpansA, std::span<const TSpan> SpansB) {
    switch (Op) {
      case TRegionOp::Union: UnionSpans(SpansA, SpansB, Out); break;
      case TRegionOp::Intersect: IntersectSpans(SpansA, SpansB, Out); break;
      case TRegionOp::Xor: XorSpans(SpansA, SpansB, Out); break;
    }
  };
  size_t IA = 0, IB = 0;
  int32_t Y = std::numeric_limits<int32_t>::min();  // rows above Y are done
  while (IA < BandsA.size() && IB < BandsB.size()) {
    const TBand& BandA = BandsA[IA];
    const TBand& BandB = BandsB[IB];
    const int32_t TopA = std::max(BandA.Top, Y);
    const int32_t TopB = std::max(BandB.Top, Y);
    if (TopA < TopB) {
      Y = std::min(BandA.Bottom, TopB);
      if (KeepLone) {
        Out.BeginBand(TopA, Y);
        Out.AddSpans(A.Spans(BandA));
      }
    } else if (TopB < TopA) {
      Y = std::min(BandB.Bottom, TopA);
      if (KeepLone) {
        Out.BeginBand(TopB, Y);
        Out.AddSpans(B.Spans(BandB));
      }
    } else {
      Y = std::min(BandA.Bottom, BandB.Bottom);
      Out.BeginBand(TopA, Y);
      Both(A.Spans(BandA), B.Spans(BandB));
    }
    if (BandA.Bottom <= Y) ++IA;
    if (BandB.Bottom <= Y) ++IB;
  }
  if (KeepLone) {
    for (; IA < BandsA.size(); ++IA) {
      Out.BeginBand(std::max(BandsA[IA].Top, Y), BandsA[IA].Bottom);
      Out.AddSpans(A.Spans(BandsA[IA]));
    }
    for (; IB < BandsB.size(); ++IB) {
      Out.BeginBand(std::max(BandsB[IB].Top, Y), BandsB[IB].Bottom);
      Out.AddSpans(B.Spans(BandsB[IB]));
    }
  }
  return Out.Finish();
}

void CombineInto(TRegionOp Op, const TRegion& A, const TRegion& B, TRegion& Out) {
  // The builder takes Out's memory, so an input that is Out is copied first.
  if (&Out == &A || &Out == &B) {
    Out = CombinePair(Op, A, B, TRegion());
    return;
  }
  Out = CombinePair(Op, A, B, std::move(Out));
}

}  // namespace

TRegion TRegion::Union(const TRegion& A, const TRegion& B) { return CombinePair(TRegionOp::Union, A, B, TRegion()); }

TRegion TRegion::Intersect(const TRegion& A, const TRegion& B) {
  return CombinePair(TRegionOp::Intersect, A, B, TRegion());
}

TRegion TRegion::Xor(const TRegion& A, const TRegion& B) { return CombinePair(TRegionOp::Xor, A, B, TRegion()); }

void TRegion::Union(const TRegion& A, const TRegion& B, TRegion& Out) { CombineInto(TRegionOp::Union, A, B, Out); }

void TRegion::Intersect(const TRegion& A, const TRegion& B, TRegion& Out) {
  CombineInto(TRegionOp::Intersect, A, B, Out);
}

void TRegion::Xor(const TRegion& A, const TRegion& B, TRegion& Out) { CombineInto(TRegionOp::Xor, A, B, Out); }

// The band walk over all inputs of both groups: the rows from the lowest
// top among them to the nearest band edge form one range. In each range
// the covering inputs of a group are united into a scratch list (reused
// from range to range, so nothing as large as a whole region is built) and
// the two lists intersected into the result.
void TRegion::IntersectUnions(std::span<const TRegion* const> First, std::span<const TRegion* const> Second,
                              TRegion& Out) {
  std::vector<const TRegion*> Inputs(First.begin(), First.end());
  Inputs.insert(Inputs.end(), Second.begin(), Second.end());
  TRegionBuilder Builder;
  if (std::find(Inputs.begin(), Inputs.end(), &Out) == Inputs.end()) Builder = TRegionBuilder(std::move(Out));
  std::vector<size_t> Next(Inputs.size(), 0);
  std::vector<TSpan> Scratch[3];
  // The union of a group's inputs covering the range, in Scratch[Slot].
  const auto UniteGroup = [&](size_t From, size_t To, uint64_t Covering, int Slot) -> std::span<const TSpan> {
    std::span<const TSpan> Result;
    for (size_t K = From; K < To; ++K) {
      if (!(Covering >> K & 1)) continue;
      const std::span<const TSpan> Spans = Inputs[K]->Spans(Inputs[K]->FBands[Next[K]]);
      if (Result.empty()) {
        Result = Spans;
        continue;
      }
      TSpanList Sum(Scratch[2]);
      UnionSpans(Result, Spans, Sum);
      std::swap(Scratch[2], Scratch[Slot]);
      Result = Scratch[Slot];
    }
    return Result;
  };
  int32_t Y = std::numeric_limits<int32_t>::min();
  for (;;) {
    int64_t Top = std::numeric_limits<int64_t>::max();
    for (size_t K = 0; K < Inputs.size(); ++K)
      if (Next[K] < Inputs[K]->FBands.size()) Top = std::min<int64_t>(Top, std::max(Inputs[K]->FBands[Next[K]].Top, Y));
    if (Top == std::numeric_limits<int64_t>::max()) break;
    int64_t Bottom = std::numeric_limits<int64_t>::max();
    uint64_t Covering = 0;
    for (size_t K = 0; K < Inputs.size(); ++K) {
      if (Next[K] >= Inputs[K]->FBands.size()) continue;
      const TBand& Band = Inputs[K]->FBands[Next[K]];
      const int32_t BandTop = std::max(Band.Top, Y);
      if (BandTop == Top) {
        Bottom = std::min<int64_t>(Bottom, Band.Bottom);
        Covering |= uint64_t{1} << K;
      } else {
        Bottom = std::min<int64_t>(Bottom, BandTop);
      }
    }
    const std::span<const TSpan> Left = UniteGroup(0, First.size(), Covering, 0);
    const std::span<const TSpan> Right = UniteGroup(First.size(), Inputs.size(), Covering, 1);
    if (!Left.empty() && !Right.empty()) {
      Builder.BeginBand(static_cast<int32_t>(Top), static_cast<int32_t>(Bottom));
      IntersectSpans(Left, Right, Builder);
    }
    Y = static_cast<int32_t>(Bottom);
    for (size_t K = 0; K < Inputs.size(); ++K)
      if (Next[K] < Inputs[K]->FBands.size() && Inputs[K]->FBands[Next[K]].Bottom <= Y) ++Next[K];
  }
  Out = Builder.Finish();
}

}  // namespace kinora
