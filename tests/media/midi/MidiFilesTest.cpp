// Telling MIDI files, taking the RMID wrapper off and finding the sound font.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "SmfBytes.h"
#include "media/midi/MidiSynth.h"
#include "support/EnvGuard.h"
#include "support/Files.h"
#include "support/ScratchFolder.h"

namespace kinora {
namespace {

using namespace std::literals;
using test::TBytes;

TBytes Text(std::string_view S) { return {S.begin(), S.end()}; }

TEST(MidiFiles, IsMidiDataTellsMidiFromOtherHeads) {
  const TBytes Smf = test::HalfSecondNote();
  const TBytes Rmi = test::Rmi(Smf);
  struct TCase {
    const char* Name;
    TBytes Head;
    bool Expected;
  } Cases[] = {
      {"standard MIDI file", Smf, true},
      {"its first four bytes", TBytes(Smf.begin(), Smf.begin() + 4), true},
      {"RMID", TBytes(Rmi.begin(), Rmi.begin() + 12), true},
      {"RIFF WAVE", test::Riff("WAVE", {}), false},
      {"RIFF too short to tell", Text("RIFF\4\0\0\0RMI"sv), false},
      {"three bytes of MThd", Text("MTh"), false},
      {"lower case", Text("mthd\0\0\0\6"sv), false},
      {"empty", {}, false},
  };
  for (const TCase& C : Cases) EXPECT_EQ(IsMidiData(C.Head), C.Expected) << C.Name;
}

TEST(MidiFiles, UnwrapRmiReturnsTheStandardMidiFileByteExact) {
  const TBytes Smf = test::HalfSecondNote();
  EXPECT_EQ(UnwrapRmi(Smf), Smf);
  const TBytes Rmi = test::Rmi(Smf);
  EXPECT_EQ(UnwrapRmi(Rmi), Smf);
  // Without the pad byte that would follow an odd data chunk at the end.
  ASSERT_EQ(Smf.size() % 2, 1u);
  EXPECT_EQ(UnwrapRmi(std::span(Rmi).first(Rmi.size() - 1)), Smf);
  // The data chunk first, and a chunk of odd length after it.
  EXPECT_EQ(UnwrapRmi(test::Riff("RMID", {test::RiffChunk("data", Smf), test::RiffChunk("junk", {1, 2, 3})})), Smf);
}

TEST(MidiFiles, UnwrapRmiRejectsMalformedWrappers) {
  const TBytes Smf = test::HalfSecondNote();
  const TBytes Good = test::Rmi(Smf);
  // The SMF is of odd length: the last byte is the data chunk's pad byte.
  ASSERT_EQ(Smf.size() % 2, 1u);
  TBytes Truncated(Good.begin(), Good.end() - 2);
  TBytes HugeChunk = test::Riff("RMID", {test::RiffChunk("LIST", Text("INFO"))});
  HugeChunk[16] = HugeChunk[17] = HugeChunk[18] = HugeChunk[19] = 0xFF;  // the LIST chunk's size
  struct TCase {
    const char* Name;
    TBytes Data;
  } Cases[] = {
      {"data chunk cut short", Truncated},
      {"chunk size near 4 GiB", HugeChunk},
      {"no data chunk", test::Riff("RMID", {test::RiffChunk("LIST", Text("INFO"))})},
      {"no chunks at all", test::Riff("RMID", {})},
      {"chunk header cut short", Text("RIFF\x10\0\0\0RMIDdat"sv)},
      {"form type WAVE", test::Riff("WAVE", {test::RiffChunk("data", Smf)})},
      {"data chunk holding no MThd", test::Riff("RMID", {test::RiffChunk("data", Text("MTrk\0\0\0\0"sv))})},
      {"empty data chunk", test::Riff("RMID", {test::RiffChunk("data", {})})},
      {"not MIDI at all", Text("ID3\3\0\0\0\0\0\0 some MP3"sv)},
      {"empty", {}},
  };
  for (const TCase& C : Cases) EXPECT_TRUE(UnwrapRmi(C.Data).empty()) << C.Name;
}

TEST(MidiFiles, DefaultSoundFontPrefersAReadableEnvironmentChoice) {
  test::TScratchFolder Folder;
  const std::string Own = Folder / "own.sf2";
  test::WriteFile(Own, "RIFF");

  std::string System;
  {
    test::TEnvGuard Env("KINORA_SOUNDFONT", std::nullopt);
    System = DefaultSoundFont();
  }
  // The project's dependencies install a General MIDI sound font.
  ASSERT_FALSE(System.empty());
  EXPECT_EQ(::access(System.c_str(), R_OK), 0) << System;

  struct TCase {
    const char* Name;
    std::string Value;
    std::string Expected;
  } Cases[] = {
      {"readable file", Own, Own},
      {"missing file", Folder / "missing.sf2", System},
      {"folder", Folder.Path(), System},
      {"empty", "", System},
  };
  for (const TCase& C : Cases) {
    test::TEnvGuard Env("KINORA_SOUNDFONT", C.Value);
    EXPECT_EQ(DefaultSoundFont(), C.Expected) << C.Name;
  }
}

}  // namespace
}  // namespace kinora
