#pragma once
// Records the largest single allocation through operator new between Start
// and Stop, so that tests can show a limit was checked before the memory
// was asked for. Linked into a test program, it replaces operator new for
// the whole program.

#include <cstddef>

namespace kinora::swf::probe {

void Start();
// The largest request since Start, in bytes.
size_t Stop();

}  // namespace kinora::swf::probe
