#pragma once
// Splits the rows of a frame between the calling thread and one persistent
// worker thread. The caller hands in a function that draws rows [Lo, Hi);
// both threads take chunks of rows from a shared counter until none are
// left, and ForEachRowChunk returns once every chunk is drawn. The function
// must give each row the same pixels whichever thread draws it and whatever
// chunk it starts: the frame is then the same as a single-threaded one.
//
// Small jobs run on the caller alone: waking the worker costs tens of
// microseconds, more than a small copy takes.

#include <cstdint>
#include <functional>

namespace kinora {

// How the rows of one job are handed out.
struct TRowChunks {
  int32_t Rows = 0;        // rows [0, Rows)
  int32_t ChunkRows = 32;  // rows a thread takes at a time
  int64_t Pixels = 0;      // the work, in pixels written; decides threading
};

// Draws every row of Job with Draw(Lo, Hi) chunk by chunk, on two threads
// when the job is large enough and the machine has a second processor,
// otherwise in order on the caller. Not reentrant: Draw must not call it.
void ForEachRowChunk(const TRowChunks& Job, const std::function<void(int32_t, int32_t)>& Draw);

// Single-threaded: every chunk on the caller, in order. For tests that
// compare both ways, and for callers that already run on a worker.
void SetRowChunksThreaded(bool Threaded);

}  // namespace kinora
