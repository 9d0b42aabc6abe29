/*
 * Runs image items on the transition view. Start picks a transition style, then either hands a web
 * item to StartWebImage or asks the frame worker for the frame. Three slots track the work:
 * FCurrent is the item on screen waiting for its frame, FAhead is a prefetched next item still
 * being prepared, and FReady is that item's finished frame. Requests are matched by item rather
 * than by ticket, so a prefetched frame is used without asking again. Results come back on the
 * main thread through FrameReady. PresentFrame hands the frame to the view, and
 * TransitionViewComplete reports Finished with the pause.
 */
#include "ImagePresenter.h"

#include <QMetaObject>
#include <chrono>
#include <filesystem>
#include <limits>

#include "transitions/TransitionView.h"

namespace kinora {

namespace {

constexpr uint32_t kFailedImagePauseMs = 100;

uint32_t SteadyMilliseconds() {
  using namespace std::chrono;
  // The count is cut to 32 bits and wraps, but the unsigned subtraction in PresentFrame still
  // gives the right elapsed time across a wrap.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

TImagePresenter::TImagePresenter(TTransitionView& View, TImageSource Source, TRandom& Random)
    : TickCount(&SteadyMilliseconds), FView(View), FSource(Source), FRandom(Random) {
  FWorker = std::make_unique<TFrameWorker>(std::move(Source), [this](std::shared_ptr<TFrameResult> Result) {
    // From the worker thread: the result is taken on the main thread. A
    // presenter gone by then takes nothing (the call dies with it).
    QMetaObject::invokeMethod(
        this, [this, Result] { FrameReady(Result); }, Qt::QueuedConnection);
  });
  FView.OnComplete = [this](TCustomTransitionView&) { TransitionViewComplete(); };
}

TImagePresenter::~TImagePresenter() {
  // The worker is destroyed before anything else. OnComplete is cleared because the view is not
  // owned here and its callback captures this.
  FWorker.reset();
  FView.OnComplete = nullptr;
}

void TImagePresenter::SetBackground(std::shared_ptr<const TBitmap> Background) {
  FBackground = std::move(Background);
  // Only the prefetch is dropped; the current request keeps the background it was submitted with.
  DropAhead();
}

void TImagePresenter::DropAhead() {
  if (FAhead) FWorker->Cancel(FAhead->Ticket);
  FAhead.reset();
  FReady.reset();
}

void TImagePresenter::BringUp() {
  if (FView.isHidden()) FView.show();
}

void TImagePresenter::Hide() { FView.hide(); }

void TImagePresenter::SelectTransition() { FView.Style = FStyles.SelectTransition(*FSource.Package, FRandom); }

void TImagePresenter::Start(const TItemRecord& Item, int32_t Index) {
  if (FClosed) return;
  SelectTransition();
  if (Item.Location == kLocationWeb) {
    if (!StartWebImage) {
      Failed();
      return;
    }
    FWebPending = true;
    FWebIndex = Index;
    StartWebImage(Item);
    return;
  }
  ShowImageItem(Item, Index);
}

uint64_t TImagePresenter::Request(const TItemRecord& Item, int32_t Index) {
  TFrameJob Job;
  Job.Item = Item;
  Job.Index = Index;
  Job.Background = FBackground;
  Job.Layout = TImagePreparer::LayoutOf(*FSource.Package);
  // The worker gets a seed drawn here on the main thread instead of the shared FRandom itself.
  Job.Seed = static_cast<uint32_t>(FRandom.Next(std::numeric_limits<int32_t>::max()));
  return FWorker->Submit(std::move(Job));
}

// The ticket is not compared, so the same file at another index counts as a different item.
bool TImagePresenter::SameItem(const TRequest& R, const TItemRecord& Item, int32_t Index) {
  return R.Index == Index && R.Item.Location == Item.Location && R.Item.Size == Item.Size &&
         R.Item.FileName == Item.FileName;
}

bool TImagePresenter::SameItem(const TFrameResult& R, const TItemRecord& Item, int32_t Index) {
  return SameItem(TRequest{R.Ticket, R.Index, R.Item}, Item, Index);
}

void TImagePresenter::ShowImageItem(const TItemRecord& Item, int32_t Index) {
  // The clock starts before any frame is looked up, so waiting counts against the interval. For
  // example, with a 10 s interval, a frame that arrives 2.5 s after the start stands for 7.5 s,
  // while a frame already in FReady stands for nearly the full interval.
  FStartedAt = TickCount();
  FAwaitingCompletion = false;
  if (FReady && SameItem(*FReady, Item, Index)) {
    const std::shared_ptr<TFrameResult> Ready = std::move(FReady);
    FReady.reset();
    PresentFrame(*Ready);
    return;
  }
  if (FAhead && SameItem(*FAhead, Item, Index)) {
    // The prefetch in flight becomes the current request, and FrameReady presents it when its
    // ticket comes back.
    FCurrent = std::move(FAhead);
    FAhead.reset();
    return;
  }
  DropAhead();
  FCurrent = TRequest{Request(Item, Index), Index, Item};
}

void TImagePresenter::ShowWebPicture(const std::string& FileName) {
  // A file that arrives after Close or Stop, or when no web item waits, is deleted and not shown.
  if (FClosed || !FWebPending) {
    FWebFile = FileName;
    RemoveWebFile();
    return;
  }
  FWebPending = false;
  TItemRecord Item;
  Item.Location = kLocationOutsideFile;
  Item.FileName = FileName;
  // The frame worker reads the file later; it goes once the frame is made.
  FWebFile = FileName;
  ShowImageItem(Item, FWebIndex);
  if (!FCurrent) RemoveWebFile();  // the frame was at hand already
}

void TImagePresenter::RemoveWebFile() {
  if (FWebFile.empty()) return;
  std::error_code Ignored;
  std::filesystem::remove(FWebFile, Ignored);
  FWebFile.clear();
}

void TImagePresenter::Prefetch(const TItemRecord& Item, int32_t Index) {
  if (FClosed || Item.Location == kLocationWeb) return;
  if (FReady && SameItem(*FReady, Item, Index)) return;
  if (FAhead && SameItem(*FAhead, Item, Index)) return;
  DropAhead();
  FAhead = TRequest{Request(Item, Index), Index, Item};
}

void TImagePresenter::FrameReady(std::shared_ptr<TFrameResult> Result) {
  if (FClosed) return;
  // Results are told apart by ticket, so a cancelled request that still completes is ignored.
  if (FCurrent && Result->Ticket == FCurrent->Ticket) {
    FCurrent.reset();
    RemoveWebFile();
    PresentFrame(*Result);
  } else if (FAhead && Result->Ticket == FAhead->Ticket) {
    FAhead.reset();
    FReady = std::move(Result);
  }
  // Anything else was asked for and given up since.
}

void TImagePresenter::PresentFrame(TFrameResult& Result) {
  int32_t T = -1;
  if (Result.Ok) {
    FView.SetPicture(std::move(Result.Frame));
    T = RemainingDisplayTime(TickCount() - FStartedAt, FSource.Package->ImageInterval);
  } else {
    FView.Stop();
    FView.Clear();
  }
  // RemainingDisplayTime never returns -1, so -1 here only means the frame failed.
  FPauseMs = T == -1 ? kFailedImagePauseMs : static_cast<uint32_t>(T);
  FAwaitingCompletion = true;
  FView.Execute();
  // With no picture at all (the first image of the run failed) the control
  // ignores Execute and reports no completion; the show goes on regardless.
  if (FView.Picture().Empty()) TransitionViewComplete();
}

void TImagePresenter::TransitionViewComplete() {
  // This guard lets each item report Finished once. Stop and Close clear the flag, so a completion
  // arriving late reports nothing.
  if (!FAwaitingCompletion) return;
  FAwaitingCompletion = false;
  Finished(FPauseMs);
}

void TImagePresenter::Stop() {
  if (FCurrent) FWorker->Cancel(FCurrent->Ticket);
  FCurrent.reset();
  // A cancelled preparation may still be reading the file: it keeps what
  // it opened, and fails on what it had not.
  RemoveWebFile();
  // FAhead and FReady are kept, so a prefetched next frame is still used if that item starts
  // again.
  FWebPending = false;
  FAwaitingCompletion = false;
  if (FView.Busy()) FView.Stop();
}

void TImagePresenter::Close() {
  // FClosed is set first, so results already queued to FrameReady are discarded.
  FClosed = true;
  FView.OnComplete = nullptr;
  FWorker->Shutdown();
  RemoveWebFile();
  FWebPending = false;
  FCurrent.reset();
  FAhead.reset();
  FReady.reset();
  FAwaitingCompletion = false;
  if (FView.Busy()) FView.Stop();
}

}  // namespace kinora
