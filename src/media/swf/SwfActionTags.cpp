// DoAction: the action records of a frame. The timeline acts on those that
// move playheads and the few its small stack machine needs to find the clip
// a method is called on; the rest are kept as Other so that a block reads
// in step whatever it holds. Push values that name the constant pool are
// looked up in the pool the block defined before them. Function bodies are
// left out: they run only when called, which the timeline never does.

#include <algorithm>

#include "SwfBitReader.h"
#include "SwfTagReaders.h"

namespace kinora::swf {
namespace {

constexpr uint8_t kActionHasLength = 0x80;
constexpr uint8_t kActionConstantPool = 0x88;
constexpr uint8_t kActionDefineFunction = 0x9B;
constexpr uint8_t kActionDefineFunction2 = 0x8E;
constexpr uint8_t kSceneBiasFlag = 0x02;
constexpr uint8_t kPlayFlag = 0x01;

enum TPushType : uint8_t {
  kPushString = 0,
  kPushFloat = 1,
  kPushNull = 2,
  kPushUndefined = 3,
  kPushRegister = 4,
  kPushBool = 5,
  kPushDouble = 6,
  kPushInt = 7,
  kPushConstant8 = 8,
  kPushConstant16 = 9,
};

using TConstantPool = std::vector<std::string>;

TSwfAction::TOp OpOf(uint8_t Code) {
  switch (Code) {
    case TSwfAction::NextFrame:
    case TSwfAction::PreviousFrame:
    case TSwfAction::Play:
    case TSwfAction::Stop:
    case TSwfAction::ToggleQuality:
    case TSwfAction::Pop:
    case TSwfAction::GetVariable:
    case TSwfAction::SetVariable:
    case TSwfAction::SetTarget2:
    case TSwfAction::SetProperty:
    case TSwfAction::CallFunction:
    case TSwfAction::GetMember:
    case TSwfAction::SetMember:
    case TSwfAction::CallMethod:
    case TSwfAction::GotoFrame:
    case TSwfAction::StoreRegister:
    case TSwfAction::GotoLabel:
    case TSwfAction::SetTarget:
    case TSwfAction::Push:
    case TSwfAction::GotoFrame2: return static_cast<TSwfAction::TOp>(Code);
    default: return TSwfAction::Other;
  }
}

TSwfValue Constant(const TConstantPool& Pool, size_t Index) {
  if (Index < Pool.size()) return Pool[Index];
  return std::monostate{};
}

// One pushed value; false when its type is unknown, since its size is then
// unknown too. A register's number goes to Register, its value is left empty.
bool ReadPushValue(TSwfBitReader& P, const TConstantPool& Pool, TSwfValue& Value, int16_t& Register) {
  Register = -1;
  switch (P.U8()) {
    case kPushString: Value = P.String(); return true;
    case kPushFloat: Value = static_cast<double>(P.Float32()); return true;
    case kPushNull:
    case kPushUndefined: Value = std::monostate{}; return true;
    case kPushRegister:
      Register = P.U8();
      Value = std::monostate{};
      return true;
    case kPushBool: Value = P.U8() != 0; return true;
    case kPushDouble: Value = P.SwappedDouble(); return true;
    case kPushInt: Value = static_cast<double>(static_cast<int32_t>(P.U32())); return true;
    case kPushConstant8: Value = Constant(Pool, P.U8()); return true;
    case kPushConstant16: Value = Constant(Pool, P.U16()); return true;
    default: return false;
  }
}

void ReadPush(TSwfBitReader& P, const TConstantPool& Pool, TSwfAction& Action, TSwfParseState& State) {
  while (!P.AtEnd()) {
    TSwfValue Value;
    int16_t Register = -1;
    if (!ReadPushValue(P, Pool, Value, Register)) break;
    State.TakeRecords(1);
    if (Register >= 0 && Action.Registers.empty()) Action.Registers.assign(Action.Values.size(), -1);
    if (Register >= 0 || !Action.Registers.empty()) Action.Registers.push_back(Register);
    Action.Values.push_back(std::move(Value));
  }
}

// The size of the body that follows the record; the name, when there is
// one, says the function is defined rather than pushed.
uint16_t ReadFunctionHeader(TSwfBitReader& P, TSwfAction& Action) {
  Action.Name = P.String();
  const uint16_t Params = P.U16();
  if (Action.Code == kActionDefineFunction2) P.Skip(3);  // register count, flags
  for (uint16_t I = 0; I < Params && !P.AtEnd(); ++I) {
    if (Action.Code == kActionDefineFunction2) P.U8();
    P.String();
  }
  return P.U16();
}

TConstantPool ReadConstantPool(TSwfBitReader& P) {
  const uint16_t Count = P.U16();
  TConstantPool Pool;
  // Every string takes at least its terminating zero.
  Pool.reserve(std::min<size_t>(Count, P.Remaining()));
  for (uint16_t I = 0; I < Count && !P.AtEnd(); ++I) Pool.push_back(P.String());
  return Pool;
}

void ReadPayload(TSwfBitReader& P, TConstantPool& Pool, TSwfAction& Action, TSwfParseState& State) {
  switch (Action.Code) {
    case TSwfAction::GotoFrame: Action.Frame = P.U16(); break;
    case TSwfAction::GotoLabel:
    case TSwfAction::SetTarget: Action.Name = P.String(); break;
    case TSwfAction::Push: ReadPush(P, Pool, Action, State); break;
    case TSwfAction::GotoFrame2: {
      const uint8_t Flags = P.U8();
      Action.PlayAfter = Flags & kPlayFlag;
      if (Flags & kSceneBiasFlag) Action.SceneBias = P.U16();
      break;
    }
    case TSwfAction::StoreRegister: Action.Register = P.U8(); break;
    case kActionConstantPool: Pool = ReadConstantPool(P); break;
    default: break;
  }
}

}  // namespace

TSwfDoAction ReadDoActionTag(const TSwfTag& Tag, TSwfParseState& State) {
  TSwfBitReader R(Tag.Body);
  TSwfDoAction Block;
  TConstantPool Pool;
  while (!R.AtEnd()) {
    const uint8_t Code = R.U8();
    if (Code == 0) break;
    const uint16_t Length = Code & kActionHasLength ? R.U16() : 0;
    TSwfBitReader Payload(R.Take(Length));
    if (Block.Actions.size() >= State.Limits.MaxActionsPerBlock)
      TSwfBitReader::Fail("the block has more actions than the limit");
    State.TakeRecords(1);
    TSwfAction& Action = Block.Actions.emplace_back();
    Action.Code = Code;
    Action.Op = OpOf(Code);
    if (Code == kActionDefineFunction || Code == kActionDefineFunction2)
      R.Skip(std::min<size_t>(ReadFunctionHeader(Payload, Action), R.Remaining()));
    else
      ReadPayload(Payload, Pool, Action, State);
  }
  return Block;
}

}  // namespace kinora::swf
