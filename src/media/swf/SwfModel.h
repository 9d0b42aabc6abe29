#pragma once
// An SWF movie as read from its file: the dictionary of characters (shapes,
// morph shapes, bitmaps, fonts, static texts, sprites) and the frames of the
// main timeline, each a list of display-list changes and actions in file
// order. Pure data, no toolkit: the parser fills it, the timeline plays it,
// the renderer draws it.
//
// Units are those of the file: coordinates in twips (1/20 pixel), matrices
// with their scale and skew as plain numbers, colours 8 bits a channel.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kinora::swf {

constexpr int32_t kTwipsPerPixel = 20;

// How finely a movie is drawn, as a movie or its host chooses: low draws
// without antialiasing, medium on 2 x 2 samples a pixel, high and best on
// 4 x 4 (best smooths every bitmap, high only those that ask for it).
enum class TSwfQuality : uint8_t { Low, Medium, High, Best };

struct TSwfRect {
  int32_t XMin = 0, XMax = 0, YMin = 0, YMax = 0;  // twips
  int32_t Width() const { return XMax - XMin; }
  int32_t Height() const { return YMax - YMin; }
  bool operator==(const TSwfRect&) const = default;
};

struct TSwfColor {
  uint8_t R = 0, G = 0, B = 0, A = 255;
  bool operator==(const TSwfColor&) const = default;
};

// x' = ScaleX * x + RotateSkew1 * y + TranslateX
// y' = RotateSkew0 * x + ScaleY * y + TranslateY
struct TSwfMatrix {
  double ScaleX = 1, RotateSkew0 = 0, RotateSkew1 = 0, ScaleY = 1;
  double TranslateX = 0, TranslateY = 0;  // twips
  bool operator==(const TSwfMatrix&) const = default;
};

// channel' = clamp(channel * Mul + Add); multipliers are the file's n/256.
struct TSwfColorTransform {
  double RMul = 1, GMul = 1, BMul = 1, AMul = 1;
  int32_t RAdd = 0, GAdd = 0, BAdd = 0, AAdd = 0;
  bool operator==(const TSwfColorTransform&) const = default;
};

struct TSwfGradientStop {
  uint8_t Ratio = 0;  // 0..255 along the gradient square
  TSwfColor Color;
};

struct TSwfGradient {
  uint8_t SpreadMode = 0;         // 0 pad, 1 reflect, 2 repeat
  uint8_t InterpolationMode = 0;  // 0 normal RGB, 1 linear RGB
  std::vector<TSwfGradientStop> Stops;
  double FocalPoint = 0;  // -1..1, focal gradients only
};

enum class TSwfFillKind : uint8_t {
  Solid = 0x00,
  LinearGradient = 0x10,
  RadialGradient = 0x12,
  FocalGradient = 0x13,
  RepeatingBitmap = 0x40,
  ClippedBitmap = 0x41,
  NonSmoothedRepeatingBitmap = 0x42,
  NonSmoothedClippedBitmap = 0x43,
};

struct TSwfFillStyle {
  TSwfFillKind Kind = TSwfFillKind::Solid;
  TSwfColor Color;    // solid fills
  TSwfMatrix Matrix;  // gradients: maps the 32768-twip square (-16384..16384); bitmaps: maps bitmap pixels, in twips
  TSwfGradient Gradient;  // gradient fills
  uint16_t BitmapId = 0;  // bitmap fills; 0xFFFF means none
};

struct TSwfLineStyle {
  uint16_t Width = 0;  // twips
  TSwfColor Color;
  // DefineShape4 line styles.
  uint8_t StartCap = 0, EndCap = 0;  // 0 round, 1 none, 2 square
  uint8_t Join = 0;                  // 0 round, 1 bevel, 2 miter
  double MiterLimit = 3;
  bool NoClose = false;
  bool NoHScale = false, NoVScale = false;  // the width keeps to the display's pixels along that axis
  bool PixelHinting = false;
  bool HasFill = false;
  TSwfFillStyle Fill;  // when HasFill
};

// One record of a shape's edge list, in file order. Edges are relative to
// the pen position, as stored.
struct TSwfShapeRecord {
  enum TKind : uint8_t { StyleChange, StraightEdge, CurvedEdge };
  TKind Kind = StyleChange;
  // StyleChange
  bool HasMove = false;
  int32_t MoveX = 0, MoveY = 0;  // absolute, twips
  bool HasFill0 = false, HasFill1 = false, HasLine = false;
  uint32_t Fill0 = 0, Fill1 = 0, Line = 0;  // 1-based in the current styles; 0 = none
  bool HasNewStyles = false;
  std::vector<TSwfFillStyle> NewFills;
  std::vector<TSwfLineStyle> NewLines;
  // StraightEdge: (DX, DY). CurvedEdge: control point at (DX, DY) from the
  // pen, anchor at (AnchorDX, AnchorDY) from the control point.
  int32_t DX = 0, DY = 0, AnchorDX = 0, AnchorDY = 0;
};

// A path in absolute twips, ready to draw.
struct TSwfPathCommand {
  enum TOp : uint8_t { MoveTo, LineTo, CurveTo };
  TOp Op = MoveTo;
  int32_t CX = 0, CY = 0;  // CurveTo's control point
  int32_t X = 0, Y = 0;
};

struct TSwfFillPath {
  uint32_t Style = 0;                     // 1-based into the layer's Fills
  std::vector<TSwfPathCommand> Commands;  // closed contours where the edges close
};

struct TSwfLinePath {
  uint32_t Style = 0;  // 1-based into the layer's Lines
  std::vector<TSwfPathCommand> Commands;
};

// The styles in force and the paths drawn with them; a shape starts a new
// layer at every record that brings new styles. Layers are drawn in order,
// within a layer all fills first, then all lines.
struct TSwfShapeLayer {
  std::vector<TSwfFillStyle> Fills;
  std::vector<TSwfLineStyle> Lines;
  std::vector<TSwfFillPath> FillPaths;
  std::vector<TSwfLinePath> LinePaths;
};

struct TSwfShape {
  uint16_t Id = 0;
  uint8_t Version = 1;  // 1..4: DefineShape, DefineShape2, 3, 4
  TSwfRect Bounds;
  bool NonZeroWinding = false;       // DefineShape4's flag; even-odd otherwise
  std::vector<TSwfFillStyle> Fills;  // initial styles
  std::vector<TSwfLineStyle> Lines;
  std::vector<TSwfShapeRecord> Records;
  std::vector<TSwfShapeLayer> Layers;  // built from the above once
};

struct TSwfMorphFillStyle {
  TSwfFillStyle Start, End;  // same Kind; gradients with the same number of stops
};

struct TSwfMorphLineStyle {
  TSwfLineStyle Start, End;
};

struct TSwfMorphShape {
  uint16_t Id = 0;
  uint8_t Version = 1;  // 1 or 2
  TSwfRect StartBounds, EndBounds;
  std::vector<TSwfMorphFillStyle> Fills;
  std::vector<TSwfMorphLineStyle> Lines;
  std::vector<TSwfShapeRecord> StartRecords;  // with the style changes
  std::vector<TSwfShapeRecord> EndRecords;    // edges (and moves) only, pairing with StartRecords' edges
};

// Decoded pixels, premultiplied ARGB: 0xAARRGGBB with colour channels
// already multiplied by alpha (the layout of the toolkit's premultiplied
// 32-bit images).
struct TSwfBitmap {
  uint16_t Id = 0;
  int32_t Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;
};

struct TSwfGlyph {
  std::vector<TSwfShapeRecord> Records;  // one fill style (1), in the font's EM square
  std::vector<TSwfShapeLayer> Layers;    // built once
};

struct TSwfFont {
  uint16_t Id = 0;
  uint8_t Version = 1;  // 1..3; DefineFont3 glyphs are in twentieths (EM square 20480, else 1024)
  std::string Name;
  std::vector<TSwfGlyph> Glyphs;
  std::vector<uint16_t> Codes;  // character code of each glyph, when the file gives them
};

struct TSwfGlyphEntry {
  uint32_t Index = 0;   // into the font's glyphs
  int32_t Advance = 0;  // twips
};

struct TSwfTextRecord {
  bool HasFont = false, HasColor = false, HasX = false, HasY = false;
  uint16_t FontId = 0;
  TSwfColor Color;
  int32_t X = 0, Y = 0;  // twips
  uint16_t Height = 0;   // twips: the EM square's size on the text's plane
  std::vector<TSwfGlyphEntry> Glyphs;
};

struct TSwfText {
  uint16_t Id = 0;
  uint8_t Version = 1;  // DefineText (RGB) or DefineText2 (RGBA)
  TSwfRect Bounds;
  TSwfMatrix Matrix;
  std::vector<TSwfTextRecord> Records;
};

// A value an action pushes.
using TSwfValue = std::variant<std::monostate, std::string, double, bool>;

struct TSwfAction {
  enum TOp : uint8_t {
    NextFrame = 0x04,
    PreviousFrame = 0x05,
    Play = 0x06,
    Stop = 0x07,
    ToggleQuality = 0x08,
    Pop = 0x17,
    GetVariable = 0x1C,
    SetVariable = 0x1D,
    SetTarget2 = 0x20,
    SetProperty = 0x23,
    CallFunction = 0x3D,
    GetMember = 0x4E,
    SetMember = 0x4F,
    CallMethod = 0x52,
    GotoFrame = 0x81,
    StoreRegister = 0x87,
    GotoLabel = 0x8C,
    SetTarget = 0x8B,
    Push = 0x96,
    GotoFrame2 = 0x9F,
    Other = 0xFF,  // anything else: skipped when run, its stack effect kept where it is known
  };
  TOp Op = Other;
  uint8_t Code = 0;               // the code as stored
  int32_t Frame = 0;              // GotoFrame: 0-based frame
  std::string Name;               // GotoLabel's label, SetTarget's target, DefineFunction's and 2's name
  bool PlayAfter = false;         // GotoFrame2
  uint16_t SceneBias = 0;         // GotoFrame2
  std::vector<TSwfValue> Values;  // Push
  // Push: the register each value reads instead, -1 for a value of its
  // own; empty when none reads one.
  std::vector<int16_t> Registers;
  uint8_t Register = 0;  // StoreRegister
};

struct TSwfPlaceObject {
  uint8_t Version = 1;  // PlaceObject, PlaceObject2, PlaceObject3
  uint16_t Depth = 0;
  bool Move = false;  // modifies the object at Depth instead of placing a new one
  bool HasCharacter = false;
  uint16_t CharacterId = 0;
  bool HasMatrix = false;
  TSwfMatrix Matrix;
  bool HasColorTransform = false;
  TSwfColorTransform ColorTransform;
  bool HasRatio = false;
  uint16_t Ratio = 0;  // morph position, 0..65535
  bool HasName = false;
  std::string Name;
  bool HasClipDepth = false;
  uint16_t ClipDepth = 0;  // this object masks the depths above it up to ClipDepth
};

struct TSwfRemoveObject {
  uint16_t Depth = 0;
  bool HasCharacter = false;  // RemoveObject (version 1) names the character too
  uint16_t CharacterId = 0;
};

struct TSwfDoAction {
  std::vector<TSwfAction> Actions;
};

struct TSwfSetBackground {
  TSwfColor Color;
};

using TSwfControlTag = std::variant<TSwfPlaceObject, TSwfRemoveObject, TSwfDoAction, TSwfSetBackground>;

// Declared ahead of the frames: a frame can define a character again, and
// a sprite is a character made of frames.
struct TSwfSprite;
using TSwfCharacter = std::variant<TSwfShape, TSwfMorphShape, TSwfBitmap, TSwfFont, TSwfText, TSwfSprite>;

struct TSwfFrame {
  std::vector<TSwfControlTag> Tags;  // in file order, up to its ShowFrame
  std::string Label;                 // FrameLabel, if any
  // Ids the movie had already defined, defined again in this frame, in file
  // order (the dictionary keeps the first definition of each id). From the
  // time a timeline enters the frame, the id stands for the character given
  // here; video files swap their picture this way, one bitmap per frame.
  std::vector<std::pair<uint16_t, std::shared_ptr<const TSwfCharacter>>> Defines;
};

struct TSwfSprite {
  uint16_t Id = 0;
  std::vector<TSwfFrame> Frames;
};

struct TSwfMovie {
  uint8_t Version = 0;
  TSwfRect FrameSize;
  double FrameRate = 12;            // frames per second (8.8 fixed in the file); 0 in the file reads as 12
  uint16_t DeclaredFrameCount = 0;  // as the header says (often wrong)
  TSwfColor Background{255, 255, 255, 255};
  std::map<uint16_t, std::shared_ptr<const TSwfCharacter>> Dictionary;
  std::vector<TSwfFrame> Frames;      // the frames actually found (a last frame without ShowFrame included)
  bool Complete = false;              // the whole file was read soundly up to its End tag or its end
  std::vector<std::string> Warnings;  // what was skipped or damaged, for reports

  const TSwfCharacter* Find(uint16_t Id) const {
    const auto It = Dictionary.find(Id);
    return It == Dictionary.end() ? nullptr : It->second.get();
  }
};

}  // namespace kinora::swf
