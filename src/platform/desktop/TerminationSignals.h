#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a call on the toolkit's event loop,
// so that a program asked to end can close its window the normal way and
// give back the pointer and the screen saver.

#include <functional>

namespace kinora {

// Installs the handlers; Handler runs on the main thread, once per signal.
// Call once, after the application object exists.
void OnTerminationSignal(std::function<void()> Handler);

}  // namespace kinora
