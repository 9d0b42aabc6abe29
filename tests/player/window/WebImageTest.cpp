// Web image items in the player window off screen, fetched from a server on
// loopback: the old picture stands while the transfer runs, the fetched one
// follows and its file goes, a failed fetch shows black for one interval,
// web items are fetched one at a time, and closing ends a transfer at once.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/desktop/Timer.h"
#include "player/CaptionLabel.h"
#include "player/FormMain.h"
#include "player/Stage.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProcessUntil.h"
#include "support/ScratchFolder.h"
#include "transitions/TransitionView.h"

namespace fs = std::filesystem;

namespace kinora {
namespace {

constexpr int32_t kW = 320, kH = 240;
constexpr TPixel kRed = RGBPixel(255, 0, 0), kGreen = RGBPixel(0, 255, 0), kBlack = RGBPixel(0, 0, 0);

using test::Answer;
using test::ProcessUntil;
using test::TLoopbackHttpServer;
using test::TRoute;

class TQuietDesktop : public TDesktop {
 public:
  TPoint CursorPos() override { return {10, 10}; }
  void SetCursorPos(TPoint) override {}
  void MoveCursorBy(int32_t, int32_t) override {}
  void SetScreenSaverActive(bool) override {}
  void ShowErrorMessage(const std::string&, const std::string&) override {}
};

// An 8 x 8 picture of one colour in Format ("PNG", "BMP", "JPG").
std::string Encoded(QColor Colour, const char* Format) {
  QImage Image(8, 8, QImage::Format_RGB32);
  Image.fill(Colour);
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  Image.save(&Buffer, Format);
  return Bytes.toStdString();
}

class WebImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Package.BackgroundMode = 0;
    Package.BackgroundColor = 0x000080;
    Package.ImageInterval = 0;  // every image stands 100 ms
  }
  void TearDown() override { Form.reset(); }

  std::string Picture(const std::string& Name, uint8_t R, uint8_t G, uint8_t B) {
    const std::string P = Scratch / Name;
    std::ofstream Out(P, std::ios::binary);
    Out << "P6\n8 8\n255\n";
    for (int I = 0; I < 64; ++I) Out << char(R) << char(G) << char(B);
    return P;
  }
  void Add(const std::string& Caption, const std::string& File, int32_t Location = kLocationOutsideFile) {
    TItemRecord& Item = Package.ShowList.AddItem();
    Item.Kind = ikImage;
    Item.Caption = Caption;
    Item.FileName = File;
    Item.Location = Location;
  }
  void AddWeb(const std::string& Caption, const std::string& Address) { Add(Caption, Address, kLocationWeb); }
  void Open() {
    Form = std::make_unique<TFormMain>(
        TPlayerContext{&Package, Scratch.Path(), TempFolder.Path(), Scratch.Path(), false, false, false}, Stage,
        Desktop);
    Form->TransitionView->Delay = 1;
    Form->show();
  }
  TPixel Centre() const {
    const TBitmap& P = Form->TransitionView->Picture();
    return P.Empty() ? TPixel(0xFFFFFFFF) : (P.Pixel(kW / 2, kH / 2) & 0xFFFFFF);
  }
  std::string Caption() const { return Form->LabelCaption->Text().toStdString(); }
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> Names;
    for (const auto& Entry : fs::directory_iterator(TempFolder.Path()))
      Names.push_back(Entry.path().filename().string());
    return Names;
  }

  TSingleFile Package;
  TFixedStage Stage{kW, kH, /*OwnsScreen=*/false};
  TQuietDesktop Desktop;
  test::TScratchFolder Scratch;
  test::TScratchFolder TempFolder;
  std::unique_ptr<TFormMain> Form;
};

// Whatever type the server names, a picture in a format we read is shown,
// and its file is gone once it is.
TEST_F(WebImageTest, TheFetchedPictureFollowsTheOldOneAndItsFileGoes) {
  struct TCase {
    const char* Type;
    std::string Body;
  };
  const TCase Cases[] = {
      {"image/png", Encoded(Qt::green, "PNG")},     {"image/png; charset=binary", Encoded(Qt::green, "PNG")},
      {"image/webp", Encoded(Qt::green, "PNG")},  // mislabelled: the bytes tell
      {"image/svg+xml", Encoded(Qt::green, "BMP")}, {"image/x-ms-bmp", Encoded(Qt::green, "BMP")},
  };
  const std::string Red = Picture("red.ppm", 255, 0, 0);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Type);
    Form.reset();
    Package.ShowList.Clear();
    TLoopbackHttpServer Server;
    TRoute Slow = Answer("200 OK", C.Type, C.Body);
    Slow.DelayMs = 300;
    Server.Route("/x", Slow);
    Add("red", Red);
    AddWeb("web", Server.Url("/x"));
    Package.ImageInterval = 1;
    Package.TransitionStyleCount = 2;
    Package.TransitionStyles[0] = 5;
    Package.TransitionStyles[1] = 7;
    Open();
    ASSERT_TRUE(ProcessUntil([&] { return !Server.Requests().empty(); }));
    // The transfer runs: the old picture stands, the new caption is up, and
    // the web item has taken the next style in the list.
    EXPECT_EQ(Centre(), kRed);
    EXPECT_EQ(Caption(), "web");
    EXPECT_EQ(Form->TransitionView->Style, 7);
    ASSERT_TRUE(ProcessUntil([&] { return Centre() == kGreen; }, 5000)) << std::hex << Centre();
    EXPECT_EQ(Form->ItemIndex(), 1);
    EXPECT_EQ(Form->TransitionView->Style, 7);  // the fetched picture came with the style chosen at the start
    EXPECT_EQ(Caption(), "web");
    EXPECT_TRUE(TempFiles().empty()) << TempFiles().front();
    Form->close();
  }
}

TEST_F(WebImageTest, AFailedFetchShowsBlackForOneInterval) {
  TLoopbackHttpServer Server;
  Server.Route("/page", Answer("200 OK", "text/html", "<html>not a picture</html>"));
  Add("red", Picture("red.ppm", 255, 0, 0));
  AddWeb("page", Server.Url("/page"));
  Add("blue", Picture("blue.ppm", 0, 0, 255));
  Open();
  ASSERT_TRUE(ProcessUntil([&] { return Form->ItemIndex() == 1; }));
  ASSERT_TRUE(ProcessUntil([&] { return Centre() == kBlack; }));
  EXPECT_EQ(Form->ItemIndex(), 1);
  // The black picture stood as an image does, then the show went on.
  ASSERT_TRUE(ProcessUntil([&] { return Form->ItemIndex() == 2 && Centre() == RGBPixel(0, 0, 255); }));
  EXPECT_TRUE(TempFiles().empty());
  Form->close();
}

// An empty picture is a successful transfer that no decoder reads: the
// previous frame comes in again, never black, and the show goes on.
TEST_F(WebImageTest, AnEmptyPictureKeepsThePreviousFrame) {
  TLoopbackHttpServer Server;
  Server.Route("/empty", Answer("200 OK", "image/jpeg", ""));
  Add("red", Picture("red.ppm", 255, 0, 0));
  AddWeb("empty", Server.Url("/empty"));
  Add("blue", Picture("blue.ppm", 0, 0, 255));
  Open();
  bool BlackSeen = false;
  ASSERT_TRUE(ProcessUntil([&] {
    BlackSeen = BlackSeen || Centre() == kBlack;
    return Form->ItemIndex() == 2;
  }));
  EXPECT_FALSE(BlackSeen);
  EXPECT_EQ(Server.Requests().size(), 1u);
  ASSERT_TRUE(ProcessUntil([&] { return Centre() == RGBPixel(0, 0, 255); }));
  EXPECT_TRUE(TempFiles().empty());
  Form->close();
}

TEST_F(WebImageTest, WebItemsInARowAreFetchedOneAfterTheOther) {
  TLoopbackHttpServer Server;
  for (const char* Path : {"/1", "/2", "/3"}) {
    TRoute R = Answer("200 OK", "image/png", Encoded(Qt::green, "PNG"));
    R.DelayMs = 100;
    Server.Route(Path, R);
  }
  AddWeb("one", Server.Url("/1"));
  AddWeb("two", Server.Url("/2"));
  AddWeb("three", "127.0.0.1:" + std::to_string(Server.Port()) + "/3");
  Open();
  ASSERT_TRUE(ProcessUntil([&] { return Server.Requests().size() >= 4; }));
  std::vector<std::string> Paths;
  for (const test::TRequestSeen& R : Server.Requests()) Paths.push_back(R.Path);
  EXPECT_EQ(std::vector<std::string>(Paths.begin(), Paths.begin() + 4),
            (std::vector<std::string>{"/1", "/2", "/3", "/1"}));
  EXPECT_EQ(Server.MostOpenAtOnce(), 1);
  Form->close();
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(WebImageTest, ClosingDuringATransferAbortsIt) {
  TLoopbackHttpServer Server;
  TRoute Trickle = Answer("200 OK", "image/png", Encoded(Qt::green, "PNG") + std::string(2000, '\0'));
  Trickle.Mode = TRoute::TMode::mTrickle;
  Trickle.TrickleMs = 10;
  Server.Route("/slow", Trickle);
  Add("red", Picture("red.ppm", 255, 0, 0));
  AddWeb("slow", Server.Url("/slow"));
  Open();
  ASSERT_TRUE(ProcessUntil([&] { return fs::exists(TempFolder / "image.png"); }));
  Form->close();
  EXPECT_TRUE(Form->Closed());
  EXPECT_TRUE(TempFiles().empty());
  // The client went: the server's connection closed long before its 20 s body.
  EXPECT_TRUE(ProcessUntil([&] { return Server.OpenConnections() == 0; }, 3000));
  EXPECT_LT(Server.BodyBytesSent(), 1000u);
  EXPECT_EQ(Centre(), kRed);
}

}  // namespace
}  // namespace kinora
