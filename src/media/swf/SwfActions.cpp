// The frame actions the player understands: play state, gotos, SetTarget
// and the stack that feeds GotoFrame2. Everything else is skipped.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "SwfRunContext.h"

namespace kinora::swf {

namespace {

// A target path: names of sprite instances separated by '/' or '.', from
// this timeline or, with a leading '/' or "_root", from the root; ".." and
// "_parent" go up.
std::shared_ptr<TSwfClip> ResolveTarget(TSwfClip& Self, std::string_view Path) {
  std::shared_ptr<TSwfClip> Clip = Self.shared_from_this();
  if (!Path.empty() && Path.front() == '/') {
    while (Clip->Parent() != nullptr) Clip = Clip->Parent()->shared_from_this();
    Path.remove_prefix(1);
  }
  while (Clip && !Path.empty()) {
    const size_t End = Path.find_first_of("/.", Path.starts_with("..") ? 2 : 0);
    const std::string_view Name = Path.substr(0, End);
    Path = End == std::string_view::npos ? std::string_view{} : Path.substr(End + 1);
    if (Name.empty()) continue;
    if (Name == ".." || Name == "_parent") {
      Clip = Clip->Parent() == nullptr ? nullptr : Clip->Parent()->shared_from_this();
    } else if (Name == "_root") {
      while (Clip->Parent() != nullptr) Clip = Clip->Parent()->shared_from_this();
    } else {
      Clip = Clip->FindChild(Name);
    }
  }
  return Clip;
}

// GotoFrame2's operand: a frame number (from 1) or a label; numbers written
// as text count as numbers.
void GotoValue(TSwfClip& Clip, const TSwfValue& Value, int32_t Bias) {
  double Number = 0;
  if (const auto* Text = std::get_if<std::string>(&Value)) {
    int64_t Parsed = 0;
    const auto [End, Error] = std::from_chars(Text->data(), Text->data() + Text->size(), Parsed);
    if (Error != std::errc{} || End != Text->data() + Text->size()) {
      Clip.GotoLabel(*Text);
      return;
    }
    Number = static_cast<double>(Parsed);
  } else if (const auto* Real = std::get_if<double>(&Value)) {
    Number = *Real;
  } else if (const auto* Flag = std::get_if<bool>(&Value)) {
    Number = *Flag ? 1 : 0;
  } else {
    return;
  }
  if (!std::isfinite(Number)) return;
  const double Frame = std::clamp(std::floor(Number), 1.0, 1e9) - 1 + Bias;
  Clip.GotoFrame(static_cast<int32_t>(std::min(Frame, 2e9)));
}

class TActionBlock {
 public:
  TActionBlock(TSwfClip& Self, TSwfRunContext& Context)
      : FSelf(Self), FContext(Context), FTarget(Self.shared_from_this()) {}

  void Run(const std::vector<TSwfAction>& Actions) {
    for (const TSwfAction& Action : Actions) {
      if (FContext.ActionsLeft == 0) return;
      --FContext.ActionsLeft;
      Execute(Action);
    }
  }

 private:
  void Execute(const TSwfAction& Action) {
    switch (Action.Op) {
      case TSwfAction::Push: return Push(Action.Values);
      case TSwfAction::Pop: return void(Pop());
      case TSwfAction::SetTarget:
        FTarget = Action.Name.empty() ? FSelf.shared_from_this() : ResolveTarget(FSelf, Action.Name);
        return;
      case TSwfAction::GotoFrame2: return GotoFrame2(Action);
      default: break;
    }
    // An unknown target swallows the timeline actions up to the next SetTarget.
    if (!FTarget) return;
    switch (Action.Op) {
      case TSwfAction::Play: return FTarget->Play();
      case TSwfAction::Stop: return FTarget->Stop();
      case TSwfAction::NextFrame: return FTarget->NextFrame();
      case TSwfAction::PreviousFrame: return FTarget->PreviousFrame();
      case TSwfAction::GotoFrame: FTarget->GotoFrame(Action.Frame); return FTarget->Stop();
      case TSwfAction::GotoLabel: FTarget->GotoLabel(Action.Name); return FTarget->Stop();
      default: return;
    }
  }

  void GotoFrame2(const TSwfAction& Action) {
    const TSwfValue Value = Pop();
    if (!FTarget) return;
    GotoValue(*FTarget, Value, Action.SceneBias);
    if (Action.PlayAfter)
      FTarget->Play();
    else
      FTarget->Stop();
  }

  void Push(const std::vector<TSwfValue>& Values) {
    for (const TSwfValue& Value : Values)
      if (FStack.size() < FContext.Limits.MaxStack) FStack.push_back(Value);
  }

  TSwfValue Pop() {
    if (FStack.empty()) return {};
    TSwfValue Value = std::move(FStack.back());
    FStack.pop_back();
    return Value;
  }

  TSwfClip& FSelf;
  TSwfRunContext& FContext;
  std::shared_ptr<TSwfClip> FTarget;  // empty after a SetTarget that found nothing
  std::vector<TSwfValue> FStack;
};

void RunFrameActions(TSwfClip& Clip, int32_t Frame, TSwfRunContext& Context) {
  if (Frame < 0 || Frame >= Clip.FrameCount()) return;
  for (const TSwfControlTag& Tag : Clip.Frames()[static_cast<size_t>(Frame)].Tags) {
    if (const auto* Block = std::get_if<TSwfDoAction>(&Tag)) TActionBlock(Clip, Context).Run(Block->Actions);
    if (Context.ActionsLeft == 0) return;
  }
}

}  // namespace

void RunPendingActions(TSwfRunContext& Context) {
  while (!Context.Pending.empty() && Context.ActionsLeft > 0) {
    const TSwfPendingFrame Due = std::move(Context.Pending.front());
    Context.Pending.pop_front();
    if (const std::shared_ptr<TSwfClip> Clip = Due.Clip.lock()) RunFrameActions(*Clip, Due.Frame, Context);
  }
  Context.Pending.clear();
}

}  // namespace kinora::swf
