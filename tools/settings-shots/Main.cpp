// kinora-settings-shots PACKAGE DIR: draws every page of the settings
// dialog for PACKAGE (a program carrying a package, or a standalone one)
// into DIR as settings-<page>.png, on the offscreen platform.

#include <QApplication>
#include <QImage>
#include <QTabWidget>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "controls/VoRadioButton.h"
#include "package/ScreenSaverFile.h"
#include "platform/ProgramPath.h"
#include "platform/TempFolder.h"
#include "settings/FormOption.h"

namespace {

using namespace kinora;

bool OpenAny(TSingleFile& Package, const std::string& Path) {
  // Tries a package attached to a program first, then the path as a package file of its own.
  return Package.OpenAttached(Path) || Package.OpenFile(Path, false);
}

bool Save(TFormOption& Form, const std::string& Dir, const std::string& Page) {
  const std::string Path = Dir + "/settings-" + Page + ".png";
  // grab renders the form to a pixmap. A failed write is reported and returns false, but the other
  // pages are still drawn.
  if (!Form.grab().toImage().save(QString::fromStdString(Path))) {
    std::cerr << "kinora-settings-shots: cannot write " << Path << "\n";
    return false;
  }
  std::cout << "wrote " << Path << "\n";
  return true;
}

int Shoot(const std::string& PackagePath, const std::string& Dir) {
  TSingleFile Package;
  if (!OpenAny(Package, PackagePath)) {
    std::cerr << "kinora-settings-shots: " << PackagePath << " holds no package: " << Package.LastError << "\n";
    return 1;
  }
  std::filesystem::create_directories(Dir);
  TPrivateTempFolder Temp;
  // Temp lives until Shoot returns, as long as the form that is given its path.
  TFormOption Form({&Package, Package.FileName, Temp.Path(), FolderOf(PackagePath)});
  Form.show();
  // Lets the shown form lay itself out before the first grab.
  QCoreApplication::processEvents();
  bool Ok = true;
  const char* Pages[] = {"General", "Image", "Video", "Flash", "Music"};
  // Buttons VoRadioButton1 to VoRadioButton5 select the pages in the order of Pages. A missing
  // button ends the run with status 1.
  for (int Index = 0; Index < 5; ++Index) {
    auto* Button = dynamic_cast<TVoButton*>(Form.Control("VoRadioButton" + std::to_string(Index + 1)));
    if (Button == nullptr) return 1;
    Form.VoRadioButton1Click(*Button);
    Button->SetFocuse(true);
    QCoreApplication::processEvents();
    // Save comes before "&& Ok" so every page is attempted even after a failed write.
    Ok = Save(Form, Dir, Pages[Index]) && Ok;
  }
  // The About page is the tab widget's last tab. Without that widget it is skipped without an
  // error.
  if (auto* Tabs = dynamic_cast<QTabWidget*>(Form.Control("PageControl1"))) {
    Tabs->setCurrentIndex(Tabs->count() - 1);
    QCoreApplication::processEvents();
    Ok = Save(Form, Dir, "About") && Ok;
  }
  return Ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Status 2 marks a wrong argument count; failures while drawing give 1.
  if (argc != 3) {
    std::cerr << "usage: kinora-settings-shots PACKAGE DIR\n";
    return 2;
  }
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int ToolkitArgc = 1;
  // QApplication keeps a reference to argc, so ToolkitArgc must outlive App. Only the program's
  // name is passed on.
  char* ToolkitArgv[] = {argv[0], nullptr};
  QApplication App(ToolkitArgc, ToolkitArgv);
  try {
    return Shoot(argv[1], argv[2]);
  } catch (const std::exception& E) {
    std::cerr << "kinora-settings-shots: " << E.what() << "\n";
    return 1;
  }
}
