#pragma once
#include <string>

namespace kinora {

// True when a directory search for Name finds an entry: a file or a folder of
// that name, or anything matching the wildcards * and ? in its last component.
// A name ending with a separator (/ or \) is never found.
bool FileFound(const std::string& Name);

}  // namespace kinora
