#pragma once
// The clip surface on OpenGL. The engine's render context has to exist
// before the media are loaded, while the clip's panel stays hidden until the
// media are open; a QOpenGLWidget gets its own context only when first
// shown, too late. So the surface keeps a context of its own on an offscreen
// surface, in the toolkit's global share group (the application sets
// Qt::AA_ShareOpenGLContexts before it makes the QApplication), and the
// engine renders into a texture of that group which the widget draws.
//
// GlVideoWorks() is false without that share group: the widget could not
// read the texture. It is true with Mesa's software renderer too, but there
// the software surface keeps up better (see kinora-bench-clip), so
// MakeMpvSurface takes OpenGL only on a GPU unless told otherwise.
//
// Threads: the engine's update callback (any thread) only queues a call to
// the main thread; every GL and render call happens on the main thread, with
// the surface's own context current while the engine renders.

#include <QOpenGLTextureBlitter>
#include <QOpenGLWidget>
#include <QPointer>
#include <atomic>
#include <functional>

#include "media/mpv/MpvSurface.h"

struct mpv_render_context;
class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

namespace kinora {

// Shows the last frame the engine rendered: a texture of the share group,
// drawn over the whole widget; black before the first frame.
class TGlVideoWidget : public QOpenGLWidget {
 public:
  explicit TGlVideoWidget(QWidget* Parent);
  ~TGlVideoWidget() override;

  // Texture 0 shows black. The texture must stay valid until it is replaced.
  void SetFrame(unsigned Texture);
  // Called after the widget's size changed, so the frame can be rendered anew
  // at the new size (a paused clip sends no new frames).
  std::function<void()> OnResized;

 protected:
  void initializeGL() override;
  void resizeGL(int Width, int Height) override;
  void paintGL() override;

 private:
  void ReleaseGl();

  QOpenGLTextureBlitter FBlitter;
  unsigned FTexture = 0;
};

class TMpvGlSurface final : public TMpvSurface {
 public:
  explicit TMpvGlSurface(QWidget* Parent);
  ~TMpvGlSurface() override;

  QWidget* Widget() override { return FWidget; }
  bool Attach(mpv_handle* Handle) override;
  void Detach() override;
  uint64_t FramesDrawn() const override { return FFramesDrawn; }
  const char* PathName() const override { return "opengl"; }

 private:
  static void OnEngineUpdate(void* Self);
  bool MakeContext();
  // Renders the engine's frame into the texture and asks the widget to show
  // it. Force renders the current frame again when no new one is due.
  void RenderFrame(bool Force);

  // Main thread only.
  QPointer<TGlVideoWidget> FWidget;
  std::unique_ptr<QOpenGLContext> FContext;
  std::unique_ptr<QOffscreenSurface> FOffscreen;
  std::unique_ptr<QOpenGLFramebufferObject> FFrame;
  mpv_render_context* FRender = nullptr;
  uint64_t FFramesDrawn = 0;
  // Receives the queued render calls; its destruction drops those not yet run.
  QObject FReceiver;

  // Set by the engine's thread, cleared by the main thread: one queued render
  // call at a time, however often the engine calls back.
  std::atomic<bool> FRenderQueued{false};
};

}  // namespace kinora
