#pragma once
// Image items: each picture is brought on screen by the transition control
// with a style from the package's list, then stands for the image interval.
// Frames are prepared on the frame worker; the main thread only hands the
// finished frame to the control. While a picture stands, the next image
// item (when the sequencer names it) is prepared, so its transition starts
// at its tick.
//
// Timing: the display time is the image interval less the time from the
// item's start to its frame being ready, and never less than 100 ms; a
// picture that cannot be prepared runs a transition to the picture the
// control still holds and the show goes on 100 ms after it.

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "FrameWorker.h"
#include "Presenter.h"
#include "SelectTransition.h"

namespace kinora {

class TTransitionView;

class TImagePresenter : public QObject, public TPresenter {
 public:
  TImagePresenter(TTransitionView& View, TImageSource Source, TRandom& Random);
  ~TImagePresenter() override;

  // The background frames are composed on; frames prepared on an older one
  // are dropped.
  void SetBackground(std::shared_ptr<const TBitmap> Background);

  bool Available() const override { return true; }
  void BringUp() override;
  void Start(const TItemRecord& Item, int32_t Index) override;
  void Stop() override;
  void Hide() override;
  void Prefetch(const TItemRecord& Item, int32_t Index) override;
  // Stops for good: nothing is prepared or reported after.
  void Close();

  void SelectTransition();
  void ShowImageItem(const TItemRecord& Item, int32_t Index);
  void TransitionViewComplete();

  // The millisecond clock the display time is measured with.
  std::function<uint32_t()> TickCount;
  // Web addresses are fetched by whoever sets this; without it a web image
  // fails and the show passes over it. The fetch ends in ShowWebPicture.
  std::function<void(const TItemRecord& Item)> StartWebImage;
  // The outcome of the web image item in progress: the downloaded file, or
  // an empty name when the fetch failed (a black picture stands for one
  // interval). Shown like an outside file with the style chosen when the
  // item started; the file is removed once its frame is made. A file that
  // comes when no web image waits (the show stopped) is removed at once.
  void ShowWebPicture(const std::string& FileName);

  const TStyleSelector& Styles() const { return FStyles; }

 private:
  struct TRequest {
    uint64_t Ticket = 0;
    int32_t Index = -1;
    TItemRecord Item;
  };

  uint64_t Request(const TItemRecord& Item, int32_t Index);
  void FrameReady(std::shared_ptr<TFrameResult> Result);
  void PresentFrame(TFrameResult& Result);
  static bool SameItem(const TRequest& R, const TItemRecord& Item, int32_t Index);
  static bool SameItem(const TFrameResult& R, const TItemRecord& Item, int32_t Index);
  void DropAhead();
  void RemoveWebFile();

  TTransitionView& FView;
  TImageSource FSource;
  TRandom& FRandom;
  TStyleSelector FStyles;
  std::shared_ptr<const TBitmap> FBackground;
  std::optional<TRequest> FCurrent;      // the item shown, waiting for its frame
  std::optional<TRequest> FAhead;        // the next item, in preparation
  std::shared_ptr<TFrameResult> FReady;  // the next item's frame, done
  bool FAwaitingCompletion = false;      // the transition runs; its end finishes the item
  uint32_t FStartedAt = 0;
  uint32_t FPauseMs = 0;
  bool FClosed = false;
  bool FWebPending = false;               // a web image item started; its fetch has not ended
  int32_t FWebIndex = -1;                 // that item's index in the show list
  std::string FWebFile;                   // a downloaded file whose frame is in preparation
  std::unique_ptr<TFrameWorker> FWorker;  // last: its thread goes first
};

}  // namespace kinora
