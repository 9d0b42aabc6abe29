#pragma once
// Which media engines this build can create. An engine plugs in by
// registering its factory before the start-up's probes run; a kind without
// one probes false. The program registers our own SWF engine for Flash
// (media/FlashEngine.h); nothing plays RealMedia or video yet, so those
// probes say false. This layer knows no toolkit: the factories live with
// the engines.

#include <functional>
#include <memory>

namespace kinora {

enum class TMediaEngineKind { Flash, RealMedia, MediaPlayer };

class TMediaEngine {
 public:
  virtual ~TMediaEngine() = default;
};

using TMediaEngineFactory = std::function<std::unique_ptr<TMediaEngine>()>;

// Sets the factory for Kind; an empty function removes it.
void RegisterMediaEngine(TMediaEngineKind Kind, TMediaEngineFactory Factory);

// Creates and frees one engine of Kind; true only when that worked (a factory
// is registered, did not throw and returned an engine).
bool ProbeMediaEngine(TMediaEngineKind Kind);

bool ProbeFlash();
bool ProbeRealMedia();
bool ProbeMediaPlayer();

}  // namespace kinora
