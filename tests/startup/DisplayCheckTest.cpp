// Whether the toolkit will find a display, judged before it starts: X and
// Wayland displays that are there or not, and platforms that are installed
// or not. No display server is needed (the end-to-end tests use a real one).

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "startup/DisplayCheck.h"
#include "support/EnvGuard.h"
#include "support/Files.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace kinora {
namespace {

using test::TEnvGuard;
using test::TScratchFolder;
using test::WriteFile;

// A Unix socket bound at Path; listening (a live display) or closed again,
// which leaves a socket file nobody answers on.
class TSocket {
 public:
  TSocket(const std::string& Path, bool Listen) {
    FFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    std::strncpy(Address.sun_path, Path.c_str(), sizeof Address.sun_path - 1);
    if (FFd < 0 || ::bind(FFd, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) != 0 ||
        (Listen && ::listen(FFd, 4) != 0))
      throw std::runtime_error("cannot make the socket " + Path);
    if (!Listen) Close();
  }
  ~TSocket() { Close(); }
  void Close() {
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
  }

 private:
  int FFd = -1;
};

// An X display number no server answers on.
std::string DeadXDisplay() {
  for (int N = 7913;; ++N)
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(N))) return ":" + std::to_string(N);
}

class DisplayCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* Name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE",
                             "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_PLUGIN_PATH"})
      Guards.push_back(std::make_unique<TEnvGuard>(Name, std::nullopt));
    fs::create_directory(Scratch / "platforms");
    for (const char* File :
         {"libqxcb.so", "libqoffscreen.so", "libqwayland-generic.so", "libqwayland-egl.so", "README"})
      WriteFile(Scratch / ("platforms/" + std::string(File)), "");
  }
  // Runs the check with the given environment; "" when it finds no problem.
  std::string Problem(const std::map<std::string, std::string>& Env,
                      const std::vector<std::string>& Plugins = {"offscreen", "wayland", "xcb"}) {
    std::vector<std::unique_ptr<TEnvGuard>> Set;
    for (const auto& [Name, Value] : Env) Set.push_back(std::make_unique<TEnvGuard>(Name, Value));
    return DisplayProblem(Plugins).value_or("");
  }

  TScratchFolder Scratch;
  std::vector<std::unique_ptr<TEnvGuard>> Guards;
};

TEST_F(DisplayCheck, PluginsAreNamedAsThePlatformVariableTakesThem) {
  EXPECT_EQ(PlatformPlugins({Scratch / "platforms", Scratch / "missing"}),
            (std::vector<std::string>{"offscreen", "wayland", "wayland-egl", "xcb"}));
  // Folders of the toolkit's own variables count too.
  fs::create_directories(Scratch / "extra/platforms");
  WriteFile(Scratch / "extra/platforms/libqvnc.so", "");
  fs::create_directory(Scratch / "own");
  WriteFile(Scratch / "own/libqminimal.so", "");
  TEnvGuard PluginPath("QT_PLUGIN_PATH", "/nonexistent:" + (Scratch / "extra"));
  TEnvGuard PlatformPath("QT_QPA_PLATFORM_PLUGIN_PATH", Scratch / "own");
  EXPECT_EQ(PlatformPlugins({Scratch / "platforms"}),
            (std::vector<std::string>{"minimal", "offscreen", "vnc", "wayland", "wayland-egl", "xcb"}));
}

TEST_F(DisplayCheck, DisplaysThatAreThereOrNot) {
  const std::string Run = Scratch.Path();
  TSocket Live(Run + "/wayland-live", true);
  TSocket Dead(Run + "/wayland-dead", false);
  const std::string DeadX = DeadXDisplay();
  struct TCase {
    const char* Name;
    std::map<std::string, std::string> Env;
    std::string Expected;  // part of the message; "" for no problem
  } Cases[] = {
      {"nothing set", {}, "DISPLAY is not set"},
      {"X display without a server", {{"DISPLAY", DeadX}}, "cannot connect to the X display " + DeadX},
      {"X asked for explicitly", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", DeadX}}, "X display " + DeadX},
      // Outside a Wayland session the toolkit takes X even with a Wayland display named.
      {"Wayland display only", {{"WAYLAND_DISPLAY", "wayland-live"}, {"XDG_RUNTIME_DIR", Run}}, "DISPLAY is not set"},
      {"live Wayland session",
       {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-live"}, {"XDG_RUNTIME_DIR", Run}},
       ""},
      {"dead Wayland session",
       {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-dead"}, {"XDG_RUNTIME_DIR", Run}},
       "cannot connect to the Wayland display " + Run + "/wayland-dead"},
      {"missing Wayland socket",
       {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wayland-gone"}, {"XDG_RUNTIME_DIR", Run}},
       "Wayland display " + Run + "/wayland-gone"},
      {"Wayland's default socket name",
       {{"QT_QPA_PLATFORM", "wayland"}, {"XDG_RUNTIME_DIR", Run}},
       "Wayland display " + Run + "/wayland-0"},
      {"Wayland display by absolute path",
       {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", Run + "/wayland-live"}},
       ""},
      {"Wayland without a runtime folder",
       {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wayland-live"}},
       "XDG_RUNTIME_DIR is not set"},
      {"unknown platform",
       {{"QT_QPA_PLATFORM", "bogus"}},
       "no display platform 'bogus' here; there are offscreen, wayland, xcb"},
      {"platform with options", {{"QT_QPA_PLATFORM", "offscreen:fontengine=freetype"}}, ""},
      {"platform names ignore case", {{"QT_QPA_PLATFORM", "OffScreen"}}, ""},
      {"a fallback that works", {{"QT_QPA_PLATFORM", "bogus;offscreen"}}, ""},
      {"the first failure is told", {{"QT_QPA_PLATFORM", "xcb;bogus"}, {"DISPLAY", DeadX}}, "X display " + DeadX},
      {"an empty platform list", {{"QT_QPA_PLATFORM", ";"}}, "names no platform"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string Text = Problem(C.Env);
    if (C.Expected.empty()) {
      EXPECT_EQ(Text, "");
    } else {
      EXPECT_NE(Text.find("no display to show on ("), std::string::npos) << Text;
      EXPECT_NE(Text.find(C.Expected), std::string::npos) << Text;
    }
  }
}

TEST_F(DisplayCheck, PlatformsAreJudgedAgainstThePluginsInstalled) {
  // Without the Wayland plugin a live Wayland display is of no use.
  const std::string Run = Scratch.Path();
  TSocket Live(Run + "/wayland-live", true);
  EXPECT_NE(Problem({{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wayland-live"}, {"XDG_RUNTIME_DIR", Run}},
                    {"offscreen", "xcb"})
                .find("no display platform 'wayland'"),
            std::string::npos);
  // When no plugin was found, the list is not trusted and the toolkit looks for itself.
  EXPECT_EQ(Problem({{"QT_QPA_PLATFORM", "bogus"}}, {}), "");
}

}  // namespace
}  // namespace kinora
