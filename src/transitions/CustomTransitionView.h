#pragma once
// The transition control's state and behaviour, without a toolkit: it keeps
// the picture, the frame bitmaps and the buffer it paints from, runs
// transitions (on a worker thread or in a loop inside Execute) and composes
// every frame. A window system adapter derives from it and supplies the five
// hooks at the end; TTransitionView is the one for the toolkit.
//
// Everything here runs on the main thread except what TAnimateThread reads:
// Manual, Stopping, Reverse, Progress and Delay, kept atomic for that reason.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "AnimateThread.h"
#include "graphics/Bitmap.h"
#include "platform/Random.h"

namespace kinora {

enum TBackgroundMode : uint8_t { bmNone = 0, bmTiled = 1, bmStretched = 2, bmCentered = 3 };

class TCustomTransitionView {
 public:
  using TNotifyEvent = std::function<void(TCustomTransitionView& Sender)>;
  using TCustomDrawEvent = std::function<void(TCustomTransitionView& Sender, TBitmap& Picture, TBitmap& Screen)>;

  TCustomTransitionView();
  virtual ~TCustomTransitionView();  // derived classes call Shutdown() first
  TCustomTransitionView(const TCustomTransitionView&) = delete;
  TCustomTransitionView& operator=(const TCustomTransitionView&) = delete;

  void Execute();
  void Stop();
  void Clear();
  // Composes the whole client area into FBuffer, as a paint does.
  void Paint();
  // The bitmap that is the client area pixel for pixel when the screen
  // bitmap covers the control unstretched (the player's case): a paint can
  // show it as it is instead of composing the buffer. Null otherwise.
  const TBitmap* ClientImage() const;

  // Properties.
  uint8_t Style = 51;               // a byte: values above 127 draw nothing
  std::atomic<uint16_t> Delay{40};  // least milliseconds from the start of one frame to the next
  bool Threaded = true;
  TThreadPriority ThreadPriority = TThreadPriority::tpNormal;
  TPixel Color = RGBPixel(0, 0, 0);
  TNotifyEvent OnChange, OnProgress, OnComplete;
  TCustomDrawEvent OnBeforeNewFrame, OnAfterNewFrame, OnCustomDraw;

  uint16_t Step() const { return FStep; }
  void SetStep(uint16_t Value) { FStep = Value == 0 ? 1 : Value > 100 ? 100 : Value; }
  bool Reverse() const { return FReverse; }
  void SetReverse(bool Value) { FReverse = Value; }
  bool Manual() const { return FManual; }
  void SetManual(bool Value);
  uint8_t Progress() const { return FProgress; }
  void SetProgress(int Value);
  bool Busy() const { return FBusy; }

  const TBitmap& Picture() const { return FPicture; }
  void SetPicture(const TBitmap& Value);  // an empty bitmap empties the picture
  void SetPicture(TBitmap&& Value);       // the same, taking Value's pixels
  // Allocates the working bitmaps of a transition for pictures of Width x
  // Height ahead of the first one, so that its first frame does not wait for
  // fresh memory. Nothing the control shows or reports changes.
  void Reserve(int32_t Width, int32_t Height);
  const TBitmap& BgPicture() const { return FBgPicture; }
  void SetBgPicture(const TBitmap& Value);
  TBackgroundMode BgMode() const { return FBgMode; }
  void SetBgMode(TBackgroundMode Value);
  bool Center() const { return FCenter; }
  void SetCenter(bool Value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value);
  bool StretchFine() const { return FStretchFine; }
  void SetStretchFine(bool Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  // True when the adapter's layout decides the size (AutoSize then does nothing).
  bool Aligned = false;

  int32_t ClientWidth() const { return FClientWidth; }
  int32_t ClientHeight() const { return FClientHeight; }
  // The adapter reports size changes here.
  void Resized(int32_t Width, int32_t Height);

  const TBitmap& Screen() const { return FScreen; }
  const TBitmap& Buffer() const { return FBuffer; }
  const TRect& PicRect() const { return FPicRect; }
  // The generator of the random styles; tools and tests seed it.
  TRandom& Random() { return FRandom; }

  // Read by the worker between frames.
  bool StopRequested() const { return FManual || FStopping; }
  bool AtEnd() const { return FReverse ? FProgress == 0 : FProgress == 100; }
  void AnimationComplete();
  void Advance();

 protected:
  // Hooks of the window system adapter.
  virtual void InvalidateClientRect(const TRect& R) = 0;  // client coordinates
  virtual void RepaintNow() = 0;                          // paint invalid areas at once
  virtual void ProcessMessages() = 0;                     // serve pending events once
  friend class TAnimateThread;
  virtual void PostToMainThread(std::function<void()> Function) = 0;  // thread-safe
  virtual void SetClientSize(int32_t Width, int32_t Height) = 0;
  virtual uint32_t TickCount();  // milliseconds of a monotonic clock

  virtual void PictureChanged();
  // Stops a running transition the way destruction does: waits for the
  // worker, fires nothing. Adapters call it first in their destructor.
  void Shutdown();
  bool FPainting = false;
  bool FDestroying = false;

 private:
  void Prepare();
  void Animate();
  void DrawFrame();
  void CalcPicRect();
  void InvalidatePicRect(TRect R);
  void ReleaseTransitionBitmaps();
  void ReapThreads();
  // Run on the main thread at a worker's request: its frame, and its end.
  void WorkerFrame();
  void WorkerDone(TAnimateThread* Worker);
  void InvalidateAll();
  TRect StretchTarget() const;
  void PaintBackdrop(const TRect& Client);  // colour and background picture

  TBitmap FPicture, FBgPicture;
  TBitmap FScreen, FBuffer, FOldScreen, FPicBitmap;
  TRect FPicRect;
  TBackgroundMode FBgMode = bmTiled;
  bool FCenter = false, FStretch = false, FStretchFine = false, FAutoSize = true;
  int32_t FClientWidth = 100, FClientHeight = 100;
  TRandom FRandom;

  std::atomic<uint16_t> FStep{4};
  std::atomic<bool> FReverse{false};
  std::atomic<bool> FManual{false};
  std::atomic<uint8_t> FProgress{0};
  std::atomic<bool> FStopping{false};
  bool FBusy = false;
  bool FInWorkerFrame = false;  // a worker waits for the frame being drawn

  std::unique_ptr<TAnimateThread> FThread;
  // Workers that have run their last frame but may still be returning from
  // it; joined when they are done, at the latest on destruction.
  std::vector<std::unique_ptr<TAnimateThread>> FRetired;
};

// The largest rectangle of S's aspect ratio inside B, centred.
TRect ProportionalRect(const TRect& S, const TRect& B);
// Draws G tiled over R of Canvas, whole tiles from R's top-left corner.
void TileGraphic(TBitmap& Canvas, const TRect& R, const TBitmap& G);

}  // namespace kinora
