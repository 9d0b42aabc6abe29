#include "DisplayCheck.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

// After the standard headers: Xlib defines macros with common names.
#include <X11/Xlib.h>

namespace kinora {

namespace {

std::string Env(const char* Name) {
  const char* Value = std::getenv(Name);
  return Value != nullptr ? Value : "";
}

std::vector<std::string> Split(const std::string& Text, char Separator) {
  std::vector<std::string> Parts;
  size_t Begin = 0;
  for (;;) {
    const size_t End = Text.find(Separator, Begin);
    Parts.push_back(Text.substr(Begin, End == std::string::npos ? std::string::npos : End - Begin));
    if (End == std::string::npos) return Parts;
    Begin = End + 1;
  }
}

std::string Lower(std::string Text) {
  for (char& C : Text) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Text;
}

std::string Joined(const std::vector<std::string>& Names) {
  std::string Text;
  for (const std::string& Name : Names) Text += (Text.empty() ? "" : ", ") + Name;
  return Text;
}

// The platform a plugin file provides: libqxcb.so is "xcb"; the Wayland
// client plugin's file is named after its generic shell integration.
std::optional<std::string> PlatformOfPluginFile(const std::string& File) {
  constexpr std::string_view Prefix = "libq", Suffix = ".so";
  if (File.size() <= Prefix.size() + Suffix.size() || File.rfind(Prefix, 0) != 0 ||
      File.compare(File.size() - Suffix.size(), Suffix.size(), Suffix) != 0)
    return std::nullopt;
  std::string Name = Lower(File.substr(Prefix.size(), File.size() - Prefix.size() - Suffix.size()));
  if (Name == "wayland-generic") Name = "wayland";
  return Name;
}

std::string NoDisplay(const std::string& Why) { return "no display to show on (" + Why + ")"; }

std::optional<std::string> XDisplayProblem() {
  const std::string Name = Env("DISPLAY");
  if (Name.empty()) return NoDisplay("DISPLAY is not set");
  ::Display* Connection = ::XOpenDisplay(Name.c_str());
  if (Connection == nullptr) return NoDisplay("cannot connect to the X display " + Name);
  ::XCloseDisplay(Connection);
  return std::nullopt;
}

// Wayland's rule for the socket: WAYLAND_DISPLAY (wayland-0 when unset), an
// absolute path as it is, any other name inside XDG_RUNTIME_DIR.
std::optional<std::string> WaylandDisplayProblem() {
  std::string Path = Env("WAYLAND_DISPLAY");
  if (Path.empty()) Path = "wayland-0";
  if (Path.front() != '/') {
    const std::string RuntimeFolder = Env("XDG_RUNTIME_DIR");
    if (RuntimeFolder.empty()) return NoDisplay("XDG_RUNTIME_DIR is not set for the Wayland display " + Path);
    Path = RuntimeFolder + "/" + Path;
  }
  sockaddr_un Address{};
  Address.sun_family = AF_UNIX;
  if (Path.size() >= sizeof Address.sun_path) return NoDisplay("the Wayland display's path is too long: " + Path);
  std::memcpy(Address.sun_path, Path.c_str(), Path.size() + 1);
  const int Socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (Socket < 0) return NoDisplay("no socket for the Wayland display");
  const bool Connected = ::connect(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) == 0;
  ::close(Socket);
  if (!Connected) return NoDisplay("cannot connect to the Wayland display " + Path);
  return std::nullopt;
}

// The platforms the toolkit tries, in order: QT_QPA_PLATFORM's list, or by
// default the X display, after the Wayland display in a Wayland session.
std::vector<std::string> RequestedPlatforms() {
  const std::string Requested = Env("QT_QPA_PLATFORM");
  if (!Requested.empty()) return Split(Requested, ';');
  if (Lower(Env("XDG_SESSION_TYPE")) == "wayland") return {"wayland", "xcb"};
  return {"xcb"};
}

}  // namespace

std::vector<std::string> PlatformPlugins(const std::vector<std::string>& Folders) {
  std::vector<std::string> All = Folders;
  if (const std::string Own = Env("QT_QPA_PLATFORM_PLUGIN_PATH"); !Own.empty()) All.push_back(Own);
  if (const std::string Paths = Env("QT_PLUGIN_PATH"); !Paths.empty())
    for (const std::string& Path : Split(Paths, ':'))
      if (!Path.empty()) All.push_back(Path + "/platforms");
  std::vector<std::string> Names;
  for (const std::string& Folder : All) {
    std::error_code Error;
    for (std::filesystem::directory_iterator It(Folder, Error), End; !Error && It != End; It.increment(Error))
      if (std::optional<std::string> Name = PlatformOfPluginFile(It->path().filename().string()))
        Names.push_back(std::move(*Name));
  }
  std::sort(Names.begin(), Names.end());
  Names.erase(std::unique(Names.begin(), Names.end()), Names.end());
  return Names;
}

std::optional<std::string> DisplayProblem(const std::vector<std::string>& Plugins) {
  std::optional<std::string> First;
  for (const std::string& Entry : RequestedPlatforms()) {
    // "name:option=value,..." passes options to the platform.
    const std::string Name = Lower(Entry.substr(0, Entry.find(':')));
    if (Name.empty()) continue;
    std::optional<std::string> Problem;
    // With no plugin found at all the list is not to be trusted: let the
    // toolkit look for itself.
    if (!Plugins.empty() && std::find(Plugins.begin(), Plugins.end(), Name) == Plugins.end())
      Problem = NoDisplay("no display platform '" + Name + "' here; there are " + Joined(Plugins));
    else if (Name == "xcb")
      Problem = XDisplayProblem();
    else if (Name.rfind("wayland", 0) == 0)
      Problem = WaylandDisplayProblem();
    if (!Problem) return std::nullopt;
    if (!First) First = std::move(Problem);
  }
  return First ? First : NoDisplay("QT_QPA_PLATFORM names no platform");
}

}  // namespace kinora
