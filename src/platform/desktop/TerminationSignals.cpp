/*
 * Routes termination signals through a non-blocking pipe. The signal handler writes one byte, and
 * a socket notifier on the read end drains the pipe and calls Handler on the event loop.
 */
#include "TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <system_error>

namespace kinora {

namespace {

int SignalPipe[2] = {-1, -1};

void WriteSignal(int Signal) {
  // Only async-signal-safe work here: one byte into the pipe.
  const char Byte = static_cast<char>(Signal);
  [[maybe_unused]] const ssize_t N = ::write(SignalPipe[1], &Byte, 1);
}

}  // namespace

void OnTerminationSignal(std::function<void()> Handler) {
  if (::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::system_error(errno, std::generic_category(), "signal pipe");
  auto* Notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(Notifier, &QSocketNotifier::activated, Notifier, [Handler = std::move(Handler)] {
    char Bytes[16];
    // Reads until the non-blocking pipe is empty, so the notifier does not fire again for bytes
    // already seen.
    while (::read(SignalPipe[0], Bytes, sizeof Bytes) > 0) {
    }
    Handler();
  });
  struct sigaction Action {};
  Action.sa_handler = &WriteSignal;
  sigemptyset(&Action.sa_mask);
  // SA_RESTART lets system calls interrupted by these signals resume instead of failing with
  // EINTR.
  Action.sa_flags = SA_RESTART;
  for (const int Signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(Signal, &Action, nullptr);
}

}  // namespace kinora
