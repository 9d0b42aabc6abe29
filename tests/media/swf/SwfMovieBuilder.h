/*
 * Inline builders put together a movie in memory for tests. MovieOf turns a list of frames into a
 * shared, complete movie, and Define, DefineSprite and DefineEmptyShape then add characters to its
 * dictionary by id. Frames hold control tags made by Place, Move, Replace, Remove, Actions and the
 * action helpers. Every placement helper marks its tag as version 2.
 */
#pragma once
// Movies built in memory for the engine's tests: characters and frames made
// from short calls instead of file bytes.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "media/swf/SwfModel.h"

namespace kinora::swf::test {

inline TSwfMatrix Translate(double X, double Y) {
  TSwfMatrix M;
  M.TranslateX = X;
  M.TranslateY = Y;
  return M;
}

// The matrix is always marked present. The name is marked present only when it is not empty, so
// the default leaves it out.
inline TSwfPlaceObject Place(uint16_t Depth, uint16_t Id, TSwfMatrix Matrix = {}, std::string Name = {}) {
  TSwfPlaceObject P;
  P.Version = 2;
  P.Depth = Depth;
  P.HasCharacter = true;
  P.CharacterId = Id;
  P.HasMatrix = true;
  P.Matrix = Matrix;
  P.HasName = !Name.empty();
  P.Name = std::move(Name);
  return P;
}

// This sets a new matrix on whatever already sits at the depth, without naming a character.
inline TSwfPlaceObject Move(uint16_t Depth, TSwfMatrix Matrix) {
  TSwfPlaceObject P;
  P.Version = 2;
  P.Depth = Depth;
  P.Move = true;
  P.HasMatrix = true;
  P.Matrix = Matrix;
  return P;
}

// Move together with a character and no matrix: this puts another character at an occupied depth.
inline TSwfPlaceObject Replace(uint16_t Depth, uint16_t Id) {
  TSwfPlaceObject P;
  P.Version = 2;
  P.Depth = Depth;
  P.Move = true;
  P.HasCharacter = true;
  P.CharacterId = Id;
  return P;
}

inline TSwfRemoveObject Remove(uint16_t Depth) {
  TSwfRemoveObject R;
  R.Depth = Depth;
  return R;
}

inline TSwfSetBackground Background(uint8_t R, uint8_t G, uint8_t B) {
  return TSwfSetBackground{TSwfColor{R, G, B, 255}};
}

inline TSwfAction Act(TSwfAction::TOp Op) {
  TSwfAction A;
  A.Op = Op;
  // Code mirrors Op's numeric value.
  A.Code = static_cast<uint8_t>(Op);
  return A;
}

inline TSwfAction GotoFrame(int32_t Frame) {
  TSwfAction A = Act(TSwfAction::GotoFrame);
  A.Frame = Frame;
  return A;
}

inline TSwfAction Named(TSwfAction::TOp Op, std::string Name) {
  TSwfAction A = Act(Op);
  A.Name = std::move(Name);
  return A;
}

inline TSwfAction Push(std::vector<TSwfValue> Values) {
  TSwfAction A = Act(TSwfAction::Push);
  A.Values = std::move(Values);
  return A;
}

inline TSwfAction GotoFrame2(bool PlayAfter, uint16_t SceneBias = 0) {
  TSwfAction A = Act(TSwfAction::GotoFrame2);
  A.PlayAfter = PlayAfter;
  A.SceneBias = SceneBias;
  return A;
}

inline TSwfDoAction Actions(std::vector<TSwfAction> List) { return TSwfDoAction{std::move(List)}; }

inline TSwfFrame Frame(std::vector<TSwfControlTag> Tags = {}, std::string Label = {}) {
  TSwfFrame F;
  F.Tags = std::move(Tags);
  F.Label = std::move(Label);
  return F;
}

// Builds the tag in place: moving a finished tag variant into the vector
// trips a false uninitialised-member warning of the compiler.
template <typename T>
void AddTag(TSwfFrame& Frame, T Tag) {
  Frame.Tags.emplace_back(std::in_place_type<T>, std::move(Tag));
}

inline std::shared_ptr<TSwfMovie> MovieOf(std::vector<TSwfFrame> Frames, int32_t WidthPx = 100,
                                          int32_t HeightPx = 100) {
  auto Movie = std::make_shared<TSwfMovie>();
  Movie->Version = 8;
  // Frame size in twips: for example, 100 px x kTwipsPerPixel for each axis, starting at 0.
  Movie->FrameSize = {0, WidthPx * kTwipsPerPixel, 0, HeightPx * kTwipsPerPixel};
  Movie->Frames = std::move(Frames);
  Movie->DeclaredFrameCount = static_cast<uint16_t>(Movie->Frames.size());
  Movie->Complete = true;
  return Movie;
}

inline void Define(TSwfMovie& Movie, uint16_t Id, TSwfCharacter Character) {
  // Any character already stored under Id is replaced.
  Movie.Dictionary[Id] = std::make_shared<const TSwfCharacter>(std::move(Character));
}

inline void DefineSprite(TSwfMovie& Movie, uint16_t Id, std::vector<TSwfFrame> Frames) {
  TSwfSprite S;
  S.Id = Id;
  S.Frames = std::move(Frames);
  Define(Movie, Id, std::move(S));
}

inline void DefineEmptyShape(TSwfMovie& Movie, uint16_t Id) {
  TSwfShape S;
  S.Id = Id;
  Define(Movie, Id, std::move(S));
}

}  // namespace kinora::swf::test
