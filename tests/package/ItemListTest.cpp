/*
 * Checks the item list: each kind query answers over the records added, AddItem appends and
 * reports each addition through OnChange, GetItem copies a record out and leaves its output alone
 * for indices outside the list, and Clear empties the list without reporting.
 */
#include <gtest/gtest.h>

#include "package/ItemList.h"

namespace kinora {
namespace {

TEST(ItemList, KindQueries) {
  // Each case lists the kinds to add and the answer expected from each of the four queries.
  struct TCase {
    std::vector<uint8_t> Kinds;
    bool Image, Flash, Movie, Real;
  } Cases[] = {
      {{}, false, false, false, false},
      {{ikImage}, true, false, false, false},
      {{ikFlash}, false, true, false, false},
      {{ikVideo}, false, false, true, false},
      {{ikRealMedia}, false, false, true, true},  // RealMedia is a movie too
      {{ikImage, ikFlash, ikVideo}, true, true, true, false},
      {{0, 9}, false, false, false, false},
  };
  for (const TCase& C : Cases) {
    TItemList List;
    // AddItem returns the new record, so its Kind is set in place after it is appended.
    for (uint8_t K : C.Kinds) List.AddItem().Kind = K;
    EXPECT_EQ(List.HasImage(), C.Image);
    EXPECT_EQ(List.HasFlash(), C.Flash);
    EXPECT_EQ(List.HasMovie(), C.Movie);
    EXPECT_EQ(List.HasRealMedia(), C.Real);
  }
}

TEST(ItemList, AddGetAndClear) {
  TItemList List;
  int Changes = 0;
  // Counts calls so the test can show that adding reports a change and clearing does not.
  List.OnChange = [&](TItemList&) { ++Changes; };
  List.AddItem().Caption = "first";
  List.AddItem().Caption = "second";
  EXPECT_EQ(List.Count(), 2);
  EXPECT_EQ(Changes, 2);

  TItemRecord Out;
  List.GetItem(1, Out);
  EXPECT_EQ(Out.Caption, "second");  // new records go last
  Out.Caption = "changed";
  TItemRecord Again;
  List.GetItem(1, Again);
  EXPECT_EQ(Again.Caption, "second");  // a copy, not the record itself

  TItemRecord Untouched;
  Untouched.Caption = "mine";
  // The record at index 1 exists, but -1, 2 and 1000 are outside a two-item list, so GetItem must
  // leave Untouched as it was.
  for (int Index : {-1, 2, 1000}) {
    List.GetItem(Index, Untouched);
    EXPECT_EQ(Untouched.Caption, "mine") << Index;
  }
  List.Clear();
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(Changes, 2);  // clearing does not report a change
  // After Clear, index 0 is outside the list too, so the output again stays "mine".
  List.GetItem(0, Untouched);
  EXPECT_EQ(Untouched.Caption, "mine");
}

}  // namespace
}  // namespace kinora
