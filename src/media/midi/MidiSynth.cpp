#include "media/midi/MidiSynth.h"

#include <fluidsynth.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <string_view>
#include <system_error>

namespace kinora {

namespace {

// Rendering granularity: the end of the piece and the silence at the end of
// the tail are noticed to within one chunk (23 ms).
constexpr int kChunkFrames = 1024;
constexpr uint64_t kTailFrames = TMidiWaveStream::kSampleRate * 3 / 2;
constexpr uint64_t kFadeFrames = TMidiWaveStream::kSampleRate / 4;
// fluid_synth_write_s16 dithers, so silence comes out as samples of +-1; the
// reverb's last whisper below this is inaudible and not worth waiting for.
constexpr int kSilencePeak = 8;

constexpr std::array<const char*, 4> kSystemSoundFonts = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/soundfonts/default.sf2",
};

bool StartsWith(std::span<const uint8_t> Data, size_t Offset, std::string_view Tag) {
  return Data.size() >= Offset + Tag.size() && std::memcmp(Data.data() + Offset, Tag.data(), Tag.size()) == 0;
}

uint32_t ReadLe32(std::span<const uint8_t> Data, size_t Offset) {
  return uint32_t(Data[Offset]) | uint32_t(Data[Offset + 1]) << 8 | uint32_t(Data[Offset + 2]) << 16 |
         uint32_t(Data[Offset + 3]) << 24;
}

bool IsRmid(std::span<const uint8_t> Data) { return StartsWith(Data, 0, "RIFF") && StartsWith(Data, 8, "RMID"); }

bool IsReadableFile(const std::string& Path) {
  std::error_code Ignored;
  return !Path.empty() && std::filesystem::is_regular_file(Path, Ignored) && ::access(Path.c_str(), R_OK) == 0;
}

void DiscardLog(int, const char*, void*) {}

// FluidSynth prints its messages on the terminal by default; ours is a
// screen saver with no one to read them, and every failure that matters
// comes back through Open's Error. The log functions are process-wide in
// FluidSynth, hence the once_flag.
void QuietFluidLogs() {
  static std::once_flag Once;
  std::call_once(Once, [] {
    for (int Level = FLUID_PANIC; Level < LAST_LOG_LEVEL; ++Level) fluid_set_log_function(Level, DiscardLog, nullptr);
  });
}

void PutLe16(uint8_t* At, uint16_t Value) {
  At[0] = uint8_t(Value);
  At[1] = uint8_t(Value >> 8);
}

void PutLe32(uint8_t* At, uint32_t Value) {
  PutLe16(At, uint16_t(Value));
  PutLe16(At + 2, uint16_t(Value >> 16));
}

// A canonical 44-byte PCM WAV header whose RIFF and data sizes are both
// 0xFFFFFFFF. FFmpeg's WAV reader treats exactly that data size as unknown
// and reads to the end of the stream; a large but smaller value would be
// taken as a real length and give the piece a duration of hours.
std::array<uint8_t, TMidiWaveStream::kHeaderSize> MakeWaveHeader() {
  constexpr uint32_t kUnknownSize = 0xFFFFFFFF;
  std::array<uint8_t, TMidiWaveStream::kHeaderSize> H{};
  std::memcpy(&H[0], "RIFF", 4);
  PutLe32(&H[4], kUnknownSize);
  std::memcpy(&H[8], "WAVEfmt ", 8);
  PutLe32(&H[16], 16);
  PutLe16(&H[20], 1);  // integer PCM
  PutLe16(&H[22], TMidiWaveStream::kChannels);
  PutLe32(&H[24], TMidiWaveStream::kSampleRate);
  PutLe32(&H[28], TMidiWaveStream::kSampleRate * TMidiWaveStream::kBytesPerFrame);
  PutLe16(&H[32], TMidiWaveStream::kBytesPerFrame);
  PutLe16(&H[34], 16);
  std::memcpy(&H[36], "data", 4);
  PutLe32(&H[40], kUnknownSize);
  return H;
}

struct TFluidDeleter {
  void operator()(fluid_settings_t* P) const { delete_fluid_settings(P); }
  void operator()(fluid_synth_t* P) const { delete_fluid_synth(P); }
  void operator()(fluid_player_t* P) const { delete_fluid_player(P); }
};

}  // namespace

bool IsMidiData(std::span<const uint8_t> Head) { return StartsWith(Head, 0, "MThd") || IsRmid(Head); }

std::vector<uint8_t> UnwrapRmi(std::span<const uint8_t> Data) {
  if (StartsWith(Data, 0, "MThd")) return {Data.begin(), Data.end()};
  if (!IsRmid(Data)) return {};
  // The RIFF size is not trusted: writers of RMID files got it wrong often
  // enough, and the chunks themselves say where they end.
  uint64_t Pos = 12;
  while (Pos + 8 <= Data.size()) {
    const uint64_t Size = ReadLe32(Data, Pos + 4);
    const uint64_t Body = Pos + 8;
    if (Body + Size > Data.size()) return {};
    if (StartsWith(Data, Pos, "data")) {
      const auto Smf = Data.subspan(Body, Size);
      if (!StartsWith(Smf, 0, "MThd")) return {};
      return {Smf.begin(), Smf.end()};
    }
    Pos = Body + Size + (Size & 1);
  }
  return {};
}

std::string DefaultSoundFont() {
  if (const char* Env = std::getenv("KINORA_SOUNDFONT"); Env && IsReadableFile(Env)) return Env;
  for (const char* Path : kSystemSoundFonts) {
    if (IsReadableFile(Path)) return Path;
  }
  return {};
}

struct TMidiWaveStream::TState {
  enum class TPhase { Piece, Tail, Ended, Failed };

  // Declared in creation order, so the player goes before its synthesizer
  // and the synthesizer before its settings.
  std::unique_ptr<fluid_settings_t, TFluidDeleter> Settings;
  std::unique_ptr<fluid_synth_t, TFluidDeleter> Synth;
  std::unique_ptr<fluid_player_t, TFluidDeleter> Player;

  std::array<uint8_t, kHeaderSize> Header = MakeWaveHeader();
  std::array<int16_t, kChunkFrames * kChannels> Chunk{};
  size_t ChunkBytes = 0;     // rendered into Chunk
  size_t ChunkConsumed = 0;  // of those, already delivered
  TPhase Phase = TPhase::Piece;
  uint64_t PieceFrames = 0;
  uint64_t MaxPieceFrames = 0;
  // The tick of the piece's last event, known once the player has loaded
  // the file; FluidSynth counts it anew on every call by walking all the
  // events.
  int LastTick = std::numeric_limits<int>::max();
  uint64_t TailFrames = 0;
  uint64_t Position = 0;

  bool PieceOver() const {
    // The player's own end comes two seconds after the last voice has gone
    // (voices linger well below what 16 bits can tell), so the piece ends
    // at its last event and the tail does the rest, with a bound and
    // without the silence.
    return fluid_player_get_status(Player.get()) != FLUID_PLAYER_PLAYING ||
           fluid_player_get_current_tick(Player.get()) >= LastTick || PieceFrames >= MaxPieceFrames;
  }

  bool Synthesize(int Frames) {
    if (fluid_synth_write_s16(Synth.get(), Frames, Chunk.data(), 0, 2, Chunk.data(), 1, 2) != FLUID_OK) {
      Phase = TPhase::Failed;
      return false;
    }
    ChunkBytes = size_t(Frames) * kBytesPerFrame;
    ChunkConsumed = 0;
    return true;
  }

  int Peak(int Frames) const {
    int Result = 0;
    for (int I = 0; I < Frames * kChannels; ++I) Result = std::max(Result, std::abs(int(Chunk[I])));
    return Result;
  }

  // A tail that reaches its bound still sounds (a held note, a piece cut
  // at MaxSeconds); ramping its last quarter second down to nothing ends it
  // without a click.
  void FadeOut(int Frames) {
    for (int F = 0; F < Frames; ++F) {
      const uint64_t Left = kTailFrames - (TailFrames + F);
      if (Left >= kFadeFrames) continue;
      const double Gain = double(Left) / kFadeFrames;
      for (int C = 0; C < kChannels; ++C) {
        int16_t& S = Chunk[F * kChannels + C];
        S = int16_t(S * Gain);
      }
    }
  }

  // The next chunk of samples into Chunk, in the stream's byte order; false
  // at the end of the stream or on a failure (Phase tells which).
  bool NextChunk() {
    if (!RenderChunk()) return false;
    if constexpr (std::endian::native == std::endian::big) {
      for (int16_t& S : Chunk) S = int16_t(uint16_t(S) << 8 | uint16_t(S) >> 8);
    }
    return true;
  }

  bool RenderChunk() {
    if (Phase == TPhase::Piece) {
      if (!Synthesize(kChunkFrames)) return false;
      PieceFrames += kChunkFrames;
      if (PieceOver()) Phase = TPhase::Tail;
      return true;
    }
    if (Phase != TPhase::Tail) return false;
    if (TailFrames >= kTailFrames) {
      Phase = TPhase::Ended;
      return false;
    }
    const int Frames = int(std::min<uint64_t>(kChunkFrames, kTailFrames - TailFrames));
    if (!Synthesize(Frames)) return false;
    // Voices stay active long after they fall silent at 16 bits (a piano's
    // release, a second below -70 dB), so the samples decide, not the voice
    // count. Nothing new starts in the tail of a piece that ended.
    if (Peak(Frames) <= kSilencePeak) {
      ChunkBytes = 0;
      Phase = TPhase::Ended;
      return false;
    }
    FadeOut(Frames);
    TailFrames += Frames;
    return true;
  }
};

std::unique_ptr<TMidiWaveStream> TMidiWaveStream::Open(std::span<const uint8_t> Midi, const std::string& SoundFont,
                                                       std::string* Error, double MaxSeconds) {
  auto Fail = [Error](std::string Message) {
    if (Error) *Error = std::move(Message);
    return nullptr;
  };
  const std::vector<uint8_t> Smf = UnwrapRmi(Midi);
  if (Smf.empty()) return Fail("not a MIDI file");
  if (SoundFont.empty()) return Fail("no General MIDI sound font to play MIDI music with");
  QuietFluidLogs();

  auto S = std::make_unique<TState>();
  // Bounded so that any double (NaN too) converts; a billion seconds is
  // forever here.
  S->MaxPieceFrames = uint64_t((MaxSeconds > 0 ? std::min(MaxSeconds, 1e9) : 0.0) * kSampleRate);
  S->Settings.reset(new_fluid_settings());
  if (!S->Settings) return Fail("cannot create the synthesizer's settings");
  fluid_settings_setnum(S->Settings.get(), "synth.sample-rate", kSampleRate);
  // The player must follow the samples we render, not the wall clock: the
  // stream is rendered faster than real time, on demand.
  fluid_settings_setstr(S->Settings.get(), "player.timing-source", "sample");
  // Locking the sound font's samples in memory is for live playing; here it
  // would only pin megabytes.
  fluid_settings_setint(S->Settings.get(), "synth.lock-memory", 0);

  S->Synth.reset(new_fluid_synth(S->Settings.get()));
  if (!S->Synth) return Fail("cannot start the synthesizer");
  // Checked first because, given anything else, the loaders FluidSynth
  // falls back to complain on the terminal through their own logging.
  if (!fluid_is_soundfont(SoundFont.c_str())) return Fail("not a sound font: " + SoundFont);
  if (fluid_synth_sfload(S->Synth.get(), SoundFont.c_str(), 1) == FLUID_FAILED)
    return Fail("cannot load the sound font " + SoundFont);

  S->Player.reset(new_fluid_player(S->Synth.get()));
  if (!S->Player) return Fail("cannot start the MIDI player");
  if (fluid_player_add_mem(S->Player.get(), Smf.data(), Smf.size()) != FLUID_OK ||
      fluid_player_play(S->Player.get()) != FLUID_OK)
    return Fail("cannot queue the MIDI data");

  // FluidSynth parses the file when the player first runs, during the first
  // samples; a file it cannot read leaves the player done at once instead of
  // playing. Checking here keeps bad data from streaming silence.
  if (!S->NextChunk()) return Fail("cannot synthesize the MIDI data");
  if (fluid_player_get_status(S->Player.get()) == FLUID_PLAYER_DONE)
    return Fail("FluidSynth cannot read the MIDI data");
  S->LastTick = fluid_player_get_total_ticks(S->Player.get());
  return std::unique_ptr<TMidiWaveStream>(new TMidiWaveStream(std::move(S)));
}

TMidiWaveStream::TMidiWaveStream(std::unique_ptr<TState> State) : FState(std::move(State)) {}

TMidiWaveStream::~TMidiWaveStream() = default;

int64_t TMidiWaveStream::Read(char* Buffer, uint64_t Size) {
  TState& S = *FState;
  Size = std::min<uint64_t>(Size, std::numeric_limits<int64_t>::max());
  uint64_t Done = 0;
  while (Done < Size) {
    if (S.Position < kHeaderSize) {
      const uint64_t N = std::min<uint64_t>(Size - Done, kHeaderSize - S.Position);
      std::memcpy(Buffer + Done, S.Header.data() + S.Position, N);
      Done += N;
      S.Position += N;
      continue;
    }
    if (S.ChunkConsumed == S.ChunkBytes) {
      if (!S.NextChunk()) break;
    }
    const uint64_t N = std::min<uint64_t>(Size - Done, S.ChunkBytes - S.ChunkConsumed);
    std::memcpy(Buffer + Done, reinterpret_cast<const char*>(S.Chunk.data()) + S.ChunkConsumed, N);
    Done += N;
    S.ChunkConsumed += N;
    S.Position += N;
  }
  if (Done == 0 && S.Phase == TState::TPhase::Failed) return -1;
  return int64_t(Done);
}

uint64_t TMidiWaveStream::Position() const { return FState->Position; }

}  // namespace kinora
