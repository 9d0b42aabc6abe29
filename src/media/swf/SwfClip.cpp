#include <algorithm>
#include <cctype>
#include <utility>

#include "SwfDisplayList.h"
#include "SwfRunContext.h"
#include "SwfTimeline.h"

namespace kinora::swf {

namespace {

// Labels and instance names are matched the way old movies expect: without
// regard to ASCII case.
bool SameName(std::string_view A, std::string_view B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           return std::tolower(static_cast<unsigned char>(X)) == std::tolower(static_cast<unsigned char>(Y));
         });
}

uint64_t TagsUpTo(const std::vector<TSwfFrame>& Frames, int32_t Frame) {
  uint64_t Count = 0;
  for (int32_t F = 0; F <= Frame; ++F) {
    const TSwfFrame& Entered = Frames[static_cast<size_t>(F)];
    Count += Entered.Tags.size() + Entered.Defines.size() + 1;
  }
  return Count;
}

}  // namespace

TSwfClip::TSwfClip(std::shared_ptr<TSwfRunContext> Context, const std::vector<TSwfFrame>& Frames, TSwfClip* Parent)
    : FContext(std::move(Context)),
      FFrames(&Frames),
      FParent(Parent),
      FLevel(Parent == nullptr ? 0 : Parent->FLevel + 1),
      FBornStep(FContext->Step) {
  if (FLevel > 0) ++FContext->Clips;
}

TSwfClip::~TSwfClip() {
  if (FLevel > 0) --FContext->Clips;
  // A child kept alive elsewhere must not reach back to a parent that is gone.
  for (auto& [Depth, Object] : FDisplayList)
    if (Object.Sprite) Object.Sprite->FParent = nullptr;
}

void TSwfClip::Start() {
  if (FrameCount() == 0) return;
  Enter(0);
}

void TSwfClip::AdvanceTree() {
  if (FPlaying && FBornStep < FContext->Step && FrameCount() > 1) {
    if (FFrame + 1 < FrameCount()) {
      Enter(FFrame + 1);
    } else {
      FContext->SpendGotoWork(TagsUpTo(*FFrames, 0));
      Rebuild(0);
    }
  }
  std::vector<std::shared_ptr<TSwfClip>> Children;
  for (const auto& [Depth, Object] : FDisplayList)
    if (Object.Sprite) Children.push_back(Object.Sprite);
  for (const auto& Child : Children) Child->AdvanceTree();
}

void TSwfClip::GotoFrame(int32_t Frame) {
  if (FrameCount() == 0) return;
  Frame = std::clamp(Frame, 0, FrameCount() - 1);
  if (Frame == FFrame || FContext->GotoWorkLeft == 0) return;
  FContext->SpendGotoWork(TagsUpTo(*FFrames, Frame));
  Rebuild(Frame);
}

bool TSwfClip::GotoLabel(std::string_view Label) {
  for (int32_t F = 0; F < FrameCount(); ++F) {
    if (!SameName((*FFrames)[static_cast<size_t>(F)].Label, Label)) continue;
    GotoFrame(F);
    return true;
  }
  return false;
}

void TSwfClip::NextFrame() {
  if (FFrame + 1 < FrameCount()) Enter(FFrame + 1);
  Stop();
}

void TSwfClip::PreviousFrame() {
  if (FFrame > 0) GotoFrame(FFrame - 1);
  Stop();
}

std::shared_ptr<TSwfClip> TSwfClip::FindChild(std::string_view Name) const {
  for (const auto& [Depth, Object] : FDisplayList)
    if (Object.Sprite && SameName(Object.Name, Name)) return Object.Sprite;
  return nullptr;
}

void TSwfClip::Enter(int32_t Frame) {
  ++FContext->Changes;
  FFrame = Frame;
  Queue(Frame);
  ApplyDefines(Frame);
  ApplyFrameTags(Frame);
}

// Only the root's frames define characters (the reader skips definitions
// in sprites), so a sprite's frames are not looked at.
void TSwfClip::ApplyDefines(int32_t Frame) {
  if (FLevel > 0) return;
  for (const auto& [Id, Character] : (*FFrames)[static_cast<size_t>(Frame)].Defines)
    FContext->Redefined.insert_or_assign(Id, Character);
}

void TSwfClip::ApplyFrameTags(int32_t Frame) {
  for (const TSwfControlTag& Tag : (*FFrames)[static_cast<size_t>(Frame)].Tags) {
    if (const auto* Place = std::get_if<TSwfPlaceObject>(&Tag)) {
      const TSwfPlaceResult Result = ApplyPlaceObject(FDisplayList, *Place);
      if (Result.Object != nullptr && Result.NewCharacter)
        Result.Object->Sprite = Instantiate(Result.Object->CharacterId);
    } else if (const auto* Remove = std::get_if<TSwfRemoveObject>(&Tag)) {
      ApplyRemoveObject(FDisplayList, *Remove);
    }
  }
}

void TSwfClip::Rebuild(int32_t Frame) {
  TSwfDisplayList Target;
  // Definitions are replayed with the tags: from frame 0 on, ids stand for
  // the movie's first characters again.
  if (FLevel == 0) FContext->Redefined.clear();
  for (int32_t F = 0; F <= Frame; ++F) {
    ApplyDefines(F);
    for (const TSwfControlTag& Tag : (*FFrames)[static_cast<size_t>(F)].Tags) {
      if (const auto* Place = std::get_if<TSwfPlaceObject>(&Tag))
        ApplyPlaceObject(Target, *Place);
      else if (const auto* Remove = std::get_if<TSwfRemoveObject>(&Tag))
        ApplyRemoveObject(Target, *Remove);
    }
  }
  ++FContext->Changes;
  FFrame = Frame;
  Queue(Frame);
  // Instances that stay keep running; the others go before new ones are
  // made, so that they do not count against the limit. An instance of a
  // sprite whose id now stands for another character does not stay. Where
  // a depth holds several objects, they pair up in their order there.
  for (auto It = Target.begin(); It != Target.end();) {
    const uint16_t Depth = It->first;
    auto [Old, OldEnd] = FDisplayList.equal_range(Depth);
    for (; It != Target.end() && It->first == Depth; ++It) {
      if (Old == OldEnd) continue;
      TSwfDisplayObject& Object = It->second;
      TSwfDisplayObject& Was = (Old++)->second;
      if (Was.CharacterId == Object.CharacterId && Was.Sprite && IsInstanceOf(*Was.Sprite, Object.CharacterId))
        Object.Sprite = std::move(Was.Sprite);
    }
  }
  FDisplayList.clear();
  for (auto& [Depth, Object] : Target)
    if (!Object.Sprite) Object.Sprite = Instantiate(Object.CharacterId);
  FDisplayList = std::move(Target);
}

bool TSwfClip::IsInstanceOf(const TSwfClip& Instance, uint16_t CharacterId) const {
  const TSwfCharacter* Character = FContext->Character(CharacterId);
  const auto* Sprite = Character == nullptr ? nullptr : std::get_if<TSwfSprite>(Character);
  return Sprite != nullptr && &Sprite->Frames == Instance.FFrames;
}

std::shared_ptr<TSwfClip> TSwfClip::Instantiate(uint16_t CharacterId) {
  const TSwfCharacter* Character = FContext->Character(CharacterId);
  const auto* Sprite = Character == nullptr ? nullptr : std::get_if<TSwfSprite>(Character);
  if (Sprite == nullptr) return nullptr;
  if (FLevel + 1 > FContext->Limits.MaxNesting || FContext->Clips >= FContext->Limits.MaxClips) return nullptr;
  auto Clip = std::make_shared<TSwfClip>(FContext, Sprite->Frames, this);
  Clip->Start();
  return Clip;
}

void TSwfClip::Queue(int32_t Frame) { FContext->Pending.push_back({weak_from_this(), Frame}); }

}  // namespace kinora::swf
