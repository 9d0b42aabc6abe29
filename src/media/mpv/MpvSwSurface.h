#pragma once
// The surface without OpenGL: mpv's software renderer draws each due frame
// into an image of the widget's size (the picture kept in the clip's aspect,
// as mpv places it), and a plain widget paints that image.
//
// Threads: mpv's update callback only queues a call to the main thread,
// which renders there; the render context is only touched on the main
// thread.

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "MpvSurface.h"

struct mpv_render_context;

namespace kinora {

class TMpvSwWidget;

class TMpvSwSurface final : public TMpvSurface {
 public:
  explicit TMpvSwSurface(QWidget* Parent);
  ~TMpvSwSurface() override;

  QWidget* Widget() override;
  bool Attach(mpv_handle* Handle) override;
  void Detach() override;
  uint64_t FramesDrawn() const override { return FFrames; }
  const char* PathName() const override { return "software"; }

  // Renders the frame mpv says is due (main thread).
  void RenderDue();
  // Renders the current frame again at the widget's size: a paused clip
  // sends no new frame when the widget is shown or resized.
  void RenderAgain();

 private:
  void Render();

  QPointer<TMpvSwWidget> FWidget;  // owned by the parent widget
  mpv_render_context* FContext = nullptr;
  uint64_t FFrames = 0;
  // Hidden or empty widgets get this small image instead of a full frame:
  // mpv still needs frames taken off it to keep time.
  QImage FScratch;
};

// The widget the software surface paints into.
class TMpvSwWidget final : public QWidget {
  Q_OBJECT
 public:
  TMpvSwWidget(QWidget* Parent, TMpvSwSurface* Surface);
  // The image to render into, sized to the widget (allocated on change).
  QImage& Frame();
  void Forget() { FSurface = nullptr; }

  Q_INVOKABLE void RenderDue();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

 private:
  TMpvSwSurface* FSurface;
  QImage FFrame;
};

}  // namespace kinora
