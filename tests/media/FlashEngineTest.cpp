// The start-up's probe finds the SWF engine once it is registered.

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "media/FlashEngine.h"

namespace kinora {
namespace {

TEST(FlashEngine, ProbeSucceedsOnceRegistered) {
  RegisterMediaEngine(TMediaEngineKind::Flash, {});
  EXPECT_FALSE(ProbeFlash());
  RegisterFlashEngine();
  EXPECT_TRUE(ProbeFlash());
  EXPECT_FALSE(ProbeRealMedia());
}

TEST(FlashEngine, MakesControls) {
  QWidget Parent;
  TFlashEngine Engine;
  TShockwaveFlash* Control = Engine.CreateControl(&Parent);
  ASSERT_NE(Control, nullptr);
  EXPECT_EQ(Control->parentWidget(), &Parent);
}

}  // namespace
}  // namespace kinora
