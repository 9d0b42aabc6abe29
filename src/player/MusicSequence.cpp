#include "MusicSequence.h"

#include <algorithm>
#include <cstdint>

namespace kinora {

namespace {
constexpr uint64_t kMillisecondsPerSecond = 1000;
constexpr uint64_t kMinimumFailurePauseMs = 1000;
}  // namespace

TMusicSequence::TMusicSequence(const TItemList& List, TMusicSettings Settings, TMediaFolders Folders, TRandom& Random,
                               TMediaPlayerControl& Control, TMusicHost& Host)
    : FList(List), FSettings(Settings), FFolders(std::move(Folders)), FRandom(Random), FControl(Control), FHost(Host) {
  FControl.OnPlayStateChange = [this](int32_t Old, int32_t New) { MusicPlayerPlayStateChange(Old, New); };
  FControl.OnError = [this](const std::string&) { MusicPlayerError(); };
}

TMusicSequence::~TMusicSequence() { Close(); }

void TMusicSequence::Start() {
  if (FClosed || FList.Count() == 0) return;
  if (FSettings.RandomOne) FMusicIndex = FRandom.Next(FList.Count());
  FHost.ArmMusic(kFirstPieceMs);
}

void TMusicSequence::ApplyPlayOrder() {
  if (FSettings.RandomOne) return;  // the piece drawn at the start, again and again
  const int32_t Count = FList.Count();
  if (FSettings.PlayOrder == 0) {
    if (FMusicIndex >= Count) FMusicIndex = 0;
  } else if (FSettings.PlayOrder == 1) {
    FMusicIndex = FRandom.Next(Count);
  }
}

void TMusicSequence::TimerMusicTimer() {
  FHost.DisarmMusic();
  if (FClosed) return;
  ApplyPlayOrder();
  FControl.SetFileName(TMediaSource::None());
  FControl.Stop();
  TItemRecord Item;
  const bool Found = FMusicIndex >= 0 && FMusicIndex < FList.Count();
  if (Found) FList.GetItem(FMusicIndex, Item);
  FCurrent = FMusicIndex;
  if (!FSettings.RandomOne) ++FMusicIndex;
  const TMediaSource Source = Found ? MediaSourceOf(Item, FFolders) : TMediaSource::None();
  if (Source.Empty()) {
    // Nothing to play here: the next piece after the pause, as after one
    // that could not be played.
    PieceOver(/*Failed=*/true);
    return;
  }
  FPlaying = true;
  FControl.SetFileName(Source);
}

void TMusicSequence::MusicPlayerPlayStateChange(int32_t OldState, int32_t NewState) {
  if (NewState == OldState || NewState != kPlayStateStopped || FClosed || !FPlaying) return;
  if (FControl.PlayState() == kPlayStatePlaying) FControl.Stop();
  PieceOver(/*Failed=*/false);
}

void TMusicSequence::MusicPlayerError() {
  if (FClosed || !FPlaying) return;
  PieceOver(/*Failed=*/true);
}

// The pause counts from the moment the piece stopped. After a piece that
// could not be played it is at least a second, so a list of unplayable
// pieces with no pause does not spin.
void TMusicSequence::PieceOver(bool Failed) {
  FPlaying = false;
  uint64_t Ms = static_cast<uint64_t>(FSettings.Interval > 0 ? FSettings.Interval : 0) * kMillisecondsPerSecond;
  if (Failed && Ms < kMinimumFailurePauseMs) Ms = kMinimumFailurePauseMs;
  FHost.ArmMusic(static_cast<uint32_t>(std::min<uint64_t>(Ms, UINT32_MAX)));
}

void TMusicSequence::Close() {
  if (FClosed) return;
  FClosed = true;
  FPlaying = false;
  FHost.DisarmMusic();
  FControl.OnPlayStateChange = nullptr;
  FControl.OnError = nullptr;
  if (FControl.PlayState() == kPlayStatePlaying) FControl.Stop();
}

}  // namespace kinora
