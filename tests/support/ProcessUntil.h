#pragma once
// Waiting for the toolkit's event loop in tests: timers, queued calls and
// worker threads report through it, so a test runs it until what it waits
// for has happened, bounded so that a fault fails instead of hanging.

#include <functional>

namespace kinora::test {

// Processes events until Done() holds or Milliseconds have passed; returns
// Done() at the end.
bool ProcessUntil(const std::function<bool()>& Done, int Milliseconds = 10000);

// Processes events for Milliseconds, for checking that nothing (more) comes.
void ProcessFor(int Milliseconds);

}  // namespace kinora::test
