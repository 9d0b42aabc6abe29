#pragma once
// Lets a worker thread run a function on the main thread and wait for it,
// while the main thread may itself be waiting for that worker to finish.
//
// The worker calls Call(): the function is parked here and the main thread
// is woken through the Wake hook, which must make the main thread call
// Serve() soon (the toolkit's queued call). Each worker has its own
// instance, so a late wake-up of an old worker can never serve a new one. A main thread that must wait for
// the worker (stopping, destroying) calls ServeUntil(), which keeps serving
// parked calls until the worker says it has finished, so neither side can
// wait for the other forever.

#include <condition_variable>
#include <functional>
#include <mutex>

namespace kinora {

class TMainThreadCall {
 public:
  using TWake = std::function<void()>;

  TMainThreadCall() = default;
  void SetWake(TWake Wake) { FWake = std::move(Wake); }

  // Worker side: runs Function on the main thread and returns when it has run.
  void Call(std::function<void()> Function);
  // Worker side: the last thing a worker does; wakes a ServeUntil.
  void MarkFinished();

  // Main side: runs the parked call, if any. True when one ran.
  bool Serve();
  // Main side: serves parked calls until the worker has finished.
  void ServeUntilFinished();
  // Main side: true once the worker has called MarkFinished.
  bool Finished();

 private:
  TWake FWake;
  std::mutex FMutex;
  std::condition_variable FChanged;
  std::function<void()> FPending;
  bool FHasPending = false;
  bool FDone = false;
  bool FFinished = false;
};

}  // namespace kinora
