#include "SwfRaster.h"

#include <algorithm>
#include <climits>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kinora::swf {

namespace {

// x / 255 rounded, exact for 0 <= x <= 65535 + 127.
inline uint32_t Div255(uint32_t X) {
  X += 128;
  return (X + (X >> 8)) >> 8;
}

// Two channels held in the low bytes of two 16-bit lanes (0x00XX00YY), each
// times Factor / 255, rounded as Div255 does.
inline uint32_t ScaleLanes(uint32_t Lanes, uint32_t Factor) {
  uint32_t X = Lanes * Factor + 0x00800080u;
  return ((X + ((X >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Colour + Dest * Keep / 255 per channel, two channels at a time. A channel
// above its alpha (a colour that is not validly premultiplied) saturates
// instead of carrying into its neighbour.
inline uint32_t AddScaled(uint32_t Colour, uint32_t Dest, uint32_t Keep) {
  uint32_t RB = (Colour & 0x00FF00FFu) + ScaleLanes(Dest & 0x00FF00FFu, Keep);
  uint32_t AG = ((Colour >> 8) & 0x00FF00FFu) + ScaleLanes((Dest >> 8) & 0x00FF00FFu, Keep);
  RB |= ((RB >> 8) & 0x00010001u) * 0xFF;
  AG |= ((AG >> 8) & 0x00010001u) * 0xFF;
  return (RB & 0x00FF00FFu) | (AG & 0x00FF00FFu) << 8;
}

// Colour laid over Dest with nothing else in the pixel.
inline uint32_t Over(uint32_t Colour, uint32_t Dest) {
  const uint32_t Keep = 255 - (Colour >> 24);
  return Keep == 0 ? Colour : AddScaled(Colour, Dest, Keep);
}

// No channel above alpha, so that sums of channels cannot carry.
inline uint32_t ClampToAlpha(uint32_t Colour) {
  const uint32_t A = Colour >> 24;
  return A << 24 | std::min((Colour >> 16) & 0xFF, A) << 16 | std::min((Colour >> 8) & 0xFF, A) << 8 |
         std::min(Colour & 0xFF, A);
}

// Run of Count pixels wholly covered by one colour. The colour is clamped
// once, so the loop needs no saturation.
inline void FillOver(uint32_t* Dest, int32_t Count, uint32_t Colour) {
  const uint32_t Keep = 255 - (Colour >> 24);
  if (Keep == 0) {
    FillPixels(Dest, Count, Colour);
    return;
  }
  const uint32_t Valid = ClampToAlpha(Colour);
  int32_t I = 0;
#ifdef __SSE2__
  // Four pixels at a time in 16-bit lanes, rounded exactly as ScaleLanes.
  const __m128i Zero = _mm_setzero_si128(), KeepLanes = _mm_set1_epi16(static_cast<int16_t>(Keep)),
                Half = _mm_set1_epi16(128), ColourLanes = _mm_set1_epi32(static_cast<int32_t>(Valid));
  const auto Scale = [&](__m128i Lanes) {
    const __m128i X = _mm_add_epi16(_mm_mullo_epi16(Lanes, KeepLanes), Half);
    return _mm_srli_epi16(_mm_add_epi16(X, _mm_srli_epi16(X, 8)), 8);
  };
  for (; I + 4 <= Count; I += 4) {
    const __m128i D = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dest + I));
    const __m128i Kept = _mm_packus_epi16(Scale(_mm_unpacklo_epi8(D, Zero)), Scale(_mm_unpackhi_epi8(D, Zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + I), _mm_add_epi8(Kept, ColourLanes));
  }
#endif
  for (; I < Count; ++I) {
    const uint32_t D = Dest[I];
    Dest[I] = Valid + (ScaleLanes(D & 0x00FF00FFu, Keep) | ScaleLanes((D >> 8) & 0x00FF00FFu, Keep) << 8);
  }
}

// Count colours laid over Dest whole, each with nothing else in its pixel.
inline void OverRun(uint32_t* Dest, const uint32_t* Colours, int32_t Count) {
  int32_t I = 0;
#ifdef __SSE2__
  // Four pixels at a time in 16-bit lanes, each kept by 255 less its own
  // alpha and rounded exactly as ScaleLanes; the sum saturates as AddScaled.
  const __m128i Zero = _mm_setzero_si128(), Half = _mm_set1_epi16(128), Full = _mm_set1_epi16(255);
  const auto Keep = [&](__m128i ColourLanes, __m128i DestLanes) {
    const __m128i Alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(ColourLanes, 0xFF), 0xFF);
    const __m128i X = _mm_add_epi16(_mm_mullo_epi16(DestLanes, _mm_sub_epi16(Full, Alpha)), Half);
    return _mm_srli_epi16(_mm_add_epi16(X, _mm_srli_epi16(X, 8)), 8);
  };
  for (; I + 4 <= Count; I += 4) {
    const __m128i C = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Colours + I));
    const __m128i D = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dest + I));
    const __m128i Kept = _mm_packus_epi16(Keep(_mm_unpacklo_epi8(C, Zero), _mm_unpacklo_epi8(D, Zero)),
                                          Keep(_mm_unpackhi_epi8(C, Zero), _mm_unpackhi_epi8(D, Zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + I), _mm_adds_epu8(Kept, C));
  }
#endif
  for (; I < Count; ++I) Dest[I] = Over(Colours[I], Dest[I]);
}

}  // namespace

void FillPixels(uint32_t* Pixels, int32_t Count, uint32_t Colour) {
  int32_t I = 0;
#ifdef __SSE2__
  const __m128i Four = _mm_set1_epi32(static_cast<int32_t>(Colour));
  for (; I + 8 <= Count; I += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Pixels + I), Four);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Pixels + I + 4), Four);
  }
#endif
  for (; I < Count; ++I) Pixels[I] = Colour;
}

int QuadSegments(double X0, double Y0, double CX, double CY, double X1, double Y1, double Tolerance) {
  for (double V : {X0, Y0, CX, CY, X1, Y1})
    if (!std::isfinite(V)) return 0;
  // The second derivative is constant, 2 * (P0 - 2C + P1); a chord over a
  // parameter step h strays from the curve by at most |P0 - 2C + P1| h^2 / 4.
  const double Deviation = std::hypot(X0 - 2 * CX + X1, Y0 - 2 * CY + Y1);
  const double Wanted = std::ceil(std::sqrt(Deviation / (4 * Tolerance)));
  return Wanted < kMaxCurveSegments ? std::max(1, static_cast<int>(Wanted)) : kMaxCurveSegments;
}

int SamplesPerSide(TSwfQuality Quality) {
  switch (Quality) {
    case TSwfQuality::Low: return 1;
    case TSwfQuality::Medium: return 2;
    case TSwfQuality::High:
    case TSwfQuality::Best: return 4;
  }
  return 4;
}

void TSwfRasterizer::Reset() {
  FEdges.clear();
  FMaxStyle = 0;
}

bool TSwfRasterizer::Empty() const { return FEdges.empty(); }

void TSwfRasterizer::AddLine(double X0, double Y0, double X1, double Y1, uint32_t Style) {
  if (Style == 0 || Style > kMaxStyle) return;
  if (!std::isfinite(X0) || !std::isfinite(Y0) || !std::isfinite(X1) || !std::isfinite(Y1)) return;
  if (Y0 == Y1) return;
  if (Y0 < Y1)
    FEdges.push_back({X0, Y0, X1, Y1, +1, Style});
  else
    FEdges.push_back({X1, Y1, X0, Y0, -1, Style});
  FMaxStyle = std::max(FMaxStyle, Style);
}

void TSwfRasterizer::AddQuad(double X0, double Y0, double CX, double CY, double X1, double Y1, uint32_t Style) {
  const int Count = QuadSegments(X0, Y0, CX, CY, X1, Y1, FTolerance);
  if (Count == 0) return;
  double PX = X0, PY = Y0;
  for (int I = 1; I < Count; ++I) {
    const double T = static_cast<double>(I) / Count, U = 1 - T;
    const double X = U * U * X0 + 2 * T * U * CX + T * T * X1;
    const double Y = U * U * Y0 + 2 * T * U * CY + T * T * Y1;
    AddLine(PX, PY, X, Y, Style);
    PX = X;
    PY = Y;
  }
  AddLine(PX, PY, X1, Y1, Style);
}

// ---------------------------------------------------------------------------
// Edges to sample rows

void TSwfRasterizer::AddSampleEdge(double XA, double YA, double YB, double Slope, const TEdge& E, int32_t S) {
  const int32_t R0 = static_cast<int32_t>(std::ceil(YA * S - 0.5));
  const int32_t R1 = static_cast<int32_t>(std::ceil(YB * S - 0.5));
  if (R0 >= R1) return;
  const double FirstRow = (R0 + 0.5) / S;
  TSampleEdge Out;
  Out.C0 = (XA + (FirstRow - YA) * Slope) * S - 0.5;
  Out.DC = Slope;
  Out.R0 = R0;
  Out.R1 = R1;
  Out.Winding = E.Winding;
  Out.Style = E.Style;
  Out.Column = 0;
  FSampleEdges.push_back(Out);
}

// Keeps the part of E inside the area's rows. What lies left of the area
// still bounds every sample to its right, so it becomes a vertical edge at
// x = 0; what lies right of it bounds nothing drawn and goes. The arithmetic
// is in long double so that the differences of huge (but finite) coordinates
// stay finite.
void TSwfRasterizer::ClipEdge(const TEdge& E, TArea Area, int32_t S) {
  using LD = long double;
  const LD W = Area.Width, H = Area.Height;
  const LD X0 = E.X0, Y0 = E.Y0, X1 = E.X1, Y1 = E.Y1;
  if (Y1 <= 0 || Y0 >= H) return;
  const LD Slope = (X1 - X0) / (Y1 - Y0);
  const auto XAt = [&](LD Y) { return Y == Y0 ? X0 : Y == Y1 ? X1 : X0 + (Y - Y0) * Slope; };
  const LD YA = std::max<LD>(Y0, 0), YB = std::min<LD>(Y1, H);
  const LD XA = XAt(YA), XB = XAt(YB);
  if (XA >= W && XB >= W) return;
  const double SampleSlope = static_cast<double>(std::clamp<LD>(Slope, -1e300, 1e300));
  if (XA <= 0 && XB <= 0) {
    AddSampleEdge(0, static_cast<double>(YA), static_cast<double>(YB), 0, E, S);
    return;
  }
  if (XA >= 0 && XA <= W && XB >= 0 && XB <= W) {
    AddSampleEdge(static_cast<double>(XA), static_cast<double>(YA), static_cast<double>(YB), SampleSlope, E, S);
    return;
  }
  // The edge leaves the area sideways: cut it where it crosses x = 0 and
  // x = W (Slope is not 0 here) and keep each piece by where its middle lies.
  LD Cuts[4] = {YA, YA, YA, YB};
  int Count = 1;
  for (LD X : {LD(0), W}) {
    const LD Y = Y0 + (X - X0) / Slope;
    if (Y > YA && Y < YB) Cuts[Count++] = Y;
  }
  Cuts[Count++] = YB;
  if (Count == 4 && Cuts[2] < Cuts[1]) std::swap(Cuts[1], Cuts[2]);
  for (int I = 0; I + 1 < Count; ++I) {
    const LD A = Cuts[I], B = Cuts[I + 1];
    if (!(A < B)) continue;
    const LD Middle = XAt((A + B) / 2);
    if (Middle >= W) continue;
    if (Middle <= 0)
      AddSampleEdge(0, static_cast<double>(A), static_cast<double>(B), 0, E, S);
    else
      AddSampleEdge(static_cast<double>(std::clamp<LD>(XAt(A), 0, W)), static_cast<double>(A), static_cast<double>(B),
                    SampleSlope, E, S);
  }
}

void TSwfRasterizer::PrepareEdges(TArea Area, int32_t S) {
  FSampleEdges.clear();
  for (const TEdge& E : FEdges) ClipEdge(E, Area, S);
  // Counting sort by first sample row: a comparison sort of tens of
  // thousands of edges would cost more than the rest of the preparation.
  // Only the rows the edges start on are counted: a pass may hold one small
  // shape.
  int32_t First = INT_MAX, Last = 0;
  for (const TSampleEdge& E : FSampleEdges) {
    First = std::min(First, E.R0);
    Last = std::max(Last, E.R0);
  }
  if (First < Last) {
    FRowFirst.assign(static_cast<size_t>(Last - First) + 2, 0);
    for (const TSampleEdge& E : FSampleEdges) ++FRowFirst[E.R0 - First + 1];
    for (size_t R = 1; R < FRowFirst.size(); ++R) FRowFirst[R] += FRowFirst[R - 1];
    FMerged.resize(FSampleEdges.size());
    for (const TSampleEdge& E : FSampleEdges) FMerged[FRowFirst[E.R0 - First]++] = E;
    FSampleEdges.swap(FMerged);
  }
  if (FWinding.size() < FMaxStyle + 1) {
    FWinding.resize(FMaxStyle + 1, 0);
    FStyleCount.resize(FMaxStyle + 1, 0);
  }
  const size_t Width = static_cast<size_t>(Area.Width);
  if (FCells.size() < Width + 2) {
    FCells.assign(Width + 2, 0);
    FCover.assign(Width + 2, 0);
    FAccum.assign(Width + 2, TAccum{0, 0, 0, 0});
    FTaken.assign(Width + 2, 0);
    FColours.assign(Width + 2, 0);
  }
}

// ---------------------------------------------------------------------------
// Sample rows to spans

void TSwfRasterizer::SortActive(size_t Old) {
  const auto ByColumn = [](const TSampleEdge& A, const TSampleEdge& B) { return A.Column < B.Column; };
  // The edges of the last row barely change their order: insertion sort,
  // unless they cross each other so much that a full sort is cheaper.
  size_t Moves = 0;
  const size_t Budget = 8 * Old + 64;
  for (size_t I = 1; I < Old; ++I) {
    if (FActive[I].Column >= FActive[I - 1].Column) continue;
    const TSampleEdge Moving = FActive[I];
    size_t J = I;
    for (; J > 0 && FActive[J - 1].Column > Moving.Column; --J) FActive[J] = FActive[J - 1];
    FActive[J] = Moving;
    Moves += I - J;
    if (Moves > Budget) {
      std::sort(FActive.begin(), FActive.begin() + Old, ByColumn);
      break;
    }
  }
  // Edges starting on this row are sorted apart and merged in.
  if (Old == FActive.size()) return;
  std::sort(FActive.begin() + Old, FActive.end(), ByColumn);
  if (Old == 0 || FActive[Old - 1].Column <= FActive[Old].Column) return;
  // Merged from the back, so that edges right of every new one stay put.
  FMerged.assign(FActive.begin() + Old, FActive.end());
  size_t I = Old, J = FMerged.size(), K = FActive.size();
  while (J > 0) {
    if (I > 0 && FActive[I - 1].Column > FMerged[J - 1].Column)
      FActive[--K] = FActive[--I];
    else
      FActive[--K] = FMerged[--J];
  }
}

// A stable counting sort by style: each style's spans together, in the order
// styles first appear (the order of blending does not matter).
void TSwfRasterizer::GroupSpansByStyle() {
  FStylesUsed.clear();
  for (const TSpan& Span : FSpans)
    if (FStyleCount[Span.Style]++ == 0) FStylesUsed.push_back(Span.Style);
  if (FStylesUsed.size() > 1) {
    int32_t Offset = 0;
    for (uint32_t Style : FStylesUsed) {
      const int32_t Count = FStyleCount[Style];
      FStyleCount[Style] = Offset;
      Offset += Count;
    }
    FGrouped.resize(FSpans.size());
    for (const TSpan& Span : FSpans) FGrouped[FStyleCount[Span.Style]++] = Span;
    FSpans.swap(FGrouped);
  }
  for (uint32_t Style : FStylesUsed) FStyleCount[Style] = 0;
}

void TSwfRasterizer::CrossSampleRow(int32_t R, size_t Old, int32_t Columns, TFillRule Rule, bool Union) {
  bool SomeEnd = false;
  for (TSampleEdge& E : FActive) {
    SomeEnd |= E.R1 <= R + 1;
    const double C = E.C0 + (R - E.R0) * E.DC;
    if (C <= 0) {
      E.Column = 0;
    } else if (C >= Columns) {
      E.Column = Columns;
    } else {
      const int32_t Floor = static_cast<int32_t>(C);  // C > 0: truncation is floor
      E.Column = Floor + (Floor < C);
    }
  }
  SortActive(Old);

  const bool EvenOdd = Rule == TFillRule::EvenOdd;
  const auto Inside = [EvenOdd](int32_t W) { return EvenOdd ? (W & 1) != 0 : W != 0; };
  // Touching spans of one style are joined, even across sample rows: the
  // samples a span gives each pixel add up the same either way.
  const auto Emit = [this](uint32_t Style, int32_t A, int32_t B) {
    if (!FSpans.empty() && FSpans.back().Style == Style && FSpans.back().B == A)
      FSpans.back().B = B;
    else
      FSpans.push_back({Style, A, B});
  };
  int32_t Previous = 0;
  uint32_t Top = 0;  // 0 outside every style, else the style painted
  for (const TSampleEdge& E : FActive) {
    if (Top != 0 && E.Column > Previous) {
      // Inline, as this runs for nearly every crossing.
      if (!FSpans.empty() && FSpans.back().Style == Top && FSpans.back().B == Previous)
        FSpans.back().B = E.Column;
      else
        FSpans.push_back({Top, Previous, E.Column});
    }
    Previous = E.Column;
    int32_t& Winding = FWinding[E.Style];
    const bool Was = Inside(Winding);
    Winding += E.Winding;
    if (Inside(Winding) == Was) continue;
    // Few styles overlap at once, and later styles tend to lie on top:
    // a search from the end is short. Deep stacks get a binary search.
    size_t At = FInside.size();
    if (At > 16) {
      At = static_cast<size_t>(std::upper_bound(FInside.begin(), FInside.end(), E.Style) - FInside.begin());
    } else {
      while (At > 0 && FInside[At - 1] > E.Style) --At;
    }
    if (Was)
      FInside.erase(FInside.begin() + static_cast<ptrdiff_t>(At) - 1);
    else
      FInside.insert(FInside.begin() + static_cast<ptrdiff_t>(At), E.Style);
    Top = FInside.empty() ? 0 : Union ? 1 : FInside.back();
  }
  // Edges right of the area were dropped, so a style may still be inside.
  if (Top != 0 && Previous < Columns) Emit(Top, Previous, Columns);
  for (const TSampleEdge& E : FActive) FWinding[E.Style] = 0;
  FInside.clear();
  if (SomeEnd) std::erase_if(FActive, [R](const TSampleEdge& E) { return E.R1 <= R + 1; });
}

template <int S, typename TRowFn>
void TSwfRasterizer::ScanRows(TArea Area, TFillRule Rule, bool Union, TRowFn&& Row) {
  FActive.clear();
  const size_t Count = FSampleEdges.size();
  size_t Next = 0;
  const int32_t Columns = Area.Width * S;
  for (int32_t Y = 0; Y < Area.Height; ++Y) {
    if (FActive.empty()) {
      if (Next == Count) break;
      Y = std::max(Y, FSampleEdges[Next].R0 / S);
    }
    FSpans.clear();
    for (int32_t J = 0; J < S; ++J) {
      const int32_t R = Y * S + J;
      const size_t Old = FActive.size();
      while (Next < Count && FSampleEdges[Next].R0 <= R) FActive.push_back(FSampleEdges[Next++]);
      if (!FActive.empty()) CrossSampleRow(R, Old, Columns, Rule, Union);
    }
    if (!FSpans.empty()) Row(Y);
  }
}

// Partial pixels at a span's ends go into FCells; the run of whole pixels
// between them adds S to FCover where it starts and takes it off where it
// ends. Between those places the count stays the same, so only they are
// visited, and what lies between becomes one segment.
template <int S>
void TSwfRasterizer::StyleSegments(size_t First, size_t Last, int32_t Width) {
  FSegments.clear();
  const auto Append = [&](int32_t P, int32_t Q, uint32_t Coverage) {
    Q = std::min(Q, Width);
    if (P >= Q) return;
    if (!FSegments.empty() && FSegments.back().Q == P && FSegments.back().Coverage == Coverage)
      FSegments.back().Q = Q;
    else
      FSegments.push_back({P, Q, Coverage});
  };
  if constexpr (S == 1) {
    // One sample a pixel: a span is a run of whole pixels, and a style's
    // spans come in order.
    for (size_t I = First; I < Last; ++I) Append(FSpans[I].A, FSpans[I].B, 1);
    return;
  }
  FEvents.clear();
  for (size_t I = First; I < Last; ++I) {
    const TSpan& Span = FSpans[I];
    const int32_t PA = Span.A / S, PB = Span.B / S;
    FEvents.push_back(PA);
    if (PA == PB) {
      FCells[PA] += Span.B - Span.A;
      continue;
    }
    FCells[PA] += S - Span.A % S;
    FCover[PA + 1] += S;
    FCover[PB] -= S;
    FCells[PB] += Span.B % S;
    FEvents.push_back(PA + 1);
    FEvents.push_back(PB);
  }
  std::sort(FEvents.begin(), FEvents.end());
  int32_t Run = 0, Cursor = 0;
  for (size_t I = 0; I < FEvents.size(); ++I) {
    const int32_t P = FEvents[I];
    if (I > 0 && P == FEvents[I - 1]) continue;
    if (Run != 0 && Cursor < P) Append(Cursor, P, static_cast<uint32_t>(Run));
    Run += FCover[P];
    const int32_t Coverage = FCells[P] + Run;
    FCells[P] = 0;
    FCover[P] = 0;
    if (Coverage != 0) Append(P, P + 1, static_cast<uint32_t>(Coverage));
    Cursor = P + 1;
  }
}

// ---------------------------------------------------------------------------
// Spans to pixels

template <int S>
void TSwfRasterizer::RenderRows(const TRasterTarget& Target, TArea Area, TFillRule Rule,
                                std::span<const TSpanFiller* const> Fillers, const TRasterMask* Mask) {
  constexpr uint32_t SS = S * S;
  // The denominator of a pixel's blend: samples times mask times alpha.
  constexpr uint32_t Whole = SS * 255 * 255;
  ScanRows<S>(Area, Rule, false, [&](int32_t Y) {
    GroupSpansByStyle();
    uint32_t* Dest = Target.Pixels + Y * Target.Stride;
    const uint8_t* MaskRow = Mask ? Mask->Alpha + Y * Mask->Stride : nullptr;
    int32_t PendingLo = INT_MAX, PendingHi = 0;
    for (size_t First = 0, Last; First < FSpans.size(); First = Last) {
      const uint32_t Style = FSpans[First].Style;
      for (Last = First + 1; Last < FSpans.size() && FSpans[Last].Style == Style;) ++Last;
      const TSpanFiller* Filler = Style <= Fillers.size() ? Fillers[Style - 1] : nullptr;
      if (!Filler) continue;
      uint32_t Colour = 0;
      const bool Uniform = Filler->Uniform(Colour);
      if (Uniform && Colour == 0) continue;
      StyleSegments<S>(First, Last, Area.Width);
      for (size_t I = 0, J; I < FSegments.size(); I = J) {
        // Segments that touch make one run: one call to the filler.
        for (J = I + 1; J < FSegments.size() && FSegments[J].P == FSegments[J - 1].Q;) ++J;
        const int32_t RunStart = FSegments[I].P;
        if (!Uniform) Filler->Fill(RunStart, Y, FSegments[J - 1].Q - RunStart, FColours.data());
        const uint32_t* Colours = FColours.data() - RunStart;
        for (size_t K = I; K < J; ++K) {
          const auto [P, Q, Covered] = FSegments[K];
          if (Covered == SS && !MaskRow) {
            // The style holds these pixels whole: nothing else mixes in.
            if (Uniform) {
              FillOver(Dest + P, Q - P, Colour);
            } else {
              OverRun(Dest + P, Colours + P, Q - P);
            }
            continue;
          }
          for (int32_t X = P; X < Q; ++X) {
            const uint32_t C = Uniform ? Colour : Colours[X];
            const uint32_t M = MaskRow ? MaskRow[X] : 255;
            if (Covered == SS && M == 255) {
              Dest[X] = Over(C, Dest[X]);
              continue;
            }
            if (M == 0 || C == 0) continue;
            TAccum& A = FAccum[X];
            A.A = static_cast<uint16_t>(A.A + Covered * (C >> 24));
            A.R = static_cast<uint16_t>(A.R + Covered * ((C >> 16) & 0xFF));
            A.G = static_cast<uint16_t>(A.G + Covered * ((C >> 8) & 0xFF));
            A.B = static_cast<uint16_t>(A.B + Covered * (C & 0xFF));
            FTaken[X] = 1;
            PendingLo = std::min(PendingLo, X);
            PendingHi = std::max(PendingHi, X + 1);
          }
        }
      }
    }
    // One blend for every pixel that styles share or cover in part:
    // dest = (m * sum(cov * c) * 255 + (SS * 255 * 255 - m * sum(cov * a)) * dest) / (SS * 255 * 255).
    for (int32_t X = PendingLo; X < PendingHi; ++X) {
      if (!FTaken[X]) continue;
      TAccum& A = FAccum[X];
      const uint32_t M = MaskRow ? MaskRow[X] : 255;
      const uint32_t Keep = Whole - M * A.A;
      const uint32_t D = Dest[X];
      const auto Channel = [&](uint32_t Sum, int Shift) {
        const uint32_t Value = (M * Sum * 255 + Keep * ((D >> Shift) & 0xFF) + Whole / 2) / Whole;
        return std::min<uint32_t>(Value, 255) << Shift;
      };
      Dest[X] = Channel(A.A, 24) | Channel(A.R, 16) | Channel(A.G, 8) | Channel(A.B, 0);
      A = TAccum{0, 0, 0, 0};
      FTaken[X] = 0;
    }
  });
}

template <int S>
void TSwfRasterizer::CoverageRows(const TRasterMask& Out, TArea Area, TFillRule Rule, const TRasterMask* Mask) {
  constexpr uint32_t SS = S * S;
  ScanRows<S>(Area, Rule, true, [&](int32_t Y) {
    uint8_t* Dest = Out.Alpha + Y * Out.Stride;
    const uint8_t* MaskRow = Mask ? Mask->Alpha + Y * Mask->Stride : nullptr;
    StyleSegments<S>(0, FSpans.size(), Area.Width);
    for (const auto& [P, Q, Covered] : FSegments) {
      if (Covered == SS && !MaskRow) {
        std::fill(Dest + P, Dest + Q, uint8_t(255));
        continue;
      }
      for (int32_t X = P; X < Q; ++X) {
        const uint32_t M = MaskRow ? MaskRow[X] : 255;
        const uint32_t C = (Covered * M + SS / 2) / SS;
        const uint32_t O = Dest[X];
        Dest[X] = static_cast<uint8_t>(O + C - Div255(O * C));
      }
    }
  });
}

void TSwfRasterizer::Render(const TRasterTarget& Target, TSwfQuality Quality, TFillRule Rule,
                            std::span<const TSpanFiller* const> Fillers, const TRasterMask* Mask) {
  TArea Area{Target.Width, Target.Height};
  if (Mask) Area = {std::min(Area.Width, Mask->Width), std::min(Area.Height, Mask->Height)};
  if (!Target.Pixels || (Mask && !Mask->Alpha) || Area.Width <= 0 || Area.Height <= 0 || FEdges.empty()) return;
  const int S = SamplesPerSide(Quality);
  PrepareEdges(Area, S);
  switch (S) {
    case 1: RenderRows<1>(Target, Area, Rule, Fillers, Mask); break;
    case 2: RenderRows<2>(Target, Area, Rule, Fillers, Mask); break;
    default: RenderRows<4>(Target, Area, Rule, Fillers, Mask); break;
  }
}

void TSwfRasterizer::RenderCoverage(const TRasterMask& Out, TSwfQuality Quality, TFillRule Rule,
                                    const TRasterMask* Mask) {
  TArea Area{Out.Width, Out.Height};
  if (Mask) Area = {std::min(Area.Width, Mask->Width), std::min(Area.Height, Mask->Height)};
  if (!Out.Alpha || (Mask && !Mask->Alpha) || Area.Width <= 0 || Area.Height <= 0 || FEdges.empty()) return;
  const int S = SamplesPerSide(Quality);
  PrepareEdges(Area, S);
  switch (S) {
    case 1: CoverageRows<1>(Out, Area, Rule, Mask); break;
    case 2: CoverageRows<2>(Out, Area, Rule, Mask); break;
    default: CoverageRows<4>(Out, Area, Rule, Mask); break;
  }
}

}  // namespace kinora::swf
