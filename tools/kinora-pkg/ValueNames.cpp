/*
 * Builds the text that lists a setting's allowed values and the error thrown when a value falls
 * outside its range. A static map gives names for the values of some keys, looked up by the last
 * dot-separated part of the key. The names are paired in order with Low, Low + 1, and so on. Keys
 * without names are described as a plain integer range. IsChoice picks the byte settings whose
 * range is narrower than a full byte.
 */
#include "ValueNames.h"

#include <map>
#include <string_view>
#include <vector>

#include "PackageJson.h"

namespace kinora::pkg {

namespace {

// Shared name lists, reused by keys whose values mean the same things (all three play orders, both
// display sizes).
const std::vector<std::string_view> kPlaces = {"none",        "top left",      "top middle",  "top right",
                                               "bottom left", "bottom middle", "bottom right"};
const std::vector<std::string_view> kSizes = {"original",   "double original", "half original", "1/4 screen",
                                              "1/2 screen", "3/4 screen",      "full screen"};
const std::vector<std::string_view> kOrders = {"list order", "random"};

// Names of the values Low, Low + 1, ... of each key.
const std::map<std::string_view, std::vector<std::string_view>, std::less<>>& Names() {
  // Built once, on the first call, as a function-local static. std::less<> lets find take the
  // string_view key directly, without building a std::string.
  static const std::map<std::string_view, std::vector<std::string_view>, std::less<>> kNames = {
      {"Kind", {"image", "Flash", "video", "RealMedia"}},
      {"CaptionLocation", kPlaces},
      {"MovieDisplaySize", kSizes},
      {"FlashDisplaySize", kSizes},
      {"MediaPlayOrder", kOrders},
      {"MusicPlayOrder", kOrders},
      {"TransitionOrder", kOrders},
      {"BackgroundMode", {"solid colour", "gradient", "picture"}},
      {"GradientDirection", {"left to right", "right to left", "top to bottom", "bottom to top"}},
      {"BackgroundPictureMode", {"stretched", "fitted", "tiled"}},
  };
  return kNames;
}

}  // namespace

std::string AllowedValues(const std::string& FullKey, const TValueRange& Range) {
  const std::string_view Key = FullKey;
  // Keys of list entries ("ShowList[2].Kind") are named by their last part.
  const size_t Dot = Key.rfind('.');
  // "ShowList[2].Kind" is cut after its last dot, giving "Kind". A key with no dot is looked up
  // whole.
  const auto It = Names().find(Dot == std::string_view::npos ? Key : Key.substr(Dot + 1));
  // Keys without names fall back to the bare range, for example "an integer in 0..255".
  if (It == Names().end()) return "an integer in " + std::to_string(Range.Low) + ".." + std::to_string(Range.High);
  std::string Text = "one of";
  // The listed values follow the names, counting up from Range.Low; High is not consulted here.
  // With MediaPlayOrder and Low 0 this gives "one of 0 (list order), 1 (random)".
  for (size_t I = 0; I < It->second.size(); ++I)
    Text += (I ? ", " : " ") + std::to_string(Range.Low + static_cast<int64_t>(I)) + " (" + std::string(It->second[I]) +
            ")";
  return Text;
}

void RequireAllowed(const std::string& Key, int64_t Value, const TValueRange& Range) {
  // The message text is built only when the check fails.
  if (!Range.Contains(Value))
    throw EToolError(Key + " must be " + AllowedValues(Key, Range) + ", not " + std::to_string(Value));
}

bool IsChoice(const TSettingRow& Row) {
  // A byte setting spanning 0..255 takes any value and is not a choice; one limited to 0..2 is.
  return Row.Kind() == TSettingKind::Byte && (Row.Range.Low != 0 || Row.Range.High != UINT8_MAX);
}

}  // namespace kinora::pkg
