#pragma once
// A repeating timer with an enabled flag and an interval, on the toolkit's
// event loop: it fires OnTimer every Interval milliseconds while enabled.
// Changing the interval of a running timer starts its period afresh.

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace kinora {

class TTimer : public QObject {
 public:
  explicit TTimer(QObject* Parent = nullptr);

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  uint32_t Interval() const { return FInterval; }
  void SetInterval(uint32_t Value);  // 0 keeps the timer from firing
  std::function<void()> OnTimer;

 private:
  void Update();

  QTimer FTimer;
  bool FEnabled = false;  // every timer of the player starts disabled
  uint32_t FInterval = 1000;
};

}  // namespace kinora
