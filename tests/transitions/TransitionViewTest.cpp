// The transition control's frame sequence, its states and its threads, on a
// control without a window system.

#include <gtest/gtest.h>

#include "FakeTransitionView.h"
#include "graphics/Draw.h"
#include "support/Bitmaps.h"

namespace kinora {
namespace {

using namespace std::chrono_literals;
using test::CountPixels;
using test::Solid;
using test::TFakeTransitionView;
using test::TWatchdog;

// Records what a transition did.
struct TRecorder {
  // Each OnProgress call appends the view's Progress() at that moment, so Frames is the exact
  // sequence of frames in the order the handler saw them; Completed counts OnComplete calls.
  std::vector<int> Frames;
  int Completed = 0;
  // Attach replaces any handlers already on the view, and both lambdas capture this, so the
  // recorder must outlive every run of the view it is attached to.
  void Attach(TCustomTransitionView& View) {
    View.OnProgress = [this](TCustomTransitionView& V) { Frames.push_back(V.Progress()); };
    View.OnComplete = [this](TCustomTransitionView&) { ++Completed; };
  }
};

// An inclusive arithmetic sequence: a positive Step counts up while P <= To, a negative one counts
// down while P >= To; for example Range(100, 2, -7) gives 100, 93, ..., 9, 2, which is 15 values.
std::vector<int> Range(int From, int To, int Step) {
  std::vector<int> V;
  for (int P = From; Step > 0 ? P <= To : P >= To; P += Step) V.push_back(P);
  return V;
}

// Step and Reverse are handed to the view, Frames is what the recorder must see, and Name labels
// the generated test.
struct TSequenceCase {
  const char* Name;
  uint16_t Step;
  bool Reverse;
  std::vector<int> Frames;
};

// Each sequence case is paired with a bool that selects a threaded or an inline run, so every
// expected sequence is checked both ways.
class TransitionViewSequence : public ::testing::TestWithParam<std::tuple<TSequenceCase, bool>> {};

TEST_P(TransitionViewSequence, FramesComeInOrderAndCompleteOnce) {
  const auto& [Case, Threaded] = GetParam();
  TWatchdog Watchdog(30s);
  TFakeTransitionView View;
  TRecorder Record;
  Record.Attach(View);
  View.Threaded = Threaded;
  View.Delay = 1;
  View.SetStep(Case.Step);
  View.SetReverse(Case.Reverse);
  View.Style = 5;
  View.SetPicture(Solid(40, 30, RGBPixel(200, 10, 10)));
  View.Execute();
  // ASSERT rather than EXPECT: if the run never completes, the comparisons below would only check
  // a partial sequence.
  ASSERT_TRUE(View.RunUntil([&] { return Record.Completed > 0; }));
  EXPECT_EQ(Record.Frames, Case.Frames);
  EXPECT_EQ(Record.Completed, 1);
  EXPECT_FALSE(View.Busy());
  View.Execute();  // a second run of the same picture starts where the first ended
  // For the second run only completion is checked; its frames keep appending to Record.Frames
  // without being compared.
  ASSERT_TRUE(View.RunUntil([&] { return Record.Completed > 1; }));
  EXPECT_EQ(Record.Completed, 2);
}

// Adds the final frame that Range misses when the step does not divide the distance: step 3 stops
// at 99, so 100 is added; reverse step 7 stops at 2, so 0 is added.
std::vector<int> Then(std::vector<int> V, int Last) {
  V.push_back(Last);
  return V;
}

// Three cases times both Threaded values gives six tests; "step3" expects 34 frames (3 to 99, then
// 100) and "reverse7" expects 16.
INSTANTIATE_TEST_SUITE_P(
    , TransitionViewSequence,
    ::testing::Combine(::testing::Values(TSequenceCase{"default", 4, false, Range(4, 100, 4)},  // nothing drawn at 0
                                         TSequenceCase{"step3", 3, false, Then(Range(3, 99, 3), 100)},
                                         TSequenceCase{"reverse7", 7, true, Then(Range(100, 2, -7), 0)}),
                       ::testing::Bool()),
    [](const auto& Info) {
      // Produces names such as "step3_threaded" or "default_inline", which stay unique because
      // every case name differs.
      return std::string(std::get<0>(Info.param).Name) + (std::get<1>(Info.param) ? "_threaded" : "_inline");
    });

// Pixels of the frame: the old screen and the new picture are told apart
// by colour.
constexpr TPixel kOld = RGBPixel(0, 0, 255), kNew = RGBPixel(255, 0, 0);

// A control that has painted kOld over its whole client area, so the next
// transition starts from it.
void PaintOld(TFakeTransitionView& View, int32_t W, int32_t H) {
  // The resize comes first so that PaintNow covers the whole W by H client area with kOld.
  View.Resized(W, H);
  View.Color = kOld;
  View.PaintNow();
}

// Shown is the colour that must cover every pixel once an inline run completes: forward styles end
// on the picture, reversed ones end on the old screen, style 0 shows the picture, and style 200
// leaves the old screen.
TEST(TransitionView, EndsShowingThePictureOrTheOldScreen) {
  struct TCase {
    int Style;
    bool Reverse;
    TPixel Shown;
  } Cases[] = {{5, false, kNew}, {51, false, kNew}, {64, false, kNew}, {118, false, kNew}, {121, false, kNew},
               {5, true, kOld},  {99, true, kOld},  {0, false, kNew},  {200, false, kOld}};
  // Each case gets a fresh view, so nothing painted by one style carries over into the next.
  for (const TCase& C : Cases) {
    TFakeTransitionView View;
    PaintOld(View, 40, 30);
    TRecorder Record;
    Record.Attach(View);
    // With an inline run and zero delay, Execute returns after completion, so the checks follow it
    // directly with no RunUntil.
    View.Threaded = false;
    View.Delay = 0;
    View.Style = static_cast<uint8_t>(C.Style);
    View.SetReverse(C.Reverse);
    View.SetPicture(Solid(40, 30, kNew));
    View.Execute();
    EXPECT_EQ(Record.Completed, 1) << C.Style;
    EXPECT_EQ(CountPixels(View.Screen(), C.Shown), 40 * 30) << C.Style;
  }
}

TEST(TransitionView, HalfWayFramesShowBothPictures) {
  // Not the smear and zoom styles: they cover the whole picture in every frame.
  for (int Style : {1, 14, 57, 60, 84, 110, 118, 127}) {
    TFakeTransitionView View;
    PaintOld(View, 64, 48);
    // Seeding the view's random source makes random-pattern styles draw the same halfway frame on
    // every run.
    View.Random().Seed(7);
    // In manual mode Execute starts the run but emits no frames; SetProgress(50) then draws
    // exactly the halfway frame.
    View.SetManual(true);
    View.Style = static_cast<uint8_t>(Style);
    View.SetPicture(Solid(64, 48, kNew));
    View.Execute();
    EXPECT_TRUE(View.Busy());
    View.SetProgress(50);
    const int New = CountPixels(View.Screen(), kNew), Old = CountPixels(View.Screen(), kOld);
    // Style 118 blends instead of dividing the area: at 50 every pixel is half of each colour, 255
    // * 50 / 100 = 127 after truncation, giving (127, 0, 127) everywhere and no pure kNew or kOld
    // pixel.
    if (Style == 118) {
      EXPECT_EQ(CountPixels(View.Screen(), RGBPixel(127, 0, 127)), 64 * 48);  // 255/2 of each
    } else {
      // For the other styles every pixel belongs wholly to one picture or the other, and both
      // pictures appear.
      EXPECT_GT(New, 0) << Style;
      EXPECT_GT(Old, 0) << Style;
      EXPECT_EQ(New + Old, 64 * 48) << Style;
    }
  }
}

TEST(TransitionView, StyleZeroShowsThePictureAtOnce) {
  TFakeTransitionView View;
  PaintOld(View, 20, 10);
  TRecorder Record;
  Record.Attach(View);
  View.Style = 0;
  View.Delay = 60000;  // completion must not wait for a delay
  View.SetPicture(Solid(20, 10, kNew));
  TWatchdog Watchdog(30s);
  const auto Start = std::chrono::steady_clock::now();
  View.Execute();
  ASSERT_TRUE(View.RunUntil([&] { return Record.Completed > 0; }));
  // The bound is far below the 60-second delay, so passing it shows that no delay was waited out.
  EXPECT_LT(std::chrono::steady_clock::now() - Start, 10s);
  // A single frame at 100, and a 20 by 10 screen holds 200 pixels of the picture.
  EXPECT_EQ(Record.Frames, std::vector<int>{100});
  EXPECT_EQ(CountPixels(View.Screen(), kNew), 200);

  // A custom-draw handler draws every frame itself.
  TFakeTransitionView Custom;
  int Calls = 0;
  // The handler fills the whole screen green, so its result is distinguishable from the red
  // picture it would otherwise show.
  Custom.OnCustomDraw = [&](TCustomTransitionView&, TBitmap&, TBitmap& Screen) {
    ++Calls;
    Screen.Fill(RGBPixel(0, 255, 0));
  };
  Custom.Threaded = false;
  Custom.Delay = 0;
  Custom.SetManual(true);
  Custom.Style = 0;
  Custom.SetPicture(Solid(20, 10, kNew));
  Custom.Execute();
  Custom.SetProgress(40);
  // One SetProgress gives exactly one handler call, even with style 0.
  EXPECT_EQ(Calls, 1);
  EXPECT_EQ(CountPixels(Custom.Screen(), RGBPixel(0, 255, 0)), 200);
}

TEST(TransitionView, ManualRunIsDrivenByProgress) {
  TFakeTransitionView View;
  TRecorder Record;
  Record.Attach(View);
  // Manual mode before Execute: the run is busy but frames appear only through SetProgress.
  View.SetManual(true);
  View.SetPicture(Solid(30, 20, kNew));
  View.Execute();
  EXPECT_TRUE(View.Busy());
  EXPECT_TRUE(Record.Frames.empty());
  View.SetProgress(50);
  // Clamping to 100 emits a frame at 100 but does not complete a manual run.
  View.SetProgress(150);  // bent to 100
  EXPECT_EQ(Record.Frames, (std::vector<int>{50, 100}));
  EXPECT_EQ(Record.Completed, 0);
  // Threaded is cleared before leaving manual mode so that the step this triggers runs inline and
  // its completion is visible on the next line.
  View.Threaded = false;
  View.SetManual(false);  // already at the end: completes at the first step
  EXPECT_EQ(Record.Completed, 1);
  EXPECT_FALSE(View.Busy());
  View.SetProgress(30);  // ignored while idle
  // The ignored SetProgress left the two earlier frames untouched.
  EXPECT_EQ(Record.Frames.size(), 2u);
}

TEST(TransitionView, StopDuringAThreadedRunWaitsAndFiresNothing) {
  TWatchdog Watchdog(30s);
  TFakeTransitionView View;
  PaintOld(View, 50, 40);
  TRecorder Record;
  Record.Attach(View);
  // Step 1 with a 5 ms delay gives up to 100 frames spread over time, which leaves room to stop
  // the run partway.
  View.Delay = 5;
  View.SetStep(1);
  View.Style = 5;
  View.SetPicture(Solid(50, 40, kNew));
  View.Execute();
  ASSERT_TRUE(View.RunUntil([&] { return Record.Frames.size() >= 10; }));
  View.Execute();  // ignored while busy
  // Busy is false right after Stop, so Stop returns only once the run has ended.
  View.Stop();
  EXPECT_FALSE(View.Busy());
  EXPECT_EQ(Record.Completed, 0);
  const int Last = Record.Frames.back();
  EXPECT_GT(Last, 0);
  EXPECT_LT(Last, 100);
  // The control keeps the last frame: the wipe's left part is new.
  const int New = CountPixels(View.Screen(), kNew);
  // Style 5 wipes from the left: at Last percent, MulDiv(50, Last, 100) columns over all 40 rows
  // are new; for example Last 20 gives 10 columns, or 400 pixels.
  EXPECT_EQ(New, MulDiv(50, Last, 100) * 40);
  // Nothing arrives later either.
  View.RunUntil([] { return false; }, 50ms);
  EXPECT_EQ(Record.Completed, 0);
}

TEST(TransitionView, StopFromAFrameHandlerAndDestroyWhileRunning) {
  TWatchdog Watchdog(30s);
  {
    TFakeTransitionView View;
    TRecorder Record;
    Record.Attach(View);
    // This replaces the OnProgress set by Attach; the recorder's OnComplete stays in place.
    View.OnProgress = [&](TCustomTransitionView& V) {
      Record.Frames.push_back(V.Progress());
      if (V.Progress() == 20) V.Stop();  // from inside the frame the worker waits for
    };
    View.Delay = 1;
    View.SetPicture(Solid(20, 20, kNew));
    View.Execute();
    ASSERT_TRUE(View.RunUntil([&] { return !View.Busy(); }));
    // The frame that called Stop is the last one recorded, and no completion follows.
    EXPECT_EQ(Record.Frames.back(), 20);
    EXPECT_EQ(Record.Completed, 0);
  }
  // Processing for 0, 1 or 2 ms in turn changes where the worker is when the view is destroyed.
  for (int Round = 0; Round < 20; ++Round) {
    int Completed = 0;
    {
      TFakeTransitionView View;
      View.OnComplete = [&](TCustomTransitionView&) { ++Completed; };
      View.Delay = 0;
      View.SetPicture(Solid(20, 20, kNew));
      View.Execute();
      View.RunUntil([] { return false; }, std::chrono::milliseconds(Round % 3));
    }  // destroyed while the worker may be anywhere in its loop
    // Destruction may come before or after completion; the check accepts either but rejects a
    // second completion.
    EXPECT_LE(Completed, 1);
  }
}

TEST(TransitionView, PlacementOfThePicture) {
  TFakeTransitionView View;
  // With auto-size off the control keeps its 100 by 80 size instead of taking the picture's size.
  View.SetAutoSize(false);
  View.Resized(100, 80);
  View.SetCenter(true);
  View.SetPicture(Solid(105, 20, kNew));
  View.Threaded = false;
  View.Delay = 0;
  View.Execute();
  // Centring: (100 - 105) / 2 truncates to -2, so the right edge is -2 + 105 = 103; vertically (80
  // - 20) / 2 = 30, so the picture spans rows 30 to 50.
  EXPECT_EQ(View.PicRect(), (TRect{-2, 30, 103, 50}));  // 2 columns cut at the left, 3 at the right
  View.PaintNow();
  // Masking with 0xFFFFFF compares only the colour bytes; row 30 is the picture's top row, and row
  // 29 above it still shows the control's colour.
  EXPECT_EQ(View.Buffer().Pixel(0, 30) & 0xFFFFFF, kNew);
  EXPECT_EQ(View.Buffer().Pixel(0, 29) & 0xFFFFFF, View.Color & 0xFFFFFF);

  TFakeTransitionView Fine;
  Fine.SetAutoSize(false);
  Fine.Resized(1024, 768);
  Fine.SetStretch(true);
  Fine.SetStretchFine(true);
  Fine.Color = kOld;
  Fine.SetPicture(Solid(300, 200, kNew));
  Fine.Threaded = false;
  Fine.Delay = 0;
  Fine.Execute();
  Fine.PaintNow();
  // 300 by 200 fills the width, 1024 * 200 / 300 is about 683 rows, so 42 rows above and 42 + 683
  // = 725; the 480 by 640 portrait fills the height, 576 columns wide, from (1024 - 576) / 2 = 224
  // to 800.
  EXPECT_EQ(ProportionalRect({0, 0, 300, 200}, {0, 0, 1024, 768}), (TRect{0, 42, 1024, 725}));
  EXPECT_EQ(ProportionalRect({0, 0, 480, 640}, {0, 0, 1024, 768}), (TRect{224, 0, 800, 768}));
  // The fine-stretched picture covers exactly the proportional rectangle: 1024 columns times 683
  // rows.
  EXPECT_EQ(CountPixels(Fine.Buffer(), kNew), 1024 * (725 - 42));
  EXPECT_EQ(Fine.Buffer().Pixel(0, 41) & 0xFFFFFF, kOld);
}

TEST(TransitionView, TiledBackground) {
  // Each tile pixel encodes its own coordinates, so every canvas pixel can be traced back to tile
  // position (X % 64, Y % 64); 100 is not a multiple of 64, so (99, 99) falls in a clipped tile.
  TBitmap Tile(64, 64);
  for (int32_t Y = 0; Y < 64; ++Y)
    for (int32_t X = 0; X < 64; ++X) Tile.SetPixel(X, Y, RGBPixel(static_cast<uint8_t>(X), static_cast<uint8_t>(Y), 7));
  TBitmap Canvas(100, 100);
  Canvas.Fill(0);
  TileGraphic(Canvas, {0, 0, 100, 100}, Tile);
  for (auto [X, Y] : {std::pair{0, 0}, {64, 0}, {0, 64}, {64, 64}, {99, 99}})
    EXPECT_EQ(Canvas.Pixel(X, Y), Tile.Pixel(X % 64, Y % 64)) << X << "," << Y;
}

TEST(TransitionView, TransitionStartsFromWhatWasLastPainted) {
  TFakeTransitionView View;
  PaintOld(View, 30, 30);
  View.Color = RGBPixel(0, 255, 0);  // changed but not painted
  View.SetManual(true);
  View.Style = 5;
  View.SetPicture(Solid(30, 30, kNew));
  View.Execute();
  View.SetProgress(10);
  // The frame starts from the painted kOld screen, not from the Color that was set but never
  // painted.
  EXPECT_EQ(CountPixels(View.Screen(), RGBPixel(0, 255, 0)), 0);
  EXPECT_GT(CountPixels(View.Screen(), kOld), 0);
}

TEST(TransitionView, OnlyTheChangedAreaIsInvalidated) {
  TFakeTransitionView View;
  View.SetManual(true);
  View.Style = 5;  // wipe from the left
  View.SetPicture(Solid(100, 50, kNew));
  View.Execute();
  View.Invalidated.clear();
  View.SetProgress(30);
  // At 30 percent on a 100-wide wipe, only the first 30 columns changed.
  EXPECT_EQ(View.Invalidated, (std::vector<TRect>{{0, 0, 30, 50}}));
  View.Invalidated.clear();
  View.SetProgress(20);  // showing less: the whole picture first
  // After the full-picture rectangle comes the new 20-column area.
  EXPECT_EQ(View.Invalidated, (std::vector<TRect>{{0, 0, 100, 50}, {0, 0, 20, 50}}));
  View.Style = 200;  // beyond the styles: no invalidation at all
  View.Invalidated.clear();
  View.SetProgress(40);
  EXPECT_TRUE(View.Invalidated.empty());
}

}  // namespace
}  // namespace kinora
