#pragma once
// The caption label: one line of text painted straight onto its parent's
// surface (no background of its own), an ampersand underlining the next
// character and two showing one. Docked along the top or bottom edge of
// its parent, full width, one line of its font high.

#include <QColor>
#include <QString>
#include <QWidget>

#include "CaptionStyle.h"
#include "package/Font.h"

namespace kinora {

// The toolkit's font for a stored caption font (face by name, the font
// system finding the nearest installed face).
QFont CaptionQFont(const TFont& Font);

class TCaptionLabel : public QWidget {
 public:
  explicit TCaptionLabel(QWidget* Parent);

  const QString& Text() const { return FText; }
  void SetText(const QString& Value);
  void SetCaptionFont(const TFont& Font);
  QColor Color() const { return FColor; }
  const TCaptionPlace& Place() const { return FPlace; }
  void SetPlace(const TCaptionPlace& Value);
  // Follows the parent's size when docked.
  void Dock();

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QString FText;
  QColor FColor = Qt::black;
  TCaptionPlace FPlace;
};

}  // namespace kinora
