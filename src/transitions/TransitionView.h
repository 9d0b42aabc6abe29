#pragma once
// The transition control on screen: a child widget without a native window
// of its own (it paints on its parent's surface) that shows the control's
// paint buffer. All state and behaviour are in TCustomTransitionView; this
// class only connects them to the toolkit.

#include <QRegion>
#include <QWidget>

#include "CustomTransitionView.h"

namespace kinora {

class TTransitionView : public QWidget, public TCustomTransitionView {
 public:
  explicit TTransitionView(QWidget* Parent = nullptr);
  ~TTransitionView() override;

  TNotifyEvent OnMouseEnter, OnMouseLeave;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

  void InvalidateClientRect(const TRect& R) override;
  void RepaintNow() override;
  void ProcessMessages() override;
  void PostToMainThread(std::function<void()> Function) override;
  void SetClientSize(int32_t Width, int32_t Height) override;

 private:
  QRegion FInvalid;  // invalidated since the last forced repaint
};

}  // namespace kinora
