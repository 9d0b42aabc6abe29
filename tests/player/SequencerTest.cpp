// The sequencer without a window: event sequences (ticks, outcomes, stops)
// against a host and presenters that record what they are asked.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "player/Sequencer.h"

namespace kinora {
namespace {

using TLog = std::vector<std::string>;

// Every call is logged as "<call> <kind>" in the log shared with the host, so the order of steps
// across host and presenters shows up as one sequence. Availability is fixed at construction.
// Finish and Fail let a script raise the base's Finished and Failed outcomes as if the item had
// ended.
class TFakePresenter : public TPresenter {
 public:
  TFakePresenter(uint8_t Kind, bool IsAvailable, TLog& Log) : FKind(Kind), FAvailable(IsAvailable), FLog(Log) {}
  bool Available() const override { return FAvailable; }
  void BringUp() override { Say("bringup"); }
  void Start(const TItemRecord&, int32_t Index) override { Say("start #" + std::to_string(Index)); }
  void Stop() override { Say("stop"); }
  void Hide() override { Say("hide"); }
  void Prefetch(const TItemRecord&, int32_t Index) override { Say("prefetch #" + std::to_string(Index)); }
  void Finish(uint32_t Ms) { Finished(Ms); }
  void Fail() { Failed(); }

 private:
  void Say(const std::string& What) { FLog.push_back(What + " " + std::to_string(FKind)); }
  uint8_t FKind;
  bool FAvailable;
  TLog& FLog;
};

// PresenterFor returns nullptr for a kind with no registered presenter, which is how the cases
// exercise kinds the sequencer must pass over.
class TRecordingHost : public TSequencerHost {
 public:
  void ArmTick(uint32_t Ms) override { Log.push_back("arm " + std::to_string(Ms)); }
  void DisarmTick() override { Log.push_back("disarm"); }
  void ShowCaption(const TItemRecord& Item) override { Log.push_back("caption " + Item.Caption); }
  TPresenter* PresenterFor(uint8_t Kind) override {
    auto It = Presenters.find(Kind);
    return It == Presenters.end() ? nullptr : It->second.get();
  }
  TLog Log;
  std::map<uint8_t, std::unique_ptr<TFakePresenter>> Presenters;
};

// A show list from a string of kinds ('1' image, '2' Flash, '3' video, '9'
// an unknown kind); each item's caption is its index.
void Fill(TItemList& List, const std::string& Kinds) {
  for (size_t I = 0; I < Kinds.size(); ++I) {
    TItemRecord& Item = List.AddItem();
    // The digit minus '0' gives the kind, so '9' yields kind 9, for which no case registers a
    // presenter.
    Item.Kind = static_cast<uint8_t>(Kinds[I] - '0');
    Item.Caption = std::to_string(I);
  }
}

// Runs Script ("start", "tick", "finish K MS", "fail K", "stop") and
// returns the log of everything asked of the host and the presenters.
TLog Play(const std::string& Kinds, uint8_t Order, const std::string& Presenters,
          const std::vector<std::string>& Script, uint32_t Seed = 1) {
  TItemList List;
  Fill(List, Kinds);
  TRecordingHost Host;
  // Presenters: "1" an available image presenter, "2-" an unavailable Flash one.
  std::istringstream Names(Presenters);
  for (std::string Name; Names >> Name;) {
    const uint8_t Kind = static_cast<uint8_t>(Name[0] - '0');
    // A name longer than one character, such as "2-", makes an unavailable presenter. All
    // presenters write into the host's log.
    Host.Presenters[Kind] = std::make_unique<TFakePresenter>(Kind, Name.size() == 1, Host.Log);
  }
  TRandom Random(Seed);
  TSequencer Sequencer(List, Order, Random, Host);
  for (const std::string& Step : Script) {
    std::istringstream In(Step);
    std::string Verb;
    int Kind = 0;
    uint32_t Ms = 0;
    // Steps without numbers, like "tick", make the extraction fail, leaving Kind and Ms at 0.
    In >> Verb >> Kind >> Ms;
    if (Verb == "start")
      Sequencer.Start();
    else if (Verb == "tick")
      Sequencer.Tick();
    else if (Verb == "stop")
      Sequencer.Stop();
    else if (Verb == "finish")
      Host.Presenters.at(static_cast<uint8_t>(Kind))->Finish(Ms);
    else if (Verb == "fail")
      Host.Presenters.at(static_cast<uint8_t>(Kind))->Fail();
    else
      ADD_FAILURE() << "unknown step " << Step;
  }
  return Host.Log;
}

// Reading the expected logs: Start arms a 1 ms tick. Each tick disarms, shows the caption, and
// starts the item, bringing up its presenter only when the kind changes. Finish arms the next tick
// with its own ms and then hints the next item. A failure, or a kind with no usable presenter,
// waits 500 ms instead. A change of kind stops and hides the old presenter before bringing up the
// new one.
TEST(Sequencer, EventSequences) {
  struct TCase {
    const char* Name;
    const char* Kinds;
    uint8_t Order;
    const char* Presenters;
    std::vector<std::string> Script;
    TLog Expected;
  } Cases[] = {
      {"an empty list never starts", "", 0, "1", {"start", "tick"}, {}},
      {"list order wraps; the finished item's pause arms the next tick; the next item is hinted",
       "11",
       0,
       "1",
       {"start", "tick", "finish 1 300", "tick", "finish 1 200", "tick"},
       {"arm 1", "disarm", "caption 0", "bringup 1", "start #0 1", "arm 300", "prefetch #1 1", "disarm", "caption 1",
        "start #1 1", "arm 200", "prefetch #0 1", "disarm", "caption 0", "start #0 1"}},
      {"a change of kind retires the previous presenter and brings up the new one",
       "12",
       0,
       "1 2",
       {"start", "tick", "finish 1 5", "tick", "finish 2 10", "tick"},
       {"arm 1",         "disarm",    "caption 0", "bringup 1", "start #0 1", "arm 5",      "prefetch #1 2",
        "disarm",        "caption 1", "stop 1",    "hide 1",    "bringup 2",  "start #1 2", "arm 10",
        "prefetch #0 1", "disarm",    "caption 0", "stop 2",    "hide 2",     "bringup 1",  "start #0 1"}},
      {"a kind without presenter, or with one not available here, is passed over after a pause",
       "132",
       0,
       "1 2-",
       {"start", "tick", "finish 1 7", "tick", "tick", "tick"},
       {"arm 1", "disarm", "caption 0", "bringup 1", "start #0 1", "arm 7", "disarm", "caption 1", "stop 1", "hide 1",
        "arm 500", "disarm", "caption 2", "arm 500", "disarm", "caption 0", "bringup 1", "start #0 1"}},
      {"an unknown kind shows its caption and is passed over",
       "9",
       0,
       "1",
       {"start", "tick", "tick"},
       {"arm 1", "disarm", "caption 0", "arm 500", "disarm", "caption 0", "arm 500"}},
      {"a failed item is passed over after a pause",
       "1",
       0,
       "1",
       {"start", "tick", "fail 1", "tick"},
       {"arm 1", "disarm", "caption 0", "bringup 1", "start #0 1", "arm 500", "prefetch #0 1", "disarm", "caption 0",
        "start #0 1"}},
      {"an outcome counts once, and a tick while an item is in progress does nothing",
       "1",
       0,
       "1",
       {"start", "tick", "tick", "finish 1 9", "finish 1 9", "fail 1"},
       {"arm 1", "disarm", "caption 0", "bringup 1", "start #0 1", "arm 9", "prefetch #0 1"}},
      {"stop ends the current item and takes no outcome or tick after",
       "1",
       0,
       "1",
       {"start", "tick", "stop", "finish 1 9", "tick", "start"},
       {"arm 1", "disarm", "caption 0", "bringup 1", "start #0 1", "disarm", "stop 1"}},
      // The index never moves from -1: an index outside the list fetches an
      // empty record (kind 0), which has no presenter.
      {"an order that is neither list nor random stays where it is",
       "11",
       7,
       "1",
       {"start", "tick", "tick"},
       {"arm 1", "disarm", "caption ", "arm 500", "disarm", "caption ", "arm 500"}},
  };
  // Each case runs on a fresh list, host, generator and sequencer, so no case depends on another.
  for (const TCase& C : Cases) EXPECT_EQ(Play(C.Kinds, C.Order, C.Presenters, C.Script), C.Expected) << C.Name;
}

// Seeds 1 to 20 all use eight items of one kind, so only the drawn index tells the starts apart.
TEST(Sequencer, RandomOrderShowsTheItemItHintedAt) {
  // Whatever the generator draws, the item made ready while the previous one
  // stood is the one the next tick shows.
  for (uint32_t Seed = 1; Seed <= 20; ++Seed) {
    const TLog Log = Play("11111111", 1, "1", {"start", "tick", "finish 1 1", "tick", "finish 1 1", "tick"}, Seed);
    std::vector<std::string> Hinted, Started;
    for (const std::string& Line : Log) {
      // substr strips "prefetch " and "start ", leaving "#N kind", so the comparison covers the
      // item index.
      if (Line.rfind("prefetch", 0) == 0) Hinted.push_back(Line.substr(9));
      if (Line.rfind("start", 0) == 0) Started.push_back(Line.substr(6));
    }
    // Three ticks give three starts, but the last item never finishes, so only two hints are made.
    ASSERT_EQ(Started.size(), 3u);
    ASSERT_EQ(Hinted.size(), 2u);
    EXPECT_EQ(Hinted[0], Started[1]) << "seed " << Seed;
    EXPECT_EQ(Hinted[1], Started[2]) << "seed " << Seed;
  }
}

}  // namespace
}  // namespace kinora
