#pragma once
// Names that look like files but are not regular ones, for tests of readers
// that must refuse them at once: a FIFO without a writer (opening it for
// reading would wait for one for good), /dev/zero (reading it never ends)
// and a link to it. A reader that still blocks or reads without end is
// stopped by the watchdog, which ends the test program with SIGALRM: a
// failure, never a hang.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ScratchFolder.h"

namespace kinora::test {

// Ends the process when not disarmed within Seconds.
class TWatchdog {
 public:
  explicit TWatchdog(unsigned Seconds = 20) { ::alarm(Seconds); }
  ~TWatchdog() { ::alarm(0); }
  TWatchdog(const TWatchdog&) = delete;
  TWatchdog& operator=(const TWatchdog&) = delete;
};

// The special names, made in Folder where they need making.
inline std::vector<std::string> SpecialFiles(const TScratchFolder& Folder, const std::string& Extension = "") {
  const std::string Fifo = Folder / ("fifo" + Extension);
  const std::string Link = Folder / ("zero" + Extension);
  EXPECT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
  EXPECT_EQ(::symlink("/dev/zero", Link.c_str()), 0);
  return {Fifo, "/dev/zero", Link, Folder.Path()};
}

}  // namespace kinora::test
