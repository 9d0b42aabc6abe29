#include "Timer.h"

#include <algorithm>
#include <climits>

namespace kinora {

TTimer::TTimer(QObject* Parent) : QObject(Parent), FTimer(this) {
  // Short intervals (1 ms starts the next item at once) must not be rounded up.
  FTimer.setTimerType(Qt::PreciseTimer);
  connect(&FTimer, &QTimer::timeout, this, [this] {
    if (FEnabled && OnTimer) OnTimer();
  });
}

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Update();
}

void TTimer::SetInterval(uint32_t Value) {
  if (Value == FInterval) return;
  FInterval = Value;
  Update();
}

void TTimer::Update() {
  if (FEnabled && FInterval > 0)
    FTimer.start(static_cast<int>(std::min<uint32_t>(FInterval, INT32_MAX)));
  else
    FTimer.stop();
}

}  // namespace kinora
