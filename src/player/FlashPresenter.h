#pragma once
// Flash items, on the animation control the window made for them (none when
// the show has no Flash item or the engine is missing: the kind is then
// passed over).
//
// A movie is placed from the frame size stored with its item (display size,
// random position) and played. Once it is completely loaded a check every
// 500 ms watches its frame number: with AutoFlip, a movie whose frame did not
// grow since the last check (it halted, or started over) is stopped and the
// next item follows 10 ms later; without it the item stands until the show
// ends. Every check also brings the window to the front.
//
// A movie that cannot be loaded at all is passed over after the sequencer's
// usual pause. Leaving the kind stops the movie, sends it to its first frame
// and hides the control.
//
// No toolkit: the control, its place and the check timer come as
// interfaces, so this runs against fakes in tests.

#include <cstdint>

#include "MediaPath.h"
#include "Presenter.h"
#include "Stage.h"
#include "platform/MediaControls.h"
#include "platform/Random.h"

namespace kinora {

// The next item follows a flipped movie this long after it.
constexpr uint32_t kFlashPauseMs = 10;

struct TFlashSettings {
  uint8_t DisplaySize = 0;  // a display size mode of GetDisplayRect
  bool RandomPosition = false;
  bool AllowMouse = false;
  bool AutoFlip = false;
};

// What the presenter needs of the window: the 500 ms check timer and the
// window's place in front.
class TFlashHost {
 public:
  virtual ~TFlashHost() = default;
  virtual void ArmCheck() = 0;
  virtual void DisarmCheck() = 0;
  // Brings the window to the foreground unless it is the active one.
  virtual void BringToFront() = 0;
};

class TFlashPresenter : public TPresenter {
 public:
  // Control is nullptr when none could be made; Visual is the control itself.
  TFlashPresenter(TFlashControl* Control, TVisual& Visual, TMediaFolders Folders, TFlashSettings Settings,
                  const TStage& Stage, TRandom& Random, TFlashHost& Host);

  // The control goes before the presenter does.
  void Forget();

  bool Available() const override { return FControl != nullptr; }
  void BringUp() override;
  void Start(const TItemRecord& Item, int32_t Index) override;
  void Stop() override;
  void Hide() override;

  void ShowFlashItem(const TItemRecord& Item);
  void FlashReadyStateChange(int32_t NewState);
  // Every 500 ms once a movie is ready.
  void TimerCheckTimer();
  void FlashError();

  // The frame number seen at the previous check.
  int32_t LastFlashFrame() const { return FLastFlashFrame; }

 private:
  void Detach();

  TFlashControl* FControl;
  TVisual& FVisual;
  TMediaFolders FFolders;
  TFlashSettings FSettings;
  const TStage& FStage;
  TRandom& FRandom;
  TFlashHost& FHost;
  int32_t FLastFlashFrame = 0;
  bool FActive = false;  // an item is shown and has not ended
};

}  // namespace kinora
