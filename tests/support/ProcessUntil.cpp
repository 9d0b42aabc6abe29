/*
 * Pumps the event loop in slices of at most 5 ms, checking Done between them, until it holds or
 * the time runs out.
 */
#include "ProcessUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace kinora::test {

bool ProcessUntil(const std::function<bool()>& Done, int Milliseconds) {
  QElapsedTimer Timer;
  Timer.start();
  while (!Done() && Timer.elapsed() < Milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return Done();
}

void ProcessFor(int Milliseconds) {
  ProcessUntil([] { return false; }, Milliseconds);
}

}  // namespace kinora::test
