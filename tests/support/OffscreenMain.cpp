// main() of the test programs that need the toolkit's widgets but no
// display: they paint into the offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
  // Chosen when the application object is made, so before it; also when the
  // test list is read at build time. A platform set from outside is kept, so
  // a developer can watch the tests on a display.
  const char* Platform = std::getenv("QT_QPA_PLATFORM");
  if (Platform == nullptr || *Platform == '\0') ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  // The toolkit sees only the program's name: it would take options meant
  // for the tests out of the command line.
  int ToolkitArgc = 1;
  char* ToolkitArgv[] = {argv[0], nullptr};
  QApplication App(ToolkitArgc, ToolkitArgv);
  return RUN_ALL_TESTS();
}
