#include "SafeName.h"

namespace kinora {

std::string SafeFileName(const std::string& StoredName) {
  size_t Cut = StoredName.find_last_of("/\\");
  std::string Name = Cut == std::string::npos ? StoredName : StoredName.substr(Cut + 1);
  // A name ending in a separator, such as "a/", leaves nothing after the cut and becomes "item".
  if (Name.empty() || Name == "." || Name == "..") return "item";
  return Name;
}

std::string ExtractionPath(const std::string& Folder, const std::string& StoredName) {
  return Folder + "/" + SafeFileName(StoredName);
}

}  // namespace kinora

namespace kinora {

std::string ProgramFolderFile(const std::string& ProgramFolder, const std::string& StoredName) {
  std::string Name = StoredName;
  for (char& C : Name)
    if (C == '\\') C = '/';
  // A folder that already ends in / gets no second one.
  if (!ProgramFolder.empty() && ProgramFolder.back() == '/') return ProgramFolder + Name;
  return ProgramFolder + "/" + Name;
}

}  // namespace kinora
