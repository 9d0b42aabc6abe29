#pragma once
// What the clip control tests share: clips made once per test program (in
// one scratch folder kept until the program ends) and a recorder of the
// events a control reports, in order, as short text.

#include <dirent.h>

#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "media/mpv/MediaPlayer.h"
#include "media/mpv/RealAudio.h"
#include "support/Clips.h"
#include "support/ProcessUntil.h"
#include "support/ScratchFolder.h"

namespace kinora::test {

// The folder the clips of this program live in.
inline TScratchFolder& ClipFolder() {
  static TScratchFolder Folder;
  return Folder;
}

// Made on first use, then reused by every test.
inline std::string Clip(const std::string& Format, const TClipOptions& Options = {}) {
  return MakeClip(ClipFolder().Path(), Format, Options);
}

// Long enough for a test to act while it plays.
inline TClipOptions LongClip() {
  TClipOptions Options;
  Options.Seconds = 3.0;
  return Options;
}

// The events one control reported, e.g. "open 0>6", "play 0>2", "error".
struct TEventLog {
  std::vector<std::string> Events;
  std::string LastError;

  void Attach(TMediaPlayerControl& Control) {
    Control.OnOpenStateChange = [this](int32_t Old, int32_t New) {
      Events.push_back("open " + std::to_string(Old) + ">" + std::to_string(New));
    };
    Control.OnPlayStateChange = [this](int32_t Old, int32_t New) {
      Events.push_back("play " + std::to_string(Old) + ">" + std::to_string(New));
    };
    Control.OnError = [this](const std::string& Message) {
      Events.push_back("error");
      LastError = Message;
    };
  }
  void Attach(TRealControl& Control) {
    Control.OnPlayStateChange = [this](int32_t New) { Events.push_back("play " + std::to_string(New)); };
    Control.OnError = [this](const std::string& Message) {
      Events.push_back("error");
      LastError = Message;
    };
  }
  bool Has(const std::string& Event) const {
    for (const std::string& E : Events)
      if (E == Event) return true;
    return false;
  }
  // Waits (bounded) for Event to be reported.
  bool WaitFor(const std::string& Event, int Milliseconds = 10000) const {
    return ProcessUntil([&] { return Has(Event); }, Milliseconds);
  }
};

// Names a format in test listings instead of its bytes.
inline void PrintTo(const TClipFormat& Format, std::ostream* Out) { *Out << Format.Name; }

// Threads of this process that mpv started (it names them "mpv/...").
inline int EngineThreads() {
  int Count = 0;
  DIR* Tasks = ::opendir("/proc/self/task");
  if (Tasks == nullptr) return -1;
  while (dirent* Entry = ::readdir(Tasks)) {
    if (Entry->d_name[0] == '.') continue;
    std::ifstream Comm(std::string("/proc/self/task/") + Entry->d_name + "/comm");
    std::string Name;
    std::getline(Comm, Name);
    if (Name.rfind("mpv", 0) == 0) ++Count;
  }
  ::closedir(Tasks);
  return Count;
}

}  // namespace kinora::test
