/*
 * Matches the caller's wish against an asynchronous Inhibit reply. Inhibit sends at most one
 * request at a time, the reply's cookie is stored, and UnInhibit sends that cookie back. A release
 * that comes before the reply takes effect once the cookie arrives.
 */
#include "DBusInhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace kinora {

namespace {

const char* const kService = "org.freedesktop.ScreenSaver";
const char* const kPath = "/org/freedesktop/ScreenSaver";
const char* const kInterface = "org.freedesktop.ScreenSaver";

QDBusMessage Call(const char* Method) { return QDBusMessage::createMethodCall(kService, kPath, kInterface, Method); }

}  // namespace

void TDBusInhibitor::Inhibit() {
  FWanted = true;
  // A cookie already held or a request in flight means nothing more needs sending; FWanted alone
  // records the wish.
  if (FHaveCookie || FPending) return;
  QDBusConnection Bus = QDBusConnection::sessionBus();
  if (!Bus.isConnected()) return;  // no session bus: nothing to inhibit
  QDBusMessage Message = Call("Inhibit");
  Message << QStringLiteral("kinora") << QStringLiteral("A screensaver show is running");
  auto* Watcher = new QDBusPendingCallWatcher(Bus.asyncCall(Message), this);
  FPending = true;
  connect(Watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* W) {
    W->deleteLater();
    FPending = false;
    const QDBusPendingReply<uint32_t> Reply = *W;
    if (Reply.isValid()) CookieArrived(Reply.value());  // no such service: nothing to undo
  });
}

void TDBusInhibitor::CookieArrived(uint32_t Cookie) {
  FCookie = Cookie;
  FHaveCookie = true;
  if (!FWanted) UnInhibit();  // released while the reply was on its way
}

void TDBusInhibitor::UnInhibit() {
  FWanted = false;
  // Without a cookie there is nothing to release yet; a pending reply sees FWanted false and
  // releases then.
  if (!FHaveCookie) return;
  FHaveCookie = false;
  QDBusMessage Message = Call("UnInhibit");
  Message << FCookie;
  QDBusConnection::sessionBus().send(Message);
}

}  // namespace kinora
