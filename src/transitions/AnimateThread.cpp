/*
 * Runs the timing loop on its own thread and hands each frame to the main thread through the
 * shared TMainThreadCall, whose wake-up posts a Serve to the view's main thread; the main thread
 * must keep serving (Serve, WaitFor) or the worker blocks.
 */
#include "AnimateThread.h"

#include <chrono>

#include "CustomTransitionView.h"

namespace kinora {

TAnimateThread::TAnimateThread(TCustomTransitionView& View) : FTransitionView(View) {
  FCall->SetWake([&View, Weak = std::weak_ptr<TMainThreadCall>(FCall)] {
    View.PostToMainThread([Weak] {
      if (auto Call = Weak.lock()) Call->Serve();
    });
  });
  // Started last, after the wake-up is set, since the worker's first call needs it.
  FThread = std::thread([this] { Execute(); });
}

TAnimateThread::~TAnimateThread() { WaitFor(); }

void TAnimateThread::WaitFor() {
  if (!FThread.joinable()) return;
  // Joining without serving would hang while the worker waits for a main-thread call.
  FCall->ServeUntilFinished();
  FThread.join();
}

bool TAnimateThread::TryJoin() {
  if (!FThread.joinable()) return true;
  if (!FCall->Finished()) return false;
  FThread.join();  // it has nothing left to do but return
  return true;
}

void TAnimateThread::Terminate() {
  {
    // Set under the sleep mutex so a worker about to wait cannot miss the notification.
    std::lock_guard Lock(FSleepMutex);
    FTerminated = true;
  }
  FWake.notify_all();
}

void TAnimateThread::Execute() {
  using Clock = std::chrono::steady_clock;
  TCustomTransitionView& View = FTransitionView;
  while (!FTerminated && !View.StopRequested()) {
    const auto T0 = Clock::now();
    RunOnMainThread([&View] { View.WorkerFrame(); });
    const auto Elapsed = Clock::now() - T0;
    if (View.AtEnd()) break;
    const auto Delay = std::chrono::milliseconds(View.Delay.load());
    // E.g. Delay 40 ms and a 15 ms frame: it sleeps 25 ms; after a 50 ms frame it goes straight
    // on.
    if (Elapsed < Delay) {
      // Sleeps the rest of the delay, but wakes at once when asked to stop.
      std::unique_lock Lock(FSleepMutex);
      FWake.wait_for(Lock, Delay - Elapsed, [this] { return FTerminated.load(); });
    }
  }
  RunOnMainThread([this, &View] { View.WorkerDone(this); });
  // Marked only after WorkerDone has returned, so TryJoin never joins before the last call.
  FCall->MarkFinished();
}

}  // namespace kinora
