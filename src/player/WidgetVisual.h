#pragma once
// A widget as the place and visibility of a clip control.

#include <QWidget>

#include "platform/MediaControls.h"

namespace kinora {

class TWidgetVisual : public TVisual {
 public:
  explicit TWidgetVisual(QWidget* Widget = nullptr) : FWidget(Widget) {}
  void Reset(QWidget* Widget) { FWidget = Widget; }
  void SetBounds(const TRect& R) override {
    if (FWidget != nullptr) FWidget->setGeometry(R.Left, R.Top, R.Width(), R.Height());
  }
  void SetVisible(bool Visible) override {
    if (FWidget != nullptr) FWidget->setVisible(Visible);
  }

 private:
  QWidget* FWidget;
};

}  // namespace kinora
