// The OpenGL clip surface on a private virtual X server (Xvfb, whose GLX is
// Mesa's software renderer): when GL video is chosen, and a clip played
// through a bare engine handle, read back from the X server's screen.
//
// The program starts its own Xvfb before the toolkit; run with
// --print-gl-video-works it only prints what GlVideoWorks() says in the
// environment it was given, so each platform setting gets a fresh process
// (the answer is computed once per process).

#include <gtest/gtest.h>
#include <mpv/client.h>

#include <QApplication>
#include <QWidget>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "e2e/XServer.h"
#include "media/mpv/MpvGlSurface.h"
#include "media/mpv/MpvSurface.h"
#include "media/mpv/MpvSwSurface.h"
#include "support/EnvGuard.h"
#include "support/Files.h"
#include "support/Process.h"
#include "support/ProcessUntil.h"
#include "support/ScratchFolder.h"

namespace kinora {
namespace {

e2e::TXServer* GServer = nullptr;
std::string GSelf;  // this program, run again as a probe

constexpr int32_t kTop = 0x20c040;     // the clip's upper half
constexpr int32_t kBottom = 0xc04020;  // and its lower half
constexpr int kClipWidth = 320;
constexpr int kClipHeight = 240;

bool Near(uint32_t Pixel, uint32_t Colour, int Tolerance = 16) {
  for (int Shift : {0, 8, 16}) {
    const int A = (Pixel >> Shift) & 0xFF, B = (Colour >> Shift) & 0xFF;
    if (std::abs(A - B) > Tolerance) return false;
  }
  return true;
}

std::string Hex(uint32_t Pixel) {
  char Text[16];
  std::snprintf(Text, sizeof Text, "%06x", Pixel);
  return Text;
}

// ---------------------------------------------------------------------------

struct TProbeCase {
  const char* Name;
  std::map<std::string, std::string> Env;
  const char* Argument;  // for the child after --print-gl-video-works
  bool Expected;
};

TEST(GlVideoWorks, TrueOnTheVirtualServer) {
  EXPECT_EQ(QGuiApplication::platformName(), "xcb");
  EXPECT_TRUE(GlVideoWorks());
}

// The virtual server's OpenGL is Mesa's CPU rasterizer: clips take the
// software surface unless OpenGL is asked for by name.
TEST(GlVideoWorks, OpenGlOnTheCpuIsTakenOnlyWhenAskedFor) {
  ASSERT_TRUE(GlVideoIsSoftware());
  struct TCase {
    std::optional<std::string> Choice;
    bool Gl;
  };
  for (const TCase& C : {TCase{std::nullopt, false}, TCase{"gl", true}, TCase{"sw", false}, TCase{"other", false}}) {
    SCOPED_TRACE(C.Choice.value_or("(unset)"));
    test::TEnvGuard Choice("KINORA_VIDEO_OUTPUT", C.Choice);
    QWidget Parent;
    std::unique_ptr<TMpvSurface> Surface = MakeMpvSurface(&Parent);
    EXPECT_EQ(dynamic_cast<TMpvGlSurface*>(Surface.get()) != nullptr, C.Gl);
    EXPECT_EQ(dynamic_cast<TMpvSwSurface*>(Surface.get()) != nullptr, !C.Gl);
  }
}

TEST(GlVideoWorks, DependsOnPlatformIntegrationAndShareGroup) {
  const TProbeCase Cases[] = {
      {"xcb with GLX", {}, "share", true},
      {"xcb without GL integration", {{"QT_XCB_GL_INTEGRATION", "none"}}, "share", false},
      {"offscreen platform", {{"QT_QPA_PLATFORM", "offscreen"}}, "share", false},
      {"no global share group", {}, "noshare", false},
  };
  for (const TProbeCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    test::TScratchFolder Scratch;
    std::map<std::string, std::string> Env = GServer->Environment();
    Env["QT_QPA_PLATFORM"] = "xcb";
    for (const auto& [Name, Value] : Case.Env) Env[Name] = Value;
    const int Exit = test::RunCommand({GSelf, "--print-gl-video-works", Case.Argument}, Env, 20000, Scratch / "out");
    ASSERT_EQ(Exit, 0) << test::ReadFile(Scratch / "out");
    // The toolkit's warnings share the output.
    const std::string Output = test::ReadFile(Scratch / "out");
    EXPECT_NE(Output.find(Case.Expected ? "gl-video-works=1\n" : "gl-video-works=0\n"), std::string::npos) << Output;
  }
}

// ---------------------------------------------------------------------------

// A bare engine handle with the options the clip controls use for video,
// looping its clip so that it plays as long as a test needs.
class TEngine {
 public:
  TEngine() {
    std::setlocale(LC_NUMERIC, "C");
    FHandle = mpv_create();
    for (const auto& [Name, Value] : {std::pair{"config", "no"},
                                      {"terminal", "no"},
                                      {"vo", "libmpv"},
                                      {"ao", "null"},
                                      {"hwdec", "no"},
                                      {"loop-file", "inf"}})
      mpv_set_option_string(FHandle, Name, Value);
    if (mpv_initialize(FHandle) < 0) ADD_FAILURE() << "mpv_initialize failed";
  }
  ~TEngine() { mpv_terminate_destroy(FHandle); }
  mpv_handle* Handle() const { return FHandle; }

  void Load(const std::string& Path) {
    const char* Command[] = {"loadfile", Path.c_str(), nullptr};
    ASSERT_EQ(mpv_command(FHandle, Command), 0);
  }
  void SetPause(bool Paused) { mpv_set_property_string(FHandle, "pause", Paused ? "yes" : "no"); }
  // Its events are not looked at, only kept from piling up.
  void Drain() {
    while (mpv_wait_event(FHandle, 0)->event_id != MPV_EVENT_NONE) {
    }
  }

 private:
  mpv_handle* FHandle = nullptr;
};

class GlSurface : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FScratch = new test::TScratchFolder;
    FClip = *FScratch / "halves.mkv";
    const std::string Halves = "color=c=0x" + Hex(kTop) + ":s=320x120:d=1:r=25[a];color=c=0x" + Hex(kBottom) +
                               ":s=320x120:d=1:r=25[b];[a][b]vstack,format=yuv420p";
    ASSERT_EQ(
        test::RunCommand(
            {"ffmpeg", "-v", "error", "-y", "-filter_complex", Halves, "-c:v", "mpeg4", "-q:v", "2", FClip}, {}, 60000),
        0);
  }
  static void TearDownTestSuite() {
    delete FScratch;
    FScratch = nullptr;
  }

  void SetUp() override { MakeWindowAndSurface(); }

  void MakeWindowAndSurface() {
    FWindow = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    FWindow->setGeometry(0, 0, kClipWidth, kClipHeight);
    FSurface = MakeGlSurface(FWindow.get());
    FSurface->Widget()->setGeometry(0, 0, kClipWidth, kClipHeight);
    // Hidden until the clip plays, as the player keeps its clip panel.
    FSurface->Widget()->hide();
  }

  // Attaches Engine, loads the clip and waits for a frame while the widget
  // is still hidden.
  void StartClip(TEngine& Engine) {
    ASSERT_TRUE(FSurface->Attach(Engine.Handle()));
    Engine.Load(FClip);
    ASSERT_TRUE(WaitForFrames(Engine, 1));
  }

  bool WaitForFrames(TEngine& Engine, uint64_t Count) {
    return test::ProcessUntil(
        [&] {
          Engine.Drain();
          return FSurface->FramesDrawn() >= Count;
        },
        10000);
  }

  void Show() {
    FSurface->Widget()->show();
    FWindow->show();
  }

  // The screen's pixel at a point of the window.
  uint32_t ScreenAt(int X, int Y) {
    const QPoint P = FWindow->mapToGlobal(QPoint(X, Y));
    return GServer->PixelAt(P.x(), P.y());
  }

  // Waits until the screen shows Colour at (X, Y); false with the last pixel
  // seen in Seen.
  bool WaitForScreen(TEngine& Engine, int X, int Y, uint32_t Colour, uint32_t& Seen) {
    return test::ProcessUntil(
        [&] {
          Engine.Drain();
          Seen = ScreenAt(X, Y);
          return Near(Seen, Colour);
        },
        10000);
  }

  static inline test::TScratchFolder* FScratch = nullptr;
  static inline std::string FClip;
  std::unique_ptr<QWidget> FWindow;
  std::unique_ptr<TMpvSurface> FSurface;
};

TEST_F(GlSurface, DrawsFramesWhileHiddenAndTheClipUprightOnScreen) {
  TEngine Engine;
  StartClip(Engine);
  EXPECT_FALSE(FSurface->Widget()->isVisible());
  Show();
  uint32_t Seen = 0;
  EXPECT_TRUE(WaitForScreen(Engine, kClipWidth / 2, kClipHeight / 4, kTop, Seen)) << Hex(Seen);
  EXPECT_TRUE(Near(ScreenAt(kClipWidth / 2, kClipHeight * 3 / 4), kBottom)) << Hex(ScreenAt(160, 180));
  EXPECT_TRUE(Near(ScreenAt(4, 4), kTop)) << Hex(ScreenAt(4, 4));
  EXPECT_TRUE(Near(ScreenAt(kClipWidth - 4, kClipHeight - 4), kBottom)) << Hex(ScreenAt(316, 236));
  const uint64_t Before = FSurface->FramesDrawn();
  EXPECT_TRUE(WaitForFrames(Engine, Before + 10)) << "frames stopped at " << FSurface->FramesDrawn();
  FSurface->Detach();
}

// A paused clip sends no new frame: a resized widget must get the frame
// rendered anew at its size, the picture kept in its aspect with black bars
// beside it, not the old frame stretched.
TEST_F(GlSurface, RendersAPausedFrameAgainAtTheNewSize) {
  TEngine Engine;
  StartClip(Engine);
  Show();
  uint32_t Seen = 0;
  ASSERT_TRUE(WaitForScreen(Engine, kClipWidth / 2, kClipHeight / 4, kTop, Seen)) << Hex(Seen);
  Engine.SetPause(true);
  test::ProcessFor(300);
  const int Wide = kClipWidth * 2;
  FWindow->resize(Wide, kClipHeight);
  FSurface->Widget()->resize(Wide, kClipHeight);
  EXPECT_TRUE(WaitForScreen(Engine, 8, kClipHeight / 4, 0x000000, Seen)) << "left bar: " << Hex(Seen);
  EXPECT_TRUE(Near(ScreenAt(Wide - 8, kClipHeight * 3 / 4), 0x000000)) << Hex(ScreenAt(Wide - 8, 180));
  EXPECT_TRUE(Near(ScreenAt(Wide / 2, kClipHeight / 4), kTop)) << Hex(ScreenAt(Wide / 2, 60));
  EXPECT_TRUE(Near(ScreenAt(Wide / 2, kClipHeight * 3 / 4), kBottom)) << Hex(ScreenAt(Wide / 2, 180));
  FSurface->Detach();
}

TEST_F(GlSurface, AttachesTwiceAndDrawsNothingAfterDetach) {
  Show();
  for (int Round = 0; Round < 2; ++Round) {
    SCOPED_TRACE(Round);
    TEngine Engine;
    StartClip(Engine);
    uint32_t Seen = 0;
    EXPECT_TRUE(WaitForScreen(Engine, kClipWidth / 2, kClipHeight / 4, kTop, Seen)) << Hex(Seen);
    FSurface->Detach();
    FSurface->Detach();  // a second one does nothing
    const uint64_t Frames = FSurface->FramesDrawn();
    test::ProcessFor(300);
    Engine.Drain();
    EXPECT_EQ(FSurface->FramesDrawn(), Frames);
    // The widget forgets the freed frame and shows black.
    EXPECT_TRUE(WaitForScreen(Engine, kClipWidth / 2, kClipHeight / 4, 0x000000, Seen)) << Hex(Seen);
  }
}

TEST_F(GlSurface, CannotAttachWithoutHandle) {
  EXPECT_FALSE(FSurface->Attach(nullptr));
  EXPECT_EQ(FSurface->FramesDrawn(), 0u);
  FSurface->Detach();
}

// Whatever goes first while the clip plays, nothing is drawn with freed
// state and the engine shuts down.
TEST_F(GlSurface, IsDestroyedWhilePlaying) {
  enum class TFirst { Surface, Window };
  for (TFirst First : {TFirst::Surface, TFirst::Window}) {
    SCOPED_TRACE(First == TFirst::Surface ? "surface first" : "window first");
    if (!FWindow) MakeWindowAndSurface();
    auto Engine = std::make_unique<TEngine>();
    StartClip(*Engine);
    Show();
    // Updates are queued now, some not yet served when the surface goes.
    ASSERT_TRUE(WaitForFrames(*Engine, FSurface->FramesDrawn() + 3));
    if (First == TFirst::Window) {
      FWindow.reset();
      test::ProcessFor(100);
      Engine->Drain();
    }
    FSurface.reset();
    test::ProcessFor(200);
    Engine.reset();
    FWindow.reset();
    test::ProcessFor(100);
  }
}

}  // namespace
}  // namespace kinora

namespace {

// The child mode: what GlVideoWorks() says in this process's environment.
int PrintGlVideoWorks(bool ShareGroup) {
  if (ShareGroup) QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  int Argc = 1;
  char Name[] = "probe";
  char* Argv[] = {Name, nullptr};
  QApplication App(Argc, Argv);
  std::printf("gl-video-works=%d\n", kinora::GlVideoWorks() ? 1 : 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--print-gl-video-works") == 0)
    return PrintGlVideoWorks(std::strcmp(argv[2], "share") == 0);
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  char Self[4096] = {};
  if (::readlink("/proc/self/exe", Self, sizeof Self - 1) <= 0) return 2;
  kinora::GSelf = Self;
  kinora::test::TScratchFolder Scratch;
  kinora::e2e::TXServer Server(800, 600, Scratch.Path());
  kinora::GServer = &Server;
  for (const auto& [Name, Value] : Server.Environment()) ::setenv(Name.c_str(), Value.c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  ::unsetenv("QT_XCB_GL_INTEGRATION");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  int ToolkitArgc = 1;
  char* ToolkitArgv[] = {argv[0], nullptr};
  int Result = 0;
  {
    QApplication App(ToolkitArgc, ToolkitArgv);
    Result = RUN_ALL_TESTS();
  }
  kinora::GServer = nullptr;
  return Result;
}
