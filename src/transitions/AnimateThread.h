#pragma once
// The worker that times a threaded transition. It only measures time,
// sleeps, and has each frame drawn on the main thread, waiting for it; all
// drawing stays on the main thread.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "MainThreadCall.h"

namespace kinora {

class TCustomTransitionView;

// Priorities as the toolkit names them. Linux does not let an ordinary
// process raise a thread above normal, so the value is kept and reported
// but the worker runs at the normal priority.
enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TAnimateThread {
 public:
  // Starts at once.
  explicit TAnimateThread(TCustomTransitionView& View);
  ~TAnimateThread();  // joins
  TAnimateThread(const TAnimateThread&) = delete;
  TAnimateThread& operator=(const TAnimateThread&) = delete;

  void Terminate();
  bool Terminated() const { return FTerminated; }
  // Main side: serves the worker's calls until it has finished, then joins it.
  void WaitFor();
  // Main side: joins the worker when it has finished; false when it has not.
  bool TryJoin();
  // Main side: runs the call the worker waits for, if any.
  void Serve() { FCall->Serve(); }

 private:
  void Execute();
  void RunOnMainThread(std::function<void()> Function) { FCall->Call(std::move(Function)); }
  TCustomTransitionView& FTransitionView;
  // Shared with the wake-ups posted to the main thread, which may arrive
  // after this object is gone.
  std::shared_ptr<TMainThreadCall> FCall = std::make_shared<TMainThreadCall>();
  std::atomic<bool> FTerminated{false};
  std::mutex FSleepMutex;
  std::condition_variable FWake;
  std::thread FThread;
};

}  // namespace kinora
