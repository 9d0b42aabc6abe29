#include "SimdLevel.h"

namespace kinora {

bool SimdLevelSupported(TSimdLevel Level) {
  switch (Level) {
    case TSimdLevel::Portable: return true;
    case TSimdLevel::Sse2:
#if defined(__SSE2__) && defined(__x86_64__)
      return true;
#else
      return false;
#endif
    case TSimdLevel::Avx2:
#if defined(__x86_64__)
      return __builtin_cpu_supports("avx2");
#else
      return false;
#endif
  }
  return false;
}

TSimdLevel BestSimdLevel() {
  // __builtin_cpu_supports reads flags libgcc fills at start-up: cheap
  // enough to ask on every call.
  if (SimdLevelSupported(TSimdLevel::Avx2)) return TSimdLevel::Avx2;
  if (SimdLevelSupported(TSimdLevel::Sse2)) return TSimdLevel::Sse2;
  return TSimdLevel::Portable;
}

}  // namespace kinora
