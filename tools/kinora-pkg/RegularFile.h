#pragma once
// Every file the tool reads is checked before it is read: a FIFO would block
// the open or the first read for good, and a device such as /dev/zero never
// ends.

#include <sys/stat.h>

#include <string>

namespace kinora::pkg {

// Opens Path without blocking, checks that it is a regular file and returns
// its status. Throws EToolError naming What and Path otherwise.
struct stat RequireRegularFile(const std::string& Path, const std::string& What);

}  // namespace kinora::pkg
