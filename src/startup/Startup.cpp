/*
 * Runs the start-up in a fixed order and keeps its results in the process-wide globals:
 * StartupAcquire resets Package, runs the Initialize hook, probes the engines, opens the package,
 * makes the temporary folder and creates the window. RunStartup adds the Run hook and ends with
 * StartupRelease, also when a step throws, rethrowing afterwards.
 */
#include "Startup.h"

#include <memory>

#include "package/ScreenSaverFile.h"
#include "platform/MediaEngines.h"
#include "platform/ProgramPath.h"
#include "platform/TempFolder.h"

namespace kinora {

TSingleFile* Package = nullptr;
uint8_t FlashAvailable = 0;
uint8_t RealAvailable = 0;
uint8_t MediaPlayerAvailable = 0;
std::string TempFolder;
std::string PackageFileName;
std::string ProgramFolder;
uint8_t RunMode = 0;

namespace {

// Held here so that it is also removed when the process ends through exit().
std::unique_ptr<TPrivateTempFolder> PrivateTempFolder;

// A probe that throws counts as the engine being absent (0) instead of ending the start-up.
uint8_t Probe(bool (*AProbe)()) {
  try {
    return AProbe() ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

TApplicationHooks Hooks;

void Call(const std::function<void()>& Hook) {
  if (Hook) Hook();
}

void InitApplication() { Call(Hooks.Initialize); }

void CreateRunModeWindow(uint8_t Mode) {
  if (Hooks.CreateWindow) Hooks.CreateWindow(Mode);
}

}  // namespace

void SetApplicationHooks(TApplicationHooks Value) { Hooks = std::move(Value); }

void StartupAcquire(const std::string& AProgramPath, uint8_t ARunMode, const TShowSource& ASource) {
  // Null until the package object is made, so a throw from Initialize or a probe leaves
  // StartupRelease nothing to delete.
  Package = nullptr;
  InitApplication();
  FlashAvailable = Probe(&ProbeFlash);
  RealAvailable = Probe(&ProbeRealMedia);
  MediaPlayerAvailable = Probe(&ProbeMediaPlayer);
  Package = new TSingleFile;
  // The package is opened before the temporary folder exists, so a refused package throws before
  // any folder is made.
  if (ASource.OpenPackage)
    ASource.OpenPackage(*Package);
  else
    Package->OpenAttached(AProgramPath);  // no package is not an error here
  RemoveStaleTempFolders();               // left by players that were killed
  PrivateTempFolder = std::make_unique<TPrivateTempFolder>();
  TempFolder = PrivateTempFolder->Path();
  PackageFileName = Package->FileName;
  ProgramFolder = FolderOf(AProgramPath);
  RunMode = ARunMode;
  CreateRunModeWindow(RunMode);
}

int StartupRelease() {
  // Finalize runs first, while Package is still open.
  Call(Hooks.Finalize);
  if (Package != nullptr) {
    Package->Close();
    delete Package;
    Package = nullptr;
  }
  PrivateTempFolder.reset();
  return 0;
}

int RunStartup(const std::string& AProgramPath, uint8_t ARunMode, const TShowSource& ASource) {
  try {
    StartupAcquire(AProgramPath, ARunMode, ASource);
    Call(Hooks.Run);
  } catch (...) {
    StartupRelease();
    throw;
  }
  return StartupRelease();
}

}  // namespace kinora
