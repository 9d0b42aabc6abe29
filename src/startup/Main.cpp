// kinora: the screensaver program. Command-line arguments are ignored.

#include <exception>
#include <iostream>

#include "platform/ProgramPath.h"
#include "startup/Application.h"
#include "startup/Startup.h"

int main(int argc, char** argv) {
  try {
    kinora::UsePlayerApplication(argc, argv);
    return kinora::RunStartup(kinora::ProgramPath());
  } catch (const std::exception& E) {
    std::cerr << "kinora: " << E.what() << '\n';
    return 1;
  }
}
