#pragma once
// The toolkit's part of the program: the application object, the player
// window for run mode 0 on the X11 desktop, and the message loop, installed
// into the start-up as its hooks.

namespace kinora {

// Argv[0] must outlive the application (that of main()). The toolkit is
// given the program's name only, so it never takes options meant for us.
void UsePlayerApplication(int& Argc, char** Argv);

}  // namespace kinora
