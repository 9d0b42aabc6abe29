// MIDI synthesis speed: a piece opened (the sound font loaded) and read to
// its end as the engine reads it, in 64 KiB reads; prints the time to open,
// the seconds of sound, the seconds spent synthesizing them and how many
// times faster than real time that is. The median of --repeat runs.
//
// The piece is a minute of a busy arrangement written here (piano chords on
// every beat, a string pad, a bass in eighths, drums: about 15 voices at
// once), unless a .mid or .rmi file is named.
//
//   kinora-bench-midi [--repeat N] [--soundfont FILE.sf2] [FILE.mid]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SmfBytes.h"
#include "media/midi/MidiSynth.h"

namespace {

using namespace kinora;
using test::TBytes;
using test::TTrackBytes;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration D) { return std::chrono::duration<double>(D).count(); }

// Notes of Count notes each Length ticks long, one after the other, the
// chord Keys sounding together each time.
void Chords(TTrackBytes& T, int Channel, const std::vector<std::vector<int>>& Progression, uint32_t Length, int Count) {
  for (int I = 0; I < Count; ++I) {
    const std::vector<int>& Keys = Progression[I % Progression.size()];
    for (int Key : Keys) T.NoteOn(0, Channel, Key, 90);
    for (size_t K = 0; K < Keys.size(); ++K) T.NoteOff(K == 0 ? Length : 0, Channel, Keys[K]);
  }
}

TBytes BusyMinute() {
  constexpr uint32_t Beat = test::kDivision;
  constexpr int Beats = 120;  // a minute at 120 beats a minute
  TTrackBytes Tempo, Piano, Strings, Bass, Drums;
  Tempo.Tempo(0, test::kMicrosPerQuarter).End();
  Piano.Program(0, 0, 0);
  Chords(Piano, 0, {{60, 64, 67, 72}, {65, 69, 72, 77}, {67, 71, 74, 79}, {57, 60, 64, 69}}, Beat, Beats);
  Piano.End();
  Strings.Program(0, 1, 48);
  Chords(Strings, 1, {{48, 55, 64}, {53, 60, 69}, {55, 62, 71}, {45, 52, 60}}, Beat * 4, Beats / 4);
  Strings.End();
  Bass.Program(0, 2, 33);
  Chords(Bass, 2, {{36}, {43}, {41}, {38}}, Beat / 2, Beats * 2);
  Bass.End();
  // General MIDI drums on channel 10: bass drum, snare and closed hi-hat.
  for (int I = 0; I < Beats * 2; ++I) {
    const int Drum = I % 4 == 0 ? 36 : I % 4 == 2 ? 38 : 0;
    if (Drum) Drums.NoteOn(0, 9, Drum, 110);
    Drums.NoteOn(0, 9, 42, 80).NoteOff(Beat / 2, 9, 42);
    if (Drum) Drums.NoteOff(0, 9, Drum);
  }
  Drums.End();
  return test::Smf(1, test::kDivision, {Tempo, Piano, Strings, Bass, Drums});
}

TBytes ReadFileBytes(const std::string& Path) {
  std::ifstream File(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(File), {}};
}

struct TRun {
  double OpenSeconds = 0;
  double SoundSeconds = 0;
  double SynthSeconds = 0;
};

bool RunOnce(const TBytes& Midi, const std::string& SoundFont, TRun& Run) {
  std::string Error;
  const auto T0 = Clock::now();
  auto Stream = TMidiWaveStream::Open(Midi, SoundFont, &Error);
  const auto T1 = Clock::now();
  if (!Stream) {
    std::fprintf(stderr, "kinora-bench-midi: %s\n", Error.c_str());
    return false;
  }
  std::vector<char> Buffer(64 * 1024);
  int64_t N;
  while ((N = Stream->Read(Buffer.data(), Buffer.size())) > 0) {
  }
  const auto T2 = Clock::now();
  if (N < 0) {
    std::fprintf(stderr, "kinora-bench-midi: the stream failed\n");
    return false;
  }
  Run.OpenSeconds = Seconds(T1 - T0);
  Run.SynthSeconds = Seconds(T2 - T1);
  Run.SoundSeconds = double(Stream->Position() - TMidiWaveStream::kHeaderSize) / TMidiWaveStream::kBytesPerFrame /
                     TMidiWaveStream::kSampleRate;
  return true;
}

}  // namespace

int main(int Argc, char** Argv) {
  int Repeat = 5;
  std::string SoundFont = DefaultSoundFont();
  std::string File;
  for (int I = 1; I < Argc; ++I) {
    if (!std::strcmp(Argv[I], "--repeat") && I + 1 < Argc) {
      Repeat = std::max(1, std::atoi(Argv[++I]));
    } else if (!std::strcmp(Argv[I], "--soundfont") && I + 1 < Argc) {
      SoundFont = Argv[++I];
    } else if (Argv[I][0] != '-') {
      File = Argv[I];
    } else {
      std::fprintf(stderr, "usage: kinora-bench-midi [--repeat N] [--soundfont FILE.sf2] [FILE.mid]\n");
      return 2;
    }
  }
  const TBytes Midi = File.empty() ? BusyMinute() : ReadFileBytes(File);

  std::vector<TRun> Runs(Repeat);
  for (TRun& Run : Runs) {
    if (!RunOnce(Midi, SoundFont, Run)) return 1;
  }
  auto Median = [&Runs](double TRun::*Field) {
    std::vector<double> V;
    for (const TRun& Run : Runs) V.push_back(Run.*Field);
    std::sort(V.begin(), V.end());
    return V[V.size() / 2];
  };
  const double Synth = Median(&TRun::SynthSeconds);
  const double Sound = Runs.front().SoundSeconds;
  std::printf("piece       %s\n", File.empty() ? "a busy minute (built in)" : File.c_str());
  std::printf("sound font  %s\n", SoundFont.c_str());
  std::printf("open        %.1f ms (median of %d)\n", Median(&TRun::OpenSeconds) * 1000, Repeat);
  std::printf("sound       %.2f s\n", Sound);
  std::printf("synthesis   %.3f s (median of %d)\n", Synth, Repeat);
  std::printf("speed       %.1f times real time\n", Synth > 0 ? Sound / Synth : 0.0);
  return 0;
}
