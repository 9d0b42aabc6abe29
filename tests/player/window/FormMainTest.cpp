// The player window off screen: what it takes from and gives back to the
// desktop, the order the show list is played in, items that cannot be
// presented, captions, and the input that closes it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <vector>

#include "media/ShockwaveFlash.h"
#include "media/SwfTestFile.h"
#include "media/mpv/MediaPlayer.h"
#include "media/mpv/RealAudio.h"
#include "platform/Screen.h"
#include "platform/desktop/Timer.h"
#include "player/CaptionLabel.h"
#include "player/FormMain.h"
#include "player/ImagePresenter.h"
#include "player/Stage.h"
#include "support/Clips.h"
#include "support/ProcessUntil.h"
#include "support/ScratchFolder.h"
#include "transitions/TransitionView.h"

namespace fs = std::filesystem;

namespace kinora {
namespace {

constexpr int32_t kW = 320, kH = 240;

class TRecordingDesktop : public TDesktop {
 public:
  TPoint CursorPos() override { return Cursor; }
  void SetCursorPos(TPoint P) override {
    Cursor = P;
    Calls.push_back("set " + std::to_string(P.X) + "," + std::to_string(P.Y));
  }
  void MoveCursorBy(int32_t DX, int32_t DY) override {
    Cursor = {std::min(Cursor.X + DX, kW - 1), std::min(Cursor.Y + DY, kH - 1)};
    Calls.push_back("move " + std::to_string(DX) + "," + std::to_string(DY));
  }
  void SetScreenSaverActive(bool Active) override { Calls.push_back(Active ? "saver on" : "saver off"); }
  void ShowErrorMessage(const std::string& Text, const std::string& Title) override {
    Calls.push_back("message " + Title + ": " + Text);
  }
  TPoint Cursor{100, 80};
  std::vector<std::string> Calls;
};

using test::ProcessUntil;

class FormMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = Scratch.Path();
    Package.BackgroundMode = 0;
    Package.BackgroundColor = 0x000080;  // dark red
    Package.ImageInterval = 0;           // every image stands 100 ms
  }
  void TearDown() override { Form.reset(); }

  // An outside picture file of one colour.
  std::string Picture(const std::string& Name, uint8_t R, uint8_t G, uint8_t B) {
    const fs::path P = Folder / Name;
    std::ofstream Out(P, std::ios::binary);
    Out << "P6\n4 4\n255\n";
    for (int I = 0; I < 16; ++I) Out << char(R) << char(G) << char(B);
    return P.string();
  }
  TItemRecord& Add(uint8_t Kind, const std::string& Caption, const std::string& File = "",
                   int32_t Location = kLocationOutsideFile) {
    TItemRecord& Item = Package.ShowList.AddItem();
    Item.Kind = Kind;
    Item.Caption = Caption;
    Item.FileName = File;
    Item.Location = Location;
    return Item;
  }
  void Open(bool FlashAvailable = false, TStage* On = nullptr, bool ClipsAvailable = false) {
    Form = std::make_unique<TFormMain>(TPlayerContext{&Package, Folder.string(), Folder.string(), Folder.string(),
                                                      FlashAvailable, ClipsAvailable, ClipsAvailable},
                                       On != nullptr ? *On : Stage, Desktop);
    Form->TransitionView->Delay = 1;  // transitions of a few milliseconds
    Form->show();
  }
  // The captions of the items the show starts, in order, until Count are seen.
  std::vector<std::string> Captions(size_t Count) {
    std::vector<std::string> Seen;
    int32_t Last = -2;
    QString LastText = "\x01";
    ProcessUntil([&] {
      if (Form->ItemIndex() != Last || Form->LabelCaption->Text() != LastText) {
        Last = Form->ItemIndex();
        LastText = Form->LabelCaption->Text();
        if (Last >= 0) Seen.push_back(LastText.toStdString());
      }
      return Seen.size() >= Count;
    });
    return Seen;
  }

  TSingleFile Package;
  TFixedStage Stage{kW, kH, /*OwnsScreen=*/true};
  TRecordingDesktop Desktop;
  std::unique_ptr<TFormMain> Form;
  test::TScratchFolder Scratch;
  fs::path Folder;
};

TEST_F(FormMainTest, TakesTheDesktopAndGivesItBack) {
  Open();
  EXPECT_EQ(Desktop.Calls, (std::vector<std::string>{"saver off", "move 2000,2000"}));
  EXPECT_EQ(Form->StartCursor(), (TPoint{100, 80}));
  EXPECT_EQ(Form->geometry(), QRect(0, 0, kW, kH));
  EXPECT_EQ(Form->TransitionView->geometry(), QRect(0, 0, kW, kH));
  EXPECT_EQ(Form->cursor().shape(), Qt::BlankCursor);
  ASSERT_NE(Form->Background(), nullptr);
  EXPECT_EQ(Form->Background()->Pixel(kW - 1, kH - 1) & 0xFFFFFF, RGBPixel(128, 0, 0));
  EXPECT_EQ(Form->ItemIndex(), -1);
  EXPECT_FALSE(Form->TimerPlayer->Enabled());  // an empty show never starts

  Form->close();
  EXPECT_TRUE(Form->Closed());
  EXPECT_EQ(Form->Background(), nullptr);
  EXPECT_EQ(Desktop.Calls, (std::vector<std::string>{"saver off", "move 2000,2000", "saver on", "set 100,80"}));
  EXPECT_EQ(Form->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FormMainTest, PlaysTheListInOrderAndMovesPastWhatItCannotShow) {
  Package.TransitionStyleCount = 2;
  Package.TransitionStyles[0] = 5;
  Package.TransitionStyles[1] = 7;
  Add(ikImage, "first", Picture("a.ppm", 255, 0, 0));
  Add(ikVideo, "clip", "clip.avi", kLocationProgramFolder);
  Add(ikImage, "second", Picture("b.ppm", 0, 255, 0));
  Add(9, "unknown kind");
  Add(ikImage, "web", "http://127.0.0.1:9/x.jpg", kLocationWeb);
  Open();
  const std::vector<std::string> Seen = Captions(7);
  EXPECT_EQ(Seen, (std::vector<std::string>{"first", "clip", "second", "unknown kind", "web", "first", "clip"}));
  // Styles go on in list order across the items in between (the web image
  // takes one too): first 5, second 7, web 5, first again 7.
  EXPECT_EQ(Form->TransitionView->Style, 7);
  Form->close();
}

TEST_F(FormMainTest, TheTransitionControlIsRetiredWhileAnotherKindRuns) {
  Add(ikImage, "picture", Picture("a.ppm", 0, 0, 255));
  Add(ikVideo, "clip", "clip.avi", kLocationProgramFolder);
  Open();
  ASSERT_TRUE(ProcessUntil([&] { return Form->LastItemKind() == ikImage && Form->TransitionView->isVisible(); }));
  ASSERT_TRUE(ProcessUntil([&] { return Form->LastItemKind() == ikVideo; }));
  EXPECT_FALSE(Form->TransitionView->isVisible());
  EXPECT_FALSE(Form->TransitionView->Busy());
  ASSERT_TRUE(ProcessUntil([&] { return Form->LastItemKind() == ikImage; }));
  EXPECT_TRUE(Form->TransitionView->isVisible());
  // The picture reached the control's screen: blue centred on the background.
  ASSERT_TRUE(ProcessUntil([&] { return !Form->TransitionView->Busy() && !Form->TransitionView->Screen().Empty(); }));
  Form->close();
}

TEST_F(FormMainTest, AFailedFirstImageDoesNotStopTheShow) {
  Add(ikImage, "broken", "", 1 << 30);  // data far beyond the package file
  Add(ikImage, "missing file", (Folder / "nowhere.ppm").string());
  Open();
  EXPECT_EQ(Captions(3), (std::vector<std::string>{"broken", "missing file", "broken"}));
  // The missing outside file showed as black over the whole screen.
  EXPECT_EQ(Form->TransitionView->Picture().Pixel(kW / 2, kH / 2) & 0xFFFFFF, RGBPixel(0, 0, 0));
  Form->close();
}

TEST_F(FormMainTest, CaptionFollowsTheItemAndSitsWhereTheSettingsSay) {
  Package.CaptionLocation = 5;           // bottom middle
  Package.CaptionFont.Color = 0x00FFFF;  // yellow
  Package.CaptionFont.Charset = 204;     // Cyrillic code page
  Add(ikImage, "\xcf\xf0\xe8\xe2\xe5\xf2 && bye", Picture("a.ppm", 1, 2, 3));
  Add(ikImage, "", Picture("b.ppm", 1, 2, 3));
  Open();
  TCaptionLabel& Label = *Form->LabelCaption;
  EXPECT_TRUE(Label.isVisible());
  EXPECT_EQ(Label.geometry().width(), kW);
  EXPECT_EQ(Label.geometry().bottom(), kH - 1);
  EXPECT_EQ(Label.Place().Align, TCaptionAlign::caCenter);
  EXPECT_EQ(Label.Color(), QColor(255, 255, 0));
  EXPECT_EQ(Captions(2), (std::vector<std::string>{"Привет && bye", ""}));
  Form->close();
}

TEST_F(FormMainTest, InputIsCountedOnceAtTheWindow) {
  Package.DisableKeyPress = 1;
  Open();
  QWindow* Window = Form->windowHandle();
  ASSERT_NE(Window, nullptr);
  // A key sent to a widget only (as the toolkit forwards it) is not a new input.
  QKeyEvent ToWidget(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(Form->TransitionView, &ToWidget);
  EXPECT_FALSE(Form->Closed());
  QKeyEvent Other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QCoreApplication::sendEvent(Window, &Other);
  EXPECT_FALSE(Form->Closed());  // keys other than Escape are disabled
  // Moves are measured from the parked pointer, read from the desktop.
  Desktop.Cursor = {kW - 1 - 5, kH - 1};
  QMouseEvent Move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Window, &Move);
  EXPECT_FALSE(Form->Closed());
  Desktop.Cursor = {kW - 1 - 6, kH - 1};
  QCoreApplication::sendEvent(Window, &Move);
  EXPECT_TRUE(Form->Closed());
  EXPECT_EQ(Desktop.Calls.back(), "set 100,80");
}

TEST_F(FormMainTest, FlashWithoutItsEngineHaltsWithAMessage) {
  Package.ScreenSaverName = "My Saver";
  Add(ikFlash, "movie", "movie.swf", kLocationProgramFolder);
  Open();
  EXPECT_TRUE(Form->TerminateRequested());
  EXPECT_EQ(Desktop.Calls.at(1), "message My Saver: Processing halted, Please install the Screen Saver again.");
  Form->close();

  // With the engine's library beside the program the run goes on without it.
  Form.reset();
  Desktop.Calls.clear();
  std::ofstream(Folder / "flash.ocx") << "library";
  Add(ikImage, "picture", Picture("a.ppm", 9, 9, 9));
  Open();
  EXPECT_FALSE(Form->TerminateRequested());
  EXPECT_EQ(Desktop.Calls, (std::vector<std::string>{"saver off", "move 2000,2000"}));
  EXPECT_EQ(Captions(3), (std::vector<std::string>{"movie", "picture", "movie"}));
  Form->close();
}

TEST_F(FormMainTest, TheAnimationControlExistsOnlyForShowsThatNeedIt) {
  Add(ikImage, "picture", Picture("a.ppm", 9, 9, 9));
  Open(/*FlashAvailable=*/true);
  EXPECT_EQ(Form->FFlash, nullptr);  // no animation item: no control, even with the engine there
  Form->close();
  Form.reset();

  Package.FlashAllowMouse = 1;
  Add(ikFlash, "movie", "movie.swf", kLocationProgramFolder);
  Open(/*FlashAvailable=*/true);
  ASSERT_NE(Form->FFlash, nullptr);
  EXPECT_FALSE(Form->TerminateRequested());
  EXPECT_FALSE(Form->FFlash->isVisible());
  EXPECT_FALSE(Form->FFlash->Menu());
  EXPECT_EQ(Form->FFlash->BackgroundColor(), 0);
  EXPECT_EQ(Form->FFlash->cursor().shape(), Qt::ArrowCursor);
  // There is no such movie beside the program: the show moves past it.
  EXPECT_EQ(Captions(3), (std::vector<std::string>{"picture", "movie", "picture"}));
  Form->close();
  EXPECT_EQ(Form->FFlash, nullptr);
}

// A movie of four frames at 40 a second that halts at its last: placed at its
// display size, shown, flipped at the first check after it halted, and the
// control hidden again for the picture after it.
TEST_F(FormMainTest, AHaltedMovieIsFlippedAndTheControlHiddenAfterIt) {
  const std::vector<uint8_t> Bytes = test::SquareMovie(4, 40, {3});
  std::ofstream(Folder / "movie.swf", std::ios::binary)
      .write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  Package.AutoFlip = 1;
  Package.FlashDisplaySize = 2;  // half size
  Add(ikImage, "picture", Picture("a.ppm", 9, 9, 9));
  TItemRecord& Movie = Add(ikFlash, "movie", "movie.swf", kLocationProgramFolder);
  Movie.Width = 100;
  Movie.Height = 60;
  Open(/*FlashAvailable=*/true);
  ASSERT_NE(Form->FFlash, nullptr);
  ASSERT_TRUE(ProcessUntil([&] { return Form->ItemIndex() == 1 && Form->FFlash->isVisible(); }));
  EXPECT_EQ(Form->FFlash->geometry(), QRect((kW - 50) / 2, (kH - 30) / 2, 50, 30));
  EXPECT_TRUE(Form->TimerCheck->OnTimer != nullptr);
  ASSERT_TRUE(ProcessUntil([&] { return Form->ItemIndex() == 0; }, 5000)) << "the halted movie was not flipped";
  EXPECT_FALSE(Form->TimerCheck->Enabled());
  EXPECT_EQ(Form->FlashPresenter().LastFlashFrame(), 0);
  ASSERT_TRUE(ProcessUntil([&] { return !Form->FFlash->isVisible(); }));
  EXPECT_EQ(Form->FFlash->CurrentFrame(), 0);
  Form->close();
}

TEST_F(FormMainTest, AShowInAHostsWindowLeavesTheDesktopAndTheInputToTheHost) {
  TFixedStage Hosted(200, 150, /*OwnsScreen=*/false, {30, 40});
  Add(ikImage, "picture", Picture("a.ppm", 0, 0, 255));
  Open(false, &Hosted);
  EXPECT_TRUE(Desktop.Calls.empty());
  EXPECT_EQ(Form->geometry(), QRect(30, 40, 200, 150));
  EXPECT_NE(Form->cursor().shape(), Qt::BlankCursor);
  QKeyEvent Key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(Form->windowHandle(), &Key);
  QMouseEvent Click(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(Form->windowHandle(), &Click);
  EXPECT_FALSE(Form->Closed());
  ASSERT_TRUE(ProcessUntil([&] { return Form->ItemIndex() == 0 && !Form->TransitionView->Picture().Empty(); }));
  EXPECT_EQ(Form->TransitionView->Picture().Width(), 200);

  // The host's window changes size: the window, the background and the
  // pictures that follow take the new size.
  Hosted.Resize(120, 90);
  EXPECT_EQ(Form->geometry(), QRect(30, 40, 120, 90));
  EXPECT_EQ(Form->TransitionView->geometry(), QRect(0, 0, 120, 90));
  ASSERT_NE(Form->Background(), nullptr);
  EXPECT_EQ(Form->Background()->Width(), 120);
  ASSERT_TRUE(ProcessUntil([&] { return Form->TransitionView->Picture().Width() == 120; }));
  EXPECT_EQ(Form->TransitionView->Picture().Height(), 90);

  Form->close();
  EXPECT_TRUE(Desktop.Calls.empty());  // nothing to give back
}

TEST_F(FormMainTest, ThePictureAfterTheCurrentOneIsReadyWhenItsTickComes) {
  Add(ikImage, "red", Picture("a.ppm", 255, 0, 0));
  Add(ikImage, "green", Picture("b.ppm", 0, 255, 0));
  Open();
  // Each picture stands 100 ms, time enough to prepare the next one off the
  // main thread: its transition starts within the tick that shows it.
  std::vector<bool> StartedInTick;
  auto Tick = Form->TimerPlayer->OnTimer;
  Form->TimerPlayer->OnTimer = [&] {
    Tick();
    StartedInTick.push_back(Form->TransitionView->Busy());
  };
  ASSERT_TRUE(ProcessUntil([&] { return StartedInTick.size() >= 4; }));
  EXPECT_EQ(StartedInTick, (std::vector<bool>{false, true, true, true}));  // the first is prepared at its tick
  EXPECT_EQ(Form->TransitionView->Picture().Pixel(kW / 2, kH / 2) & 0xFFFFFF,
            Form->ItemIndex() == 0 ? RGBPixel(255, 0, 0) : RGBPixel(0, 255, 0));
  Form->close();
}

}  // namespace
}  // namespace kinora

namespace kinora {
namespace {

// Clips on the real media engine (software pictures off screen): each kind
// of control exists only when the show needs it, a clip shows where its
// display size puts it, plays to its end and the next item follows.
TEST_F(FormMainTest, ClipsPlayInTheirPlaceAndTheShowGoesOn) {
  test::TClipOptions Small;
  Small.Width = 64;
  Small.Height = 48;
  Small.Seconds = 0.6;
  const std::string Video = test::MakeClip(Folder.string(), "avi-mpeg4-mp3", Small);
  Small.Width = 48;
  Small.Height = 32;
  const std::string Real = test::MakeClip(Folder.string(), "rm-rv10-ac3", Small);
  Package.MovieDisplaySize = 1;  // double the clip's size, in the middle
  Add(ikImage, "picture", Picture("a.ppm", 0, 0, 255));
  Add(ikVideo, "video", Video);
  Add(ikRealMedia, "real", Real);
  Open(false, nullptr, /*ClipsAvailable=*/true);
  ASSERT_NE(Form->FVideoPlayer, nullptr);
  ASSERT_NE(Form->FRealPlayer, nullptr);
  EXPECT_EQ(Form->FMusicPlayer, nullptr);  // no music list
  EXPECT_FALSE(Form->PanelBack->isVisible());

  ASSERT_TRUE(ProcessUntil([&] { return Form->PanelBack->isVisible(); }, 15000)) << "the video clip never showed";
  EXPECT_EQ(Form->PanelBack->geometry(), QRect((kW - 128) / 2, (kH - 96) / 2, 128, 96));
  // The control fills its panel.
  EXPECT_TRUE(ProcessUntil([&] { return Form->FVideoPlayer->geometry() == QRect(0, 0, 128, 96); }, 2000));
  EXPECT_FALSE(Form->TransitionView->isVisible());
  ASSERT_TRUE(ProcessUntil([&] { return Form->FRealPlayer->isVisible(); }, 15000)) << "the streaming clip never showed";
  EXPECT_FALSE(Form->PanelBack->isVisible());
  EXPECT_EQ(Form->FRealPlayer->geometry(), QRect((kW - 96) / 2, (kH - 64) / 2, 96, 64));
  ASSERT_TRUE(ProcessUntil([&] { return Form->LastItemKind() == ikImage; }, 15000));
  EXPECT_FALSE(Form->FRealPlayer->isVisible());
  Form->close();
  EXPECT_EQ(Form->FVideoPlayer, nullptr);
  EXPECT_EQ(Form->FRealPlayer, nullptr);
}

// Which clip controls a show gets: the video control for any clip (video or
// streaming), the streaming one only for streaming clips, none without the
// engine.
TEST_F(FormMainTest, ClipControlsFollowTheShowList) {
  struct TCase {
    std::vector<uint8_t> Kinds;
    bool Available;
    bool Video, Real;
  };
  const TCase Cases[] = {
      {{ikImage}, true, false, false},
      {{ikImage, ikVideo}, true, true, false},
      {{ikRealMedia}, true, true, true},
      {{ikVideo, ikRealMedia}, false, false, false},
  };
  for (const TCase& C : Cases) {
    Package.ShowList.Clear();
    for (uint8_t Kind : C.Kinds) Add(Kind, "item", Picture("a.ppm", 1, 2, 3));
    Open(false, nullptr, C.Available);
    EXPECT_EQ(Form->FVideoPlayer != nullptr, C.Video) << C.Kinds.size() << " items";
    EXPECT_EQ(Form->FRealPlayer != nullptr, C.Real) << C.Kinds.size() << " items";
    if (Form->FRealPlayer != nullptr) {
      EXPECT_FALSE(Form->FRealPlayer->isVisible());
      EXPECT_EQ(Form->FRealPlayer->Controls(), "ImageWindow");
      EXPECT_EQ(Form->FRealPlayer->cursor().shape(), Qt::BlankCursor);
    }
    if (Form->FVideoPlayer != nullptr) {
      EXPECT_FALSE(Form->FVideoPlayer->AutoStart());
      EXPECT_EQ(Form->FVideoPlayer->DisplaySize(), 4);
      EXPECT_EQ(Form->FVideoPlayer->parentWidget(), Form->PanelBack);
    }
    Form->close();
    Form.reset();
  }
}

TEST_F(FormMainTest, TheMusicInstanceFollowsTheSettings) {
  test::TClipOptions Short;
  Short.Seconds = 0.5;
  const std::string Piece = test::MakeClip(Folder.string(), "wav", Short);
  TItemRecord& Music = Package.MusicList.AddItem();
  Music.Location = kLocationOutsideFile;
  Music.FileName = Piece;
  Package.MusicInterval = 1;
  Add(ikImage, "picture", Picture("a.ppm", 0, 0, 255));
  struct TCase {
    bool Available;
    uint8_t Mute;
    bool Plays;
  };
  for (const TCase& C : {TCase{true, 0, true}, TCase{true, 1, false}, TCase{false, 0, false}}) {
    Package.MusicMute = C.Mute;
    Open(false, nullptr, C.Available);
    EXPECT_EQ(Form->FMusicPlayer != nullptr, C.Plays);
    if (C.Plays) {
      EXPECT_GE(Form->FMusicPlayer->y(), kH);  // below the stage, never seen
      // The piece plays, ends, and after the pause plays again.
      ASSERT_TRUE(ProcessUntil([&] { return Form->FMusicPlayer->PlayState() == kPlayStatePlaying; }, 10000));
      ASSERT_TRUE(ProcessUntil([&] { return Form->FMusicPlayer->PlayState() == kPlayStateStopped; }, 10000));
      ASSERT_TRUE(ProcessUntil([&] { return Form->FMusicPlayer->PlayState() == kPlayStatePlaying; }, 10000));
      EXPECT_EQ(Form->Music()->CurrentIndex(), 0);
    }
    Form->close();
    Form.reset();
  }
}

}  // namespace
}  // namespace kinora
