/*
 * Runs a private Xvfb for one test and keeps a connection of its own to it. The constructor writes
 * a fresh cookie into a private Xauthority file, starts Xvfb, reads the display number back
 * through a pipe, adds the cookie under that display name, then connects and switches the server's
 * screen saver off. The other methods read the root window (pixels, pointer, mapped windows) or
 * change windows and then call XSync, so each change has reached the server before they return.
 * Input goes through xdotool child processes, which get DISPLAY and XAUTHORITY from Environment.
 */
#include "XServer.h"

#include <poll.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/scrnsaver.h>

#include <fstream>
#include <random>
#include <stdexcept>

namespace kinora::e2e {

namespace {

// The program under test creates and destroys windows while the test reads
// them; a window gone between listing and reading is no failure of the test
// (Xlib's default handler would end the test program on it).
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// The header keeps the connection as void*; this casts it back to Display* for each Xlib call.
Display* Dpy(void* D) { return static_cast<Display*>(D); }

std::string NewCookie() {
  std::random_device Device;
  static const char kHex[] = "0123456789abcdef";
  std::string Cookie;
  // Each of the 32 steps picks one of 16 hex digits, so the cookie is 32 hex characters, which
  // xauth takes as a 16-byte key.
  for (int I = 0; I < 32; ++I) Cookie += kHex[Device() % 16];
  return Cookie;
}

// Reads the display number Xvfb writes to its -displayfd once it listens.
std::string ReadDisplayNumber(int Fd) {
  std::string Number;
  for (int Tries = 0; Tries < 100; ++Tries) {  // 10 s at most
    pollfd P{Fd, POLLIN, 0};
    // A poll timeout costs one try. Each read takes one character, so "12\n" returns "12". End of
    // file or a read error stops the loop early and leads to the throw.
    if (::poll(&P, 1, 100) <= 0) continue;
    char C = 0;
    const ssize_t N = ::read(Fd, &C, 1);
    if (N <= 0) break;
    if (C == '\n') return Number;
    Number += C;
  }
  throw std::runtime_error("Xvfb did not report its display number");
}

}  // namespace

TXServer::TXServer(int Width, int Height, const std::string& ScratchFolder) : FWidth(Width), FHeight(Height) {
  FAuthFile = ScratchFolder + "/Xauthority";
  // Creates or empties the file, so that both xauth -f and Xvfb -auth find it.
  std::ofstream(FAuthFile).close();
  const std::string Cookie = NewCookie();
  // The server takes every cookie in the file; clients look theirs up by
  // display number, added once the number is known.
  if (RunCommand({"xauth", "-q", "-f", FAuthFile, "add", ":0", ".", Cookie}) != 0)
    throw std::runtime_error("xauth failed");
  int Pipe[2];
  if (::pipe(Pipe) != 0) throw std::runtime_error("pipe");
  const std::string Screen = std::to_string(Width) + "x" + std::to_string(Height) + "x24";
  FServer =
      std::make_unique<TProcess>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(Pipe[1]), "-screen", "0",
                                                          Screen, "-nolisten", "tcp", "-noreset", "-auth", FAuthFile},
                                 std::map<std::string, std::string>{}, ScratchFolder + "/xvfb.log");
  ::close(Pipe[1]);
  // The parent closed its write end just before this. If Xvfb exits without writing, read returns
  // 0 and the wait ends at once instead of lasting 10 s.
  try {
    FDisplayName = ":" + ReadDisplayNumber(Pipe[0]);
  } catch (...) {
    ::close(Pipe[0]);
    throw;
  }
  ::close(Pipe[0]);
  // The same cookie is added under the real display name, because clients look it up by that name.
  if (RunCommand({"xauth", "-q", "-f", FAuthFile, "add", FDisplayName, ".", Cookie}) != 0)
    throw std::runtime_error("xauth failed");
  ::setenv("XAUTHORITY", FAuthFile.c_str(), 1);
  // The handler is process-wide and is installed before the connection opens, so it covers every
  // request on it.
  XSetErrorHandler(&IgnoreXErrors);
  FDisplay = XOpenDisplay(FDisplayName.c_str());
  if (FDisplay == nullptr) throw std::runtime_error("cannot connect to " + FDisplayName);
  // A timeout of 0 keeps the server from blanking the screen while tests read it.
  SetScreenSaverTimeout(0);
}

TXServer::~TXServer() {
  // The connection is closed before the server is ended.
  if (FDisplay != nullptr) XCloseDisplay(Dpy(FDisplay));
  FServer.reset();  // killed and reaped
}

std::map<std::string, std::string> TXServer::Environment() const {
  return {{"DISPLAY", FDisplayName}, {"XAUTHORITY", FAuthFile}};
}

std::vector<uint32_t> TXServer::Grab() {
  Display* D = Dpy(FDisplay);
  // The whole root is read in one request. Pixels go row by row: on a screen 800 wide, point (10,
  // 2) lands at index 2 × 800 + 10 = 1610.
  XImage* Image = XGetImage(D, DefaultRootWindow(D), 0, 0, FWidth, FHeight, AllPlanes, ZPixmap);
  if (Image == nullptr) throw std::runtime_error("XGetImage failed");
  std::vector<uint32_t> Pixels(static_cast<size_t>(FWidth) * FHeight);
  for (int Y = 0; Y < FHeight; ++Y)
    for (int X = 0; X < FWidth; ++X) Pixels[static_cast<size_t>(Y) * FWidth + X] = XGetPixel(Image, X, Y) & 0xFFFFFF;
  XDestroyImage(Image);
  return Pixels;
}

uint32_t TXServer::PixelAt(int X, int Y) {
  Display* D = Dpy(FDisplay);
  // A one-pixel image is read for each call, which is cheaper than a full Grab when a single point
  // is checked.
  XImage* Image = XGetImage(D, DefaultRootWindow(D), X, Y, 1, 1, AllPlanes, ZPixmap);
  if (Image == nullptr) throw std::runtime_error("XGetImage failed");
  const uint32_t P = XGetPixel(Image, 0, 0) & 0xFFFFFF;
  XDestroyImage(Image);
  return P;
}

TScreenPoint TXServer::Pointer() {
  Display* D = Dpy(FDisplay);
  ::Window Root = 0, Child = 0;
  int X = 0, Y = 0, WX = 0, WY = 0;
  unsigned Mask = 0;
  // The return value is ignored; X and Y are root coordinates.
  XQueryPointer(D, DefaultRootWindow(D), &Root, &Child, &X, &Y, &WX, &WY, &Mask);
  return {X, Y};
}

void TXServer::Xdotool(const std::vector<std::string>& Args) {
  std::vector<std::string> Argv{"xdotool"};
  Argv.insert(Argv.end(), Args.begin(), Args.end());
  // Runs with this server's DISPLAY and XAUTHORITY and a 10 s limit. A nonzero exit throws.
  if (RunCommand(Argv, Environment(), 10000) != 0) throw std::runtime_error("xdotool failed");
}

void TXServer::SetScreenSaverTimeout(int Seconds) {
  // XSync waits until the server has applied the setting.
  XSetScreenSaver(Dpy(FDisplay), Seconds, 0, DontPreferBlanking, AllowExposures);
  XSync(Dpy(FDisplay), False);
}

bool TXServer::ScreenSaverShowing() {
  XScreenSaverInfo Info{};
  Display* D = Dpy(FDisplay);
  if (!XScreenSaverQueryInfo(D, DefaultRootWindow(D), &Info)) throw std::runtime_error("no screen saver extension");
  return Info.state == ScreenSaverOn;
}

int TXServer::MappedWindows() {
  Display* D = Dpy(FDisplay);
  ::Window Root = 0, Parent = 0, *Children = nullptr;
  unsigned N = 0;
  // Only direct children of the root are counted. If the query fails, the count is 0.
  if (!XQueryTree(D, DefaultRootWindow(D), &Root, &Parent, &Children, &N)) return 0;
  int Mapped = 0;
  for (unsigned I = 0; I < N; ++I) {
    XWindowAttributes A{};
    // A window destroyed after the listing fails XGetWindowAttributes and is not counted.
    // IsViewable also needs every ancestor to be mapped.
    if (XGetWindowAttributes(D, Children[I], &A) && A.map_state == IsViewable) ++Mapped;
  }
  if (Children != nullptr) XFree(Children);
  return Mapped;
}

uint64_t TXServer::CreateHostWindow(int X, int Y, int Width, int Height, uint32_t Rgb) {
  Display* D = Dpy(FDisplay);
  // The window has no border and is filled with Rgb as its background.
  const ::Window W = XCreateSimpleWindow(D, DefaultRootWindow(D), X, Y, static_cast<unsigned>(Width),
                                         static_cast<unsigned>(Height), 0, 0, Rgb);
  XMapWindow(D, W);
  XSync(D, False);
  return W;
}

void TXServer::ResizeWindow(uint64_t Window, int Width, int Height) {
  XResizeWindow(Dpy(FDisplay), static_cast<::Window>(Window), static_cast<unsigned>(Width),
                static_cast<unsigned>(Height));
  XSync(Dpy(FDisplay), False);
}

void TXServer::DestroyWindow(uint64_t Window) {
  XDestroyWindow(Dpy(FDisplay), static_cast<::Window>(Window));
  XSync(Dpy(FDisplay), False);
}

int TXServer::ChildWindows(uint64_t Window) {
  ::Window Root = 0, Parent = 0, *Children = nullptr;
  unsigned N = 0;
  // Unmapped children count too. If the query fails, the result is 0.
  if (!XQueryTree(Dpy(FDisplay), static_cast<::Window>(Window), &Root, &Parent, &Children, &N)) return 0;
  if (Children != nullptr) XFree(Children);
  return static_cast<int>(N);
}

}  // namespace kinora::e2e
