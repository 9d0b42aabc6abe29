#pragma once
// The settings dialog: the package's presentation settings on five notebook
// pages chosen with LED buttons in a side strip, an About page with the
// author's details, a note and a banner; OK writes the edited settings back
// into the package file, Cancel writes nothing.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "settings/FontRecord.h"
#include "settings/OptionValues.h"

namespace kinora {

class TScreenSaverFile;
class TVoButton;

struct TOptionContext {
  TScreenSaverFile* Package = nullptr;  // open; not owned
  std::string PackageFileName;          // the file the package was read from
  std::string TempFolder;               // a private folder of ours, for the banner
  std::string ProgramFolder;            // where a banner file beside the program lies
};

// What the dialog asks of the desktop. Empty members take the real ones
// (OpenUrl, a message box, the toolkit's font dialog); tests replace them.
struct TOptionShell {
  std::function<bool(const std::string& Address)> OpenUrl;
  std::function<void(QWidget* Parent, const QString& Title, const QString& Text)> ShowError;
  // The font chosen, or nothing when the person cancelled.
  std::function<std::optional<TDialogFont>(QWidget* Parent, const TDialogFont& Current)> ChooseFont;
};

class TFormOption : public QDialog {
 public:
  explicit TFormOption(TOptionContext Context, TOptionShell Shell = {}, QWidget* Parent = nullptr);
  ~TFormOption() override;

  // Settings into controls, and controls into settings through the setters.
  void LoadSettings(const TScreenSaverFile& Package);
  void StoreSettings(TScreenSaverFile& Package);

  // The form's handlers, public so that tests drive them as a click would.
  void Button1Click();  // OK: store, save, close the package and the dialog
  void Button2Click();  // Cancel: close, nothing written
  void sbtnCaptionFontClick();
  void Image1Click();
  void LabelWebSiteClick();
  void LabelEMailClick();
  void VoRadioButton1Click(TVoButton& Sender);

  // A child by its form name ("KestButton1", "chImageTile", "Label13",
  // "General", ...); nullptr for a name the dialog does not have.
  QWidget* Control(std::string_view Name) const;
  // What the controls show now.
  TOptionValues Values() const;
  // The notebook page showing: "General", "Image", "Video", "Flash" or "Music".
  QString ActiveNotebookPage() const;
  // The banner shown; a null image when none.
  QImage Banner() const;

 private:
  struct TParts;
  void FormCreate();
  std::unique_ptr<TParts> F;
};

}  // namespace kinora
