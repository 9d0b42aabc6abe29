#include "RowBands.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kinora {

namespace {

// Below this many pixels a job stays on the caller (about a fifth of a
// 1080p frame, well over the worker's wake-up time).
constexpr int64_t kMinThreadedPixels = 400000;

std::atomic<bool> GThreaded{true};

// The worker: waits for a job, takes chunks like the caller, reports done.
// The caller never waits for a worker that has not started: once its own
// chunks are drawn it withdraws the job if the worker has not taken it up
// yet (on a busy machine the worker may not run for milliseconds), and
// waits only for a worker that is drawing, which ends with its chunk.
class TRowWorker {
 public:
  TRowWorker() : FThread([this] { Run(); }) {}
  ~TRowWorker() {
    {
      std::lock_guard Lock(FMutex);
      FQuit = true;
    }
    FWake.notify_one();
    FThread.join();
  }

  void RunJob(const TRowChunks& Job, const std::function<void(int32_t, int32_t)>& Draw) {
    FNext.store(0);
    {
      std::lock_guard Lock(FMutex);
      FJob = &Job;
      FDraw = &Draw;
      FState.store(kPosted);
    }
    FWake.notify_one();
    TakeChunks(Job, Draw);
    int32_t Expected = kPosted;
    if (FState.compare_exchange_strong(Expected, kIdle)) return;  // withdrawn before the worker saw it
    std::unique_lock Lock(FMutex);
    FDone.wait(Lock, [this] { return FState.load() == kIdle; });
  }

 private:
  static constexpr int32_t kIdle = 0;
  static constexpr int32_t kPosted = 1;   // a job waits for the worker
  static constexpr int32_t kDrawing = 2;  // the worker has taken it up

  void TakeChunks(const TRowChunks& Job, const std::function<void(int32_t, int32_t)>& Draw) {
    for (;;) {
      const int32_t Lo = FNext.fetch_add(Job.ChunkRows);
      if (Lo >= Job.Rows) return;
      Draw(Lo, std::min(Lo + Job.ChunkRows, Job.Rows));
    }
  }

  void Run() {
    std::unique_lock Lock(FMutex);
    for (;;) {
      FWake.wait(Lock, [&] { return FQuit || FState.load() == kPosted; });
      if (FQuit) return;
      int32_t Expected = kPosted;
      if (!FState.compare_exchange_strong(Expected, kDrawing)) continue;  // the caller withdrew it
      const TRowChunks* Job = FJob;
      const std::function<void(int32_t, int32_t)>* Draw = FDraw;
      Lock.unlock();
      TakeChunks(*Job, *Draw);
      Lock.lock();
      FState.store(kIdle);
      FDone.notify_one();
    }
  }

  std::mutex FMutex;
  std::condition_variable FWake;
  std::condition_variable FDone;
  // Set under FMutex before a job is posted; read by the worker only once
  // it has taken the job up.
  const TRowChunks* FJob = nullptr;
  const std::function<void(int32_t, int32_t)>* FDraw = nullptr;
  bool FQuit = false;  // guarded by FMutex
  std::atomic<int32_t> FState{kIdle};
  std::atomic<int32_t> FNext{0};  // the next chunk's first row
  std::thread FThread;
};

void RunInOrder(const TRowChunks& Job, const std::function<void(int32_t, int32_t)>& Draw) {
  for (int32_t Lo = 0; Lo < Job.Rows; Lo += Job.ChunkRows) Draw(Lo, std::min(Lo + Job.ChunkRows, Job.Rows));
}

}  // namespace

void ForEachRowChunk(const TRowChunks& Job, const std::function<void(int32_t, int32_t)>& Draw) {
  if (Job.Rows <= 0 || Job.ChunkRows <= 0) return;
  static const bool SecondCore = std::thread::hardware_concurrency() > 1;
  if (!SecondCore || !GThreaded.load(std::memory_order_relaxed) || Job.Pixels < kMinThreadedPixels ||
      Job.Rows <= Job.ChunkRows) {
    RunInOrder(Job, Draw);
    return;
  }
  // One worker for the process, started on first use. Frames are composed
  // on one thread at a time (the control's animation thread or a tool's
  // main thread); the lock keeps a second caller waiting rather than wrong.
  static TRowWorker Worker;
  static std::mutex CallerMutex;
  std::lock_guard Lock(CallerMutex);
  Worker.RunJob(Job, Draw);
}

void SetRowChunksThreaded(bool Threaded) { GThreaded.store(Threaded, std::memory_order_relaxed); }

}  // namespace kinora
