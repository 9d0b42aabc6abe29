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
    FNext.store(0, std::memory_order_relaxed);
    {
      std::lock_guard Lock(FMutex);
      FJob = &Job;
      FDraw = &Draw;
      FBusy = true;
      ++FGeneration;
    }
    FWake.notify_one();
    TakeChunks(Job, Draw);
    std::unique_lock Lock(FMutex);
    FDone.wait(Lock, [this] { return !FBusy; });
    FJob = nullptr;
    FDraw = nullptr;
  }

 private:
  void TakeChunks(const TRowChunks& Job, const std::function<void(int32_t, int32_t)>& Draw) {
    for (;;) {
      const int32_t Lo = FNext.fetch_add(Job.ChunkRows, std::memory_order_relaxed);
      if (Lo >= Job.Rows) return;
      Draw(Lo, std::min(Lo + Job.ChunkRows, Job.Rows));
    }
  }

  void Run() {
    uint64_t Seen = 0;
    std::unique_lock Lock(FMutex);
    for (;;) {
      FWake.wait(Lock, [&] { return FQuit || FGeneration != Seen; });
      if (FQuit) return;
      Seen = FGeneration;
      const TRowChunks* Job = FJob;
      const std::function<void(int32_t, int32_t)>* Draw = FDraw;
      Lock.unlock();
      TakeChunks(*Job, *Draw);
      Lock.lock();
      FBusy = false;
      FDone.notify_one();
    }
  }

  std::mutex FMutex;
  std::condition_variable FWake;
  std::condition_variable FDone;
  // Guarded by FMutex.
  const TRowChunks* FJob = nullptr;
  const std::function<void(int32_t, int32_t)>* FDraw = nullptr;
  uint64_t FGeneration = 0;
  bool FBusy = false;
  bool FQuit = false;
  // Shared by both threads while a job runs.
  std::atomic<int32_t> FNext{0};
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
