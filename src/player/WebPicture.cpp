#include "WebPicture.h"

#include <algorithm>
#include <array>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "graphics/pictures/Picture.h"
#include "package/SafeOpen.h"

namespace kinora {

namespace {

// Enough for the signatures below.
constexpr uint64_t kSignatureBytes = 16;

// Only the formats the web commonly serves; anything rarer with a wrong type
// stays unreadable rather than reaching a decoder it was not named for.
constexpr std::array<std::string_view, 4> kSniffed = {"jpg", "png", "gif", "bmp"};

}  // namespace

std::string UsableWebPicture(const std::string& FileName) {
  namespace fs = std::filesystem;
  const fs::path Path(FileName);
  if (IsRegisteredExtension(Path.extension().string())) return FileName;
  std::string_view Extension;
  try {
    const std::vector<uint8_t> Head = ReadRegularFileHead(FileName, kSignatureBytes);
    Extension = SniffPictureExtension(Head);
  } catch (const std::exception&) {
    return FileName;
  }
  if (std::find(kSniffed.begin(), kSniffed.end(), Extension) == kSniffed.end()) return FileName;
  const fs::path Renamed = Path.parent_path() / ("image." + std::string(Extension));
  std::error_code Error;
  fs::rename(Path, Renamed, Error);
  return Error ? FileName : Renamed.string();
}

}  // namespace kinora
