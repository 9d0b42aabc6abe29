/*
 * Runs frame jobs one at a time on a single worker thread. Submit queues a job under the lock and
 * wakes Run, which takes the front job, prepares it outside the lock and asks CancelledNow between
 * steps, then delivers the result unless it was cancelled. A queued job is cancelled by erasing
 * it; the running one only by a flag tied to its ticket, since FRunning 0 means idle.
 */
#include "FrameWorker.h"

#include <chrono>

namespace kinora {

namespace {

uint32_t Milliseconds() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

TFrameWorker::TFrameWorker(TImageSource Source, TDeliver Deliver)
    : FPreparer(std::move(Source)), FDeliver(std::move(Deliver)), FThread([this] { Run(); }) {}

TFrameWorker::~TFrameWorker() { Shutdown(); }

uint64_t TFrameWorker::Submit(TFrameJob Job) {
  std::lock_guard Guard(FLock);
  const uint64_t Ticket = FNextTicket++;
  // The ticket is still handed out after Shutdown, but no result will ever come for it.
  if (FQuit) return Ticket;
  FQueue.emplace_back(Ticket, std::move(Job));
  FWake.notify_one();
  return Ticket;
}

void TFrameWorker::Cancel(uint64_t Ticket) {
  std::lock_guard Guard(FLock);
  // The running job cannot be taken back; the flag stops it at its next check and blocks its
  // delivery.
  if (FRunning == Ticket) FRunningCancelled = true;
  std::erase_if(FQueue, [Ticket](const auto& Entry) { return Entry.first == Ticket; });
}

void TFrameWorker::CancelAll() {
  std::lock_guard Guard(FLock);
  FRunningCancelled = FRunning != 0;
  FQueue.clear();
}

void TFrameWorker::Shutdown() {
  {
    std::lock_guard Guard(FLock);
    FQuit = true;
    FRunningCancelled = FRunning != 0;
    FQueue.clear();
  }
  FWake.notify_one();
  if (FThread.joinable()) FThread.join();
}

bool TFrameWorker::CancelledNow(uint64_t Ticket) {
  std::lock_guard Guard(FLock);
  return FRunning == Ticket && FRunningCancelled;
}

void TFrameWorker::Run() {
  for (;;) {
    std::pair<uint64_t, TFrameJob> Entry;
    {
      std::unique_lock Guard(FLock);
      FWake.wait(Guard, [this] { return FQuit || !FQueue.empty(); });
      if (FQuit) return;
      Entry = std::move(FQueue.front());
      FQueue.pop_front();
      FRunning = Entry.first;
      // Clears the flag left by an earlier job.
      FRunningCancelled = false;
    }
    const uint64_t Ticket = Entry.first;
    TFrameJob& Job = Entry.second;
    auto Result = std::make_shared<TFrameResult>();
    Result->Ticket = Ticket;
    Result->Index = Job.Index;
    Result->Item = Job.Item;
    const uint32_t Start = Milliseconds();
    TRandom Random(Job.Seed);
    const TPrepareStatus Status =
        Job.Background == nullptr ? TPrepareStatus::psFailed
                                  : FPreparer.PrepareFrame(Job.Item, *Job.Background, Job.Layout, Random, Result->Frame,
                                                           [this, Ticket] { return CancelledNow(Ticket); });
    Result->Ok = Status == TPrepareStatus::psOk;
    // Unsigned subtraction stays right across the 32-bit wrap: Start 4294967290 and now 5 give 11.
    Result->PrepareMs = Milliseconds() - Start;
    Job = {};  // the background may go before the next job comes
    bool Deliver = false;
    {
      std::lock_guard Guard(FLock);
      // A cancel that arrives after preparation ended but before this lock still blocks delivery.
      Deliver = Status != TPrepareStatus::psCancelled && !FRunningCancelled && !FQuit;
      FRunning = 0;
    }
    // Called outside the lock, so the callback may call Submit or Cancel.
    if (Deliver) FDeliver(std::move(Result));
  }
}

}  // namespace kinora
