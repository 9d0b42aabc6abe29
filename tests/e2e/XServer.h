#pragma once
// A private virtual X server for one test: its own display number and
// authorization cookie, read back through a connection of the test's own.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/Process.h"

namespace kinora::e2e {

using test::RunCommand;
using test::TProcess;

struct TScreenPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TScreenPoint&) const = default;
};

class TXServer {
 public:
  // Starts Xvfb with one screen of Width x Height x 24 and connects to it.
  TXServer(int Width, int Height, const std::string& ScratchFolder);
  ~TXServer();
  TXServer(const TXServer&) = delete;
  TXServer& operator=(const TXServer&) = delete;

  // DISPLAY and XAUTHORITY for clients.
  std::map<std::string, std::string> Environment() const;
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }

  // The whole screen as 0x00RRGGBB pixels, row by row.
  std::vector<uint32_t> Grab();
  uint32_t PixelAt(int X, int Y);
  TScreenPoint Pointer();
  // Real input through the XTEST extension, as xdotool sends it.
  void Xdotool(const std::vector<std::string>& Args);
  // The server's own screen saver: timeout in seconds (0 switches it off),
  // and whether it is showing now.
  void SetScreenSaverTimeout(int Seconds);
  bool ScreenSaverShowing();
  // Top-level windows that are mapped.
  int MappedWindows();

  // A plain window of the test's own (a screen-saver daemon's or a preview
  // host's), filled with Rgb (0xRRGGBB) and mapped; its id.
  uint64_t CreateHostWindow(int X, int Y, int Width, int Height, uint32_t Rgb);
  void ResizeWindow(uint64_t Window, int Width, int Height);
  void DestroyWindow(uint64_t Window);
  // Windows inside Window, mapped or not.
  int ChildWindows(uint64_t Window);

 private:
  int FWidth, FHeight;
  std::string FAuthFile;
  std::string FDisplayName;
  std::unique_ptr<TProcess> FServer;
  void* FDisplay = nullptr;
};

}  // namespace kinora::e2e
