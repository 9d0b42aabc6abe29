// The controls' default face: a sans with Arial's metrics at
// 8 points at 96 dpi, unsmoothed.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "controls/ControlFont.h"
#include "controls/KestButton.h"
#include "controls/VoRadioButton.h"

namespace kinora {
namespace {

TEST(ControlFont, MetricCompatibleSansAtElevenPixels) {
  const QFont Font = ControlFont();
  const QFontInfo Info(Font);
  const QStringList kCompatible = {"Arial", "Liberation Sans", "Arimo"};
  EXPECT_TRUE(kCompatible.contains(Info.family())) << Info.family().toStdString();
  EXPECT_EQ(Info.pixelSize(), 11);
  EXPECT_EQ(Font.styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
  // Arial's advance widths at 11 pixels: a space is 3 pixels, "W" 10.
  const QFontMetrics Metrics(Font);
  EXPECT_EQ(Metrics.horizontalAdvance(' '), 3);
  EXPECT_EQ(Metrics.horizontalAdvance('W'), 10);
}

TEST(ControlFont, ControlsStartWithIt) {
  QWidget Parent;
  QFont Other("DejaVu Serif");
  Other.setPixelSize(20);
  Parent.setFont(Other);
  TKestButton Button(&Parent);
  TVoRadioButton Radio(&Parent);
  EXPECT_EQ(Button.font(), ControlFont());
  EXPECT_EQ(Radio.font(), ControlFont());
}

}  // namespace
}  // namespace kinora
