#pragma once
#include <string>

namespace kinora {

// Hands Address to xdg-open as one argument, without a shell, in the
// background; the child is reaped by a detached thread and its result is not
// inspected. Refused (false, nothing started) when Address is empty, starts
// with '-' or holds a NUL byte; false also when xdg-open cannot be started.
bool OpenUrl(const std::string& Address);

}  // namespace kinora
