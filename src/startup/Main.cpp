// kinora: the screensaver program. The command line is read before anything
// else, so that --help, --version and a refused line need no display.

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "package/FolderShow.h"
#include "package/ScreenSaverFile.h"
#include "package/ShuffleDeck.h"
#include "platform/ProgramPath.h"
#include "startup/Application.h"
#include "startup/CommandLine.h"
#include "startup/Startup.h"

namespace {

using kinora::TCommandLine;
using kinora::TPlayerPlacement;
using kinora::TRunRequest;

// Where the show plays. Throws std::runtime_error for a daemon's window
// variable that names no window.
TPlayerPlacement PlacementOf(const TCommandLine& Line) {
  using TKind = TPlayerPlacement::TKind;
  switch (Line.Request) {
    case TRunRequest::Preview:
    case TRunRequest::HackWindow: return {TKind::HostWindow, Line.WindowId};
    case TRunRequest::OwnWindow: return {TKind::OwnWindow, 0};
    case TRunRequest::HackRoot: {
      const char* Variable = std::getenv("XSCREENSAVER_WINDOW");
      if (Variable == nullptr || *Variable == '\0') return {TKind::RootWindow, 0};
      if (const std::optional<uint64_t> Id = kinora::ParseWindowId(Variable)) return {TKind::HostWindow, *Id};
      throw std::runtime_error(std::string("XSCREENSAVER_WINDOW is not a window id: ") + Variable);
    }
    default: return {};
  }
}

// A package file named on the command line: attached to a program or
// standalone; the settings dialog opens it for writing where it may.
kinora::TShowSource PackageFileSource(const std::string& File, bool ForSettings) {
  return {[File, ForSettings](kinora::TSingleFile& Package) {
    if (Package.OpenAttached(File)) return;
    if (ForSettings && Package.OpenFile(File, true)) return;
    if (Package.OpenFile(File, false)) return;
    throw std::runtime_error(File + " holds no package: " + Package.LastError);
  }};
}

// A shuffled folder show without a seed of its own goes on where the last
// run of the same folder stopped: the order and how far it got are kept in
// the user's state folder, and every item that starts moves the mark on.
void ContinueShuffle(const kinora::TFolderScan& Scan, kinora::TFolderShowOptions& Options) {
  const std::string Path = kinora::ShuffleDeckPath(Scan.Folder);
  const int64_t Count = static_cast<int64_t>(Scan.Pictures.size() + Scan.Clips.size() + Scan.Animations.size());
  std::random_device Entropy;
  const uint64_t Fresh = (static_cast<uint64_t>(Entropy()) << 32) ^ Entropy();
  auto Deck =
      std::make_shared<kinora::TShuffleDeck>(kinora::NextShuffleDeck(kinora::LoadShuffleDeck(Path), Count, Fresh));
  Options.Seed = Deck->Seed;
  Options.StartAt = Deck->Shown;
  kinora::SaveShuffleDeck(Path, *Deck);
  kinora::SetItemStartHook([Path, Deck] {
    ++Deck->Shown;
    kinora::SaveShuffleDeck(Path, *Deck);
  });
}

// A show made from the files of a folder, with the options given; the
// options were checked when the command line was read.
kinora::TShowSource FolderSource(const TCommandLine& Line) {
  kinora::TFolderShowOptions Options;
  std::string Error;
  for (const auto& [Name, Value] : Line.FolderOptions)
    if (!kinora::ApplyFolderOption(Name, Value, Options, Error)) throw std::runtime_error(Error);
  return {[Folder = Line.Folder, Options](kinora::TSingleFile& Package) mutable {
    const kinora::TFolderScan Scan = kinora::ScanFolder(Folder);
    if (Scan.Pictures.empty() && Scan.Clips.empty() && Scan.Animations.empty() && Scan.Music.empty())
      throw std::runtime_error(Folder + " holds nothing a show can play");
    if (Options.RandomOrder && Options.Seed == 0) ContinueShuffle(Scan, Options);
    kinora::BuildFolderShow(Scan, Options, Package);
  }};
}

int Run(int argc, char** argv, const TCommandLine& Line) {
  const uint8_t Mode = Line.Request == TRunRequest::Settings ? kinora::kRunModeSettings : kinora::kRunModeShow;
  kinora::UsePlayerApplication(argc, argv, PlacementOf(Line));
  if (!Line.PackageFile.empty()) {
    // The package file stands where the program would: its folder is where
    // items kept beside the program are found.
    const std::string File = std::filesystem::absolute(Line.PackageFile).lexically_normal().string();
    return kinora::RunStartup(File, Mode, PackageFileSource(File, Mode == kinora::kRunModeSettings));
  }
  if (!Line.Folder.empty()) {
    if (Mode == kinora::kRunModeSettings)
      throw std::runtime_error("a show from a folder has no settings to edit: give its options on the command line");
    return kinora::RunStartup(kinora::ProgramPath(), Mode, FolderSource(Line));
  }
  return kinora::RunStartup(kinora::ProgramPath(), Mode);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> Args(argv + (argc > 0 ? 1 : 0), argv + argc);
  kinora::TCommandLineError Error;
  const std::optional<TCommandLine> Line = kinora::ParseCommandLine(Args, Error);
  if (!Line) {
    std::cerr << "kinora: " << Error.Message << '\n' << kinora::UsageText();
    return 2;
  }
  if (Line->Request == TRunRequest::Help) {
    std::cout << kinora::UsageText();
    return 0;
  }
  if (Line->Request == TRunRequest::Version) {
    std::cout << kinora::VersionText() << '\n';
    return 0;
  }
  try {
    return Run(argc, argv, *Line);
  } catch (const std::exception& E) {
    std::cerr << "kinora: " << E.what() << '\n';
    return 1;
  }
}
