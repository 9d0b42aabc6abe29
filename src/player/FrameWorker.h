#pragma once
// Image frames prepared on a thread of their own, so that reading, decoding,
// scaling and composing a picture never hold up the main thread (its input,
// its timers, the frames of a running transition). Jobs run one at a time
// in the order they were submitted; a job can be cancelled while it waits
// or between the steps of its preparation, and a cancelled job delivers
// nothing.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "ImagePreparer.h"

namespace kinora {

struct TFrameJob {
  TItemRecord Item;
  int32_t Index = -1;                         // in the show list
  std::shared_ptr<const TBitmap> Background;  // the frame is composed on a copy of it
  TImageLayout Layout;
  uint32_t Seed = 0;  // of the random placement
};

struct TFrameResult {
  uint64_t Ticket = 0;
  int32_t Index = -1;
  TItemRecord Item;
  bool Ok = false;
  TBitmap Frame;
  uint32_t PrepareMs = 0;  // time the preparation itself took
};

class TFrameWorker {
 public:
  // Called on the worker thread with each finished job.
  using TDeliver = std::function<void(std::shared_ptr<TFrameResult>)>;

  TFrameWorker(TImageSource Source, TDeliver Deliver);
  // Cancels every job and waits for the one running to give up.
  ~TFrameWorker();
  TFrameWorker(const TFrameWorker&) = delete;
  TFrameWorker& operator=(const TFrameWorker&) = delete;

  // Queues Job; returns its ticket (never 0).
  uint64_t Submit(TFrameJob Job);
  void Cancel(uint64_t Ticket);
  void CancelAll();
  // Cancels everything and ends the thread; later submissions are dropped.
  void Shutdown();

 private:
  void Run();
  bool CancelledNow(uint64_t Ticket);

  TImagePreparer FPreparer;  // used on the worker thread only
  TDeliver FDeliver;
  std::mutex FLock;
  std::condition_variable FWake;
  std::deque<std::pair<uint64_t, TFrameJob>> FQueue;
  uint64_t FNextTicket = 1;
  uint64_t FRunning = 0;  // ticket of the job in preparation, 0 when idle
  bool FRunningCancelled = false;
  bool FQuit = false;
  std::thread FThread;  // last: starts once everything above exists
};

}  // namespace kinora
