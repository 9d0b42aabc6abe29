// Pieces synthesized into WAV streams with the system's General MIDI sound
// font: the header, the sound where the notes are, the length of the piece
// and its tail, the end of the stream, and the files that must not play.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SmfBytes.h"
#include "media/midi/MidiSynth.h"
#include "support/Files.h"
#include "support/ScratchFolder.h"

namespace kinora {
namespace {

using namespace std::literals;
using test::TBytes;

constexpr double kRate = TMidiWaveStream::kSampleRate;
// The synthesizer's step: the end of a piece is seen within one.
constexpr double kChunkSeconds = 1024 / kRate;
// The release tail's longest, plus a step.
constexpr double kTailSeconds = 1.5 + kChunkSeconds;
// Well above the dither and the reverb's last whisper, well below a note
// (a piano note at velocity 100 peaks near 750 at FluidSynth's gain).
constexpr int kAudible = 200;
// Below -56 dB: a sound that has died away or been faded out.
constexpr int kDiedAway = 50;

std::string SoundFont() {
  const std::string Path = DefaultSoundFont();
  EXPECT_FALSE(Path.empty()) << "no General MIDI sound font installed";
  return Path;
}

std::unique_ptr<TMidiWaveStream> OpenPiece(const TBytes& Midi, double MaxSeconds = kMidiMaxSeconds) {
  std::string Error;
  auto Stream = TMidiWaveStream::Open(Midi, SoundFont(), &Error, MaxSeconds);
  EXPECT_TRUE(Stream) << Error;
  return Stream;
}

struct TPlayed {
  TBytes Wave;
  int64_t LastRead = 0;
};

// The whole stream read ReadSize bytes at a time, up to a bound no piece
// here comes near (a minute of sound), so a stream that never ends fails
// instead of hanging.
TPlayed ReadAll(TMidiWaveStream& Stream, size_t ReadSize) {
  constexpr size_t kBound = 60 * 44100 * 4;
  TPlayed P;
  std::vector<char> Buffer(ReadSize);
  while (P.Wave.size() < kBound) {
    P.LastRead = Stream.Read(Buffer.data(), Buffer.size());
    if (P.LastRead <= 0) break;
    P.Wave.insert(P.Wave.end(), Buffer.begin(), Buffer.begin() + P.LastRead);
  }
  return P;
}

// The interleaved samples after the header.
std::vector<int16_t> Samples(const TBytes& Wave) {
  std::vector<int16_t> S;
  for (size_t I = TMidiWaveStream::kHeaderSize; I + 1 < Wave.size(); I += 2)
    S.push_back(int16_t(Wave[I] | Wave[I + 1] << 8));
  return S;
}

double Seconds(const std::vector<int16_t>& S) { return S.size() / 2 / kRate; }

int PeakBetween(const std::vector<int16_t>& S, double From, double To) {
  const size_t Begin = std::min(S.size(), size_t(From * kRate) * 2);
  const size_t End = std::min(S.size(), size_t(To * kRate) * 2);
  int Peak = 0;
  for (size_t I = Begin; I < End; ++I) Peak = std::max(Peak, std::abs(int(S[I])));
  return Peak;
}

uint32_t Le32(const TBytes& B, size_t At) {
  return B[At] | B[At + 1] << 8 | B[At + 2] << 16 | uint32_t(B[At + 3]) << 24;
}
uint16_t Le16(const TBytes& B, size_t At) { return uint16_t(B[At] | B[At + 1] << 8); }

void ExpectWaveHeader(const TBytes& Wave) {
  ASSERT_GE(Wave.size(), TMidiWaveStream::kHeaderSize);
  EXPECT_EQ(std::string(Wave.begin(), Wave.begin() + 4), "RIFF");
  EXPECT_EQ(Le32(Wave, 4), 0xFFFFFFFFu);
  EXPECT_EQ(std::string(Wave.begin() + 8, Wave.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(Le32(Wave, 16), 16u);
  EXPECT_EQ(Le16(Wave, 20), 1);  // PCM
  EXPECT_EQ(Le16(Wave, 22), 2);
  EXPECT_EQ(Le32(Wave, 24), 44100u);
  EXPECT_EQ(Le32(Wave, 28), 44100u * 4);
  EXPECT_EQ(Le16(Wave, 32), 4);
  EXPECT_EQ(Le16(Wave, 34), 16);
  EXPECT_EQ(std::string(Wave.begin() + 36, Wave.begin() + 40), "data");
  EXPECT_EQ(Le32(Wave, 40), 0xFFFFFFFFu);
}

struct TWindow {
  double From, To;
};

TEST(MidiWaveStream, PlaysThePieceThenATailThenEnds) {
  struct TCase {
    const char* Name;
    TBytes Midi;
    double PieceSeconds;
    double LongestSeconds;
    std::vector<TWindow> Sounding;
  } Cases[] = {
      {"format 0", test::HalfSecondNote(), 0.5, 0.5 + kTailSeconds, {{0.05, 0.45}}},
      {"format 0 in RMID", test::Rmi(test::HalfSecondNote()), 0.5, 0.5 + kTailSeconds, {{0.05, 0.45}}},
      {"format 1, the second track's note after the first's",
       test::TwoTrackPiece(),
       1.0,
       1.0 + kTailSeconds,
       {{0.05, 0.45}, {0.7, 0.95}}},
      // The rest is part of the piece; the silent tail after it is not.
      {"a short note, then a rest of 2.75 s", test::NoteThenRest(), 3.0, 3.0 + kChunkSeconds, {{0.05, 0.2}}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto Stream = OpenPiece(C.Midi);
    ASSERT_TRUE(Stream);
    const TPlayed P = ReadAll(*Stream, 16384);
    ExpectWaveHeader(P.Wave);
    EXPECT_EQ(P.LastRead, 0);
    EXPECT_EQ((P.Wave.size() - TMidiWaveStream::kHeaderSize) % TMidiWaveStream::kBytesPerFrame, 0u);
    EXPECT_EQ(Stream->Position(), P.Wave.size());

    const std::vector<int16_t> S = Samples(P.Wave);
    EXPECT_GE(Seconds(S), C.PieceSeconds);
    EXPECT_LE(Seconds(S), C.LongestSeconds);
    for (const TWindow& W : C.Sounding) EXPECT_GT(PeakBetween(S, W.From, W.To), kAudible) << W.From << " s";
    // The stream ends once the sound has died away or been faded out.
    EXPECT_LT(PeakBetween(S, Seconds(S) - 0.01, Seconds(S)), kDiedAway);

    char Byte;
    for (int I = 0; I < 3; ++I) EXPECT_EQ(Stream->Read(&Byte, 1), 0);
    EXPECT_EQ(Stream->Position(), P.Wave.size());
  }
}

TEST(MidiWaveStream, RmidPlaysExactlyLikeTheFileItWraps) {
  auto Plain = OpenPiece(test::TwoTrackPiece());
  auto Wrapped = OpenPiece(test::Rmi(test::TwoTrackPiece()));
  ASSERT_TRUE(Plain && Wrapped);
  EXPECT_EQ(ReadAll(*Plain, 65536).Wave, ReadAll(*Wrapped, 65536).Wave);
}

TEST(MidiWaveStream, TheSizeOfReadsDoesNotChangeTheStream) {
  auto Reference = OpenPiece(test::HalfSecondNote());
  ASSERT_TRUE(Reference);
  const TBytes Expected = ReadAll(*Reference, 1 << 20).Wave;
  // 1 and 3 split the header and the samples; 4100 straddles the
  // synthesizer's chunks.
  for (size_t Size : {size_t(1), size_t(3), size_t(44), size_t(4100)}) {
    auto Stream = OpenPiece(test::HalfSecondNote());
    ASSERT_TRUE(Stream);
    EXPECT_EQ(ReadAll(*Stream, Size).Wave, Expected) << Size << " bytes a read";
  }
}

TEST(MidiWaveStream, APieceThatNeverEndsIsCutAndFadedOut) {
  auto Stream = OpenPiece(test::EndlessPiece(), 1.0);
  ASSERT_TRUE(Stream);
  const TPlayed P = ReadAll(*Stream, 65536);
  EXPECT_EQ(P.LastRead, 0);
  const std::vector<int16_t> S = Samples(P.Wave);
  EXPECT_GE(Seconds(S), 1.0);
  EXPECT_LE(Seconds(S), 1.0 + kTailSeconds);
  const int Held = PeakBetween(S, 0.5, 1.0);
  EXPECT_GT(Held, kAudible);
  // The chord still sounds when the tail begins, and has faded to a
  // twentieth by its last 10 ms instead of stopping with a click.
  EXPECT_GT(PeakBetween(S, 1.0, 1.1), Held / 2);
  EXPECT_LT(PeakBetween(S, Seconds(S) - 0.01, Seconds(S)), Held / 20);
}

TEST(MidiWaveStream, OpenRejectsDataThatIsNotPlayableMidi) {
  const TBytes Good = test::HalfSecondNote();
  TBytes NoTrack(Good.begin(), Good.begin() + 14);
  TBytes CutTrack(Good.begin(), Good.end() - 5);
  TBytes NoStatus = Good;  // the first event's status byte made a data byte
  NoStatus[14 + 8 + 1] = 0x51;
  const TBytes Rmi = test::Rmi(Good);
  struct TCase {
    const char* Name;
    TBytes Midi;
  } Cases[] = {
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"header without its track", NoTrack},
      {"track cut short", CutTrack},
      {"event without a status", NoStatus},
      {"RMID cut short", TBytes(Rmi.begin(), Rmi.end() - 3)},
      {"empty", {}},
  };
  for (const TCase& C : Cases) {
    std::string Error;
    EXPECT_EQ(TMidiWaveStream::Open(C.Midi, SoundFont(), &Error), nullptr) << C.Name;
    EXPECT_FALSE(Error.empty()) << C.Name;
  }
}

TEST(MidiWaveStream, OpenFailsWithoutAUsableSoundFont) {
  test::TScratchFolder Folder;
  test::WriteFile(Folder / "text.sf2", "not a sound font");
  for (const std::string& Path : {""s, Folder / "missing.sf2", Folder / "text.sf2", Folder.Path()}) {
    std::string Error;
    EXPECT_EQ(TMidiWaveStream::Open(test::HalfSecondNote(), Path, &Error), nullptr) << Path;
    EXPECT_FALSE(Error.empty()) << Path;
  }
}

// FFmpeg, the engine's decoder, reading the stream through a pipe as the
// engine does (no seeking, no length): it must take every sample and
// nothing else.
TEST(MidiWaveStream, FfmpegDecodesTheWholeStreamFromAPipe) {
  test::TScratchFolder Folder;
  auto Stream = OpenPiece(test::TwoTrackPiece());
  ASSERT_TRUE(Stream);
  const TBytes Wave = ReadAll(*Stream, 65536).Wave;
  test::WriteBytes(Folder / "piece.wav", Wave);
  ASSERT_TRUE(
      Folder.Run("cat piece.wav | ffmpeg -nostdin -hide_banner -loglevel error -f wav -i - -f s16le -c:a "
                 "pcm_s16le piece.raw"))
      << Folder.CommandLog();
  const TBytes Raw = test::ReadBytes(Folder / "piece.raw");
  EXPECT_EQ(Raw.size(), Wave.size() - TMidiWaveStream::kHeaderSize);
  EXPECT_TRUE(std::equal(Raw.begin(), Raw.end(), Wave.begin() + TMidiWaveStream::kHeaderSize,
                         Wave.begin() + std::min(Wave.size(), Raw.size() + TMidiWaveStream::kHeaderSize)));
}

}  // namespace
}  // namespace kinora
