/*
 * Makes test media clips by running ffmpeg on lavfi sources: a picture at 25 frames a second when
 * the format has video, either the test pattern or one flat colour, plus a 440 Hz sine tone, then
 * the recipe's codec options. Recipes is the single table; ClipFormats and ClipFormat expose its
 * formats, and MakeClip checks the size, derives a file name from the options, and reuses a
 * non-empty file of that name, so repeated calls for one folder encode only once. When ffmpeg
 * fails, the partial output is removed and its log text goes into the exception.
 */
#include "Clips.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "Files.h"
#include "Process.h"

namespace kinora::test {

namespace {

// One row per format: what it is and the encoder options that make it.
// Every codec here encodes with Debian 12's ffmpeg 5.1; RealMedia carries
// AC-3 sound because that ffmpeg writes no timestamps for its RealAudio
// codec. Sound is at 44100 Hz, which AC-3 and MPEG audio require.
struct TClipRecipe {
  TClipFormat Format;
  // Encoder arguments that are inserted after the inputs and before the output path.
  std::vector<std::string> Codecs;
};

const std::vector<TClipRecipe>& Recipes() {
  // Built once, on first use. Only rm-rv10-ac3 gives a fifth field, 16; every other row keeps the
  // default size multiple of 2.
  static const std::vector<TClipRecipe> kRecipes = {
      {{"asf-wmv1-wmav2", ".wmv", true, true}, {"-c:v", "wmv1", "-c:a", "wmav2"}},
      {{"asf-wmv2-wmav2", ".asf", true, true}, {"-c:v", "wmv2", "-c:a", "wmav2"}},
      {{"avi-msmpeg4-mp3", ".avi", true, true}, {"-c:v", "msmpeg4", "-c:a", "libmp3lame"}},
      {{"avi-mpeg4-mp3", ".avi", true, true}, {"-c:v", "mpeg4", "-c:a", "libmp3lame"}},
      {{"avi-cinepak-adpcm", ".avi", true, true}, {"-c:v", "cinepak", "-c:a", "adpcm_ms"}},
      {{"avi-mjpeg-mp3", ".avi", true, true}, {"-c:v", "mjpeg", "-c:a", "libmp3lame"}},
      {{"mpeg1-mp2", ".mpg", true, true}, {"-c:v", "mpeg1video", "-c:a", "mp2", "-f", "mpeg"}},
      {{"mov-mpeg4-aac", ".mov", true, true}, {"-c:v", "mpeg4", "-c:a", "aac"}},
      {{"rm-rv10-ac3", ".rm", true, true, 16}, {"-c:v", "rv10", "-c:a", "ac3"}},
      {{"rm-rv20-ac3", ".rm", true, true}, {"-c:v", "rv20", "-c:a", "ac3"}},
      {{"mp4-h264-aac", ".mp4", true, true}, {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac"}},
      {{"mp3", ".mp3", false, true}, {"-c:a", "libmp3lame"}},
      {{"wma", ".wma", false, true}, {"-c:a", "wmav2", "-f", "asf"}},
      {{"wav", ".wav", false, true}, {"-c:a", "pcm_s16le"}},
      {{"ogg", ".ogg", false, true}, {"-c:a", "libvorbis"}},
  };
  return kRecipes;
}

const TClipRecipe& Recipe(const std::string& Name) {
  for (const TClipRecipe& Row : Recipes())
    if (Name == Row.Format.Name) return Row;
  // An unknown name throws invalid_argument, which also reaches ClipFormat and MakeClip.
  throw std::invalid_argument("no clip format " + Name);
}

std::string Seconds(double Value) {
  char Text[32];
  // Three decimals, so for example 1.5 becomes "1.500" in the filter and -t arguments.
  std::snprintf(Text, sizeof Text, "%.3f", Value);
  return Text;
}

// Tells clips of one format apart by their options.
std::string ClipFileName(const TClipFormat& Format, const TClipOptions& Options) {
  // For example, the default options on "avi-mjpeg-mp3" give "avi-mjpeg-mp3-160x120-1000ms.avi",
  // and Colour 0xFF0000 adds "-ff0000"; sound-only formats get neither size nor colour.
  std::string Name = Format.Name;
  if (Format.HasVideo) Name += "-" + std::to_string(Options.Width) + "x" + std::to_string(Options.Height);
  // The milliseconds are truncated, so lengths that differ by less than 1 ms share a file name and
  // therefore a cached clip.
  Name += "-" + std::to_string(int64_t(Options.Seconds * 1000)) + "ms";
  if (Format.HasVideo && Options.Colour >= 0) {
    char Colour[16];
    std::snprintf(Colour, sizeof Colour, "-%06x", unsigned(Options.Colour));
    Name += Colour;
  }
  return Name + Format.Extension;
}

}  // namespace

const std::vector<TClipFormat>& ClipFormats() {
  // Copied from the recipes in table order.
  static const std::vector<TClipFormat> kFormats = [] {
    std::vector<TClipFormat> Formats;
    for (const TClipRecipe& Row : Recipes()) Formats.push_back(Row.Format);
    return Formats;
  }();
  return kFormats;
}

const TClipFormat& ClipFormat(const std::string& Name) { return Recipe(Name).Format; }

std::string MakeClip(const std::string& Folder, const std::string& Format, const TClipOptions& Options) {
  const TClipRecipe& Row = Recipe(Format);
  const TClipFormat& Kind = Row.Format;
  // Sound-only formats skip this check; for rm-rv10-ac3, a width of 100 fails because 100 % 16 is
  // 4.
  if (Kind.HasVideo && (Options.Width <= 0 || Options.Height <= 0 || Options.Width % Kind.SizeMultiple != 0 ||
                        Options.Height % Kind.SizeMultiple != 0))
    throw std::invalid_argument(Format + " needs a size in multiples of " + std::to_string(Kind.SizeMultiple));
  const std::string Path = Folder + "/" + ClipFileName(Kind, Options);
  std::error_code Ignored;
  // On error, file_size returns the largest uintmax_t value, which is above 0, so the error code
  // must be checked as well; an existing empty file is made again.
  if (std::filesystem::file_size(Path, Ignored) > 0 && !Ignored) return Path;

  const std::string Length = Seconds(Options.Seconds);
  // -nostdin keeps ffmpeg from reading the terminal, -y lets it overwrite, and -v error limits the
  // log to errors.
  std::vector<std::string> Argv = {"ffmpeg", "-v", "error", "-nostdin", "-y"};
  if (Kind.HasVideo) {
    const std::string Size = std::to_string(Options.Width) + "x" + std::to_string(Options.Height);
    std::string Source = "testsrc=size=" + Size + ":rate=25:duration=" + Length;
    if (Options.Colour >= 0) {
      char Colour[16];
      // Masked to 24 bits and written as 0xRRGGBB in uppercase for the color source.
      std::snprintf(Colour, sizeof Colour, "0x%06X", unsigned(Options.Colour) & 0xFFFFFFu);
      Source = "color=c=" + std::string(Colour) + ":size=" + Size + ":rate=25:duration=" + Length;
    }
    Argv.insert(Argv.end(), {"-f", "lavfi", "-i", Source});
  }
  // Every format gets the tone; for sound-only formats it is the only input.
  Argv.insert(Argv.end(), {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=" + Length});
  Argv.insert(Argv.end(), Row.Codecs.begin(), Row.Codecs.end());
  // -t trims the output to the requested length, and the output path must come last.
  Argv.insert(Argv.end(), {"-t", Length, Path});
  const std::string Log = Path + ".log";
  const int Exit = RunCommand(Argv, {}, 60000, Log);
  if (Exit != 0) {
    // The partial output is removed so that the cache check above never reuses a broken file; the
    // log is kept.
    std::filesystem::remove(Path, Ignored);
    throw std::runtime_error("ffmpeg could not make " + Format + ": " + ReadFile(Log));
  }
  std::filesystem::remove(Log, Ignored);
  return Path;
}

}  // namespace kinora::test
