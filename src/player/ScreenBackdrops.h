#pragma once
// The screens a full-screen show does not play on: each is covered by a
// window of its own showing the show's painted background, so no desktop
// shows beside the show. Screens added or removed while the show runs are
// followed. The windows take input like the show's own (the show's input
// filter sees every window of the program) and never keep the program
// running once the show's window has closed.

#include <QObject>
#include <QPointer>
#include <QScreen>
#include <map>
#include <memory>
#include <string>

class QWidget;

namespace kinora {

class TScreenSaverFile;

class TScreenBackdrops : public QObject {
 public:
  // ShowScreen is the screen the show plays on (covered by the show's own
  // window).
  TScreenBackdrops(TScreenSaverFile& Package, std::string PackageFileName, std::string TempFolder, QScreen* ShowScreen);
  ~TScreenBackdrops() override;

  // The screens covered now.
  int Count() const { return static_cast<int>(FWindows.size()); }
  // Closes every backdrop (the show ended).
  void CloseAll();

 private:
  void Cover(QScreen* Screen);
  void Uncover(QScreen* Screen);

  TScreenSaverFile& FPackage;
  std::string FPackageFileName;
  std::string FTempFolder;
  QPointer<QScreen> FShowScreen;
  std::map<QScreen*, std::unique_ptr<QWidget>> FWindows;
};

}  // namespace kinora
