#pragma once
// Video clips (the media player control, in its panel) and streaming clips
// (their own control). A clip is opened, placed on the stage once its picture
// size is known (display size, random position), plays to its end, and the
// next item follows 10 ms later. A clip that cannot be opened or played is
// passed over after the sequencer's usual pause instead of holding the show
// for good.
//
// No toolkit: the controls and the panel come as interfaces, so these run
// against fakes in tests and against the media engine in the show.

#include <cstdint>

#include "MediaPath.h"
#include "Presenter.h"
#include "Stage.h"
#include "platform/MediaControls.h"
#include "platform/Random.h"

namespace kinora {

// The next item follows a clip this long after it ended.
constexpr uint32_t kClipPauseMs = 10;

struct TClipSettings {
  uint8_t DisplaySize = 0;  // a display size mode of GetDisplayRect
  bool RandomPosition = false;
  bool Mute = false;
};

// Where a W x H clip shows on Stage.
TRect ClipRect(int32_t W, int32_t H, const TClipSettings& Settings, const TStage& Stage, TRandom& Random);

// What both kinds of clip share: where their media are, how they are placed,
// and whether an item is in progress (the control's events belong to it).
class TClipPresenter : public TPresenter {
 public:
  bool Active() const { return FActive; }

 protected:
  TClipPresenter(TVisual& Visual, TMediaFolders Folders, TClipSettings Settings, const TStage& Stage, TRandom& Random)
      : FVisual(Visual), FFolders(std::move(Folders)), FSettings(Settings), FStage(Stage), FRandom(Random) {}

  // Places the visual for a W x H clip and shows it.
  void ShowAt(int32_t W, int32_t H);

  TVisual& FVisual;
  TMediaFolders FFolders;
  TClipSettings FSettings;
  const TStage& FStage;
  TRandom& FRandom;
  bool FActive = false;
};

class TVideoPresenter : public TClipPresenter {
 public:
  // Control is the video instance (nullptr when none could be made); Panel
  // is what it fills, hidden while no clip shows.
  TVideoPresenter(TMediaPlayerControl* Control, TVisual& Panel, TMediaFolders Folders, TClipSettings Settings,
                  const TStage& Stage, TRandom& Random);

  // The control goes before the presenter does.
  void Forget();

  bool Available() const override { return FControl != nullptr; }
  void Start(const TItemRecord& Item, int32_t Index) override;
  void Stop() override;
  void Hide() override;

  void ShowVideoItem(const TItemRecord& Item);
  void VideoPlayerOpenStateChange(int32_t OldState, int32_t NewState);
  void VideoPlayerPlayStateChange(int32_t OldState, int32_t NewState);
  void VideoPlayerError();

 private:
  void Attach();

  TMediaPlayerControl* FControl;
};

class TRealPresenter : public TClipPresenter {
 public:
  // Control is the streaming clip control (nullptr when none could be made);
  // Visual is the control itself.
  TRealPresenter(TRealControl* Control, TVisual& Visual, TMediaFolders Folders, TClipSettings Settings,
                 const TStage& Stage, TRandom& Random);

  void Forget();

  bool Available() const override { return FControl != nullptr; }
  void Start(const TItemRecord& Item, int32_t Index) override;
  void Stop() override;
  void Hide() override;

  void ShowRealItem(const TItemRecord& Item);
  void RealPlayerPlayStateChange(int32_t NewState);
  void RealPlayerError();

 private:
  TRealControl* FControl;
};

}  // namespace kinora
