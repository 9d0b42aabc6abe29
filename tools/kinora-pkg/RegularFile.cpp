#include "RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "PackageJson.h"

namespace kinora::pkg {

struct stat RequireRegularFile(const std::string& Path, const std::string& What) {
  // O_NONBLOCK lets the open of a FIFO without a writer return at once.
  const int Handle = open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (Handle < 0) throw EToolError("cannot open " + What + " " + Path + ": " + std::strerror(errno));
  struct stat Status = {};
  const bool Ok = fstat(Handle, &Status) == 0;
  close(Handle);
  if (!Ok || !S_ISREG(Status.st_mode)) throw EToolError(What + " " + Path + " is not a regular file");
  return Status;
}

}  // namespace kinora::pkg
