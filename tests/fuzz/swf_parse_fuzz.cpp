// Feeds arbitrary bytes to the SWF parser. It may refuse them with ESwfError;
// a movie it returns must hold together: bitmaps as large as they say,
// paths that start with a move and name styles of their layer, ids defined
// again in a frame only when the dictionary holds a first definition, and
// no more definitions in all than the limit. Morph shapes are built at
// three ratios, as the renderer would.
//
// The bitmap and size limits are lower than the defaults so that an input
// claiming a huge picture, or an LZMA dictionary as large as the whole
// movie limit, costs a millisecond under the sanitizers rather than tens;
// the checks are the same at any size.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "media/swf/SwfParser.h"
#include "media/swf/SwfShapeBuilder.h"

namespace {

using namespace kinora::swf;

void CheckPath(const std::vector<TSwfPathCommand>& Commands) {
  if (!Commands.empty() && Commands.front().Op != TSwfPathCommand::MoveTo) std::abort();
}

void CheckLayers(const std::vector<TSwfShapeLayer>& Layers) {
  for (const TSwfShapeLayer& Layer : Layers) {
    for (const TSwfFillPath& Path : Layer.FillPaths) {
      if (Path.Style == 0 || Path.Style > Layer.Fills.size()) std::abort();
      CheckPath(Path.Commands);
    }
    for (const TSwfLinePath& Path : Layer.LinePaths) {
      if (Path.Style == 0 || Path.Style > Layer.Lines.size()) std::abort();
      CheckPath(Path.Commands);
    }
  }
}

void CheckCharacter(const TSwfCharacter& Character) {
  if (const auto* Bitmap = std::get_if<TSwfBitmap>(&Character)) {
    if (Bitmap->Width < 0 || Bitmap->Height < 0) std::abort();
    if (Bitmap->Pixels.size() != size_t(Bitmap->Width) * size_t(Bitmap->Height)) std::abort();
  } else if (const auto* Shape = std::get_if<TSwfShape>(&Character)) {
    CheckLayers(Shape->Layers);
  } else if (const auto* Font = std::get_if<TSwfFont>(&Character)) {
    for (const TSwfGlyph& Glyph : Font->Glyphs) CheckLayers(Glyph.Layers);
  } else if (const auto* Morph = std::get_if<TSwfMorphShape>(&Character)) {
    for (uint16_t Ratio : {0, 32768, 65535}) CheckLayers(BuildMorphLayers(*Morph, Ratio));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TSwfLimits Limits;
  Limits.MaxUncompressedBytes = 1u << 20;
  Limits.MaxBitmapPixels = 1u << 20;
  Limits.MaxTotalBitmapPixels = 4u << 20;
  try {
    const TSwfMovie Movie = ParseSwf(std::span<const uint8_t>(Data, Size), Limits);
    size_t Definitions = Movie.Dictionary.size();
    for (const auto& [Id, Character] : Movie.Dictionary) CheckCharacter(*Character);
    for (const TSwfFrame& Frame : Movie.Frames) {
      Definitions += Frame.Defines.size();
      for (const auto& [Id, Character] : Frame.Defines) {
        if (Character == nullptr || Movie.Find(Id) == nullptr) std::abort();
        CheckCharacter(*Character);
      }
    }
    if (Definitions > Limits.MaxCharacters) std::abort();
  } catch (const ESwfError&) {
  }
  return 0;
}
