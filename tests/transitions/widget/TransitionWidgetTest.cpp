// The transition control as a widget: a threaded transition driven by the
// toolkit's event loop reaches the screen, and stopping it mid-way neither
// hangs nor completes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include "transitions/TransitionView.h"

namespace kinora {
namespace {

constexpr TPixel kNew = RGBPixel(255, 0, 0);

TBitmap Solid(int32_t W, int32_t H, TPixel Color) {
  TBitmap B(W, H);
  B.Fill(Color);
  return B;
}

// Runs the event loop until Done() or a time limit.
template <typename TPred>
bool ProcessUntil(TPred Done, int Milliseconds = 10000) {
  QElapsedTimer Timer;
  Timer.start();
  while (!Done() && Timer.elapsed() < Milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return Done();
}

TEST(TransitionWidget, ThreadedTransitionReachesTheScreen) {
  QWidget Window;
  Window.resize(160, 120);
  TTransitionView View(&Window);
  View.Color = RGBPixel(0, 0, 0);
  View.Delay = 2;
  View.Style = 51;
  int Completed = 0, Frames = 0;
  View.OnComplete = [&](TCustomTransitionView&) { ++Completed; };
  View.OnProgress = [&](TCustomTransitionView&) { ++Frames; };
  Window.show();
  View.SetPicture(Solid(160, 120, kNew));  // the control takes the picture's size
  EXPECT_EQ(View.width(), 160);
  View.Execute();
  ASSERT_TRUE(ProcessUntil([&] { return Completed > 0; }));
  EXPECT_EQ(Frames, 25);
  const QImage Shown = View.grab().toImage();
  EXPECT_EQ(Shown.pixel(0, 0) & 0xFFFFFF, kNew);
  EXPECT_EQ(Shown.pixel(159, 119) & 0xFFFFFF, kNew);
}

TEST(TransitionWidget, StopMidWayAndDestroyWhileRunning) {
  QWidget Window;
  int Completed = 0;
  {
    TTransitionView View(&Window);
    View.Delay = 5;
    View.SetStep(1);
    View.OnComplete = [&](TCustomTransitionView&) { ++Completed; };
    Window.show();
    View.SetPicture(Solid(64, 64, kNew));
    View.Execute();
    ASSERT_TRUE(ProcessUntil([&] { return View.Progress() >= 10; }));
    View.Stop();
    EXPECT_FALSE(View.Busy());
    ProcessUntil([] { return false; }, 50);
    EXPECT_EQ(Completed, 0);
    View.Execute();
    ProcessUntil([&] { return View.Progress() >= 5; });
  }  // destroyed during its second run
  ProcessUntil([] { return false; }, 50);
  EXPECT_EQ(Completed, 0);
}

}  // namespace
}  // namespace kinora

int main(int argc, char** argv) {
  // No display needed: the widget paints into the offscreen platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
