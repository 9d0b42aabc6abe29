#pragma once
// Standard MIDI Files and RMID wrappers written byte by byte for the tests,
// so the synthesizer is checked against files made without it.

#include <cstdint>
#include <string_view>
#include <vector>

namespace kinora::test {

using TBytes = std::vector<uint8_t>;

inline void Append(TBytes& To, const TBytes& From) { To.insert(To.end(), From.begin(), From.end()); }

inline void AppendTag(TBytes& To, std::string_view Tag) { To.insert(To.end(), Tag.begin(), Tag.end()); }

inline void AppendBe(TBytes& To, uint32_t Value, int Bytes) {
  for (int I = Bytes - 1; I >= 0; --I) To.push_back(uint8_t(Value >> (8 * I)));
}

inline void AppendLe32(TBytes& To, uint32_t Value) {
  for (int I = 0; I < 4; ++I) To.push_back(uint8_t(Value >> (8 * I)));
}

// A track's events: each call appends one event after Delta ticks.
struct TTrackBytes {
  TBytes Events;

  TTrackBytes& At(uint32_t Delta) {
    // Variable-length quantity: 7 bits a byte, most significant first, the
    // top bit set on all but the last.
    TBytes Quantity{uint8_t(Delta & 0x7F)};
    while (Delta >>= 7) Quantity.insert(Quantity.begin(), uint8_t(0x80 | (Delta & 0x7F)));
    Append(Events, Quantity);
    return *this;
  }
  TTrackBytes& Tempo(uint32_t Delta, uint32_t MicrosPerQuarter) {
    At(Delta);
    Append(Events, {0xFF, 0x51, 0x03});
    AppendBe(Events, MicrosPerQuarter, 3);
    return *this;
  }
  TTrackBytes& Program(uint32_t Delta, int Channel, int Number) {
    At(Delta);
    Append(Events, {uint8_t(0xC0 | Channel), uint8_t(Number)});
    return *this;
  }
  TTrackBytes& NoteOn(uint32_t Delta, int Channel, int Key, int Velocity = 100) {
    At(Delta);
    Append(Events, {uint8_t(0x90 | Channel), uint8_t(Key), uint8_t(Velocity)});
    return *this;
  }
  TTrackBytes& NoteOff(uint32_t Delta, int Channel, int Key) {
    At(Delta);
    Append(Events, {uint8_t(0x80 | Channel), uint8_t(Key), 64});
    return *this;
  }
  TTrackBytes& End(uint32_t Delta = 0) {
    At(Delta);
    Append(Events, {0xFF, 0x2F, 0x00});
    return *this;
  }

  TBytes Chunk() const {
    TBytes B;
    AppendTag(B, "MTrk");
    AppendBe(B, uint32_t(Events.size()), 4);
    Append(B, Events);
    return B;
  }
};

inline TBytes Smf(int Format, int Division, const std::vector<TTrackBytes>& Tracks) {
  TBytes B;
  AppendTag(B, "MThd");
  AppendBe(B, 6, 4);
  AppendBe(B, uint32_t(Format), 2);
  AppendBe(B, uint32_t(Tracks.size()), 2);
  AppendBe(B, uint32_t(Division), 2);
  for (const TTrackBytes& T : Tracks) Append(B, T.Chunk());
  return B;
}

// The ticks of a quarter note in every piece below, at 120 beats a minute:
// 480 ticks last half a second.
inline constexpr int kDivision = 480;
inline constexpr uint32_t kMicrosPerQuarter = 500000;

// Format 0: a piano C4 for half a second.
inline TBytes HalfSecondNote() {
  TTrackBytes T;
  T.Tempo(0, kMicrosPerQuarter).Program(0, 0, 0).NoteOn(0, 0, 60).NoteOff(480, 0, 60).End();
  return Smf(0, kDivision, {T});
}

// Format 1: a tempo track, then one track per channel; the second track's
// note starts where the first one's ends, so the piece lasts a second and
// its second half sounds only if the second track plays.
inline TBytes TwoTrackPiece() {
  TTrackBytes Tempo, Piano, Strings;
  Tempo.Tempo(0, kMicrosPerQuarter).End();
  Piano.Program(0, 0, 0).NoteOn(0, 0, 60).NoteOff(480, 0, 60).End();
  Strings.Program(0, 1, 48).NoteOn(480, 1, 67).NoteOff(480, 1, 67).End();
  return Smf(1, kDivision, {Tempo, Piano, Strings});
}

// Format 0: a piano C4 for a quarter of a second, then nothing until the
// end of the track at 3 s.
inline TBytes NoteThenRest() {
  TTrackBytes T;
  T.Tempo(0, kMicrosPerQuarter).Program(0, 0, 0).NoteOn(0, 0, 60).NoteOff(240, 0, 60).End(2640);
  return Smf(0, kDivision, {T});
}

// An organ chord that is never released, in a track that ends about 77
// hours later (the largest delta time there is).
inline TBytes EndlessPiece() {
  TTrackBytes T;
  T.Tempo(0, kMicrosPerQuarter).Program(0, 0, 19).NoteOn(0, 0, 60).NoteOn(0, 0, 64).End(0x0FFFFFFF);
  return Smf(0, kDivision, {T});
}

// A RIFF chunk: tag, little-endian size, body, and a pad byte after an odd
// body.
inline TBytes RiffChunk(std::string_view Tag, const TBytes& Body) {
  TBytes B;
  AppendTag(B, Tag);
  AppendLe32(B, uint32_t(Body.size()));
  Append(B, Body);
  if (Body.size() % 2) B.push_back(0);
  return B;
}

// A RIFF file of FormType holding Chunks (each made with RiffChunk).
inline TBytes Riff(std::string_view FormType, const std::vector<TBytes>& Chunks) {
  TBytes Inner;
  AppendTag(Inner, FormType);
  for (const TBytes& C : Chunks) Append(Inner, C);
  TBytes B;
  AppendTag(B, "RIFF");
  AppendLe32(B, uint32_t(Inner.size()));
  Append(B, Inner);
  return B;
}

// Smf wrapped as .rmi, after an INFO list of odd length (17 bytes: its name
// chunk's pad byte left out) so that the pad byte after the list matters.
inline TBytes Rmi(const TBytes& Smf) {
  TBytes Info;
  AppendTag(Info, "INFOINAM");
  AppendLe32(Info, 5);
  Append(Info, {'T', 'u', 'n', 'e', 0});
  return Riff("RMID", {RiffChunk("LIST", Info), RiffChunk("data", Smf)});
}

}  // namespace kinora::test
