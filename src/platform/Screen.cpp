/*
 * Keeps one screen-size provider behind a mutex: the setter replaces it under the lock, and each
 * query copies it under the lock before calling it.
 */
#include "Screen.h"

#include <mutex>
#include <utility>

namespace kinora {

namespace {

std::mutex& ProviderMutex() {
  static std::mutex M;
  return M;
}

TScreenSizeProvider& Provider() {
  static TScreenSizeProvider P;
  return P;
}

}  // namespace

void SetScreenSizeProvider(TScreenSizeProvider AProvider) {
  std::lock_guard<std::mutex> Lock(ProviderMutex());
  Provider() = std::move(AProvider);
}

TScreenSize PrimaryScreenSize() {
  TScreenSizeProvider P;
  {
    std::lock_guard<std::mutex> Lock(ProviderMutex());
    // The copy lets the provider run without holding the lock.
    P = Provider();
  }
  if (!P) return {};
  return P();
}

}  // namespace kinora
