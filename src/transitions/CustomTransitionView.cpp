/*
 * Runs transitions for a control that knows no toolkit. Execute snapshots what the control showed
 * into FOldScreen and resets the progress. Then either a TAnimateThread or a loop on the main
 * thread calls Advance, which moves the progress through SetProgress. Every change of progress
 * composes one frame into FScreen with DrawFrame and invalidates its client rectangle; Paint later
 * composes the backdrop and FScreen into FBuffer. A worker is never joined from inside its own
 * last call: it is moved to FRetired and joined later by ReapThreads or Shutdown.
 */
#include "CustomTransitionView.h"

#include <chrono>
#include <initializer_list>

#include "TransitionFrame.h"
#include "graphics/Draw.h"

namespace kinora {

// Takes the smaller of the two scale factors. For S 200x100 in B 100x100, 1 > 0.5, so H = 100 *
// 100 / 200 = 50 and W = 100, placed 25 pixels down. An empty S gives an empty rectangle at B's
// corner.
TRect ProportionalRect(const TRect& S, const TRect& B) {
  const int32_t SW = S.Width(), SH = S.Height(), BW = B.Width(), BH = B.Height();
  if (SW <= 0 || SH <= 0) return {B.Left, B.Top, B.Left, B.Top};
  int32_t W = 0, H = 0;
  if (static_cast<double>(BH) / SH > static_cast<double>(BW) / SW) {
    H = MulDiv(SH, BW, SW);
    W = MulDiv(SW, BW, SW);
  } else {
    W = MulDiv(SW, BH, SH);
    H = MulDiv(SH, BH, SH);
  }
  return TRect{0, 0, W, H}.Translated(B.Left + (BW - W) / 2, B.Top + (BH - H) / 2);
}

void TileGraphic(TBitmap& Canvas, const TRect& R, const TBitmap& G) {
  if (G.Empty()) return;
  // One extra row and column, so partial tiles reach R's far edges. For R 250 tall and G 100 tall
  // this gives three rows, at 0, 100 and 200, and the last one overhangs R.
  const int32_t Rows = R.Height() / G.Height() + 1, Columns = R.Width() / G.Width() + 1;
  for (int32_t I = 0; I < Rows; ++I)
    for (int32_t J = 0; J < Columns; ++J)
      StretchCopy(G, G.Bounds(), Canvas, G.Bounds().Translated(R.Left + J * G.Width(), R.Top + I * G.Height()));
}

TCustomTransitionView::TCustomTransitionView() = default;

TCustomTransitionView::~TCustomTransitionView() = default;

uint32_t TCustomTransitionView::TickCount() {
  using namespace std::chrono;
  // Truncated to 32 bits. The unsigned subtraction in Animate still gives the right elapsed time
  // across a wrap.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TCustomTransitionView::Shutdown() {
  // Set first so that OnProgress, OnComplete and InvalidatePicRect stay silent while the worker
  // finishes.
  FDestroying = true;
  if (FThread) {
    FThread->Terminate();
    FThread->WaitFor();
  }
  FThread.reset();
  for (auto& Worker : FRetired) Worker->WaitFor();
  FRetired.clear();
}

void TCustomTransitionView::ReapThreads() {
  // Only workers that report they are done are removed; the rest wait for a later call.
  std::erase_if(FRetired, [](const std::unique_ptr<TAnimateThread>& Worker) { return Worker->TryJoin(); });
}

void TCustomTransitionView::Execute() {
  // A second Execute while one is running is ignored, as is one with no picture.
  if (FBusy || FPicture.Empty()) return;
  ReapThreads();
  FBusy = true;
  try {
    Prepare();
    if (!FManual) Animate();
  } catch (...) {
    // Undoes the start so that a later Execute is not refused as busy.
    ReleaseTransitionBitmaps();
    FBusy = false;
    throw;
  }
}

void TCustomTransitionView::Prepare() {
  FScreen.SetSize(FPicture.Width(), FPicture.Height());
  FScreen.Fill(Color);
  // Must run before the snapshot, since StretchTarget reads FPicRect.
  CalcPicRect();
  FOldScreen.SetSize(FScreen.Width(), FScreen.Height());
  // What the control showed where the picture will stand; black where it
  // has never painted.
  FOldScreen.Fill(RGBPixel(0, 0, 0));
  StretchCopy(FBuffer, StretchTarget(), FOldScreen, FOldScreen.Bounds());
  FPicBitmap = FPicture;
  // FBusy is already true, so a first frame is drawn here unless the progress already equals the
  // starting value.
  SetProgress(FReverse ? 100 : 0);
}

TRect TCustomTransitionView::StretchTarget() const {
  const TRect Client{0, 0, FClientWidth, FClientHeight};
  // Unstretched, the picture stands at FPicRect. With StretchFine it keeps its aspect ratio,
  // centred; otherwise it fills the client.
  if (!FStretch) return FPicRect;
  return FStretchFine ? ProportionalRect(FPicRect, Client) : Client;
}

void TCustomTransitionView::Animate() {
  if (Threaded) {
    // Returns at once; the worker asks the main thread for each frame through WorkerFrame.
    FThread = std::make_unique<TAnimateThread>(*this);
    return;
  }
  bool Done = false;
  do {
    const uint32_t T0 = TickCount();
    Advance();
    Done = AtEnd();
    if (!Done) {
      do {
        // Events served here may stop the transition, make it manual or end it, so each wait
        // rechecks those flags as well as Delay.
        ProcessMessages();
      } while (!(TickCount() - T0 > Delay || !FBusy || FManual || FStopping));
    }
  } while (!Done && FBusy && !FManual && !FStopping);
  // Only a transition that reached its end completes; a stop or a switch to manual leaves
  // completion to Stop or to manual use.
  if (Done) AnimationComplete();
}

void TCustomTransitionView::Advance() {
  const int P = FProgress, S = FStep;
  if (FReverse)
    SetProgress(P < S ? 0 : P - S);
  else
    SetProgress(P + S);
}

void TCustomTransitionView::WorkerFrame() {
  // Stop reads this to learn that the worker is blocked waiting for this very call.
  FInWorkerFrame = true;
  try {
    Advance();
  } catch (...) {
    FInWorkerFrame = false;
    throw;
  }
  FInWorkerFrame = false;
}

void TCustomTransitionView::WorkerDone(TAnimateThread* Worker) {
  // A worker that was let go while it waited for a frame ends here unheard.
  if (Worker != FThread.get()) return;
  AnimationComplete();
}

void TCustomTransitionView::AnimationComplete() {
  // Called from the worker's last call: it cannot be joined from here.
  if (FThread) FRetired.push_back(std::move(FThread));
  // In manual mode the transition stays busy, and its bitmaps are kept, so SetProgress can go on
  // drawing.
  if (FManual && !FStopping) return;
  FBusy = false;
  ReleaseTransitionBitmaps();
  // A stop or a destruction ends without OnComplete.
  if (OnComplete && !FDestroying && !FStopping) OnComplete(*this);
}

void TCustomTransitionView::Stop() {
  // The flag also refuses re-entry from events served while waiting for the worker.
  if (!FBusy || FStopping) return;
  FStopping = true;
  try {
    if (FThread && FInWorkerFrame) {
      // Called from inside the frame the worker waits for: it cannot be
      // waited for here. Let it go; its end will find it retired.
      FThread->Terminate();
      FRetired.push_back(std::move(FThread));
      AnimationComplete();
    } else if (FThread) {
      // Keep serving the worker's frame and its end while waiting; the end
      // retires it.
      TAnimateThread* Worker = FThread.get();
      Worker->Terminate();
      Worker->WaitFor();
      ReapThreads();
    } else {
      AnimationComplete();
    }
  } catch (...) {
    // Cleared on failure too; otherwise every later Stop would return at once.
    FStopping = false;
    throw;
  }
  FStopping = false;
}

void TCustomTransitionView::SetManual(bool Value) {
  // While idle this only records the mode and sets the progress back to the start for the current
  // direction.
  if (!FBusy) {
    FManual = Value;
    FProgress = FReverse ? 100 : 0;
    return;
  }
  if (Value == FManual) return;
  if (Value) {
    FManual = true;  // the loop or the worker stops at its next check
    return;
  }
  if (FThread) {  // a worker that has not yet noticed the manual phase
    FThread->Terminate();
    FThread->WaitFor();
  }
  ReapThreads();
  FManual = false;
  // Resumes automatic running from the current progress.
  Animate();
}

void TCustomTransitionView::SetProgress(int Value) {
  if (Value > 100) Value = 100;
  if (Value < 0) Value = 0;
  // The value is clamped first, so 150 behaves as 100. Changes while idle are dropped.
  if (!FBusy || Value == FProgress) return;
  // A frame that shows less of the new picture must repaint everything.
  if (Value < FProgress && !FPainting) InvalidatePicRect(FScreen.Bounds());
  FProgress = static_cast<uint8_t>(Value);
  DrawFrame();
  if (OnProgress && !FDestroying) OnProgress(*this);
}

void TCustomTransitionView::DrawFrame() {
  TTransitionFrameHooks Hooks;
  if (OnBeforeNewFrame) Hooks.BeforeStyle = [this] { OnBeforeNewFrame(*this, FPicBitmap, FScreen); };
  Hooks.Invalidate = [this](const TRect& R) { InvalidatePicRect(R); };
  if (OnCustomDraw) Hooks.CustomDraw = [this] { OnCustomDraw(*this, FPicBitmap, FScreen); };
  const std::optional<TStyleFrameResult> Result =
      ComposeTransitionFrame(FOldScreen, FPicBitmap, Style, FProgress, FStep, FRandom, FScreen, Hooks);
  if (!Result) return;  // a style above 127 leaves the old screen
  // The progress jumps to 100 at once, with no further frame or OnProgress for that value.
  if (Result->CompleteNow) FProgress = 100;
  InvalidatePicRect(Result->Dest);
  if (OnAfterNewFrame) OnAfterNewFrame(*this, FPicBitmap, FScreen);
  if (!FPainting) RepaintNow();
}

void TCustomTransitionView::CalcPicRect() {
  if (FScreen.Empty()) return;
  FPicRect = FScreen.Bounds();
  if (FCenter)
    FPicRect = FPicRect.Translated((FClientWidth - FScreen.Width()) / 2, (FClientHeight - FScreen.Height()) / 2);
}

void TCustomTransitionView::InvalidatePicRect(TRect R) {
  if (FStretch) {
    const TRect T = StretchTarget();
    const int32_t W = FPicRect.Width(), H = FPicRect.Height();
    // Scales picture coordinates onto the target. With FPicRect 200 wide and the target 400 wide,
    // a left edge of 50 becomes T.Left + 100.
    R = {T.Left + MulDiv(R.Left, T.Width(), W), T.Top + MulDiv(R.Top, T.Height(), H),
         T.Left + MulDiv(R.Right, T.Width(), W), T.Top + MulDiv(R.Bottom, T.Height(), H)};
  } else {
    // Without centring FPicRect starts at the origin, so only a centred rectangle needs moving.
    if (FCenter) R = R.Translated(FPicRect.Left, FPicRect.Top);
    R = R.Intersected(FPicRect);
  }
  if (!FDestroying) InvalidateClientRect(R);
}

void TCustomTransitionView::InvalidateAll() { InvalidateClientRect({0, 0, FClientWidth, FClientHeight}); }

void TCustomTransitionView::ReleaseTransitionBitmaps() {
  // The allocations stay for the next transition; only the content is dropped.
  FOldScreen.SetSize(0, 0);
  FPicBitmap.SetSize(0, 0);
}

void TCustomTransitionView::Clear() {
  if (FBusy || FScreen.Empty()) return;
  FScreen.SetSize(0, 0);
  InvalidateAll();
}

void TCustomTransitionView::Paint() {
  const TRect Client{0, 0, FClientWidth, FClientHeight};
  // The buffer follows the client size on every paint.
  FBuffer.SetSize(FClientWidth, FClientHeight);
  const TRect Target = StretchTarget();
  const bool ScreenCoversClient = !FScreen.Empty() && Target.Left <= 0 && Target.Top <= 0 &&
                                  Target.Right >= FClientWidth && Target.Bottom >= FClientHeight;
  // Every frame repaints; when the picture covers the whole control (the
  // player's case) colour and background would only be painted over.
  if (!ScreenCoversClient) PaintBackdrop(Client);
  if (!FScreen.Empty()) StretchCopy(FScreen, FScreen.Bounds(), FBuffer, Target);
}

const TBitmap* TCustomTransitionView::ClientImage() const {
  // Null unless FScreen matches the client exactly and the stretch target is the whole client.
  if (FScreen.Empty() || FScreen.Width() != FClientWidth || FScreen.Height() != FClientHeight) return nullptr;
  const TRect Target = StretchTarget();
  return Target == TRect{0, 0, FClientWidth, FClientHeight} ? &FScreen : nullptr;
}

void TCustomTransitionView::PaintBackdrop(const TRect& Client) {
  FBuffer.Fill(Color);
  if (!FBgPicture.Empty()) {
    switch (FBgMode) {
      case bmTiled: TileGraphic(FBuffer, Client, FBgPicture); break;
      case bmStretched: StretchCopy(FBgPicture, FBgPicture.Bounds(), FBuffer, Client); break;
      case bmCentered:
        StretchCopy(FBgPicture, FBgPicture.Bounds(), FBuffer,
                    FBgPicture.Bounds().Translated((FClientWidth - FBgPicture.Width()) / 2,
                                                   (FClientHeight - FBgPicture.Height()) / 2));
        break;
      case bmNone: break;
    }
  }
}

void TCustomTransitionView::SetPicture(const TBitmap& Value) {
  FPicture = Value;
  PictureChanged();
}

void TCustomTransitionView::SetPicture(TBitmap&& Value) {
  FPicture = std::move(Value);
  PictureChanged();
}

void TCustomTransitionView::Reserve(int32_t Width, int32_t Height) {
  if (FBusy) return;
  // Only bitmaps without content: touching every page now is what saves the
  // first transition its page faults.
  for (TBitmap* Bitmap : {&FScreen, &FOldScreen, &FPicBitmap}) {
    if (!Bitmap->Empty()) continue;
    Bitmap->SetSize(Width, Height);
    Bitmap->Fill(RGBPixel(0, 0, 0));
    Bitmap->SetSize(0, 0);
  }
}

void TCustomTransitionView::PictureChanged() {
  if (FDestroying) return;
  // Skipped when the layout sizes the control or the picture is empty.
  if (FAutoSize && !FPicture.Empty() && !Aligned) SetClientSize(FPicture.Width(), FPicture.Height());
  if (OnChange) OnChange(*this);
}

void TCustomTransitionView::SetBgPicture(const TBitmap& Value) {
  FBgPicture = Value;
  if (FBgMode != bmNone && !FPainting) InvalidateAll();
}

void TCustomTransitionView::SetBgMode(TBackgroundMode Value) {
  if (Value == FBgMode) return;
  FBgMode = Value;
  if (!FBgPicture.Empty()) InvalidateAll();
}

void TCustomTransitionView::SetCenter(bool Value) {
  if (Value == FCenter) return;
  FCenter = Value;
  if (FPicture.Empty()) return;
  CalcPicRect();
  if (!FScreen.Empty()) InvalidateAll();
}

void TCustomTransitionView::SetStretch(bool Value) {
  if (Value == FStretch) return;
  FStretch = Value;
  if (!FScreen.Empty()) InvalidateAll();
}

void TCustomTransitionView::SetStretchFine(bool Value) {
  if (Value == FStretchFine) return;
  FStretchFine = Value;
  if (!FScreen.Empty()) InvalidateAll();
}

void TCustomTransitionView::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  if (FAutoSize && !FPicture.Empty() && !Aligned) SetClientSize(FPicture.Width(), FPicture.Height());
}

void TCustomTransitionView::Resized(int32_t Width, int32_t Height) {
  FClientWidth = Width;
  FClientHeight = Height;
  if (FPicture.Empty()) return;
  // A client size change moves a centred picture and the stretch target.
  CalcPicRect();
  if (!FScreen.Empty() && !FPainting) InvalidateAll();
}

}  // namespace kinora
