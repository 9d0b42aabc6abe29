#pragma once
// The "kinora" stream protocol of one engine handle: mpv reads local media
// through these callbacks and never by name, so a path is never taken for
// one of mpv's own address forms ("-", "av://", "x://"), FIFOs and devices
// are refused without blocking (package/SafeOpen.h), and media kept inside
// a larger file are read where they lie. MIDI pieces, which mpv cannot
// decode, are served as the WAV stream the synthesizer makes of them.
//
// Threads: Publish and Withdraw run on the main thread; mpv calls the
// protocol's callbacks on its own threads. The object must outlive the
// handle it is registered on.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "platform/MediaControls.h"

struct mpv_handle;
struct mpv_stream_cb_info;

namespace kinora {

// The most of a MIDI piece read into memory for synthesis.
inline constexpr uint64_t kMaxMidiBytes = uint64_t(16) << 20;

class TMpvStreams {
 public:
  // Registers the protocol on Handle; false when mpv refuses it.
  bool Register(mpv_handle* Handle);
  // The address under which mpv reads Source (a file or a range). Earlier
  // addresses stop opening: a replaced load must not start reading late.
  std::string Publish(const TMediaSource& Source);
  void Withdraw();

 private:
  static int OpenStream(void* UserData, char* Uri, mpv_stream_cb_info* Info);
  bool Lookup(const std::string& Uri, TMediaSource* Source);

  std::mutex FLock;  // guards the fields below
  std::map<uint64_t, TMediaSource> FSources;
  uint64_t FNextToken = 1;
};

}  // namespace kinora
