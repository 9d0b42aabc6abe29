#pragma once
// Where a clip's pictures go: a widget that draws what the media engine
// renders through its render API (never a child window of the engine's own,
// which would take the mouse and keys that end the show).
//
// The engine's handle is attached before any media are loaded (the engine
// drops the video of media loaded without a render context) and detached
// before the handle is destroyed.

#include <QWidget>
#include <memory>

struct mpv_handle;

namespace kinora {

class TMpvSurface {
 public:
  virtual ~TMpvSurface() = default;
  // The widget that shows the pictures; owned by the parent given at creation.
  virtual QWidget* Widget() = 0;
  // Creates the render context on Handle; false when that fails (the clip
  // then plays without pictures). Called once, before the first load.
  virtual bool Attach(mpv_handle* Handle) = 0;
  // Frees the render context; no frame is drawn after. Safe to call twice.
  virtual void Detach() = 0;
  // Frames drawn since Attach (for tests and measurements).
  virtual uint64_t FramesDrawn() const = 0;
  // "opengl" or "software", for the media log.
  virtual const char* PathName() const = 0;
};

// True when pictures go through OpenGL here: the xcb platform with a GL
// context that can be created and made current (not QT_XCB_GL_INTEGRATION=none,
// not the offscreen platform).
bool GlVideoWorks();
// True when that OpenGL runs on the CPU (Mesa's rasterizers), where the
// software surface is the cheaper path.
bool GlVideoIsSoftware();

// The GL surface where GlVideoWorks() on a GPU, else the software one;
// KINORA_VIDEO_OUTPUT=gl or sw overrides the choice.
std::unique_ptr<TMpvSurface> MakeMpvSurface(QWidget* Parent);
std::unique_ptr<TMpvSurface> MakeSoftwareSurface(QWidget* Parent);
std::unique_ptr<TMpvSurface> MakeGlSurface(QWidget* Parent);

}  // namespace kinora
