#pragma once
// Inhibits the desktop session's screen saver over D-Bus
// (org.freedesktop.ScreenSaver Inhibit/UnInhibit). Every call is
// asynchronous and nothing is introspected, so a missing bus or service
// costs nothing; the session releases the inhibition when our connection
// goes away.

#include <QObject>
#include <cstdint>

namespace kinora {

class TDBusInhibitor : public QObject {
 public:
  void Inhibit();
  void UnInhibit();

 private:
  void CookieArrived(uint32_t Cookie);

  bool FWanted = false;   // the caller's last wish
  bool FPending = false;  // an Inhibit call awaits its reply
  bool FHaveCookie = false;
  uint32_t FCookie = 0;
};

}  // namespace kinora
