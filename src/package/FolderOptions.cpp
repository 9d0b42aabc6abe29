// The folder-show options: their table for the command lines and their
// checks. Kept apart from the folder scan, which needs the picture registry,
// so that a command-line parser can take the options without linking any
// decoder.

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>

#include "FolderShow.h"

namespace kinora {

namespace {

constexpr int32_t kMinInterval = 1;
constexpr int32_t kMaxInterval = 255;
constexpr int32_t kMinStyle = 1;  // style 0 is a cut, not a transition
constexpr int32_t kMaxStyle = 127;

struct TNamedColour {
  std::string_view Name;
  uint32_t Rgb;  // 0xRRGGBB as written
};
// Names are compared after Lower, so "Navy" matches; grey and gray share one value.
constexpr std::array kColourNames{
    TNamedColour{"black", 0x000000}, TNamedColour{"white", 0xFFFFFF}, TNamedColour{"grey", 0x808080},
    TNamedColour{"gray", 0x808080},  TNamedColour{"red", 0xFF0000},   TNamedColour{"green", 0x008000},
    TNamedColour{"blue", 0x0000FF},  TNamedColour{"navy", 0x000080},
};

struct TNamedPlacement {
  std::string_view Name;
  TFolderPlacement Placement;
};
// Both spellings of centre give the same placement.
constexpr std::array kPlacementNames{
    TNamedPlacement{"fit", TFolderPlacement::Fit},
    TNamedPlacement{"tile", TFolderPlacement::Tile},
    TNamedPlacement{"random", TFolderPlacement::RandomPosition},
    TNamedPlacement{"centre", TFolderPlacement::Centre},
    TNamedPlacement{"center", TFolderPlacement::Centre},
};

// Only the ASCII letters A to Z are folded, whatever the locale, so bytes of other scripts pass
// through unchanged.
std::string Lower(std::string_view Text) {
  std::string Result(Text);
  std::transform(Result.begin(), Result.end(), Result.begin(),
                 [](unsigned char C) { return static_cast<char>(C >= 'A' && C <= 'Z' ? C - 'A' + 'a' : C); });
  return Result;
}

// The whole of Text as a decimal number; no sign, no spaces, no trailing text.
template <typename T>
std::optional<T> WholeNumber(std::string_view Text, int Base = 10) {
  T Value{};
  // from_chars would accept a leading minus for a signed T, and the help texts allow no sign, so
  // both signs are refused here.
  if (Text.empty() || Text.front() == '-' || Text.front() == '+') return std::nullopt;
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value, Base);
  // Out-of-range values come back as an error, and text after the digits leaves End short, so
  // "300x" and, for int32_t, "99999999999" both give nullopt.
  if (Error != std::errc() || End != Text.data() + Text.size()) return std::nullopt;
  return Value;
}

// Lets each check set the message and return false in one statement.
bool Fail(std::string& Error, std::string Message) {
  Error = std::move(Message);
  return false;
}

bool ApplyInterval(std::string_view Value, TFolderShowOptions& Options, std::string& Error) {
  const std::optional<int32_t> Seconds = WholeNumber<int32_t>(Value);
  // For example, "10" passes, while "0", "256", " 10" and "1e2" fail.
  if (!Seconds || *Seconds < kMinInterval || *Seconds > kMaxInterval)
    return Fail(Error, "--interval takes a number of seconds from 1 to 255, not \"" + std::string(Value) + "\"");
  Options.Interval = *Seconds;
  return true;
}

// One element of a style list: "N" or "N-M".
bool AddStyles(std::string_view Part, std::vector<int32_t>& Styles, std::string& Error) {
  // Without a dash, substr(0, npos) is the whole part and Last repeats First, so "7" gives 7..7.
  // "10-20" splits into 10 and 20, while "-5", "10-" and an empty part leave one side empty and
  // fail.
  const size_t Dash = Part.find('-');
  const std::optional<int32_t> First = WholeNumber<int32_t>(Part.substr(0, Dash));
  const std::optional<int32_t> Last =
      Dash == std::string_view::npos ? First : WholeNumber<int32_t>(Part.substr(Dash + 1));
  // Checking First against the minimum, Last against the maximum and First against Last keeps
  // every pushed style within 1..127.
  if (!First || !Last || *First < kMinStyle || *Last > kMaxStyle || *First > *Last)
    return Fail(Error,
                "--transitions takes styles from 1 to 127 and ranges such as 10-20, not \"" + std::string(Part) + "\"");
  for (int32_t Style = *First; Style <= *Last; ++Style) Styles.push_back(Style);
  return true;
}

// A style named twice would be chosen twice as often; the list keeps the
// first mention of each.
bool ApplyTransitions(std::string_view Value, TFolderShowOptions& Options, std::string& Error) {
  // "all" is stored as an empty list, matched case-insensitively.
  if (Lower(Value) == "all") {
    Options.Transitions.clear();
    return true;
  }
  std::vector<int32_t> Styles;
  size_t Start = 0;
  while (true) {
    const size_t Comma = Value.find(',', Start);
    // On the last part Comma is npos, so Comma - Start wraps to a huge count that substr clamps to
    // the rest of the text. "1,,3" or a trailing comma yields an empty part, and the whole option
    // fails.
    if (!AddStyles(Value.substr(Start, Comma - Start), Styles, Error)) return false;
    if (Comma == std::string_view::npos) break;
    Start = Comma + 1;
  }
  // The order of first mention is kept: "5,1-6" gives 5, 1, 2, 3, 4, 6.
  std::vector<int32_t> Unique;
  for (int32_t Style : Styles)
    if (std::find(Unique.begin(), Unique.end(), Style) == Unique.end()) Unique.push_back(Style);
  Options.Transitions = std::move(Unique);
  return true;
}

bool ApplyOrder(std::string_view Value, TFolderShowOptions& Options, std::string& Error) {
  const std::string Name = Lower(Value);
  if (Name != "list" && Name != "random")
    return Fail(Error, "--order takes list or random, not \"" + std::string(Value) + "\"");
  // Case is ignored: "Random" sets RandomOrder and "LIST" clears it.
  Options.RandomOrder = Name == "random";
  return true;
}

bool ApplyPlacement(std::string_view Value, TFolderShowOptions& Options, std::string& Error) {
  const std::string Name = Lower(Value);
  for (const TNamedPlacement& Row : kPlacementNames)
    if (Row.Name == Name) {
      Options.Placement = Row.Placement;
      return true;
    }
  return Fail(Error, "--placement takes fit, tile, random or centre, not \"" + std::string(Value) + "\"");
}

// Written as people write colours (#RRGGBB); stored as the package does (0x00BBGGRR).
bool ApplyBackground(std::string_view Value, TFolderShowOptions& Options, std::string& Error) {
  std::optional<uint32_t> Rgb;
  // Only '#' followed by exactly six hex digits is read as a number. Any other text can still
  // match a colour name below, and none of the names starts with '#'.
  if (Value.size() == 7 && Value.front() == '#' &&
      std::all_of(Value.begin() + 1, Value.end(), [](unsigned char C) { return std::isxdigit(C) != 0; }))
    Rgb = WholeNumber<uint32_t>(Value.substr(1), 16);
  const std::string Name = Lower(Value);
  for (const TNamedColour& Row : kColourNames)
    if (Row.Name == Name) Rgb = Row.Rgb;
  if (!Rgb)
    return Fail(Error, "--background takes #RRGGBB or black, white, grey, red, green, blue, navy, not \"" +
                           std::string(Value) + "\"");
  // The red and blue bytes swap places: "#FF8000" is R 0xFF, G 0x80, B 0x00 and is stored as
  // 0x0080FF.
  const uint32_t R = (*Rgb >> 16) & 0xFF, G = (*Rgb >> 8) & 0xFF, B = *Rgb & 0xFF;
  Options.BackgroundColor = (B << 16) | (G << 8) | R;
  return true;
}

bool ApplySeed(std::string_view Value, TFolderShowOptions& Options, std::string& Error) {
  const std::optional<uint64_t> Seed = WholeNumber<uint64_t>(Value);
  // The full uint64_t range is accepted; a value beyond it fails in from_chars.
  if (!Seed) return Fail(Error, "--seed takes a whole number from 0 to 2^64-1, not \"" + std::string(Value) + "\"");
  Options.Seed = *Seed;
  return true;
}

bool ApplyCaptions(std::string_view Value, TFolderShowOptions& Options, std::string& Error) {
  // This option is a flag: any value given with it is refused rather than ignored.
  if (!Value.empty()) return Fail(Error, "--captions takes no value");
  Options.Captions = true;
  return true;
}

using TApplyOption = bool (*)(std::string_view Value, TFolderShowOptions& Options, std::string& Error);
struct TOptionRow {
  TFolderOptionEntry Entry;
  TApplyOption Apply;
};
// Each row holds the option name ApplyFolderOption matches, whether the option takes a value, its
// help line, and the function that checks and stores the value. Adding an option means adding a
// row here.
constexpr std::array kOptions{
    TOptionRow{{"--interval", true, "--interval N         seconds each picture stays (1..255, default 10)"},
               ApplyInterval},
    TOptionRow{
        {"--transitions", true, "--transitions LIST   all, or styles 1..127 and ranges: 1,5,10-20 (default all)"},
        ApplyTransitions},
    TOptionRow{{"--order", true, "--order list|random  list order by file name, or shuffled (default list)"},
               ApplyOrder},
    TOptionRow{{"--captions", false, "--captions           each picture's file name as its caption"}, ApplyCaptions},
    TOptionRow{{"--placement", true, "--placement MODE     fit, tile, random or centre (default fit)"}, ApplyPlacement},
    TOptionRow{{"--background", true,
                "--background COLOUR  #RRGGBB or black, white, grey, red, green, blue, navy (default black)"},
               ApplyBackground},
    TOptionRow{{"--seed", true, "--seed N             seed of the shuffle, for a repeatable order"}, ApplySeed},
};

// Built at compile time from the rows' entries, so FolderOptionEntries returns a span over static
// storage that stays valid and follows the table order.
constexpr std::array<TFolderOptionEntry, kOptions.size()> kEntries = [] {
  std::array<TFolderOptionEntry, kOptions.size()> Entries{};
  for (size_t Index = 0; Index < kOptions.size(); ++Index) Entries[Index] = kOptions[Index].Entry;
  return Entries;
}();

}  // namespace

std::span<const TFolderOptionEntry> FolderOptionEntries() { return kEntries; }

// Option names match exactly and case-sensitively, unlike values, so "--Interval" is unknown.
bool ApplyFolderOption(std::string_view Name, std::string_view Value, TFolderShowOptions& Options, std::string& Error) {
  for (const TOptionRow& Row : kOptions)
    if (Row.Entry.Name == Name) return Row.Apply(Value, Options, Error);
  return Fail(Error, "unknown folder-show option \"" + std::string(Name) + "\"");
}

}  // namespace kinora
