#pragma once
#include <string>

namespace kinora {

// The real path of the running executable (/proc/self/exe resolved); empty
// when it cannot be resolved.
std::string ProgramPath();

// The folder part of Path without its trailing separator; a file in the root
// folder gives "/", a name without any '/' gives "".
std::string FolderOf(const std::string& Path);

}  // namespace kinora
