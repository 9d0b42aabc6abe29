#pragma once
// A transition control without a window system: invalidations are recorded,
// repaints compose the buffer at once, and posted calls wait in a queue that
// the test's own "event loop" (RunUntil) serves.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "transitions/CustomTransitionView.h"

namespace kinora::test {

class TFakeTransitionView : public TCustomTransitionView {
 public:
  TFakeTransitionView() { Resized(100, 100); }
  ~TFakeTransitionView() override { Shutdown(); }

  std::vector<TRect> Invalidated;
  int Repaints = 0;

  // Serves posted calls until Done() is true; false after Timeout.
  template <typename TPred>
  bool RunUntil(TPred Done, std::chrono::milliseconds Timeout = std::chrono::seconds(10)) {
    const auto End = std::chrono::steady_clock::now() + Timeout;
    while (!Done()) {
      std::function<void()> Call;
      {
        std::unique_lock Lock(FMutex);
        if (!FWake.wait_until(Lock, End, [this] { return !FQueue.empty(); })) return Done();
        Call = std::move(FQueue.front());
        FQueue.pop_front();
      }
      Call();
    }
    return true;
  }
  void PaintNow() {
    FPainting = true;
    Paint();
    FPainting = false;
  }

 protected:
  void InvalidateClientRect(const TRect& R) override { Invalidated.push_back(R); }
  void RepaintNow() override {
    ++Repaints;
    PaintNow();
  }
  void ProcessMessages() override {
    std::deque<std::function<void()>> Calls;
    {
      std::lock_guard Lock(FMutex);
      Calls.swap(FQueue);
    }
    for (auto& Call : Calls) Call();
  }
  void PostToMainThread(std::function<void()> Function) override {
    {
      std::lock_guard Lock(FMutex);
      FQueue.push_back(std::move(Function));
    }
    FWake.notify_all();
  }
  void SetClientSize(int32_t Width, int32_t Height) override { Resized(Width, Height); }

 private:
  std::mutex FMutex;
  std::condition_variable FWake;
  std::deque<std::function<void()>> FQueue;
};

// Ends the test program if a test hangs: a deadlock must fail, not stall CI.
class TWatchdog {
 public:
  explicit TWatchdog(std::chrono::seconds Limit) {
    FThread = std::thread([this, Limit] {
      std::unique_lock Lock(FMutex);
      if (!FDone.wait_for(Lock, Limit, [this] { return FFinished; })) {
        std::fprintf(stderr, "watchdog: test still running after %lld s\n", static_cast<long long>(Limit.count()));
        std::abort();
      }
    });
  }
  ~TWatchdog() {
    {
      std::lock_guard Lock(FMutex);
      FFinished = true;
    }
    FDone.notify_all();
    FThread.join();
  }

 private:
  std::mutex FMutex;
  std::condition_variable FDone;
  bool FFinished = false;
  std::thread FThread;
};

}  // namespace kinora::test
