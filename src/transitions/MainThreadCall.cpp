/*
 * Hands one function from a worker to the main thread and blocks the worker until Serve has run
 * it. One mutex and condition variable guard the parked call, its done flag and the finished flag,
 * which ServeUntilFinished also waits on.
 */
#include "MainThreadCall.h"

namespace kinora {

void TMainThreadCall::Call(std::function<void()> Function) {
  {
    std::lock_guard Lock(FMutex);
    FPending = std::move(Function);
    FHasPending = true;
    // Cleared here so the wait below ignores an earlier call's completion.
    FDone = false;
  }
  FChanged.notify_all();
  FWake();
  std::unique_lock Lock(FMutex);
  FChanged.wait(Lock, [this] { return FDone; });
}

void TMainThreadCall::MarkFinished() {
  {
    std::lock_guard Lock(FMutex);
    FFinished = true;
  }
  FChanged.notify_all();
}

bool TMainThreadCall::Serve() {
  std::function<void()> Function;
  {
    std::lock_guard Lock(FMutex);
    if (!FHasPending) return false;
    Function = std::move(FPending);
    FHasPending = false;
  }
  Function();
  {
    std::lock_guard Lock(FMutex);
    FDone = true;
  }
  FChanged.notify_all();
  return true;
}

void TMainThreadCall::ServeUntilFinished() {
  for (;;) {
    {
      std::unique_lock Lock(FMutex);
      FChanged.wait(Lock, [this] { return FHasPending || FFinished; });
      // Returns only once nothing is parked, so a call parked just before MarkFinished still runs.
      if (!FHasPending && FFinished) return;
    }
    Serve();
  }
}

bool TMainThreadCall::Finished() {
  std::lock_guard Lock(FMutex);
  return FFinished;
}

}  // namespace kinora
