#include "ResampleTaps.h"

#include <algorithm>
#include <cmath>

namespace kinora {

namespace {

// The source samples with nonzero weight for one output sample.
struct TTapSpan {
  int32_t Lo = 0;  // first source index
  int32_t N = 0;   // number of taps
};

double TentWeight(int32_t J, double Centre, double Radius) { return 1.0 - std::fabs(J - Centre) / Radius; }

TTapSpan SpanOf(double Centre, double Radius, int32_t SourceSize) {
  int32_t Lo = std::max(0, static_cast<int32_t>(std::ceil(Centre - Radius)));
  int32_t Hi = std::min(SourceSize - 1, static_cast<int32_t>(std::floor(Centre + Radius)));
  // The bounds may land exactly on the tent's feet, where the weight is 0.
  while (Lo < Hi && TentWeight(Lo, Centre, Radius) <= 0) ++Lo;
  while (Hi > Lo && TentWeight(Hi, Centre, Radius) <= 0) --Hi;
  return {Lo, Hi - Lo + 1};
}

// Rounds the weights of one output sample to fixed point so that they sum
// to exactly kResampleWeightOne: a constant picture then stays constant, and
// no output drifts from the rounding of its taps. The rounding remainder
// goes to the largest weight, where it changes the result least.
void QuantiseWeights(const double* Weights, int32_t N, uint16_t* Out) {
  double Sum = 0;
  for (int32_t K = 0; K < N; ++K) Sum += Weights[K];
  auto Rounded = [&](int32_t K) { return static_cast<int32_t>(std::lround(Weights[K] / Sum * kResampleWeightOne)); };
  int32_t Total = 0;
  int32_t Largest = 0;
  for (int32_t K = 0; K < N; ++K) {
    Total += Rounded(K);
    if (Weights[K] > Weights[Largest]) Largest = K;
  }
  for (int32_t K = 0; K < N; ++K) {
    const int32_t W = Rounded(K) + (K == Largest ? kResampleWeightOne - Total : 0);
    Out[K] = static_cast<uint16_t>(std::clamp(W, 0, 65535));
  }
}

}  // namespace

void ComputeResampleTaps(int32_t SourceSize, int32_t ScaledSize, int32_t CountMultiple, TResampleTaps& Taps) {
  const double Scale = static_cast<double>(SourceSize) / ScaledSize;
  const double Radius = std::max(Scale, 1.0);
  auto CentreOf = [Scale](int32_t I) { return (I + 0.5) * Scale - 0.5; };

  int32_t MaxTaps = 1;
  for (int32_t I = 0; I < ScaledSize; ++I) MaxTaps = std::max(MaxTaps, SpanOf(CentreOf(I), Radius, SourceSize).N);
  const int32_t Count = (MaxTaps + CountMultiple - 1) / CountMultiple * CountMultiple;

  Taps.Count = Count;
  Taps.ReadsPastEnd = SourceSize < Count;
  Taps.First.resize(static_cast<size_t>(ScaledSize));
  Taps.Weights.assign(static_cast<size_t>(ScaledSize) * Count, 0);

  std::vector<double> Weights(static_cast<size_t>(MaxTaps));
  for (int32_t I = 0; I < ScaledSize; ++I) {
    const double Centre = CentreOf(I);
    const TTapSpan Span = SpanOf(Centre, Radius, SourceSize);
    for (int32_t K = 0; K < Span.N; ++K) Weights[K] = std::max(0.0, TentWeight(Span.Lo + K, Centre, Radius));
    // The window [First, First + Count) holds the span and, when the source
    // is long enough, ends inside it: near the right edge it starts earlier
    // and the span sits at its end.
    const int32_t First = Taps.ReadsPastEnd ? Span.Lo : std::min(Span.Lo, SourceSize - Count);
    Taps.First[I] = First;
    QuantiseWeights(Weights.data(), Span.N, Taps.Weights.data() + static_cast<size_t>(I) * Count + (Span.Lo - First));
  }
}

}  // namespace kinora
