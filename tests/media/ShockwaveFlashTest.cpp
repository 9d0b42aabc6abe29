// The animation control on the toolkit: loading and its ready state, the
// frame clock moving CurrentFrame, Stop and GotoFrame, what it paints and
// how it treats the mouse.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <vector>

#include "SwfTestFile.h"
#include "media/ShockwaveFlash.h"
#include "support/Files.h"
#include "support/ProcessUntil.h"
#include "support/ScratchFolder.h"

namespace kinora {
namespace {

using test::ProcessFor;
using test::ProcessUntil;

// Each test gets its own scratch folder. Write puts movie bytes there and returns the full path,
// which tests pass to SetMovie and compare with Movie().
class ShockwaveFlash : public testing::Test {
 protected:
  std::string Write(const std::string& Name, const std::vector<uint8_t>& Bytes) {
    const std::string Path = FFolder / Name;
    test::WriteBytes(Path, Bytes);
    return Path;
  }
  // Counts the reports of each state.
  void Watch(TShockwaveFlash& Flash) {
    // Reports keeps every state in the order it was reported, and tests compare the whole vector,
    // so a repeated report of 4 would fail just as a missing one would.
    Flash.OnReadyStateChange = [this](int32_t State) { Reports.push_back(State); };
    Flash.OnError = [this](const std::string& Message) { Errors.push_back(Message); };
  }

  // As fixture members these outlive every control made in a test body, so the callbacks that
  // Watch installs never write into destroyed vectors.
  test::TScratchFolder FFolder;
  std::vector<int32_t> Reports;
  std::vector<std::string> Errors;
};

TEST_F(ShockwaveFlash, ReportsCompleteOnceThroughTheEventLoop) {
  TShockwaveFlash Flash;
  Watch(Flash);
  Flash.SetMovie(Write("square.swf", test::SquareMovie(5, 60)));
  // The ready state is already 4 when SetMovie returns, but its report comes only through the
  // event loop that ProcessFor runs.
  EXPECT_TRUE(Reports.empty());  // not from inside SetMovie
  EXPECT_EQ(Flash.ReadyState(), 4);
  ProcessFor(200);
  EXPECT_EQ(Reports, std::vector<int32_t>{4});
  EXPECT_EQ(Flash.Error(), "");
  EXPECT_EQ(Flash.TotalFrames(), 5);
  EXPECT_EQ(Flash.Movie(), FFolder / "square.swf");
}

TEST_F(ShockwaveFlash, OnlyTheLastOfTwoQuickLoadsIsReported) {
  TShockwaveFlash Flash;
  Watch(Flash);
  Flash.SetMovie(Write("first.swf", test::SquareMovie(5, 60)));
  // No event loop runs between the two loads, yet a single report arrives, and TotalFrames of 7
  // shows it belongs to the second file.
  Flash.SetMovie(Write("second.swf", test::SquareMovie(7, 60)));
  ProcessFor(200);
  EXPECT_EQ(Reports, std::vector<int32_t>{4});
  EXPECT_EQ(Flash.TotalFrames(), 7);
}

TEST_F(ShockwaveFlash, FilesThatCannotBeLoaded) {
  std::vector<uint8_t> Truncated = test::SquareMovie(5, 60);
  // Tag always writes the long header, 2 code bytes and a 4-byte size, so an empty tag takes 6
  // bytes; cutting 12 drops the End tag and the last ShowFrame while the header still claims the
  // full length.
  Truncated.resize(Truncated.size() - 12);
  // Each case gives the ready state after the failed load and the number of OnError calls; every
  // case leaves Error() non-empty and sends no ready-state report, even the truncated one that
  // stops at state 3.
  const struct {
    const char* Name;
    std::string Path;
    int32_t State;
    size_t ErrorReports;
  } Cases[] = {
      {"missing", FFolder / "none.swf", 0, 1},
      {"garbage", Write("garbage.swf", std::vector<uint8_t>(300, 0x5A)), 0, 1},
      {"empty", Write("empty.swf", {}), 0, 1},
      {"a folder", FFolder.Path(), 0, 1},
      // Damaged after the header: it plays what could be read.
      {"truncated", Write("truncated.swf", Truncated), 3, 0},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Reports.clear();
    Errors.clear();
    TShockwaveFlash Flash;
    Watch(Flash);
    Flash.SetMovie(Case.Path);
    EXPECT_TRUE(Errors.empty());  // not from inside SetMovie
    ProcessFor(100);
    EXPECT_TRUE(Reports.empty());
    EXPECT_EQ(Errors.size(), Case.ErrorReports);
    EXPECT_NE(Flash.Error(), "");
    EXPECT_EQ(Flash.ReadyState(), Case.State);
  }
}

// A package keeps its movies among other data: the control reads the
// movie's own bytes where they lie.
TEST_F(ShockwaveFlash, LoadsAMovieFromAStretchOfAFile) {
  const std::vector<uint8_t> Movie = test::SquareMovie(9, 60);
  std::vector<uint8_t> Package(1000, 0xEE);
  Package.insert(Package.end(), Movie.begin(), Movie.end());
  Package.resize(Package.size() + 500, 0xEE);
  const std::string Path = Write("package.bin", Package);

  TShockwaveFlash Flash;
  Watch(Flash);
  // The range starts at byte 1000, right after the 0xEE filler, and covers exactly the movie's
  // bytes; its given name becomes Movie() in place of the package's path.
  Flash.SetMovie(TMediaSource::Range(Path, 1000, Movie.size(), "square.swf"));
  ProcessFor(100);
  EXPECT_EQ(Reports, std::vector<int32_t>{4});
  EXPECT_EQ(Flash.TotalFrames(), 9);
  EXPECT_EQ(Flash.Movie(), "square.swf");

  // A range that starts anywhere else is no movie; one past the end of the
  // file, or a web address, cannot be loaded either.
  for (const TMediaSource& Source : {TMediaSource::Range(Path, 999, Movie.size(), "off.swf"),
                                     TMediaSource::Range(Path, Package.size() + 10, 100, "past.swf"),
                                     TMediaSource::Address("http://127.0.0.1:9/movie.swf")}) {
    SCOPED_TRACE(Source.Name + Source.Path);
    Reports.clear();
    Errors.clear();
    // The same control is reused, so each failed load also drops the nine-frame movie loaded
    // before it, and TotalFrames falls to 0.
    Flash.SetMovie(Source);
    ProcessFor(100);
    EXPECT_TRUE(Reports.empty());
    EXPECT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Flash.TotalFrames(), 0);
  }
}

TEST_F(ShockwaveFlash, CurrentFrameGrowsAndDropsWhenItLoops) {
  TShockwaveFlash Flash;
  Flash.SetMovie(Write("loop.swf", test::SquareMovie(5, 60)));
  // Only changes are recorded, so eight entries from a five-frame movie (0 to 4) must include a
  // wrap back to 0.
  std::vector<int32_t> Seen{Flash.CurrentFrame()};
  ProcessUntil([&] {
    if (Flash.CurrentFrame() != Seen.back()) Seen.push_back(Flash.CurrentFrame());
    return Seen.size() >= 8;
  });
  ASSERT_GE(Seen.size(), 8u);
  EXPECT_EQ(Seen.front(), 0);
  // Every change is one frame on, or back to 0 after the last frame.
  for (size_t I = 1; I < Seen.size(); ++I)
    EXPECT_TRUE(Seen[I] == Seen[I - 1] + 1 || (Seen[I - 1] == 4 && Seen[I] == 0)) << Seen[I - 1] << " -> " << Seen[I];
  EXPECT_NE(std::find(Seen.begin(), Seen.end(), 4), Seen.end());
}

TEST_F(ShockwaveFlash, AStopActionHaltsItAndPlayGoesOn) {
  TShockwaveFlash Flash;
  // The Stop action is written into frame 3, before that frame's ShowFrame tag.
  Flash.SetMovie(Write("stop.swf", test::SquareMovie(5, 60, {3})));
  ASSERT_TRUE(ProcessUntil([&] { return Flash.CurrentFrame() == 3; }));
  // At 60 frames a second, 150 ms is about nine frame periods, enough for the clock to move if it
  // were still running.
  ProcessFor(150);
  EXPECT_EQ(Flash.CurrentFrame(), 3);
  EXPECT_FALSE(Flash.Playing());
  Flash.Play();
  EXPECT_TRUE(ProcessUntil([&] { return Flash.CurrentFrame() == 4; }));
}

TEST_F(ShockwaveFlash, StopAndGotoFrame) {
  TShockwaveFlash Flash;
  Flash.SetMovie(Write("goto.swf", test::SquareMovie(50, 60)));
  ASSERT_TRUE(ProcessUntil([&] { return Flash.CurrentFrame() >= 2; }));
  Flash.Stop();
  const int32_t Stopped = Flash.CurrentFrame();
  ProcessFor(150);
  EXPECT_EQ(Flash.CurrentFrame(), Stopped);
  // GotoFrame takes effect at once, with no event loop in between, and works while stopped.
  Flash.GotoFrame(0);
  EXPECT_EQ(Flash.CurrentFrame(), 0);
  Flash.GotoFrame(30);
  EXPECT_EQ(Flash.CurrentFrame(), 30);
  Flash.Play();
  EXPECT_TRUE(ProcessUntil([&] { return Flash.CurrentFrame() > 30; }));
}

// Counts paint events so a test can tell whether the frame clock still asks for repaints.
class TCountingFlash : public TShockwaveFlash {
 public:
  int Paints = 0;

 protected:
  void paintEvent(QPaintEvent* Event) override {
    ++Paints;
    TShockwaveFlash::paintEvent(Event);
  }
};

TEST_F(ShockwaveFlash, AHaltedMovieIsNotRepainted) {
  TCountingFlash Flash;
  Flash.resize(100, 100);
  Flash.show();
  Flash.SetMovie(Write("halt.swf", test::SquareMovie(6, 60, {3})));
  ASSERT_TRUE(ProcessUntil([&] { return Flash.CurrentFrame() == 3; }));
  // Lets a repaint still pending from reaching frame 3 arrive before the count is taken.
  ProcessFor(50);
  EXPECT_GT(Flash.Paints, 0);
  const int Halted = Flash.Paints;
  ProcessFor(200);
  EXPECT_EQ(Flash.Paints, Halted);
  Flash.Play();
  EXPECT_TRUE(ProcessUntil([&] { return Flash.Paints > Halted; }));
}

TEST_F(ShockwaveFlash, TheClockRunsAtTheMoviesRate) {
  // At 4 frames a second nothing can move in the first 150 ms.
  TShockwaveFlash Slow;
  // At 4 frames a second each frame lasts 250 ms, more than the 150 ms waited.
  Slow.SetMovie(Write("slow.swf", test::SquareMovie(5, 4)));
  ProcessFor(150);
  EXPECT_EQ(Slow.CurrentFrame(), 0);
  EXPECT_TRUE(ProcessUntil([&] { return Slow.CurrentFrame() == 1; }, 3000));
}

TEST_F(ShockwaveFlash, PaintsTheMovieOverTheWholeControl) {
  QWidget Window;
  Window.resize(200, 100);
  TShockwaveFlash Flash(&Window);
  Flash.setGeometry(0, 0, 200, 100);
  Flash.SetMovie(Write("paint.swf", test::SquareMovie(5, 60)));
  // Stopping right after the load keeps the clock from moving between the grabs.
  Flash.Stop();
  Window.show();
  // The square covers (25..75, 25..75) % of the movie.
  QImage Shown = Flash.grab().toImage();
  EXPECT_EQ(Shown.pixel(100, 50) & 0xFFFFFF, 0xFF0000u);
  // The stage is 2000 twips square and the square spans 500 to 1500. In the 200x100 control, x 55
  // is 27.5% across, inside the square only if the movie is stretched over the full width; centred
  // at its own aspect it would fall outside.
  EXPECT_EQ(Shown.pixel(55, 30) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Shown.pixel(45, 50) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(Shown.pixel(100, 10) & 0xFFFFFF, 0xFFFFFFu);
  Flash.SetBackgroundColor(0xFF0000);  // blue, stored as 0x00BBGGRR
  Shown = Flash.grab().toImage();
  EXPECT_EQ(Shown.pixel(100, 10) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(Shown.pixel(100, 50) & 0xFFFFFF, 0xFF0000u);
  // Minus one brings back the movie's own white background.
  Flash.SetBackgroundColor(-1);
  EXPECT_EQ(Flash.grab().toImage().pixel(100, 10) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(ShockwaveFlash, MouseAndMenu) {
  TShockwaveFlash Flash;
  // Whatever the menu setting, the widget's context-menu policy stays NoContextMenu.
  for (const bool Menu : {true, false}) {
    Flash.SetMenu(Menu);
    EXPECT_EQ(Flash.Menu(), Menu);
    EXPECT_EQ(Flash.contextMenuPolicy(), Qt::NoContextMenu);
  }
  EXPECT_FALSE(Flash.testAttribute(Qt::WA_TransparentForMouseEvents));
  // Refusing the mouse makes the control transparent to mouse events, and allowing it again clears
  // that.
  Flash.SetMouseAllowed(false);
  EXPECT_TRUE(Flash.testAttribute(Qt::WA_TransparentForMouseEvents));
  Flash.SetMouseAllowed(true);
  EXPECT_FALSE(Flash.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(ShockwaveFlash, UnloadingStopsTheClock) {
  TShockwaveFlash Flash;
  Flash.SetMovie(Write("unload.swf", test::SquareMovie(5, 60)));
  // An empty path unloads the movie; Play and GotoFrame(3) then find nothing to act on, so
  // CurrentFrame stays 0 even after the event loop runs.
  Flash.SetMovie("");
  EXPECT_EQ(Flash.TotalFrames(), 0);
  EXPECT_EQ(Flash.CurrentFrame(), 0);
  EXPECT_EQ(Flash.ReadyState(), 0);
  Flash.Play();
  Flash.GotoFrame(3);
  ProcessFor(100);
  EXPECT_EQ(Flash.CurrentFrame(), 0);
}

}  // namespace
}  // namespace kinora
