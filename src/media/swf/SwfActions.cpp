// The frame actions the player understands: play state, gotos, SetTarget,
// the render quality, and a small stack machine enough for the movie-clip
// methods ActionScript 2 compiles to calls (mc.gotoAndPlay(2) is a push of
// 2, 1 and the clip found by name, then CallMethod "gotoAndPlay"). There are
// no variables, objects or branches: every name that is not a clip reads as
// undefined, every other call and operator yields undefined. Other actions
// are skipped, but those whose stack effect is known keep it, so that the
// values a later call takes are still where the compiler left them.

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "SwfRunContext.h"

namespace kinora::swf {

namespace {

// A target path: names of sprite instances separated by '/' or '.', from
// this timeline or, with a leading '/', "_root" or "_level0", from the
// root; ".." and "_parent" go up, "this" stays.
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
    } else if (Name == "_root" || Name == "_level0") {
      while (Clip->Parent() != nullptr) Clip = Clip->Parent()->shared_from_this();
    } else if (Name == "this") {
      continue;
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

// A value on the stack: what Push gives, or a clip a name or member led to.
struct TStackValue {
  TSwfValue Value;
  std::weak_ptr<TSwfClip> Clip;
};

bool SameText(std::string_view A, std::string_view B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           return std::tolower(static_cast<unsigned char>(X)) == std::tolower(static_cast<unsigned char>(Y));
         });
}

std::string ToText(const TSwfValue& Value) {
  if (const auto* Text = std::get_if<std::string>(&Value)) return *Text;
  if (const auto* Flag = std::get_if<bool>(&Value)) return *Flag ? "true" : "false";
  if (const auto* Number = std::get_if<double>(&Value)) {
    if (std::isfinite(*Number) && *Number == std::trunc(*Number) && std::abs(*Number) < 1e15)
      return std::to_string(static_cast<int64_t>(*Number));
    return std::to_string(*Number);
  }
  return {};
}

double ToNumber(const TSwfValue& Value) {
  if (const auto* Number = std::get_if<double>(&Value)) return *Number;
  if (const auto* Flag = std::get_if<bool>(&Value)) return *Flag ? 1 : 0;
  if (const auto* Text = std::get_if<std::string>(&Value)) {
    double Parsed = 0;
    const auto [End, Error] = std::from_chars(Text->data(), Text->data() + Text->size(), Parsed);
    if (!Text->empty() && Error == std::errc{} && End == Text->data() + Text->size()) return Parsed;
  }
  return std::nan("");
}

// The part of a variable or property name after its path: "_root:_quality"
// and "_root._quality" both set "_quality".
std::string_view LastName(std::string_view Name) {
  const size_t Cut = Name.find_last_of(":.");
  return Cut == std::string_view::npos ? Name : Name.substr(Cut + 1);
}

// What the stack gives and takes for the actions that are otherwise
// skipped; Variable: the count of values taken is on the stack too.
struct TStackEffect {
  uint8_t Pops = 0, Pushes = 0;
  enum TVariable : uint8_t { None, NewObject, NewMethod, InitArray, InitObject } Variable = None;
};

TStackEffect StackEffectOf(uint8_t Code) {
  switch (Code) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x0E:
    case 0x0F:
    case 0x10:
    case 0x11:  // arithmetic, logic
    case 0x13:
    case 0x21:
    case 0x22:
    case 0x29:
    case 0x2B:
    case 0x3A:
    case 0x3F:  // strings, GetProperty, Delete
    case 0x47:
    case 0x48:
    case 0x49:
    case 0x54:
    case 0x60:
    case 0x61:
    case 0x62:
    case 0x63:
    case 0x64:
    case 0x65:
    case 0x66:
    case 0x67:
    case 0x68: return {2, 1};
    case 0x12:
    case 0x14:
    case 0x18:
    case 0x30:
    case 0x31:
    case 0x32:
    case 0x33:
    case 0x36:
    case 0x37:
    case 0x3B:
    case 0x44:
    case 0x45:
    case 0x46:
    case 0x4A:
    case 0x4B:
    case 0x50:
    case 0x51:
    case 0x55: return {1, 1};
    case 0x15:
    case 0x35: return {3, 1};  // substrings
    case 0x24:
    case 0x27: return {3, 0};  // CloneSprite, StartDrag
    case 0x25:
    case 0x26:
    case 0x2A:
    case 0x41:
    case 0x8D:
    case 0x94:
    case 0x9D:
    case 0x9E: return {1, 0};
    case 0x3C:
    case 0x69:
    case 0x9A: return {2, 0};  // DefineLocal, Extends, GetURL2
    case 0x34: return {0, 1};  // GetTime
    case 0x40: return {0, 1, TStackEffect::NewObject};
    case 0x53: return {0, 1, TStackEffect::NewMethod};
    case 0x42: return {0, 1, TStackEffect::InitArray};
    case 0x43: return {0, 1, TStackEffect::InitObject};
    default: return {};
  }
}

// Frame code has four registers; the rest belong to functions, which never run here.
constexpr size_t kRegisters = 4;
constexpr uint8_t kDefineFunction = 0x9B, kDefineFunction2 = 0x8E;
constexpr uint8_t kPushDuplicate = 0x4C, kStackSwap = 0x4D;
constexpr int kHighQualityProperty = 16, kQualityProperty = 19;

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
      case TSwfAction::Push: return Push(Action);
      case TSwfAction::Pop: return void(Pop());
      case TSwfAction::SetTarget:
        FTarget = Action.Name.empty() ? FSelf.shared_from_this() : ResolveTarget(FSelf, Action.Name);
        return;
      case TSwfAction::SetTarget2: return SetTarget2();
      case TSwfAction::GotoFrame2: return GotoFrame2(Action);
      case TSwfAction::GetVariable: return PushClip(Variable(ToText(Pop().Value)));
      case TSwfAction::GetMember: return GetMember();
      case TSwfAction::CallMethod: return CallMethod();
      case TSwfAction::CallFunction: return CallFunction();
      case TSwfAction::SetVariable: return SetVariable();
      case TSwfAction::SetMember: return SetMember();
      case TSwfAction::SetProperty: return SetProperty();
      case TSwfAction::StoreRegister:
        if (Action.Register < kRegisters) FRegisters[Action.Register] = FStack.empty() ? TStackValue{} : FStack.back();
        return;
      case TSwfAction::ToggleQuality:
        FContext.Quality = FContext.Quality == TSwfQuality::Low ? TSwfQuality::High : TSwfQuality::Low;
        return;
      case TSwfAction::Other: return Skip(Action);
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
    const TSwfValue Value = Pop().Value;
    if (!FTarget) return;
    GotoValue(*FTarget, Value, Action.SceneBias);
    if (Action.PlayAfter)
      FTarget->Play();
    else
      FTarget->Stop();
  }

  void SetTarget2() {
    const TStackValue Target = Pop();
    if (const auto Clip = Target.Clip.lock()) {
      FTarget = Clip;
      return;
    }
    const std::string Path = ToText(Target.Value);
    FTarget = Path.empty() ? FSelf.shared_from_this() : ResolveTarget(FSelf, Path);
  }

  // Names are looked up where SetTarget points, as the player scopes them.
  TSwfClip& Scope() { return FTarget ? *FTarget : FSelf; }

  // A clip a variable name stands for: a path of instance names; anything
  // else is a variable, and there are none.
  std::shared_ptr<TSwfClip> Variable(std::string_view Name) {
    if (Name.empty() || Name.find(':') != std::string_view::npos) return nullptr;
    return ResolveTarget(Scope(), Name);
  }

  void GetMember() {
    const std::string Name = ToText(Pop().Value);
    const std::shared_ptr<TSwfClip> Object = Pop().Clip.lock();
    if (!Object || Name.empty() || Name == "." || Name == "..") return PushClip(nullptr);
    PushClip(ResolveTarget(*Object, Name));
  }

  void CallMethod() {
    const std::string Name = ToText(Pop().Value);
    const std::shared_ptr<TSwfClip> Object = Pop().Clip.lock();
    const std::vector<TSwfValue> Arguments = PopArguments();
    if (Object) CallClipMethod(*Object, Name, Arguments);
    PushClip(nullptr);  // every call leaves a result
  }

  // The global functions act on the timeline SetTarget points to.
  void CallFunction() {
    const std::string Name = ToText(Pop().Value);
    const std::vector<TSwfValue> Arguments = PopArguments();
    if (FTarget) CallClipMethod(*FTarget, Name, Arguments);
    PushClip(nullptr);
  }

  static void CallClipMethod(TSwfClip& Clip, std::string_view Name, const std::vector<TSwfValue>& Arguments) {
    // gotoAndPlay(scene, frame) as well as gotoAndPlay(frame): the frame comes last.
    const TSwfValue Frame = Arguments.empty() ? TSwfValue{} : Arguments.back();
    if (SameText(Name, "play")) {
      Clip.Play();
    } else if (SameText(Name, "stop")) {
      Clip.Stop();
    } else if (SameText(Name, "gotoAndPlay")) {
      GotoValue(Clip, Frame, 0);
      Clip.Play();
    } else if (SameText(Name, "gotoAndStop")) {
      GotoValue(Clip, Frame, 0);
      Clip.Stop();
    } else if (SameText(Name, "nextFrame")) {
      Clip.NextFrame();
    } else if (SameText(Name, "prevFrame")) {
      Clip.PreviousFrame();
    }
  }

  void SetVariable() {
    const TSwfValue Value = Pop().Value;
    SetQuality(LastName(ToText(Pop().Value)), Value);
  }

  void SetMember() {
    const TSwfValue Value = Pop().Value;
    const std::string Name = ToText(Pop().Value);
    if (Pop().Clip.lock()) SetQuality(Name, Value);
  }

  // Value, property index, target; the quality properties are the
  // player's, whatever the target.
  void SetProperty() {
    const TSwfValue Value = Pop().Value;
    const double Index = ToNumber(Pop().Value);
    Pop();
    if (Index == kHighQualityProperty) SetQuality("_highquality", Value);
    if (Index == kQualityProperty) SetQuality("_quality", Value);
  }

  void SetQuality(std::string_view Property, const TSwfValue& Value) {
    if (SameText(Property, "_highquality")) {
      const double Level = std::floor(ToNumber(Value));
      if (Level == 0) FContext.Quality = TSwfQuality::Low;
      if (Level == 1) FContext.Quality = TSwfQuality::High;
      if (Level >= 2) FContext.Quality = TSwfQuality::Best;
    } else if (SameText(Property, "_quality")) {
      const std::string Name = ToText(Value);
      if (SameText(Name, "LOW")) FContext.Quality = TSwfQuality::Low;
      if (SameText(Name, "MEDIUM")) FContext.Quality = TSwfQuality::Medium;
      if (SameText(Name, "HIGH")) FContext.Quality = TSwfQuality::High;
      if (SameText(Name, "BEST")) FContext.Quality = TSwfQuality::Best;
    }
  }

  void Skip(const TSwfAction& Action) {
    if (Action.Code == kPushDuplicate) {
      if (!FStack.empty()) PushValue(TStackValue(FStack.back()));
      return;
    }
    if (Action.Code == kStackSwap) {
      if (FStack.size() >= 2) std::swap(FStack[FStack.size() - 1], FStack[FStack.size() - 2]);
      return;
    }
    if (Action.Code == kDefineFunction || Action.Code == kDefineFunction2) {
      if (Action.Name.empty()) PushClip(nullptr);  // a function without a name is a value
      return;
    }
    const TStackEffect Effect = StackEffectOf(Action.Code);
    switch (Effect.Variable) {
      case TStackEffect::NewObject: Pop(), PopArguments(); break;
      case TStackEffect::NewMethod: Pop(), Pop(), PopArguments(); break;
      case TStackEffect::InitArray: PopArguments(); break;
      case TStackEffect::InitObject: PopArguments(2); break;
      case TStackEffect::None: break;
    }
    for (uint8_t I = 0; I < Effect.Pops; ++I) Pop();
    for (uint8_t I = 0; I < Effect.Pushes; ++I) PushClip(nullptr);
  }

  // A count, then that many values (times PerArgument), the first on top.
  std::vector<TSwfValue> PopArguments(size_t PerArgument = 1) {
    const double Count = ToNumber(Pop().Value);
    const size_t Wanted = std::isfinite(Count) && Count > 0 ? static_cast<size_t>(std::min(Count, 1e9)) : 0;
    std::vector<TSwfValue> Arguments;
    for (size_t I = 0; I < Wanted && !FStack.empty(); ++I) {
      for (size_t Part = 1; Part < PerArgument; ++Part) Pop();
      Arguments.push_back(Pop().Value);
    }
    return Arguments;
  }

  void Push(const TSwfAction& Action) {
    for (size_t I = 0; I < Action.Values.size(); ++I) {
      const int16_t Register = I < Action.Registers.size() ? Action.Registers[I] : -1;
      if (Register < 0)
        PushValue({Action.Values[I], {}});
      else
        PushValue(static_cast<size_t>(Register) < kRegisters ? FRegisters[static_cast<size_t>(Register)]
                                                             : TStackValue{});
    }
  }

  void PushClip(const std::shared_ptr<TSwfClip>& Clip) { PushValue({TSwfValue{}, Clip}); }

  void PushValue(TStackValue Value) {
    if (FStack.size() < FContext.Limits.MaxStack) FStack.push_back(std::move(Value));
  }

  TStackValue Pop() {
    if (FStack.empty()) return {};
    TStackValue Value = std::move(FStack.back());
    FStack.pop_back();
    return Value;
  }

  TSwfClip& FSelf;
  TSwfRunContext& FContext;
  std::shared_ptr<TSwfClip> FTarget;  // empty after a SetTarget that found nothing
  std::vector<TStackValue> FStack;
  std::array<TStackValue, kRegisters> FRegisters;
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
