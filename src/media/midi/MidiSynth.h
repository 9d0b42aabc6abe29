#pragma once
// MIDI music (.mid, and .rmi: the same data in a RIFF wrapper) played as
// sound: the media engine decodes no MIDI, so the pieces are synthesized
// here with a General MIDI sound font into a WAV stream that the engine
// reads like any other file.
//
// Standard MIDI Files are parsed and played by FluidSynth; the RMID wrapper
// (RIFF form type "RMID" whose "data" chunk holds the Standard MIDI File) is
// taken off here, because FluidSynth refuses it.
//
// No toolkit.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kinora {

// True when Head (the first bytes of a file, at least 12 to tell RIFF) starts
// a Standard MIDI File ("MThd") or an RMID RIFF file.
bool IsMidiData(std::span<const uint8_t> Head);

// The Standard MIDI File inside Data: Data itself when it starts with
// "MThd", the "data" chunk of an RMID RIFF file; empty when Data is neither
// or the wrapper is malformed (a chunk running past the end, no data chunk,
// a data chunk that does not start with "MThd").
std::vector<uint8_t> UnwrapRmi(std::span<const uint8_t> Data);

// The General MIDI sound font to play with: $KINORA_SOUNDFONT when it names
// a readable file, else the first of the system's usual places that exists;
// empty when there is none.
std::string DefaultSoundFont();

// The longest a piece plays before it is faded out (the release tail comes
// on top): a file whose tracks never end, or end hours later, must not keep
// the music slot forever.
inline constexpr double kMidiMaxSeconds = 30 * 60;

// One piece, synthesized on demand as a WAV file (44100 Hz, 16-bit, stereo):
// a 44-byte header, then the samples as they are read. The data size in the
// header is unknown ahead and written as the largest value (0xFFFFFFFF),
// which FFmpeg's WAV reader takes as "until the end of the stream", so
// readers play to the end of the stream.
//
// The stream holds the piece up to its last event, then a release tail of at
// most 1.5 s that ends early once the sound has died away; a tail that is
// cut short is faded out.
class TMidiWaveStream {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;
  static constexpr int kBytesPerFrame = kChannels * 2;
  static constexpr size_t kHeaderSize = 44;

  // Nullptr with Error set when Midi is not a MIDI file (after unwrapping
  // RMID) or FluidSynth cannot read it, the synthesizer cannot start or the
  // sound font cannot be loaded. The piece is cut (faded out) after
  // MaxSeconds of sound. Midi is copied; it need not outlive the call.
  static std::unique_ptr<TMidiWaveStream> Open(std::span<const uint8_t> Midi, const std::string& SoundFont,
                                               std::string* Error, double MaxSeconds = kMidiMaxSeconds);
  ~TMidiWaveStream();
  TMidiWaveStream(const TMidiWaveStream&) = delete;
  TMidiWaveStream& operator=(const TMidiWaveStream&) = delete;

  // Up to Size bytes of the stream (fewer only at its end); 0 at its end
  // (the piece and a short release tail played out) and on every call after
  // it, -1 on an error. One reader at a time, from any one thread.
  int64_t Read(char* Buffer, uint64_t Size);
  // Bytes delivered so far.
  uint64_t Position() const;

 private:
  struct TState;
  explicit TMidiWaveStream(std::unique_ptr<TState> State);
  std::unique_ptr<TState> FState;
};

}  // namespace kinora
