#pragma once
// The program's command line: the Windows screen-saver switches that
// packages made there are started with (/s, /c, /p N, case-insensitive, also
// with '-'), the hack switches of X11 screen-saver daemons (-root,
// -window-id ID, -window, -fps) and our own long options. No toolkit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kinora {

enum class TRunRequest : uint8_t {
  Show,        // full screen, input ends the show (no switch, /s)
  Settings,    // the settings dialog (/c, /c:NNNN, -c, --settings)
  Preview,     // into the window WindowId (/p N, /p:N)
  HackRoot,    // into $XSCREENSAVER_WINDOW, else the root window (-root)
  HackWindow,  // into the window WindowId (-window-id ID)
  OwnWindow,   // a window of our own, for trying a show out (-window)
  Help,        // --help, -h: the usage on standard output, exit 0
  Version,     // --version: one line, exit 0
};

struct TCommandLine {
  TRunRequest Request = TRunRequest::Show;
  uint64_t WindowId = 0;    // Preview and HackWindow
  std::string PackageFile;  // --package FILE: play this package, not the one attached to the program
  std::string Folder;       // --folder DIR: a show made from the files of a folder
  // The folder-show options as given (FolderOptionEntries): name and value
  // (empty for a flag), in order, for ApplyFolderOption.
  std::vector<std::pair<std::string, std::string>> FolderOptions;
};

// Why a command line was refused: one line for standard error; the caller
// adds the usage and exits 2.
struct TCommandLineError {
  std::string Message;
};

// Args without the program's name. Either the parsed line or the reason it
// was refused.
std::optional<TCommandLine> ParseCommandLine(const std::vector<std::string>& Args, TCommandLineError& Error);

// A window id as X11 daemons and xwininfo write it (and as -window-id, /p and
// XSCREENSAVER_WINDOW take it): decimal, or hexadecimal after 0x. Zero is no
// window and is refused, like anything else that is not such a number.
std::optional<uint64_t> ParseWindowId(std::string_view Text);

// The usage text for --help (and, generated from it, the manual page).
std::string UsageText();
// "kinora VERSION".
std::string VersionText();

}  // namespace kinora
