#include "FlashPresenter.h"

#include "media/ShockwaveFlash.h"

namespace kinora {

void TFlashPresenter::BringUp() {
  if (FFlash != nullptr && FFlash->isHidden()) FFlash->show();
}

void TFlashPresenter::Start(const TItemRecord&, int32_t) { Failed(); }

void TFlashPresenter::Stop() {
  if (FFlash == nullptr) return;
  FFlash->Stop();
  FFlash->GotoFrame(0);
}

void TFlashPresenter::Hide() {
  if (FFlash != nullptr) FFlash->hide();
}

}  // namespace kinora
