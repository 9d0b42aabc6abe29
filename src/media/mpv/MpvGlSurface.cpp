#include "media/mpv/MpvGlSurface.h"

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QThread>

namespace kinora {

namespace {

void* GetProcAddress(void* Context, const char* Name) {
  return reinterpret_cast<void*>(static_cast<QOpenGLContext*>(Context)->getProcAddress(Name));
}

// A context in the global share group, or nothing when the application did
// not ask for the group or the platform cannot make one.
std::unique_ptr<QOpenGLContext> MakeSharedContext() {
  QOpenGLContext* Shared = QOpenGLContext::globalShareContext();
  if (Shared == nullptr) return nullptr;
  auto Context = std::make_unique<QOpenGLContext>();
  Context->setShareContext(Shared);
  Context->setFormat(Shared->format());
  if (!Context->create() || !Context->shareContext()) return nullptr;
  return Context;
}

struct TGlProbe {
  bool Works = false;
  bool Software = false;  // a rasterizer on the CPU, not a GPU
};

// Mesa's CPU rasterizers. Through them the OpenGL path costs more CPU than
// the software surface and degrades first when the CPU is busy (measured with
// kinora-bench-clip, a 30 frames/s 1080p clip on 2 cores: 0.36-0.40 s of CPU
// per second against 0.34 for the software surface when idle, both at 30
// frames/s; with the cores shared by other work, 12 frames/s against 30).
bool IsSoftwareRenderer(const QByteArray& Renderer) {
  const QByteArray R = Renderer.toLower();
  return R.contains("llvmpipe") || R.contains("softpipe") || R.contains("swrast") || R.contains("software rasterizer");
}

TGlProbe ProbeGlVideo() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return {};
  if (qgetenv("QT_XCB_GL_INTEGRATION") == "none") return {};
  if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) return {};
  std::unique_ptr<QOpenGLContext> Context = MakeSharedContext();
  if (!Context) return {};
  QOffscreenSurface Surface;
  Surface.setFormat(Context->format());
  Surface.create();
  if (!Surface.isValid() || !Context->makeCurrent(&Surface)) return {};
  TGlProbe Probe;
  Probe.Works = Context->functions()->hasOpenGLFeature(QOpenGLFunctions::Framebuffers);
  Probe.Software =
      IsSoftwareRenderer(QByteArray(reinterpret_cast<const char*>(Context->functions()->glGetString(GL_RENDERER))));
  Context->doneCurrent();
  return Probe;
}

const TGlProbe& GlProbe() {
  static const TGlProbe Probe = ProbeGlVideo();
  return Probe;
}

}  // namespace

bool GlVideoWorks() {
  // Before the application exists there is no platform to ask; that answer
  // is not kept.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
  if (QThread::currentThread() != QCoreApplication::instance()->thread()) return false;
  return GlProbe().Works;
}

bool GlVideoIsSoftware() { return GlVideoWorks() && GlProbe().Software; }

std::unique_ptr<TMpvSurface> MakeGlSurface(QWidget* Parent) { return std::make_unique<TMpvGlSurface>(Parent); }

// KINORA_VIDEO_OUTPUT=gl or sw chooses the path; by default OpenGL is taken
// where it runs on a GPU.
std::unique_ptr<TMpvSurface> MakeMpvSurface(QWidget* Parent) {
  const QByteArray Choice = qgetenv("KINORA_VIDEO_OUTPUT");
  if (Choice == "sw") return MakeSoftwareSurface(Parent);
  if (GlVideoWorks() && (Choice == "gl" || !GlVideoIsSoftware())) return MakeGlSurface(Parent);
  return MakeSoftwareSurface(Parent);
}

// ---------------------------------------------------------------------------

TGlVideoWidget::TGlVideoWidget(QWidget* Parent) : QOpenGLWidget(Parent) {}

TGlVideoWidget::~TGlVideoWidget() {
  if (context() == nullptr) return;
  makeCurrent();
  ReleaseGl();
  doneCurrent();
}

void TGlVideoWidget::ReleaseGl() {
  if (FBlitter.isCreated()) FBlitter.destroy();
}

void TGlVideoWidget::SetFrame(unsigned Texture) {
  FTexture = Texture;
  update();
}

void TGlVideoWidget::initializeGL() {
  // The context can go before the widget (the widget moved to another window).
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
    makeCurrent();
    ReleaseGl();
    doneCurrent();
  });
  FBlitter.create();
}

void TGlVideoWidget::resizeGL(int, int) {
  if (OnResized) OnResized();
}

void TGlVideoWidget::paintGL() {
  if (FTexture == 0 || !FBlitter.isCreated()) {
    QOpenGLFunctions* Gl = context()->functions();
    Gl->glClearColor(0, 0, 0, 1);
    Gl->glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  // The frame covers the whole widget, so nothing is cleared first (a whole
  // pass over the screen with a software renderer). The engine renders
  // unflipped into its texture: its first row is the picture's top.
  const QRect Viewport(QPoint(0, 0), size() * devicePixelRatio());
  FBlitter.bind();
  FBlitter.blit(FTexture, QOpenGLTextureBlitter::targetTransform(Viewport, Viewport),
                QOpenGLTextureBlitter::OriginTopLeft);
  FBlitter.release();
}

// ---------------------------------------------------------------------------

TMpvGlSurface::TMpvGlSurface(QWidget* Parent) : FWidget(new TGlVideoWidget(Parent)) {
  // Queued: the widget calls back with its own context current.
  FWidget->OnResized = [this] {
    QMetaObject::invokeMethod(
        &FReceiver, [this] { RenderFrame(true); }, Qt::QueuedConnection);
  };
}

TMpvGlSurface::~TMpvGlSurface() {
  Detach();
  // The widget belongs to the parent and may outlive the surface.
  if (FWidget) FWidget->OnResized = nullptr;
}

bool TMpvGlSurface::MakeContext() {
  if (FContext) return true;
  FContext = MakeSharedContext();
  if (!FContext) return false;
  FOffscreen = std::make_unique<QOffscreenSurface>();
  FOffscreen->setFormat(FContext->format());
  FOffscreen->create();
  if (FOffscreen->isValid()) return true;
  FOffscreen.reset();
  FContext.reset();
  return false;
}

bool TMpvGlSurface::Attach(mpv_handle* Handle) {
  Detach();
  if (Handle == nullptr || !MakeContext() || !FContext->makeCurrent(FOffscreen.get())) return false;
  mpv_opengl_init_params Init{&GetProcAddress, FContext.get()};
  mpv_render_param Params[] = {
      {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
      {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &Init},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  const int Error = mpv_render_context_create(&FRender, Handle, Params);
  FContext->doneCurrent();
  if (Error < 0) {
    FRender = nullptr;
    return false;
  }
  // The frames are rendered on the main thread: without this the engine
  // holds each render call until the frame's display time.
  mpv_set_property_string(Handle, "video-timing-offset", "0");
  FFramesDrawn = 0;
  mpv_render_context_set_update_callback(FRender, &TMpvGlSurface::OnEngineUpdate, this);
  return true;
}

void TMpvGlSurface::Detach() {
  if (FRender == nullptr) return;
  // Returns only when no callback is running, so none can reach this surface
  // afterwards; a render call it queued finds no context and does nothing.
  mpv_render_context_set_update_callback(FRender, nullptr, nullptr);
  if (FWidget) FWidget->SetFrame(0);
  FContext->makeCurrent(FOffscreen.get());
  mpv_render_context_free(FRender);
  FRender = nullptr;
  FFrame.reset();
  FContext->doneCurrent();
  FRenderQueued = false;
}

void TMpvGlSurface::OnEngineUpdate(void* Context) {
  auto* Self = static_cast<TMpvGlSurface*>(Context);
  if (Self->FRenderQueued.exchange(true)) return;
  QMetaObject::invokeMethod(
      &Self->FReceiver, [Self] { Self->RenderFrame(false); }, Qt::QueuedConnection);
}

void TMpvGlSurface::RenderFrame(bool Force) {
  // Cleared first: an update arriving while this renders queues the next call.
  FRenderQueued = false;
  if (FRender == nullptr || !FContext->makeCurrent(FOffscreen.get())) return;
  const bool NewFrame = (mpv_render_context_update(FRender) & MPV_RENDER_UPDATE_FRAME) != 0;
  if (!NewFrame && !Force) {
    FContext->doneCurrent();
    return;
  }
  // The engine scales the picture into the widget's size itself (keeping its
  // aspect), so the texture has exactly the widget's pixels.
  QSize Size(640, 480);  // the widget went with its parent; the engine still needs its frames taken
  if (FWidget) Size = (FWidget->size() * FWidget->devicePixelRatio()).expandedTo(QSize(1, 1));
  if (!FFrame || FFrame->size() != Size) {
    if (FWidget) FWidget->SetFrame(0);
    FFrame.reset();
    FFrame = std::make_unique<QOpenGLFramebufferObject>(Size);
  }
  mpv_opengl_fbo Target{static_cast<int>(FFrame->handle()), Size.width(), Size.height(), 0};
  int FlipY = 0;
  mpv_render_param Params[] = {
      {MPV_RENDER_PARAM_OPENGL_FBO, &Target},
      {MPV_RENDER_PARAM_FLIP_Y, &FlipY},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  const bool Drawn = mpv_render_context_render(FRender, Params) >= 0;
  // The widget's context reads the texture next; the commands must have
  // reached the driver by then.
  FContext->functions()->glFlush();
  FContext->doneCurrent();
  if (Drawn && NewFrame) ++FFramesDrawn;
  if (FWidget) FWidget->SetFrame(FFrame->texture());
}

}  // namespace kinora
