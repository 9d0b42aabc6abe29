// kinora: the screensaver program. The command line is read before anything
// else, so that --help, --version and a refused line need no display.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "platform/ProgramPath.h"
#include "startup/Application.h"
#include "startup/CommandLine.h"
#include "startup/Startup.h"

namespace {

// The requests whose windows or sources do not exist yet: refused plainly
// rather than played some other way.
const char* MissingFeature(const kinora::TCommandLine& Line) {
  using kinora::TRunRequest;
  switch (Line.Request) {
    case TRunRequest::Preview: return "the preview (/p)";
    case TRunRequest::HackRoot: return "the screen-saver daemon mode (-root)";
    case TRunRequest::HackWindow: return "the screen-saver daemon mode (-window-id)";
    case TRunRequest::OwnWindow: return "the windowed mode (-window)";
    default: break;
  }
  if (!Line.PackageFile.empty()) return "--package";
  if (!Line.Folder.empty()) return "--folder";
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> Args(argv + (argc > 0 ? 1 : 0), argv + argc);
  kinora::TCommandLineError Error;
  const std::optional<kinora::TCommandLine> Line = kinora::ParseCommandLine(Args, Error);
  if (!Line) {
    std::cerr << "kinora: " << Error.Message << '\n' << kinora::UsageText();
    return 2;
  }
  if (Line->Request == kinora::TRunRequest::Help) {
    std::cout << kinora::UsageText();
    return 0;
  }
  if (Line->Request == kinora::TRunRequest::Version) {
    std::cout << kinora::VersionText() << '\n';
    return 0;
  }
  if (const char* Missing = MissingFeature(*Line)) {
    std::cerr << "kinora: " << Missing << " is not available yet\n";
    return 2;
  }
  try {
    kinora::UsePlayerApplication(argc, argv);
    const uint8_t Mode =
        Line->Request == kinora::TRunRequest::Settings ? kinora::kRunModeSettings : kinora::kRunModeShow;
    return kinora::RunStartup(kinora::ProgramPath(), Mode);
  } catch (const std::exception& E) {
    std::cerr << "kinora: " << E.what() << '\n';
    return 1;
  }
}
