// The transition control as a widget: a threaded transition driven by the
// toolkit's event loop reaches the screen, and stopping it mid-way neither
// hangs nor completes.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "support/Bitmaps.h"
#include "support/ProcessUntil.h"
#include "transitions/TransitionView.h"

namespace kinora {
namespace {

constexpr TPixel kNew = RGBPixel(255, 0, 0);

using test::ProcessFor;
using test::ProcessUntil;
using test::Solid;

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
    ProcessFor(50);
    EXPECT_EQ(Completed, 0);
    View.Execute();
    ProcessUntil([&] { return View.Progress() >= 5; });
  }  // destroyed during its second run
  ProcessFor(50);
  EXPECT_EQ(Completed, 0);
}

// A paint shows exactly the composed client area, whether the screen bitmap
// is drawn as it is (it covers the control) or through the buffer (a
// smaller picture on the control's colour), for the whole control and for
// the parts a frame invalidates.
TEST(TransitionWidget, PaintsShowTheComposedClientArea) {
  struct TCase {
    const char* Name;
    int32_t PictureW, PictureH;
  };
  for (const TCase& C : {TCase{"covering", 160, 120}, TCase{"centred", 100, 60}}) {
    SCOPED_TRACE(C.Name);
    QWidget Window;
    Window.resize(160, 120);
    TTransitionView View(&Window);
    View.SetAutoSize(false);
    View.SetCenter(true);
    View.setGeometry(0, 0, 160, 120);
    View.Color = RGBPixel(0, 0, 255);
    View.Style = 51;
    Window.show();
    View.SetPicture(Solid(C.PictureW, C.PictureH, kNew));
    View.SetManual(true);
    View.Execute();
    for (int Progress : {30, 60}) {
      View.SetProgress(Progress);
      const QImage Shown = View.grab().toImage();
      View.Paint();
      const TBitmap& Expected = View.Buffer();
      int Different = 0;
      for (int Y = 0; Y < 120; ++Y)
        for (int X = 0; X < 160; ++X) Different += (Shown.pixel(X, Y) & 0xFFFFFF) != (Expected.Pixel(X, Y) & 0xFFFFFF);
      EXPECT_EQ(Different, 0) << "at progress " << Progress;
    }
  }
}

}  // namespace
}  // namespace kinora
