#pragma once
// MIDI music (.mid, and .rmi: the same data in a RIFF wrapper) played as
// sound: the media engine decodes no MIDI, so the pieces are synthesized
// here with a General MIDI sound font into a WAV stream that the engine
// reads like any other file.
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
// or the wrapper is malformed (a chunk running past the end, no data chunk).
std::vector<uint8_t> UnwrapRmi(std::span<const uint8_t> Data);

// The General MIDI sound font to play with: $KINORA_SOUNDFONT when it names
// a readable file, else the first of the system's usual places that exists;
// empty when there is none.
std::string DefaultSoundFont();

// One piece, synthesized on demand as a WAV file (44100 Hz, 16-bit, stereo):
// a 44-byte header, then the samples as they are read. The data size in the
// header is unknown ahead and written as the largest value, so readers play
// to the end of the stream.
class TMidiWaveStream {
 public:
  // Nullptr with Error set when Midi is not a MIDI file (after unwrapping
  // RMID), the synthesizer cannot start or the sound font cannot be loaded.
  static std::unique_ptr<TMidiWaveStream> Open(std::span<const uint8_t> Midi, const std::string& SoundFont,
                                               std::string* Error);
  ~TMidiWaveStream();
  TMidiWaveStream(const TMidiWaveStream&) = delete;
  TMidiWaveStream& operator=(const TMidiWaveStream&) = delete;

  // Up to Size bytes of the stream; 0 at its end (the piece and a short
  // release tail played out), -1 on an error. One reader at a time, from
  // any one thread.
  int64_t Read(char* Buffer, uint64_t Size);
  // Bytes delivered so far.
  uint64_t Position() const;

 private:
  struct TState;
  explicit TMidiWaveStream(std::unique_ptr<TState> State);
  std::unique_ptr<TState> FState;
};

}  // namespace kinora
