#pragma once
// The background music: the pieces of the music list, one after another on
// the music instance of the media player, with a pause of the music interval
// after each. It runs on its own clock beside the show and is never paused by
// clips. A piece that cannot be played is passed over like one that ended,
// so the music goes on with the next piece after the pause.
//
// Play order: "Repeat" plays the list in order, again and again; "Random"
// draws every piece on its own (the same one may follow itself). With
// "Select one music randomly" one piece is drawn when the music starts and
// played again and again.
//
// No toolkit: the host supplies the clock.

#include <cstdint>

#include "MediaPath.h"
#include "package/ItemList.h"
#include "platform/MediaControls.h"
#include "platform/Random.h"

namespace kinora {

constexpr uint32_t kFirstPieceMs = 1;

struct TMusicSettings {
  uint8_t PlayOrder = 0;  // 0 "Repeat", 1 "Random"
  int32_t Interval = 0;   // pause after each piece, in seconds
  bool RandomOne = false;
};

class TMusicHost {
 public:
  virtual ~TMusicHost() = default;
  // Calls TimerMusicTimer once, Ms milliseconds from now.
  virtual void ArmMusic(uint32_t Ms) = 0;
  virtual void DisarmMusic() = 0;
};

class TMusicSequence {
 public:
  TMusicSequence(const TItemList& List, TMusicSettings Settings, TMediaFolders Folders, TRandom& Random,
                 TMediaPlayerControl& Control, TMusicHost& Host);
  ~TMusicSequence();

  // Starts the first piece (after 1 ms); nothing when the list is empty.
  void Start();
  void TimerMusicTimer();
  void MusicPlayerPlayStateChange(int32_t OldState, int32_t NewState);
  void MusicPlayerError();
  // Detaches from the control and stops what plays; nothing starts after.
  void Close();

  int32_t MusicIndex() const { return FMusicIndex; }
  // The index of the piece that plays (or played last); -1 before the first.
  int32_t CurrentIndex() const { return FCurrent; }

 private:
  void ApplyPlayOrder();
  void PieceOver(bool Failed);

  const TItemList& FList;
  TMusicSettings FSettings;
  TMediaFolders FFolders;
  TRandom& FRandom;
  TMediaPlayerControl& FControl;
  TMusicHost& FHost;
  int32_t FMusicIndex = 0;
  int32_t FCurrent = -1;
  bool FPlaying = false;  // a piece was set; its end or failure arms the pause
  bool FClosed = false;
};

}  // namespace kinora
