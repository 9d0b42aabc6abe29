#pragma once
#include <string>

namespace kinora {

// The name under which a stored file name may be written inside a folder of
// ours: only its last component (after / or \), with ".", ".." and empty
// names replaced, so nothing a package says can leave that folder.
std::string SafeFileName(const std::string& StoredName);
// Folder + "/" + SafeFileName(StoredName).
std::string ExtractionPath(const std::string& Folder, const std::string& StoredName);

}  // namespace kinora

namespace kinora {

// The path of a file that a package names relative to the program's folder;
// a \ in the stored name is a folder separator.
std::string ProgramFolderFile(const std::string& ProgramFolder, const std::string& StoredName);

}  // namespace kinora
