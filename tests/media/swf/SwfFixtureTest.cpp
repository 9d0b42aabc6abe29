// The engine end to end on the committed fixtures: the vector ones played
// tick by tick and drawn at their own size against the frames and probe
// pixels of their probes.json; the others against the pictures their
// generators drew.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <string>

#include "media/swf/SwfParser.h"
#include "media/swf/SwfRenderer.h"

namespace kinora::swf {
namespace {

const QString kFixtures = QStringLiteral(KINORA_SWF_FIXTURES);
const QString kFolder = kFixtures + "/vector";

QJsonObject Fixtures() {
  QFile File(kFolder + "/probes.json");
  if (!File.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(File.readAll()).object().value("fixtures").toObject();
}

QImage Draw(TSwfRenderer& Renderer, const TSwfTimeline& Timeline, int Width, int Height) {
  QImage Image(Width, Height, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::black);
  QPainter Painter(&Image);
  Renderer.Render(Painter, Timeline, QRectF(0, 0, Width, Height));
  return Image;
}

void CheckProbe(const QImage& Image, const QJsonObject& Probe) {
  const int X = Probe.value("x").toInt(), Y = Probe.value("y").toInt(), Tolerance = Probe.value("tol").toInt();
  const QJsonArray Rgb = Probe.value("rgb").toArray();
  const QRgb Got = Image.pixel(X, Y);
  const int Diff = std::max({std::abs(qRed(Got) - Rgb[0].toInt()), std::abs(qGreen(Got) - Rgb[1].toInt()),
                             std::abs(qBlue(Got) - Rgb[2].toInt())});
  EXPECT_LE(Diff, Tolerance) << Probe.value("what").toString().toStdString() << " at (" << X << ", " << Y << "), tick "
                             << Probe.value("tick").toInt() << ": got " << qRed(Got) << "," << qGreen(Got) << ","
                             << qBlue(Got);
}

TEST(SwfFixtures, VectorFixturesPlayAndDrawAsProbed) {
  const QJsonObject All = Fixtures();
  ASSERT_FALSE(All.isEmpty()) << "no probes.json in " << kFolder.toStdString();
  for (auto It = All.begin(); It != All.end(); ++It) {
    const QJsonObject Fixture = It.value().toObject();
    SCOPED_TRACE(It.key().toStdString());
    std::shared_ptr<const TSwfMovie> Movie;
    try {
      Movie = std::make_shared<const TSwfMovie>(LoadSwfFile((kFolder + "/" + It.key()).toStdString()));
    } catch (const ESwfError& E) {
      ADD_FAILURE() << E.what();
      continue;
    }
    const QJsonArray Sequence = Fixture.value("sequence").toArray();
    const QJsonArray Probes = Fixture.value("probes").toArray();
    int LastTick = static_cast<int>(Sequence.size()) - 1;
    for (const auto& Probe : Probes) LastTick = std::max(LastTick, Probe.toObject().value("tick").toInt());
    TSwfTimeline Timeline(Movie);
    TSwfRenderer Renderer;
    for (int Tick = 0; Tick <= LastTick; ++Tick) {
      if (Tick > 0) Timeline.Advance();
      if (Tick < Sequence.size()) {
        EXPECT_EQ(Timeline.CurrentFrame(), Sequence[Tick].toInt()) << "tick " << Tick;
      }
      const QImage Image = Draw(Renderer, Timeline, Fixture.value("width").toInt(), Fixture.value("height").toInt());
      for (const auto& Probe : Probes)
        if (Probe.toObject().value("tick").toInt(0) == Tick) CheckProbe(Image, Probe.toObject());
    }
  }
}

struct TPictureCase {
  const char* File;
  int Frame;  // the timeline's Advance calls before drawing
  const char* Picture;
  double MeanLimit;  // mean of the largest channel difference per pixel
  double FarLimit;   // share of pixels more than 48 apart, in percent
};

TEST(SwfFixtures, DrawingsMatchTheirGeneratorsPictures) {
  // The generators antialias their own way: the limits allow for edges,
  // not for misplaced or miscoloured areas. The bitmap picture is drawn
  // without smoothing while its fill asks for it; the video frame comes
  // from another JPEG decoder.
  const TPictureCase Cases[] = {
      {"freehep/alpha.swf", 0, "freehep/alpha.png", 1, 0.1},
      {"freehep/evenodd.swf", 0, "freehep/evenodd.png", 1, 0.1},
      {"freehep/gradients.swf", 0, "freehep/gradients.png", 2, 0.1},
      {"freehep/image.swf", 0, "freehep/image.png", 8, 6},
      {"freehep/shapes.swf", 0, "freehep/shapes.png", 1, 0.1},
      {"freehep/strokes.swf", 0, "freehep/strokes.png", 1, 0.1},
      {"freehep/text.swf", 0, "freehep/text.png", 1, 0.1},
      {"ffmpeg/mjpeg.swf", 0, "ffmpeg/mjpeg-frame0.png", 8, 4},
      // Every frame defines its picture's id again.
      {"ffmpeg/mjpeg.swf", 5, "ffmpeg/mjpeg-frame5.png", 8, 4},
      // Looping back to frame 0 brings its picture back.
      {"ffmpeg/mjpeg.swf", 6, "ffmpeg/mjpeg-frame0.png", 8, 4},
  };
  for (const TPictureCase& Case : Cases) {
    SCOPED_TRACE(Case.File);
    const QImage Picture = QImage(kFixtures + "/" + Case.Picture).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(Picture.isNull());
    auto Movie = std::make_shared<const TSwfMovie>(LoadSwfFile((kFixtures + "/" + Case.File).toStdString()));
    TSwfTimeline Timeline(Movie);
    TSwfRenderer Renderer;
    for (int F = 0; F < Case.Frame; ++F) Timeline.Advance();
    const QImage Image = Draw(Renderer, Timeline, Picture.width(), Picture.height());
    double Sum = 0;
    int64_t Far = 0;
    for (int Y = 0; Y < Picture.height(); ++Y) {
      for (int X = 0; X < Picture.width(); ++X) {
        const QRgb A = Image.pixel(X, Y), B = Picture.pixel(X, Y);
        const int D =
            std::max({std::abs(qRed(A) - qRed(B)), std::abs(qGreen(A) - qGreen(B)), std::abs(qBlue(A) - qBlue(B))});
        Sum += D;
        Far += D > 48;
      }
    }
    const double Pixels = static_cast<double>(Picture.width()) * Picture.height();
    EXPECT_LE(Sum / Pixels, Case.MeanLimit);
    EXPECT_LE(100.0 * static_cast<double>(Far) / Pixels, Case.FarLimit);
  }
}

}  // namespace
}  // namespace kinora::swf
