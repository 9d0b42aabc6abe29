#include "FlashEngine.h"

#include <memory>

namespace kinora {

void RegisterFlashEngine() {
  // The engine object holds no toolkit resources, so probing it works before
  // any window exists.
  RegisterMediaEngine(TMediaEngineKind::Flash, [] { return std::make_unique<TFlashEngine>(); });
}

}  // namespace kinora
