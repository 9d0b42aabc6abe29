// DefineShape, DefineShape2, 3 and 4: the styles, the records and the layers
// built from them once, here, so that drawing needs no more work.

#include "SwfRecords.h"
#include "SwfShapeBuilder.h"
#include "SwfShapeRecords.h"
#include "SwfTagCodes.h"
#include "SwfTagReaders.h"

namespace kinora::swf {
namespace {

constexpr uint8_t kFillWindingRule = 0x04;

uint8_t ShapeVersion(uint16_t Code) {
  switch (Code) {
    case kTagDefineShape2: return 2;
    case kTagDefineShape3: return 3;
    case kTagDefineShape4: return 4;
    default: return 1;
  }
}

}  // namespace

void ReadShapeTag(const TSwfTag& Tag, TSwfParseState& State) {
  TSwfBitReader R(Tag.Body);
  TSwfShape Shape;
  Shape.Id = R.U16();
  Shape.Version = ShapeVersion(Tag.Code);
  Shape.Bounds = ReadRect(R);
  if (Shape.Version == 4) {
    ReadRect(R);  // the bounds without the strokes: not kept
    Shape.NonZeroWinding = (R.U8() & kFillWindingRule) != 0;
  }
  const TSwfRecordFormat Format{StyleFormatOf(Shape.Version), Shape.Version >= 2};
  TSwfShapeBudget Budget(State);
  Shape.Fills = ReadFillStyles(R, Format.Styles, Budget);
  Shape.Lines = ReadLineStyles(R, Format.Styles, Budget);
  Shape.Records = ReadShapeRecords(R, Format, Budget);
  Shape.Layers = BuildShapeLayers(Shape.Fills, Shape.Lines, Shape.Records);
  State.Define(Shape.Id, std::move(Shape));
}

}  // namespace kinora::swf
