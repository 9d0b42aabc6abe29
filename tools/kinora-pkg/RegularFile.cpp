#include "RegularFile.h"

#include <unistd.h>

#include "PackageJson.h"
#include "package/SafeOpen.h"

namespace kinora::pkg {

struct stat RequireRegularFile(const std::string& Path, const std::string& What) {
  int Handle = -1;
  try {
    Handle = OpenRegularFile(Path);
  } catch (const EFileError& E) {
    if (IsSpecialFile(Path)) throw EToolError(What + " " + Path + " is not a regular file");
    // The reader says "cannot open PATH: REASON"; the tool names what the file is for.
    const std::string Text = E.what();
    const size_t At = Text.rfind(": ");
    throw EToolError("cannot open " + What + " " + Path + ": " +
                     (At == std::string::npos ? Text : Text.substr(At + 2)));
  }
  struct stat Status = {};
  const bool Ok = fstat(Handle, &Status) == 0;
  close(Handle);
  if (!Ok) throw EToolError("cannot open " + What + " " + Path);
  return Status;
}

}  // namespace kinora::pkg
