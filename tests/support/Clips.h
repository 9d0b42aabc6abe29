#pragma once
// Clips made at test time with ffmpeg, in the formats packages carry: each
// a few seconds of a test picture (a known colour layout) and a tone.

#include <cstdint>
#include <string>
#include <vector>

namespace kinora::test {

struct TClipFormat {
  const char* Name;       // e.g. "asf-wmv2-wmav2", used in test names
  const char* Extension;  // of the made file, with its dot
  bool HasVideo;
  bool HasAudio;
  // Width and height must be multiples of this (the encoder refuses others).
  int32_t SizeMultiple = 2;
};

// Every format the tests make, video and sound-only ones.
const std::vector<TClipFormat>& ClipFormats();
const TClipFormat& ClipFormat(const std::string& Name);

struct TClipOptions {
  int32_t Width = 160;
  int32_t Height = 120;
  double Seconds = 1.0;
  // One flat colour over the whole picture instead of the test pattern, as
  // 0xRRGGBB (negative: the pattern), so screen reads can find the clip.
  int32_t Colour = -1;
};

// Makes the clip of Format in Folder and returns its path; throws when
// ffmpeg fails or the size does not suit the format. A clip already made
// there with the same options is returned as it is.
std::string MakeClip(const std::string& Folder, const std::string& Format, const TClipOptions& Options = {});

}  // namespace kinora::test
