// MIDI pieces through the music instance: a Standard MIDI File and the same
// piece in its RIFF wrapper (.rmi) play to their end as synthesized sound;
// a MIDI header with nothing playable behind it, or a sound font the
// synthesizer refuses, is an error like any unplayable piece.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ClipTestSupport.h"
#include "support/EnvGuard.h"
#include "support/Files.h"

namespace kinora::test {
namespace {

std::string Be(uint32_t Value, int Bytes) {
  std::string Out;
  for (int I = Bytes - 1; I >= 0; --I) Out += char(uint8_t(Value >> (8 * I)));
  return Out;
}

std::string Le32(uint32_t Value) {
  std::string Out;
  for (int I = 0; I < 4; ++I) Out += char(uint8_t(Value >> (8 * I)));
  return Out;
}

// Format 0, 96 ticks a quarter at 120 beats a minute: three quarter notes,
// so about 1.5 s of music.
std::string SmallPiece() {
  std::string Track;
  Track += std::string("\x00\xFF\x51\x03", 4) + Be(500000, 3);
  Track += std::string("\x00\xC0\x00", 3);
  for (int Key : {60, 64, 67}) {
    Track += std::string("\x00\x90", 2) + char(Key) + char(100);
    Track += std::string("\x60\x80", 2) + char(Key) + char(64);
  }
  Track += std::string("\x00\xFF\x2F\x00", 4);
  return "MThd" + Be(6, 4) + Be(0, 2) + Be(1, 2) + Be(96, 2) + "MTrk" + Be(uint32_t(Track.size()), 4) + Track;
}

std::string AsRmi(const std::string& Smf) {
  std::string Data = "data" + Le32(uint32_t(Smf.size())) + Smf;
  if (Smf.size() % 2 != 0) Data += '\0';
  return "RIFF" + Le32(uint32_t(4 + Data.size())) + "RMID" + Data;
}

TEST(MidiMusic, PiecesPlayToTheirEnd) {
  TScratchFolder Folder;
  WriteFile(Folder / "piece.mid", SmallPiece());
  WriteFile(Folder / "piece.rmi", AsRmi(SmallPiece()));
  // Inside a package, behind other bytes.
  const std::string Before(1000, 'x');
  WriteFile(Folder / "package.bin", Before + SmallPiece() + std::string(300, 'y'));
  const std::vector<std::pair<std::string, TMediaSource>> Cases = {
      {"mid", TMediaSource::File(Folder / "piece.mid")},
      {"rmi", TMediaSource::File(Folder / "piece.rmi")},
      {"range", TMediaSource::Range(Folder / "package.bin", Before.size(), SmallPiece().size(), "piece.mid")},
  };
  for (const auto& [Label, Source] : Cases) {
    SCOPED_TRACE(Label);
    TWindowsMediaPlayer Music(nullptr, false);
    TEventLog Log;
    Log.Attach(Music);
    Music.SetFileName(Source);
    ASSERT_TRUE(Log.WaitFor("play 0>2")) << testing::PrintToString(Log.Events) << " " << Log.LastError;
    const auto Started = std::chrono::steady_clock::now();
    ASSERT_TRUE(Log.WaitFor("play 2>0", 15000));
    const auto Played = std::chrono::steady_clock::now() - Started;
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"open 0>6", "play 0>2", "play 2>0"}));
    EXPECT_EQ(Music.ImageSourceWidth(), 0);
    // The piece lasts 1.5 s: ending much earlier means it was not played.
    EXPECT_GT(Played, std::chrono::milliseconds(1000));
  }
}

TEST(MidiMusic, UnplayablePiecesAreErrors) {
  TScratchFolder Folder;
  // A header announcing a track that is not there.
  WriteFile(Folder / "broken.mid", "MThd" + Be(6, 4) + Be(0, 2) + Be(1, 2) + Be(96, 2) + "MTrk" + Be(1000, 4));
  WriteFile(Folder / "piece.mid", SmallPiece());
  // The system's sound fonts are found when the named one is missing, so
  // the synthesizer's refusal is shown with a file that is no sound font.
  WriteFile(Folder / "bad.sf2", "not a sound font");
  struct TCase {
    std::string Label;
    std::string Path;
    std::optional<std::string> SoundFont;
  };
  const std::vector<TCase> Cases = {
      {"broken file", Folder / "broken.mid", std::nullopt},
      {"unusable sound font", Folder / "piece.mid", Folder / "bad.sf2"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Label);
    std::optional<TEnvGuard> Env;
    if (Case.SoundFont) Env.emplace("KINORA_SOUNDFONT", *Case.SoundFont);
    TWindowsMediaPlayer Music(nullptr, false);
    TEventLog Log;
    Log.Attach(Music);
    Music.SetFileName(TMediaSource::File(Case.Path));
    ASSERT_TRUE(Log.WaitFor("error", 10000)) << testing::PrintToString(Log.Events);
    ProcessFor(200);
    EXPECT_EQ(Log.Events, std::vector<std::string>{"error"});
  }
}

}  // namespace
}  // namespace kinora::test
