#pragma once
// What one shape may spend: its styles and records, against the per-shape
// limits and the movie's total, checked before each list grows.

#include <cstdint>

#include "SwfParseState.h"

namespace kinora::swf {

class TSwfShapeBudget {
 public:
  explicit TSwfShapeBudget(TSwfParseState& State) : FState(State) {}

  void TakeStyles(uint64_t Count) {
    if (Count > FState.Limits.MaxStylesPerShape - FStyles) throw ESwfError("the shape has more styles than the limit");
    FState.TakeRecords(Count);
    FStyles += Count;
  }

  void TakeRecord() {
    if (FRecords >= FState.Limits.MaxRecordsPerShape) throw ESwfError("the shape has more records than the limit");
    FState.TakeRecords(1);
    ++FRecords;
  }

 private:
  TSwfParseState& FState;
  uint64_t FStyles = 0;
  uint64_t FRecords = 0;
};

}  // namespace kinora::swf
