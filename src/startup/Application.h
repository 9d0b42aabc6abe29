#pragma once
// The toolkit's part of the program: the application object, the player
// window for run mode 0 on the X11 desktop, and the message loop, installed
// into the start-up as its hooks.

namespace kinora {

// Argc and Argv must outlive the application (those of main()).
void UsePlayerApplication(int& Argc, char** Argv);

}  // namespace kinora
