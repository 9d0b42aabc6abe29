#pragma once
// The SWF engine as the start-up's media probe sees it: registered for
// TMediaEngineKind::Flash, it makes ProbeFlash() succeed, and it makes the
// controls that show animation items.

#include <QWidget>

#include "ShockwaveFlash.h"
#include "platform/MediaEngines.h"

namespace kinora {

class TFlashEngine : public TMediaEngine {
 public:
  // Owned by Parent like any child widget.
  TShockwaveFlash* CreateControl(QWidget* Parent) const { return new TShockwaveFlash(Parent); }
};

// Called once at start-up, before the probes run.
void RegisterFlashEngine();

}  // namespace kinora
