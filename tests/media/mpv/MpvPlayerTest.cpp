// The engine handle under the controls: what it does when its surface
// cannot make a render context.

#include "media/mpv/MpvPlayer.h"

#include <gtest/gtest.h>

#include "ClipTestSupport.h"
#include "media/mpv/MpvSurface.h"

namespace kinora::test {
namespace {

// A surface whose render context cannot be made.
class TFailingSurface final : public TMpvSurface {
 public:
  QWidget* Widget() override { return nullptr; }
  bool Attach(mpv_handle*) override { return false; }
  void Detach() override {}
  uint64_t FramesDrawn() const override { return 0; }
  const char* PathName() const override { return "failing"; }
};

TEST(MpvPlayer, WithoutARenderContextClipsPlayAsSound) {
  TFailingSurface Surface;
  TMpvPlayer Engine("test", &Surface);
  std::vector<std::string> Events;
  Engine.OnLoaded = [&](int32_t Width, int32_t Height) {
    Events.push_back("loaded " + std::to_string(Width) + "x" + std::to_string(Height));
  };
  Engine.OnEnded = [&](TMpvEnd Reason, const std::string& Message) {
    Events.push_back(Reason == TMpvEnd::Eof ? "eof" : "other " + Message);
  };
  Engine.Load(TMediaSource::File(Clip("avi-mpeg4-mp3")), false);
  ASSERT_TRUE(ProcessUntil([&] { return Events.size() >= 2; }, 10000)) << testing::PrintToString(Events);
  EXPECT_EQ(Events, (std::vector<std::string>{"loaded 0x0", "eof"}));
}

}  // namespace
}  // namespace kinora::test
