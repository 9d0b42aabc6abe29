// Video clips, streaming clips and music in the real program on a virtual X
// server: clips made with ffmpeg and packed with the package tool, the
// screen read back, and the media engine's own log of what it loaded,
// played and ended (KINORA_MEDIA_LOG).

#include <fstream>
#include <sstream>

#include "PlayerFixture.h"
#include "support/Clips.h"

namespace kinora::e2e {
namespace {

constexpr uint32_t kGreen = 0x20C040, kBlue = 0x2040E0, kYellow = 0xE0E020, kRed = 0xD02020;

struct TLogLine {
  long long Ms = 0;
  std::string Instance, Event, Detail;
};

class ClipEndToEnd : public PlayerEndToEnd {
 protected:
  void SetUp() override {
    PlayerEndToEnd::SetUp();
    ExtraEnv["KINORA_MEDIA_LOG"] = MediaLog();
  }
  std::string MediaLog() const { return (Scratch / "media.log").string(); }

  // The engine's log lines of Instance (all when empty).
  std::vector<TLogLine> Lines(const std::string& Instance = "") const {
    std::vector<TLogLine> Result;
    std::ifstream In(MediaLog());
    for (std::string Line; std::getline(In, Line);) {
      std::istringstream Words(Line);
      TLogLine L;
      Words >> L.Ms >> L.Instance >> L.Event;
      std::getline(Words, L.Detail);
      if (!L.Detail.empty() && L.Detail[0] == ' ') L.Detail.erase(0, 1);
      if (Instance.empty() || L.Instance == Instance) Result.push_back(L);
    }
    return Result;
  }
  int Count(const std::string& Instance, const std::string& Event) const {
    int N = 0;
    for (const TLogLine& L : Lines(Instance)) N += L.Event == Event;
    return N;
  }

  // A clip made into the scratch folder; its name relative to it.
  std::string Clip(const std::string& Format, int W, int H, double Seconds, uint32_t Colour) {
    test::TClipOptions Options;
    Options.Width = W;
    Options.Height = H;
    Options.Seconds = Seconds;
    Options.Colour = static_cast<int32_t>(Colour);
    const std::string Path = test::MakeClip(Scratch.string(), Format, Options);
    return fs::path(Path).filename().string();
  }
  std::string Renamed(const std::string& Name, const std::string& NewName) {
    fs::rename(Scratch / Name, Scratch / NewName);
    return NewName;
  }

  static json Item(int Kind, const std::string& Source) {
    return {{"Kind", Kind}, {"Caption", ""}, {"Source", Source}, {"Width", 320}, {"Height", 240}};
  }
  static json Outside(int Kind, int Location, const std::string& FileName) {
    return {{"Kind", Kind}, {"Caption", ""}, {"Location", Location}, {"FileName", FileName}};
  }
};

// A picture, a video clip, a streaming clip and a picture: each clip shows at
// the place its display size gives, plays to its end, and the next item
// follows.
TEST_F(ClipEndToEnd, PicturesAndClipsFollowEachOther) {
  const std::string Red = JpegPicture("red.jpg", "0xD02020", kW, kH);
  const std::string Yellow = JpegPicture("yellow.jpg", "0xE0E020", kW, kH);
  const std::string Video = Clip("avi-mpeg4-mp3", 320, 240, 2.0, kGreen);
  const std::string Real = Clip("rm-rv10-ac3", 160, 128, 2.0, kBlue);
  json S = Show(json::array({Item(1, Red), Item(3, Video), Item(4, Real), Item(1, Yellow)}));
  S["ImageInterval"] = 1;
  S["TransitionStyles"] = json::array({1});
  S["MovieDisplaySize"] = 0;  // each clip at its own size, in the middle
  const TScreenPoint Before = X->Pointer();
  Start(MakePackage(S), {kCx, kCy}, kRed);

  const int64_t GreenAt = WaitForCentre(kGreen);
  ASSERT_GE(GreenAt, 0) << "the video clip did not appear; centre " << std::hex << X->PixelAt(kCx, kCy);
  // 320 x 240 in the middle of the screen: inside its edges the clip, outside
  // them the show's background.
  EXPECT_TRUE(ScreenAt(kCx - 156, kCy, kGreen));
  EXPECT_TRUE(ScreenAt(kCx + 155, kCy - 116, kGreen));
  EXPECT_TRUE(ScreenAt(kCx - 165, kCy, kBackRgb)) << std::hex << X->PixelAt(kCx - 165, kCy);
  EXPECT_TRUE(ScreenAt(kCx, kCy + 125, kBackRgb)) << std::hex << X->PixelAt(kCx, kCy + 125);

  const int64_t BlueAt = WaitForCentre(kBlue);
  EXPECT_EQ(Lines("video").at(0).Detail, "software") << "OpenGL on the CPU is not taken by default";
  ASSERT_GE(BlueAt, 0) << "the streaming clip did not appear; centre " << std::hex << X->PixelAt(kCx, kCy);
  EXPECT_TRUE(ScreenAt(kCx - 76, kCy, kBlue));
  EXPECT_TRUE(ScreenAt(kCx - 86, kCy, kBackRgb)) << std::hex << X->PixelAt(kCx - 86, kCy);
  // The video clip played to its end first.
  EXPECT_GE(BlueAt - GreenAt, 1500);

  ASSERT_GE(WaitForCentre(kYellow), 0) << "the last picture did not follow the clips";
  EXPECT_GE(Count("video", "loaded"), 1);
  EXPECT_GE(Count("real", "playing"), 1);
  for (const TLogLine& L : Lines()) {
    if (L.Event == "end") {
      EXPECT_EQ(L.Detail.rfind("eof", 0), 0u) << L.Instance << " " << L.Detail;
    }
  }
  for (const TLogLine& L : Lines("video")) {
    if (L.Event == "load" && L.Detail == Video)
      std::printf("video item: load to its first picture on screen %lld ms\n", static_cast<long long>(GreenAt - L.Ms));
  }
  X->Xdotool({"key", "Escape"});
  ExpectCleanEnd(Before);
}

// The clip's pictures through OpenGL (here Mesa's CPU rasterizer, which the
// program takes only when asked for by name) reach the screen the same way.
TEST_F(ClipEndToEnd, ClipPicturesThroughOpenGl) {
  ExtraEnv["KINORA_VIDEO_OUTPUT"] = "gl";
  const std::string Video = Clip("avi-mjpeg-mp3", 320, 240, 10.0, kGreen);
  json S = Show(json::array({Item(3, Video)}));
  S["MovieDisplaySize"] = 0;
  const TScreenPoint Before = X->Pointer();
  Start(MakePackage(S), {kCx, kCy}, kGreen);
  EXPECT_TRUE(ScreenAt(kCx - 156, kCy - 116, kGreen));
  EXPECT_TRUE(ScreenAt(kCx - 165, kCy, kBackRgb)) << std::hex << X->PixelAt(kCx - 165, kCy);
  ASSERT_EQ(Count("video", "surface"), 1);
  EXPECT_EQ(Lines("video").at(0).Detail, "opengl");
  X->Xdotool({"key", "Escape"});
  ExpectCleanEnd(Before);
}

// Keys, clicks and moves end the show while a clip plays, and the program
// leaves nothing behind.
TEST_F(ClipEndToEnd, InputEndsTheShowWhileAClipPlays) {
  const std::string Video = Clip("asf-wmv2-wmav2", 320, 240, 20.0, kGreen);
  const std::vector<std::vector<std::string>> Inputs = {
      {"key", "space"}, {"click", "1"}, {"mousemove_relative", "--", "-40", "-30"}};
  const std::string Program = MakePackage(Show(json::array({Item(3, Video)})));
  for (const auto& Input : Inputs) {
    SCOPED_TRACE(Input[0]);
    X->Xdotool({"mousemove", "100", "100"});
    Start(Program, {kCx, kCy}, kGreen);
    X->Xdotool(Input);
    ExpectCleanEnd({100, 100});
    Player.reset();
  }
}

// Clips that cannot be played are passed over, and the show goes on.
TEST_F(ClipEndToEnd, UnplayableClipsArePassedOver) {
  const std::string Yellow = JpegPicture("yellow.jpg", "0xE0E020", kW, kH);
  test::WriteFile((Scratch / "empty.avi").string(), "");
  test::WriteFile((Scratch / "garbage.wmv").string(), std::string(5000, 'x'));
  const std::string Whole = Clip("avi-mpeg4-mp3", 320, 240, 1.0, kGreen);
  const std::string Full = test::ReadFile((Scratch / Whole).string());
  test::WriteFile((Scratch / "truncated.avi").string(), Full.substr(0, 2000));
  json S = Show(json::array({
      Outside(3, -1, (Scratch / "missing.avi").string()),
      Outside(3, -1, (Scratch / "empty.avi").string()),
      Item(3, "garbage.wmv"),
      Item(4, "truncated.avi"),
      Outside(3, -5, "http://127.0.0.1:9/clip.avi"),
      Outside(4, -5, "file:///etc/passwd"),
      Item(1, Yellow),
  }));
  S["ImageInterval"] = 30;
  const TScreenPoint Before = X->Pointer();
  Start(MakePackage(S), {0, 0}, kBackRgb, /*WithProbe=*/false);
  EXPECT_GE(WaitForCentre(kYellow, 40000), 0) << "the show stopped at a clip that cannot play";
  std::string Log;
  for (const TLogLine& L : Lines()) Log += L.Instance + " " + L.Event + " " + L.Detail + "\n";
  // The missing outside file is dropped from the list when the package is
  // read; each of the others was tried and ended in an error.
  EXPECT_EQ(Count("", "load"), 5) << Log;
  for (const TLogLine& L : Lines()) {
    if (L.Event == "end") {
      EXPECT_EQ(L.Detail.rfind("error", 0), 0u) << L.Instance << " " << L.Detail;
    }
  }
  Player->Signal(SIGTERM);
  ExpectCleanEnd(Before);
}

// A Standard MIDI File of one half-second note.
std::string TinyMidi() {
  const unsigned char Bytes[] = {'M', 'T',  'h',  'd', 0,    0,    0,    6,  0, 0, 0, 1, 0, 96,  //
                                 'M', 'T',  'r',  'k', 0,    0,    0,    22,                     //
                                 0,   0xFF, 0x51, 3,   0x07, 0xA1, 0x20,                         // tempo: 0.5 s a beat
                                 0,   0xC0, 0,                                                   // piano
                                 0,   0x90, 60,   100,                                           // note on
                                 96,  0x80, 60,   64,                                            // a beat later, off
                                 0,   0xFF, 0x2F, 0};
  return std::string(reinterpret_cast<const char*>(Bytes), sizeof(Bytes));
}

// The music list plays in order, one piece after the other with the pause
// between them, beside a show that goes on.
TEST_F(ClipEndToEnd, MusicPiecesFollowInOrderWithTheirPause) {
  const std::string A = Renamed(Clip("wav", 0, 0, 1.0, 0), "a.wav");
  const std::string B = Renamed(Clip("mp3", 0, 0, 1.0, 0), "b.mp3");
  test::WriteFile((Scratch / "c.mid").string(), TinyMidi());
  json S = Show();
  S["MusicList"] =
      json::array({{{"Kind", 3}, {"Source", A}}, {{"Kind", 3}, {"Source", B}}, {{"Kind", 3}, {"Source", "c.mid"}}});
  S["MusicInterval"] = 1;
  S["MusicPlayOrder"] = 0;
  const TScreenPoint Before = X->Pointer();
  Start(MakePackage(S), {kCx, kCy}, kBackRgb);
  ASSERT_TRUE(WaitFor([&] { return Count("music", "load") >= 5; }, 30000)) << "the music did not go on";
  std::vector<std::string> Loaded;
  long long LastEnd = -1;
  for (const TLogLine& L : Lines("music")) {
    if (L.Event == "load" && !L.Detail.empty()) {
      Loaded.push_back(L.Detail);
      if (LastEnd >= 0) {
        // The pause counts from the end of the piece before.
        EXPECT_GE(L.Ms - LastEnd, 950) << L.Detail;
        EXPECT_LE(L.Ms - LastEnd, 2500) << L.Detail;
      }
    }
    if (L.Event == "end") {
      EXPECT_EQ(L.Detail.rfind("eof", 0), 0u) << L.Detail;
      LastEnd = L.Ms;
    }
  }
  ASSERT_GE(Loaded.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(Loaded.begin(), Loaded.begin() + 5),
            (std::vector<std::string>{"a.wav", "b.mp3", "c.mid", "a.wav", "b.mp3"}));
  X->Xdotool({"key", "Escape"});
  ExpectCleanEnd(Before);
}

// "Mute sound" means no music at all; a clip with its own sound and the
// music play together, and a terminating signal ends both at once.
TEST_F(ClipEndToEnd, MutedMusicAndSigtermDuringPlayback) {
  const std::string Music = Renamed(Clip("ogg", 0, 0, 30.0, 0), "long.ogg");
  const std::string Video = Clip("mpeg1-mp2", 320, 240, 30.0, kGreen);
  json S = Show(json::array({Item(3, Video)}));
  S["MusicList"] = json::array({{{"Kind", 3}, {"Source", Music}}});
  S["MusicMute"] = 1;
  const std::string Muted = MakePackage(S);
  X->Xdotool({"mousemove", "100", "100"});
  Start(Muted, {kCx, kCy}, kGreen);
  EXPECT_EQ(Count("music", "load"), 0);
  Player->Signal(SIGTERM);
  ExpectCleanEnd({100, 100});
  Player.reset();

  S["MusicMute"] = 0;
  Start(MakePackage(S), {kCx, kCy}, kGreen);
  ASSERT_TRUE(WaitFor([&] { return Count("music", "playing") >= 1; }));
  const auto T0 = std::chrono::steady_clock::now();
  Player->Signal(SIGTERM);
  ExpectCleanEnd({100, 100});
  const auto Ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - T0);
  std::printf("ended %lld ms after SIGTERM with a clip and music playing\n", static_cast<long long>(Ms.count()));
}

}  // namespace
}  // namespace kinora::e2e
