#pragma once
// The toolkit's part of the program: the application object, the window of
// the run mode on the X11 desktop (the player, or the settings dialog), and
// the message loop, installed into the start-up as its hooks.

#include <cstdint>
#include <functional>

namespace kinora {

// Where the player window goes.
struct TPlayerPlacement {
  enum class TKind : uint8_t {
    FullScreen,  // the screen saver's own run: the show owns the screen
    HostWindow,  // into the X window Window (a screen-saver daemon's, a preview)
    RootWindow,  // into the X display's root window
    OwnWindow,   // into a window of the program's own, for trying a show out
  };
  TKind Kind = TKind::FullScreen;
  uint64_t Window = 0;
};

// Told as each item of the show starts (a folder show keeps its place in a
// shuffled order with it); set before the start-up creates the window.
void SetItemStartHook(std::function<void()> Hook);

// Argv[0] must outlive the application (that of main()). The toolkit is
// given the program's name only, so it never takes options meant for us.
void UsePlayerApplication(int& Argc, char** Argv, TPlayerPlacement Placement = {});

}  // namespace kinora
