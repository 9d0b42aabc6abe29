#pragma once
// Whether the toolkit will find a display to show on, asked before the
// toolkit starts: it ends the process with an abort when it finds none.

#include <optional>
#include <string>
#include <vector>

namespace kinora {

// The platform plugins installed in the given folders (and in those named by
// QT_QPA_PLATFORM_PLUGIN_PATH and QT_PLUGIN_PATH): their names as
// QT_QPA_PLATFORM takes them, sorted, without repeats.
std::vector<std::string> PlatformPlugins(const std::vector<std::string>& Folders);

// What keeps the toolkit from showing anything with the platform it will
// choose from the environment (QT_QPA_PLATFORM, or the X display or the
// Wayland session by default), given the installed platform plugins;
// nothing when it can start. The X display is tried by connecting to it, a
// Wayland display by connecting to its socket.
std::optional<std::string> DisplayProblem(const std::vector<std::string>& Plugins);

}  // namespace kinora
