#pragma once
// Transition styles 58 to 117 and 123 to 127: the new picture comes on
// inside a region built afresh for every frame.

#include "FrameGeometry.h"
#include "graphics/Region.h"
#include "platform/Random.h"

namespace kinora {

// Builds the region of Style at geometry G into Region; random pieces draw
// from Random in the order the style names them. Returns false when the
// frame builds no region at all (the random blocks of style 127 when none is
// chosen): the composition then draws nothing of the new picture; also
// false, with Region empty, for numbers that are not region styles. The
// region is clipped to the picture (0, 0, W, H); Region's memory is reused,
// so keep one region across the frames of a transition.
bool BuildRegionStyle(int Style, const TFrameGeometry& G, TRandom& Random, TRegion& Region);

bool IsRegionStyle(int Style);  // 58..117 and 123..127

// The shared builders, public for tests and benchmarks.
TRegion StripRegion(int32_t A, int32_t B, int32_t W, int32_t H, int32_t N, int RowKind, int ColumnKind);
TRegion RaggedRegion(int32_t A, int32_t B, int32_t W, int32_t H, int RowKind, int ColumnKind, TRandom& Random);
TRegion DripRegion(int32_t A, int32_t B, int32_t W, int32_t H, int RowKind, int ColumnKind, TRandom& Random);
// Empty when no square was chosen.
TRegion BlockRegion(int32_t W, int32_t H, int32_t P, TRandom& Random);

// The same builders into Out, reusing its memory.
void StripRegion(int32_t A, int32_t B, int32_t W, int32_t H, int32_t N, int RowKind, int ColumnKind, TRegion& Out);
void RaggedRegion(int32_t A, int32_t B, int32_t W, int32_t H, int RowKind, int ColumnKind, TRandom& Random,
                  TRegion& Out);
void DripRegion(int32_t A, int32_t B, int32_t W, int32_t H, int RowKind, int ColumnKind, TRandom& Random, TRegion& Out);
void BlockRegion(int32_t W, int32_t H, int32_t P, TRandom& Random, TRegion& Out);

}  // namespace kinora
