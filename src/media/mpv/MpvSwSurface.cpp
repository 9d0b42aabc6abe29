/*
 * Renders mpv video in software into an image that a plain widget paints. mpv's update callback
 * queues RenderDue on the widget, which forwards it to the surface. The surface asks the render
 * context whether a new frame is due and, if so, renders into the widget's image and schedules a
 * repaint. Show and resize events render the current frame again. The surface and widget point at
 * each other: the surface's destructor calls Forget, so that a widget outliving it stops calling
 * back, and the QPointer reads null once the parent has deleted the widget.
 */
#include "MpvSwSurface.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <QMetaObject>
#include <QPainter>

namespace kinora {

namespace {

// Runs on mpv's threads: may not call the render API, so it only queues the
// rendering on the main thread.
void FrameDue(void* Data) { QMetaObject::invokeMethod(static_cast<QObject*>(Data), "RenderDue", Qt::QueuedConnection); }

}  // namespace

TMpvSwWidget::TMpvSwWidget(QWidget* Parent, TMpvSwSurface* Surface) : QWidget(Parent), FSurface(Surface) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& TMpvSwWidget::Frame() {
  // The image is reallocated only when the widget's size changes, and it starts black so that a
  // paint before the next render shows black rather than uninitialized pixels.
  if (FFrame.size() != size()) {
    FFrame = QImage(size(), QImage::Format_RGBX8888);
    FFrame.fill(Qt::black);
  }
  return FFrame;
}

void TMpvSwWidget::RenderDue() {
  if (FSurface != nullptr) FSurface->RenderDue();
}

void TMpvSwWidget::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  if (FSurface != nullptr && isVisible()) FSurface->RenderAgain();
}

void TMpvSwWidget::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  if (FSurface != nullptr) FSurface->RenderAgain();
}

void TMpvSwWidget::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  // Between a resize and the render that follows it the image has the old size, so the widget is
  // filled black rather than painted with a misplaced frame.
  if (FFrame.size() == size())
    Painter.drawImage(0, 0, FFrame);
  else
    Painter.fillRect(rect(), Qt::black);
}

TMpvSwSurface::TMpvSwSurface(QWidget* Parent) : FWidget(new TMpvSwWidget(Parent, this)) {}

TMpvSwSurface::~TMpvSwSurface() {
  Detach();
  // A call already queued to the widget may still arrive after this surface is gone; Forget makes
  // RenderDue ignore it.
  if (!FWidget.isNull()) FWidget->Forget();
}

QWidget* TMpvSwSurface::Widget() { return FWidget.data(); }

bool TMpvSwSurface::Attach(mpv_handle* Handle) {
  if (FContext != nullptr || FWidget.isNull()) return false;
  mpv_render_param Params[] = {
      {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  if (mpv_render_context_create(&FContext, Handle, Params) < 0) {
    FContext = nullptr;
    return false;
  }
  // Frames are rendered on the main thread: without this the engine holds
  // each render call until the frame's display time.
  mpv_set_property_string(Handle, "video-timing-offset", "0");
  FFrames = 0;
  // The callback's data is the widget, so each queued call passes through its RenderDue and the
  // null check there.
  mpv_render_context_set_update_callback(FContext, &FrameDue, FWidget.data());
  return true;
}

void TMpvSwSurface::Detach() {
  if (FContext == nullptr) return;
  // The callback is cleared before the free, so mpv holds no pointer to FrameDue and the widget
  // afterwards.
  mpv_render_context_set_update_callback(FContext, nullptr, nullptr);
  mpv_render_context_free(FContext);
  FContext = nullptr;
}

void TMpvSwSurface::RenderDue() {
  if (FContext == nullptr || FWidget.isNull()) return;
  // Only a new frame is rendered; an update without the frame flag is dropped.
  if ((mpv_render_context_update(FContext) & MPV_RENDER_UPDATE_FRAME) == 0) return;
  Render();
}

void TMpvSwSurface::RenderAgain() {
  if (FContext == nullptr || FWidget.isNull()) return;
  Render();
}

void TMpvSwSurface::Render() {
  const bool Shown = FWidget->isVisible() && FWidget->width() > 0 && FWidget->height() > 0;
  // The 16x16 image is allocated on the first hidden render and kept for later ones.
  if (!Shown && FScratch.isNull()) FScratch = QImage(16, 16, QImage::Format_RGBX8888);
  QImage& Target = Shown ? FWidget->Frame() : FScratch;
  int Size[2] = {Target.width(), Target.height()};
  size_t Stride = size_t(Target.bytesPerLine());
  // RGBX8888 holds bytes R, G, B, X in memory, which is mpv's "rgb0".
  char Format[] = "rgb0";
  mpv_render_param Params[] = {
      {MPV_RENDER_PARAM_SW_SIZE, Size},      {MPV_RENDER_PARAM_SW_FORMAT, Format},
      {MPV_RENDER_PARAM_SW_STRIDE, &Stride}, {MPV_RENDER_PARAM_SW_POINTER, Target.bits()},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  // A failed render neither counts a frame nor repaints.
  if (mpv_render_context_render(FContext, Params) < 0) return;
  ++FFrames;
  // Hidden renders still count in FFrames but ask for no repaint.
  if (Shown) FWidget->update();
}

std::unique_ptr<TMpvSurface> MakeSoftwareSurface(QWidget* Parent) { return std::make_unique<TMpvSwSurface>(Parent); }

}  // namespace kinora
