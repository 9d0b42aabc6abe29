#include "MpvPlayer.h"

#include <mpv/client.h>

#include <QMetaObject>
#include <QPointer>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "MpvSurface.h"

namespace kinora {

namespace {

// Reply id of the observed display size.
constexpr uint64_t kSizeObserver = 1;

int64_t MonotonicMs() {
  timespec Now{};
  ::clock_gettime(CLOCK_MONOTONIC, &Now);
  return int64_t(Now.tv_sec) * 1000 + Now.tv_nsec / 1000000;
}

bool IsWebAddress(const std::string& Address) {
  return Address.rfind("http://", 0) == 0 || Address.rfind("https://", 0) == 0;
}

std::string MediaName(const TMediaSource& Source) {
  if (!Source.Name.empty()) return Source.Name;
  return Source.Path;
}

// mpv's wakeup callback runs on any of its threads and may not call the
// API: it only asks the main thread to drain the events.
void Wakeup(void* Data) {
  QObject* Target = static_cast<QObject*>(Data);
  QMetaObject::invokeMethod(Target, "DrainEventsSlot", Qt::QueuedConnection);
}

}  // namespace

mpv_handle* TMpvPlayer::CreateHandle(bool Video) {
  // libmpv refuses to start under any other numeric locale.
  std::setlocale(LC_NUMERIC, "C");
  mpv_handle* Handle = mpv_create();
  if (Handle == nullptr) return nullptr;
  static constexpr const char* kOptions[][2] = {
      {"config", "no"},
      {"load-scripts", "no"},
      {"ytdl", "no"},
      // The built-in scripts would each start a thread that outlives the
      // handle's destruction by a moment.
      {"load-stats-overlay", "no"},
      {"load-osd-console", "no"},
      {"load-auto-profiles", "no"},
      // Media never make the engine open other files or addresses by name
      // (edit lists, cue sheets, playlists, HLS and concat lists, archives).
      {"access-references", "no"},
      // Nor files beside them (subtitles, cover art) or a saved position.
      {"autoload-files", "no"},
      {"sub-auto", "no"},
      {"resume-playback", "no"},
      {"osc", "no"},
      {"input-default-bindings", "no"},
      {"input-vo-keyboard", "no"},
      {"terminal", "no"},
      // The desktop's sound servers and the sound cards. The engine would
      // go on to SDL's output next, which is not safe with two engines in
      // one process (both initialise SDL from their own threads; seen to
      // crash with the video and the music playing at once).
      {"ao", "pipewire,pulse,alsa"},
      // Without a sound device every file would end in an error.
      {"audio-fallback-to-null", "yes"},
      {"idle", "yes"},
      {"keep-open", "no"},
      {"network-timeout", "30"},
  };
  for (const auto& Option : kOptions) mpv_set_option_string(Handle, Option[0], Option[1]);
  if (Video)
    mpv_set_option_string(Handle, "vo", "libmpv");
  else
    mpv_set_option_string(Handle, "vid", "no");
  if (mpv_initialize(Handle) < 0) {
    mpv_terminate_destroy(Handle);
    return nullptr;
  }
  return Handle;
}

TMpvPlayer::TMpvPlayer(std::string InstanceName, TMpvSurface* Surface, QObject* Parent)
    : QObject(Parent), FName(std::move(InstanceName)), FVideo(Surface != nullptr), FSurface(Surface) {
  FHandle = CreateHandle(FVideo);
  if (FHandle == nullptr) return;
  FStreams.Register(FHandle);
  mpv_observe_property(FHandle, kSizeObserver, "dwidth", MPV_FORMAT_INT64);
  // Without a render context mpv drops the video of what it loads; a
  // surface that cannot make one leaves the clips to play as sound, since
  // mpv would end them in an error when the picture output fails.
  if (FSurface != nullptr && !FSurface->Attach(FHandle)) {
    FSurface = nullptr;
    FVideo = false;
    mpv_set_property_string(FHandle, "vid", "no");
  }
  if (FSurface != nullptr) Log("surface", FSurface->PathName());
  mpv_set_wakeup_callback(FHandle, &Wakeup, this);
}

TMpvPlayer::~TMpvPlayer() {
  if (FHandle == nullptr) return;
  mpv_set_wakeup_callback(FHandle, nullptr, nullptr);
  if (FSurface != nullptr) FSurface->Detach();
  mpv_terminate_destroy(FHandle);
  FHandle = nullptr;
}

void TMpvPlayer::Log(const std::string& Event, const std::string& Detail) const {
  const char* Path = std::getenv("KINORA_MEDIA_LOG");
  if (Path == nullptr || *Path == '\0') return;
  FILE* File = std::fopen(Path, "ae");
  if (File == nullptr) return;
  std::fprintf(File, "%lld %s %s %s\n", static_cast<long long>(MonotonicMs()), FName.c_str(), Event.c_str(),
               Detail.c_str());
  std::fclose(File);
}

// The media in the engine end without an event of theirs coming out: the
// log still shows that they ended.
void TMpvPlayer::LogDropped() {
  if (FState != TLoadState::Idle) Log("end", "stop");
}

void TMpvPlayer::Load(const TMediaSource& Source, bool Paused) {
  if (Source.Empty()) return Stop();
  LogDropped();
  ++FSerial;
  FEntry = -1;
  FState = TLoadState::Starting;
  Log("load", MediaName(Source));
  if (FHandle == nullptr) return FailLater("the media engine could not be started");

  std::string Address;
  if (Source.Kind == TMediaSource::TKind::mkAddress) {
    if (!IsWebAddress(Source.Path)) return FailLater("unsupported address: " + Source.Path);
    FStreams.Withdraw();
    Address = Source.Path;
  } else {
    Address = FStreams.Publish(Source);
  }
  mpv_set_property_string(FHandle, "pause", Paused ? "yes" : "no");
  const char* Command[] = {"loadfile", Address.c_str(), "replace", nullptr};
  mpv_node Result{};
  if (mpv_command_ret(FHandle, Command, &Result) < 0) return FailLater("the media engine refused " + Address);
  if (Result.format == MPV_FORMAT_NODE_MAP) {
    for (int I = 0; I < Result.u.list->num; ++I) {
      const mpv_node& Value = Result.u.list->values[I];
      if (std::string(Result.u.list->keys[I]) == "playlist_entry_id" && Value.format == MPV_FORMAT_INT64)
        FEntry = Value.u.int64;
    }
  }
  mpv_free_node_contents(&Result);
}

void TMpvPlayer::Stop() {
  LogDropped();
  ++FSerial;
  FEntry = -1;
  FState = TLoadState::Idle;
  FStreams.Withdraw();
  if (FHandle == nullptr) return;
  const char* Command[] = {"stop", nullptr};
  mpv_command(FHandle, Command);
}

void TMpvPlayer::SetPause(bool Paused) {
  if (FHandle != nullptr) mpv_set_property_string(FHandle, "pause", Paused ? "yes" : "no");
}

void TMpvPlayer::SetMute(bool Mute) {
  if (FHandle != nullptr) mpv_set_property_string(FHandle, "mute", Mute ? "yes" : "no");
}

void TMpvPlayer::SetVolume(int32_t Volume) {
  if (FHandle == nullptr) return;
  double Value = Volume < 0 ? 0.0 : Volume > 100 ? 100.0 : double(Volume);
  mpv_set_property(FHandle, "volume", MPV_FORMAT_DOUBLE, &Value);
}

int64_t TMpvPlayer::PropertyInt(const char* Name) const {
  int64_t Value = -1;
  if (FHandle == nullptr || mpv_get_property(FHandle, Name, MPV_FORMAT_INT64, &Value) < 0) return -1;
  return Value;
}

std::string TMpvPlayer::PropertyString(const char* Name) const {
  if (FHandle == nullptr) return {};
  char* Value = mpv_get_property_string(FHandle, Name);
  if (Value == nullptr) return {};
  std::string Text(Value);
  mpv_free(Value);
  return Text;
}

void TMpvPlayer::FailLater(const std::string& Message) {
  // Failures are reported from the event loop like the engine's own, never
  // from inside the call that caused them.
  const uint64_t Serial = FSerial;
  QMetaObject::invokeMethod(
      this,
      [this, Serial, Message] {
        if (Serial == FSerial) ReportEnd(TMpvEnd::Error, Message);
      },
      Qt::QueuedConnection);
}

void TMpvPlayer::DrainEventsSlot() { DrainEvents(); }

void TMpvPlayer::DrainEvents() {
  // Each handler may call back into the control and so into this object;
  // the loop only reads the next event after the handler returned.
  while (FHandle != nullptr) {
    const mpv_event* Event = mpv_wait_event(FHandle, 0);
    if (Event == nullptr || Event->event_id == MPV_EVENT_NONE) break;
    QPointer<TMpvPlayer> Alive(this);
    HandleEvent(*Event);
    if (Alive.isNull()) return;
  }
}

void TMpvPlayer::HandleEvent(const mpv_event& Event) {
  switch (Event.event_id) {
    case MPV_EVENT_START_FILE: {
      const auto* Start = static_cast<const mpv_event_start_file*>(Event.data);
      FStartedEntry = Start->playlist_entry_id;
      break;
    }
    case MPV_EVENT_FILE_LOADED:
      if (FStartedEntry == FEntry && FEntry >= 0) HandleFileLoaded();
      break;
    case MPV_EVENT_PROPERTY_CHANGE:
      if (Event.reply_userdata == kSizeObserver && FState == TLoadState::WaitingForSize && FStartedEntry == FEntry)
        HandleSizeChange();
      break;
    case MPV_EVENT_END_FILE: HandleEndFile(Event); break;
    default: break;
  }
}

void TMpvPlayer::HandleFileLoaded() {
  if (FState != TLoadState::Starting) return;
  // No selected video track (sound, or the sound-only handle): 0 x 0 at once.
  if (!FVideo || PropertyInt("current-tracks/video/id") < 0) return ReportLoaded(0, 0);
  FState = TLoadState::WaitingForSize;
  HandleSizeChange();
}

void TMpvPlayer::HandleSizeChange() {
  const int64_t Width = PropertyInt("dwidth");
  const int64_t Height = PropertyInt("dheight");
  if (Width <= 0 || Height <= 0) return;
  ReportLoaded(int32_t(Width), int32_t(Height));
}

void TMpvPlayer::ReportLoaded(int32_t Width, int32_t Height) {
  FState = TLoadState::Loaded;
  Log("loaded", std::to_string(Width) + "x" + std::to_string(Height));
  if (OnLoaded) OnLoaded(Width, Height);
}

void TMpvPlayer::HandleEndFile(const mpv_event& Event) {
  const auto* End = static_cast<const mpv_event_end_file*>(Event.data);
  if (End->playlist_entry_id != FEntry || FEntry < 0) return;
  switch (End->reason) {
    case MPV_END_FILE_REASON_EOF:
      // Media that end before their picture size was known never opened.
      if (FState == TLoadState::Loaded) return ReportEnd(TMpvEnd::Eof, "");
      return ReportEnd(TMpvEnd::Error, "the media ended before they opened");
    case MPV_END_FILE_REASON_ERROR: return ReportEnd(TMpvEnd::Error, mpv_error_string(End->error));
    case MPV_END_FILE_REASON_REDIRECT:
      // A playlist: its entries would name files and addresses of their own,
      // which never reach the engine by name. The engine has queued them
      // already, so they are dropped with a stop.
      {
        const char* Command[] = {"stop", nullptr};
        mpv_command(FHandle, Command);
      }
      return ReportEnd(TMpvEnd::Error, "playlists are not played");
    default: return ReportEnd(TMpvEnd::Stop, "");
  }
}

void TMpvPlayer::ReportEnd(TMpvEnd Reason, const std::string& Message) {
  FEntry = -1;
  FState = TLoadState::Idle;
  FStreams.Withdraw();
  static constexpr const char* kReasons[] = {"eof", "stop", "error"};
  Log("end", std::string(kReasons[int(Reason)]) + (Message.empty() ? "" : " " + Message));
  if (OnEnded) OnEnded(Reason, Message);
}

}  // namespace kinora
