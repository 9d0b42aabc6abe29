#include "MpvEngine.h"

#include <mpv/client.h>

#include <memory>

#include "MpvPlayer.h"

namespace kinora {

namespace {

// The engine when a handle starts here (libmpv present and willing), else
// nullptr, which makes the probe fail. The probe's handle is freed at once:
// each control makes its own.
std::unique_ptr<TMediaEngine> MakeMpvEngine() {
  mpv_handle* Handle = TMpvPlayer::CreateHandle(false);
  if (Handle == nullptr) return nullptr;
  mpv_terminate_destroy(Handle);
  return std::make_unique<TMpvEngine>();
}

}  // namespace

void RegisterMpvEngines() {
  RegisterMediaEngine(TMediaEngineKind::RealMedia, MakeMpvEngine);
  RegisterMediaEngine(TMediaEngineKind::MediaPlayer, MakeMpvEngine);
}

}  // namespace kinora
