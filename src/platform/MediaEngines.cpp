/*
 * Holds one factory per engine kind in a process-wide registry guarded by a mutex. Registering
 * replaces a kind's factory, and probing creates and frees one engine to test the kind.
 */
#include "MediaEngines.h"

#include <array>
#include <mutex>
#include <utility>

namespace kinora {

namespace {

constexpr std::size_t kEngineKinds = 3;

struct TRegistry {
  std::mutex Mutex;
  std::array<TMediaEngineFactory, kEngineKinds> Factories;
};

TRegistry& Registry() {
  static TRegistry R;
  return R;
}

std::size_t IndexOf(TMediaEngineKind Kind) { return static_cast<std::size_t>(Kind); }

}  // namespace

void RegisterMediaEngine(TMediaEngineKind Kind, TMediaEngineFactory Factory) {
  auto& R = Registry();
  std::lock_guard<std::mutex> Lock(R.Mutex);
  // at() throws std::out_of_range for a kind outside the three slots.
  R.Factories.at(IndexOf(Kind)) = std::move(Factory);
}

bool ProbeMediaEngine(TMediaEngineKind Kind) {
  TMediaEngineFactory Factory;
  {
    auto& R = Registry();
    std::lock_guard<std::mutex> Lock(R.Mutex);
    if (IndexOf(Kind) >= kEngineKinds) return false;
    // The factory is copied and called outside the lock, so creating an engine never holds up
    // registration.
    Factory = R.Factories[IndexOf(Kind)];
  }
  if (!Factory) return false;
  try {
    std::unique_ptr<TMediaEngine> Engine = Factory();
    const bool Created = Engine != nullptr;
    Engine.reset();
    return Created;
  } catch (...) {
    return false;
  }
}

bool ProbeFlash() { return ProbeMediaEngine(TMediaEngineKind::Flash); }
bool ProbeRealMedia() { return ProbeMediaEngine(TMediaEngineKind::RealMedia); }
bool ProbeMediaPlayer() { return ProbeMediaEngine(TMediaEngineKind::MediaPlayer); }

}  // namespace kinora
