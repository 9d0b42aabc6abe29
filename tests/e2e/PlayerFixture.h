#pragma once
// The fixture of the end-to-end tests: a private virtual X server, packages
// made with the package tool, the program started on them with a private
// temporary folder, and the checks of how it ended.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "XServer.h"
#include "support/Files.h"
#include "support/Process.h"
#include "support/ScratchFolder.h"

namespace kinora::e2e {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kW = 1024, kH = 768;
constexpr int kCx = kW / 2, kCy = kH / 2;
// The shows' background colour: stored 0x00BBGGRR, read from the screen as 0xRRGGBB.
constexpr int kBackStored = 0x203040;
constexpr uint32_t kBackRgb = 0x403020;

inline bool WaitFor(const std::function<bool()>& Done, int Milliseconds = 10000) {
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
  while (!Done()) {
    if (std::chrono::steady_clock::now() >= Deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

inline int Channel(uint32_t P, int Shift) { return static_cast<int>((P >> Shift) & 0xFF); }

// Colours within Tolerance per channel (JPEG pictures are not exact).
inline int64_t MonotonicMs() {
  timespec T{};
  clock_gettime(CLOCK_MONOTONIC, &T);
  return static_cast<int64_t>(T.tv_sec) * 1000 + T.tv_nsec / 1000000;
}

inline bool Near(uint32_t A, uint32_t B, int Tolerance = 12) {
  for (int Shift : {0, 8, 16})
    if (std::abs(Channel(A, Shift) - Channel(B, Shift)) > Tolerance) return false;
  return true;
}

class PlayerEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Scratch / "tmp");
    fs::create_directories(Scratch / "run");  // the session's runtime folder
    fs::permissions(Scratch / "run", fs::perms::owner_all);
    X = std::make_unique<TXServer>(kW, kH, Scratch.string());
  }
  void TearDown() override {
    Player.reset();
    X.reset();
  }

  // A still picture of one colour, as JPEG, made by ffmpeg.
  std::string JpegPicture(const std::string& Name, const std::string& Color, int W, int H) {
    const std::string Path = (Scratch / Name).string();
    const int Rc = RunCommand({"ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                               "color=c=" + Color + ":s=" + std::to_string(W) + "x" + std::to_string(H), "-frames:v",
                               "1", "-q:v", "2", Path});
    if (Rc != 0) throw std::runtime_error("ffmpeg failed");
    return Name;
  }

  // Packs Settings onto the program with the package tool.
  std::string MakePackage(json Settings) {
    const fs::path Manifest = Scratch / "show.json";
    test::WriteFile(Manifest.string(), Settings.dump(2));
    const fs::path Out = Scratch / "saver";
    const int Rc = RunCommand({KINORA_PKG_EXE, "build", Manifest.string(), "-o", Out.string(), "--host", KINORA_EXE,
                               "--base", Scratch.string()},
                              {}, 30000, (Scratch / "pkg.log").string());
    if (Rc != 0) throw std::runtime_error("kinora-pkg build failed");
    fs::permissions(Out, fs::perms::owner_all);
    return Out.string();
  }

  // Starts the program and waits until its window covers the screen with
  // the given colour at the given place.
  void Start(const std::string& Program, TScreenPoint Probe, uint32_t Expected, bool WithProbe = true,
             const std::vector<std::string>& Arguments = {}) {
    auto Env = X->Environment();
    Env["TMPDIR"] = (Scratch / "tmp").string();
    Env["XDG_RUNTIME_DIR"] = (Scratch / "run").string();
    for (const auto& [Name, Value] : ExtraEnv) Env[Name] = Value;
    const auto T0 = std::chrono::steady_clock::now();
    std::vector<std::string> Argv = {Program};
    Argv.insert(Argv.end(), Arguments.begin(), Arguments.end());
    Player = std::make_unique<TProcess>(Argv, Env, (Scratch / "kinora.log").string());
    ASSERT_TRUE(WaitFor([&] {
      return X->MappedWindows() > 0 && (!WithProbe || Near(X->PixelAt(Probe.X, Probe.Y), Expected));
    })) << "the show did not appear; pixel "
        << std::hex << X->PixelAt(Probe.X, Probe.Y);
    const auto Ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - T0);
    std::printf("first frame on screen after %lld ms\n", static_cast<long long>(Ms.count()));
  }
  bool StillRunningAfter(int Milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
    return Player->Running();
  }
  // The program ended by itself with exit code 0 and gave everything back.
  void ExpectCleanEnd(TScreenPoint PointerBefore) {
    const std::optional<int> Code = Player->Wait(10000);
    ASSERT_TRUE(Code.has_value()) << "the show did not end";
    EXPECT_EQ(*Code, 0);
    EXPECT_EQ(X->Pointer(), PointerBefore);
    EXPECT_TRUE(WaitFor([&] { return X->MappedWindows() == 0; }, 3000));
    EXPECT_TRUE(fs::is_empty(Scratch / "tmp"));  // its private temporary folder is gone
  }

  bool ScreenAt(int X0, int Y0, uint32_t Colour, int Tolerance = 24) {
    return Near(X->PixelAt(X0, Y0), Colour, Tolerance);
  }
  // Waits for Colour at the centre; returns when it came (monotonic ms), or -1.
  int64_t WaitForCentre(uint32_t Colour, int Milliseconds = 15000, int Tolerance = 24) {
    if (!WaitFor([&] { return ScreenAt(kCx, kCy, Colour, Tolerance); }, Milliseconds)) return -1;
    return MonotonicMs();
  }

  json Show(json Items = json::array()) {
    return json{{"ScreenSaverName", "End to end"},
                {"BackgroundMode", 0},
                {"BackgroundColor", kBackStored},
                {"ShowList", std::move(Items)}};
  }

  test::TScratchFolder Folder;
  const fs::path Scratch{Folder.Path()};
  std::unique_ptr<TXServer> X;
  std::unique_ptr<TProcess> Player;
  // More environment for the program Start runs.
  std::map<std::string, std::string> ExtraEnv;
};

}  // namespace kinora::e2e
