#pragma once
// Program start-up: probes the media engines, opens the package attached to
// the program, removes the temporary folders of killed players and makes its
// own, and (once the player exists) creates the window for the run mode; then
// releases everything.

#include <cstdint>
#include <functional>
#include <string>

namespace kinora {

class TSingleFile;

// Process-wide state set by the start-up.
extern TSingleFile* Package;  // owned by the start-up
extern uint8_t FlashAvailable;
extern uint8_t RealAvailable;
extern uint8_t MediaPlayerAvailable;
extern std::string TempFolder;
extern std::string PackageFileName;
extern std::string ProgramFolder;
extern uint8_t RunMode;

// The toolkit's part of the start-up, installed by the program (the start-up
// itself knows no toolkit; without hooks it opens the package and ends).
struct TApplicationHooks {
  std::function<void()> Initialize;                // the application object
  std::function<void(uint8_t Mode)> CreateWindow;  // the run mode's window, shown
  std::function<void()> Run;                       // the message loop, until the window closes
  std::function<void()> Finalize;                  // windows and application object go
};
void SetApplicationHooks(TApplicationHooks Hooks);

// The run modes: the show, or the settings dialog as the main window.
constexpr uint8_t kRunModeShow = 0;
constexpr uint8_t kRunModeSettings = 1;

// Where the show comes from. Without OpenPackage, the package attached to
// the program at AProgramPath (none found is not an error); with it, the
// caller fills the package object instead (a package file named on the
// command line, a show made from a folder) and throws to refuse.
struct TShowSource {
  std::function<void(TSingleFile& Package)> OpenPackage;
};

// The steps up to and including creating the window for the run mode
// ARunMode, with AProgramPath as the program's path. Leaves the globals set for inspection;
// StartupRelease() undoes it. Throws std::system_error when the private
// temporary folder cannot be made.
void StartupAcquire(const std::string& AProgramPath, uint8_t ARunMode = kRunModeShow, const TShowSource& ASource = {});

// Closes and deletes the package (Package becomes null) and removes the
// private temporary folder. Safe to call more than once. Returns the exit code.
int StartupRelease();

// StartupAcquire, the message loop, then StartupRelease; returns the exit
// code (0).
int RunStartup(const std::string& AProgramPath, uint8_t ARunMode = kRunModeShow, const TShowSource& ASource = {});

}  // namespace kinora
