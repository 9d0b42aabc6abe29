// The push button painted on the offscreen platform, pixel by pixel, in each
// state the mouse, checking and enabling give it; its events and groups.

#include <gtest/gtest.h>

#include <QToolTip>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "WidgetProbe.h"
#include "controls/KestButton.h"

namespace kinora {
namespace {

using enum TFaceState;
using enum TFrameState;
using enum TButtonStyle;
using test::Enter;
using test::Leave;
using test::Press;
using test::Release;
using test::Render;

// kLight and kDark are kPlain passed through the FaceColor scaling (201 x 1.15 = 231, 201 x 0.85 =
// 170, and so on). kGrey is used for the embossed caption of a disabled button.
const QColor kWhite(255, 255, 255), kBlack(0, 0, 0), kGrey(128, 128, 128);
const QColor kPlain(201, 211, 235), kLight(231, 242, 255), kDark(170, 179, 199);

// The whole button as it must look without picture or caption: the face,
// the left column and the top row (but its last pixel) in the first pen,
// the right column and the bottom row (but its first pixel) in the second.
QImage ExpectedButton(QSize Size, QColor Face, QColor First, QColor Second) {
  const int W = Size.width(), H = Size.height();
  QImage Image(Size, QImage::Format_RGB32);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      QColor C = Face;
      // X == 0 is tested first, so the bottom-left corner goes to the first pen. The top row stops
      // before W - 1, so the top-right corner falls through to the second pen, matching FrameRuns.
      if (X == 0 || (Y == 0 && X < W - 1)) {
        C = First;
      } else if (X == W - 1 || Y == H - 1) {
        C = Second;
      }
      Image.setPixelColor(X, Y, C);
    }
  return Image;
}

// The first pixel where two images differ, for a readable failure.
std::string FirstDifference(const QImage& Got, const QImage& Expected) {
  // An empty string means the images are equal, so EXPECT_EQ against "" prints the first differing
  // pixel when a test fails.
  if (Got.size() != Expected.size()) return "sizes differ";
  for (int Y = 0; Y < Got.height(); ++Y)
    for (int X = 0; X < Got.width(); ++X)
      if (Got.pixel(X, Y) != Expected.pixel(X, Y))
        return "(" + std::to_string(X) + "," + std::to_string(Y) + ") is " +
               QColor(Got.pixel(X, Y)).name().toStdString() + ", expected " +
               QColor(Expected.pixel(X, Y)).name().toStdString();
  return "";
}

// A new button has no parent and still renders at its default 40 x 40 size with the plain face and
// the raised white-over-black frame.
TEST(KestButton, FreshButtonIsPlainAndRaised) {
  TKestButton Button;
  EXPECT_EQ(Button.size(), QSize(40, 40));
  EXPECT_EQ(Button.Color(), kPlain);
  EXPECT_EQ(Button.ButtonStyle(), bsNormal);
  EXPECT_EQ(Button.Group(), 0);
  EXPECT_FALSE(Button.Checked());
  EXPECT_TRUE(Button.Graphic().isNull());
  EXPECT_EQ(Button.focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(FirstDifference(Render(Button), ExpectedButton({40, 40}, kPlain, kWhite, kBlack)), "");
}

// Each case acts on a new parent and button, so no mouse or check state carries over between rows.
// The odd 31 x 19 size placed at (5, 7) shows the rendering is in the button's own coordinates.
TEST(KestButton, PaintsEachState) {
  struct TCase {
    const char* Name;
    TButtonStyle Style;
    QColor Color;
    std::function<void(TKestButton&)> Act;
    QColor Face, First, Second;
  };
  // The expected faces for these colours are the same values the FaceColor table pins, including
  // the clamp to 255 for orange.
  const QColor kRed(200, 20, 0), kOrange(240, 100, 50);
  const auto Hot = [](TKestButton& B) { Enter(B); };
  const auto Pressed = [](TKestButton& B) {
    Enter(B);
    Press(B);
  };
  const auto Released = [](TKestButton& B) {
    Enter(B);
    Press(B);
    Release(B);
  };
  const auto Left = [](TKestButton& B) {
    Enter(B);
    Leave(B);
  };
  const auto Nothing = [](TKestButton&) {};
  // The group is set before checking, because a positive group makes the checked face Light and no
  // group makes it Dark.
  const auto Checked = [](int Group) {
    return [Group](TKestButton& B) {
      B.SetGroup(Group);
      B.SetChecked(true);
    };
  };
  // Disabling comes after the wrapped action, so the frame keeps the state that action reached
  // while the face falls back to the unscaled colour.
  const auto Disabled = [](std::function<void(TKestButton&)> Before) {
    return [Before](TKestButton& B) {
      Before(B);
      B.setEnabled(false);
    };
  };
  // clang-format off
  const TCase kCases[] = {
      {"normal at rest",    bsNormal, kPlain, Nothing,  kPlain, kWhite, kBlack},
      {"normal hot",        bsNormal, kPlain, Hot,      kLight, kWhite, kBlack},
      {"normal pressed",    bsNormal, kPlain, Pressed,  kDark,  kBlack, kWhite},
      {"normal released",   bsNormal, kPlain, Released, kLight, kWhite, kBlack},
      {"normal left",       bsNormal, kPlain, Left,     kPlain, kWhite, kBlack},
      {"flat at rest",      bsFlat,   kPlain, Nothing,  kPlain, kBlack, kBlack},
      {"flat hot",          bsFlat,   kPlain, Hot,      kLight, kBlack, kBlack},
      {"flat pressed",      bsFlat,   kPlain, Pressed,  kDark,  kBlack, kBlack},
      {"flat 3D at rest",   bsFlat3D, kPlain, Nothing,  kPlain, kBlack, kBlack},
      {"flat 3D hot",       bsFlat3D, kPlain, Hot,      kLight, kWhite, kBlack},
      {"flat 3D pressed",   bsFlat3D, kPlain, Pressed,  kDark,  kBlack, kWhite},
      {"flat 3D left",      bsFlat3D, kPlain, Left,     kPlain, kBlack, kBlack},
      {"checked alone",     bsNormal, kPlain, Checked(0), kDark,  kBlack, kWhite},
      {"checked alone flat", bsFlat,  kPlain, Checked(0), kDark,  kBlack, kBlack},
      {"checked in group",  bsNormal, kPlain, Checked(1), kLight, kBlack, kWhite},
      {"checked in group, flat 3D", bsFlat3D, kPlain, Checked(4), kLight, kBlack, kWhite},
      {"checked in group, flat", bsFlat, kPlain, Checked(1), kLight, kBlack, kBlack},
      {"red hot",           bsNormal, kRed,    Hot,     QColor(229, 22, 0),  kWhite, kBlack},
      {"red pressed",       bsNormal, kRed,    Pressed, QColor(170, 17, 0),  kBlack, kWhite},
      {"orange hot",        bsNormal, kOrange, Hot,     QColor(255, 114, 57), kWhite, kBlack},
      // Disabled: the face keeps its colour, the frame its state.
      {"disabled hot",      bsNormal, kPlain, Disabled(Hot),     kPlain, kWhite, kBlack},
      {"disabled pressed",  bsNormal, kPlain, Disabled(Pressed), kPlain, kBlack, kWhite},
      {"disabled checked",  bsNormal, kPlain, Disabled(Checked(0)), kPlain, kBlack, kWhite},
  };
  // clang-format on
  for (const TCase& C : kCases) {
    QWidget Parent;
    TKestButton Button(&Parent);
    Button.setGeometry(5, 7, 31, 19);
    Button.SetButtonStyle(C.Style);
    Button.SetColor(C.Color);
    C.Act(Button);
    const QImage Expected = ExpectedButton({31, 19}, C.Face, C.First, C.Second);
    EXPECT_EQ(FirstDifference(Render(Button), Expected), "") << C.Name;
  }
}

// The caption's ink: whatever is neither face nor frame inside the face.
std::optional<QRect> InkBox(const QImage& Image, QColor Ink) {
  // The search skips the one-pixel frame, so black frame pixels never count as caption ink.
  return test::BoxOf(Image, QRect(1, 1, Image.width() - 2, Image.height() - 2), test::Is(Ink));
}

// 75 x 25 is the size used for a dialog button; the caption is drawn in the controls' default
// font.
TEST(KestButton, CaptionCentredInItsLineAndShiftedByTheFrame) {
  QWidget Parent;
  TKestButton Button(&Parent);
  Button.setGeometry(0, 0, 75, 25);
  Button.SetCaption("Cancel");
  const QImage RaisedImage = Render(Button);
  EXPECT_EQ(Button.FrameState(), Raised);
  const std::optional<QRect> RaisedInk = InkBox(RaisedImage, kBlack);
  ASSERT_TRUE(RaisedInk);
  // Only face and the caption's colour inside the frame: no smoothing.
  EXPECT_FALSE(
      test::BoxOf(RaisedImage, QRect(1, 1, 73, 23), [](QRgb P) { return P != kPlain.rgb() && P != kBlack.rgb(); }));
  // For a Flat or Sunken frame the rules give a line from 1 to 74 at this size; Raised moves it to
  // 0 to 73.
  const TRect Line = Button.CaptionRect();
  EXPECT_EQ(Line.Left, 0);  // one pixel up and left of a flat button's
  EXPECT_EQ(Line.Right, 73);
  EXPECT_TRUE(QRect(QPoint(Line.Left, Line.Top), QSize(Line.Width(), Line.Height())).contains(*RaisedInk));
  // Centred across the line, to within the glyphs' side bearings.
  const int LeftGap = RaisedInk->left() - Line.Left, RightGap = Line.Right - 1 - RaisedInk->right();
  EXPECT_LE(std::abs(LeftGap - RightGap), 2) << LeftGap << " " << RightGap;

  Enter(Button);
  Press(Button);
  const QImage Sunken = Render(Button);
  const std::optional<QRect> SunkenInk = InkBox(Sunken, kBlack);
  ASSERT_TRUE(SunkenInk);
  // Pressing sinks the frame, which moves the whole caption by exactly one pixel down and to the
  // right without changing its shape.
  EXPECT_EQ(*SunkenInk, RaisedInk->translated(1, 1));
}

TEST(KestButton, CaptionTakesTheFontColour) {
  TKestButton Button;
  Button.resize(60, 20);
  Button.SetCaption("OK");
  Button.SetFontColor(QColor(0, 0, 200));
  const QImage Image = Render(Button);
  EXPECT_TRUE(InkBox(Image, QColor(0, 0, 200)));
  // Inside the frame only the face and the chosen colour appear: the caption is drawn unsmoothed
  // in the font colour.
  EXPECT_FALSE(
      test::BoxOf(Image, QRect(1, 1, 58, 18), [](QRgb P) { return P != kPlain.rgb() && P != qRgb(0, 0, 200); }));
}

// A disabled caption is drawn twice, grey over a white copy, and the face stays plain.
TEST(KestButton, DisabledCaptionIsEmbossed) {
  TKestButton Button;
  Button.resize(75, 25);
  Button.SetCaption("Cancel");
  Button.setEnabled(false);
  const QImage Image = Render(Button);
  EXPECT_FALSE(test::BoxOf(Image, QRect(1, 1, 73, 23),
                           [](QRgb P) { return P != kPlain.rgb() && P != kWhite.rgb() && P != kGrey.rgb(); }));
  const std::optional<QRect> Grey = InkBox(Image, kGrey);
  const std::optional<QRect> White = InkBox(Image, kWhite);
  ASSERT_TRUE(Grey);
  ASSERT_TRUE(White);
  // The white copy lies a pixel down and right, showing past the grey one.
  EXPECT_EQ(White->right(), Grey->right() + 1);
  EXPECT_EQ(White->bottom(), Grey->bottom() + 1);
  // The grey copy covers part of the white one, so the white ink starts further right and further
  // down than the grey ink.
  EXPECT_GT(White->left(), Grey->left());
  EXPECT_GT(White->top(), Grey->top());
}

QImage SolidPicture(QSize Size, QColor C) {
  QImage Picture(Size, QImage::Format_RGB32);
  Picture.fill(C);
  return Picture;
}

TEST(KestButton, PictureCentredAndRaisedOnePixelUpLeft) {
  const QColor kBlue(0, 0, 255);
  TKestButton Button;
  Button.SetGraphic(SolidPicture({6, 4}, kBlue));
  // 40 x 40 raised: ((38 - 6) / 2 + 1 - 1, (38 - 4) / 2 + 1 - 1).
  const QImage Raised = Render(Button);
  // The blue box found over the whole image is exactly the picture's size, so the picture is drawn
  // unscaled.
  EXPECT_EQ(test::BoxOf(Raised, Raised.rect(), test::Is(kBlue)), QRect(16, 17, 6, 4));
  EXPECT_FALSE(test::BoxOf(Raised, QRect(1, 1, 38, 38), [&](QRgb P) { return P != kBlue.rgb() && P != kPlain.rgb(); }));
  Enter(Button);
  Press(Button);
  const QImage Sunken = Render(Button);
  // Sunken moves the picture one pixel down and right of its raised place, at the centred position
  // itself.
  EXPECT_EQ(test::BoxOf(Sunken, Sunken.rect(), test::Is(kBlue)), QRect(17, 18, 6, 4));
}

TEST(KestButton, PictureAboveCaption) {
  const QColor kBlue(0, 0, 255);
  TKestButton Button;
  Button.resize(75, 50);
  Button.SetGraphic(SolidPicture({16, 16}, kBlue));
  Button.SetCaption("Music");
  const QImage Image = Render(Button);
  const TRect G = Button.GraphicRect();
  EXPECT_EQ(test::BoxOf(Image, Image.rect(), test::Is(kBlue)), QRect(G.Left, G.Top, 16, 16));
  // The rules table gives this raised layout as graphic {28, 9, 44, 25}, with the caption line
  // starting at the picture's bottom edge.
  EXPECT_EQ(G.Left, 28);  // (73 - 16) / 2 + 1, raised
  const std::optional<QRect> Ink = InkBox(Image, kBlack);
  ASSERT_TRUE(Ink);
  EXPECT_GE(Ink->top(), G.Bottom);
  EXPECT_EQ(Button.CaptionRect().Top, G.Bottom);
  // The pair is centred: as much room above the picture as below the line.
  const int Above = G.Top, Below = (Image.height() - 2) - Button.CaptionRect().Bottom;
  // Image.height() - 2 is the last face row inside the frame, so both gaps are measured within the
  // face.
  EXPECT_LE(std::abs(Above - Below), 1) << Above << " " << Below;
}

// Transparency keys on the picture's bottom-left pixel. Every pixel of that colour is left out,
// including (1, 1), while the other colours are drawn.
TEST(KestButton, TransparentPictureLeavesOutItsBottomLeftColour) {
  const QColor kKey(0, 200, 0), kTop(0, 0, 255), kOther(255, 0, 0);
  QImage Picture(3, 3, QImage::Format_RGB32);
  Picture.fill(kOther);
  Picture.setPixelColor(0, 2, kKey);  // bottom-left
  Picture.setPixelColor(1, 1, kKey);
  Picture.setPixelColor(0, 0, kTop);  // top-left
  TKestButton Button;
  Button.resize(9, 9);
  Button.SetGraphic(Picture);
  // 9 x 9 raised: the picture's top-left pixel at (2, 2).
  QImage Image = Render(Button);
  // 9 x 9 raised: the inner size is 7, (7 - 3) / 2 + 1 - 1 = 2, so picture pixel (0, 2) lands at
  // (2, 4) and (1, 1) lands at (3, 3).
  EXPECT_EQ(Image.pixelColor(2, 4), kKey);
  EXPECT_EQ(Image.pixelColor(3, 3), kKey);
  Button.SetTransparent(true);
  Image = Render(Button);
  EXPECT_EQ(Image.pixelColor(2, 4), kPlain);
  EXPECT_EQ(Image.pixelColor(3, 3), kPlain);
  EXPECT_EQ(Image.pixelColor(2, 2), kTop);
  EXPECT_EQ(Image.pixelColor(4, 4), kOther);
  // Clearing the picture with a null image gives back the plain button without a picture.
  Button.SetGraphic(QImage());
  EXPECT_TRUE(Button.Graphic().isNull());
  EXPECT_EQ(FirstDifference(Render(Button), ExpectedButton({9, 9}, kPlain, kWhite, kBlack)), "");
}

// What the mouse gave the handlers, in order.
struct TLog {
  std::vector<std::string> Events;
  // Each handler appends to the same vector, so the log keeps the order in which the button fired
  // them. A press also records its local position.
  void Attach(TKestButton& B) {
    B.OnClick = [this](TKestButton&) { Events.push_back("click"); };
    B.OnDblClick = [this](TKestButton&) { Events.push_back("dblclick"); };
    B.OnMouseDown = [this](TKestButton&, Qt::MouseButton Button, Qt::KeyboardModifiers, QPoint Pos) {
      Events.push_back(std::string(Button == Qt::LeftButton ? "down" : "down-other") + " " + std::to_string(Pos.x()) +
                       "," + std::to_string(Pos.y()));
    };
    B.OnMouseUp = [this](TKestButton&, Qt::MouseButton Button, Qt::KeyboardModifiers, QPoint) {
      Events.push_back(Button == Qt::LeftButton ? "up" : "up-other");
    };
    B.OnMouseMove = [this](TKestButton&, Qt::MouseButtons Buttons, Qt::KeyboardModifiers, QPoint) {
      Events.push_back(Buttons & Qt::LeftButton ? "drag" : "move");
    };
  }
};

TEST(KestButton, ClickNeedsPressAndReleaseOverTheButton) {
  struct TCase {
    const char* Name;
    std::function<void(TKestButton&)> Act;
    std::vector<std::string> Events;
    TButtonState After;
  };
  // A click needs the left button pressed and released inside the 40 x 40 area: (39, 39) is inside
  // and (40, 39) is not. No Leave is sent in these cases, so after the release the face stays
  // Light.
  const TCase kCases[] = {
      {"inside",
       [](TKestButton& B) {
         test::Click(B, {10, 12});
       },
       {"down 10,12", "click", "up"},
       {Light, Raised}},
      {"released outside",
       [](TKestButton& B) {
         Press(B, {10, 12});
         // The move carries the left button in its button state, which the log records as a drag.
         test::Mouse(B, QEvent::MouseMove, {50, 12}, Qt::NoButton, Qt::LeftButton);
         Release(B, {50, 12});
       },
       {"down 10,12", "drag", "up"},
       {Light, Raised}},
      {"released on the far edge",
       [](TKestButton& B) {
         Press(B, {0, 0});
         Release(B, {39, 39});
       },
       {"down 0,0", "click", "up"},
       {Light, Raised}},
      {"released just past it",
       [](TKestButton& B) {
         Press(B, {0, 0});
         Release(B, {40, 39});
       },
       {"down 0,0", "up"},
       {Light, Raised}},
      {"right button",
       [](TKestButton& B) {
         // Other buttons reach the down and up handlers but never click or change the look, so the
         // face stays Plain.
         Press(B, {3, 3}, Qt::RightButton);
         Release(B, {3, 3}, Qt::RightButton);
       },
       {"down-other 3,3", "up-other"},
       {Plain, Raised}},
      // The second press of a double click neither clicks nor presses in.
      {"double click",
       [](TKestButton& B) {
         test::Click(B, {5, 5});
         test::Mouse(B, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
         // The double-click press fires OnMouseDown again but leaves the face Light instead of
         // Dark.
         EXPECT_EQ(B.FaceState(), Light);
         Release(B, {5, 5});
       },
       {"down 5,5", "click", "up", "dblclick", "down 5,5", "up"},
       {Light, Raised}},
      {"disabled",
       [](TKestButton& B) {
         // A disabled button passes no mouse event to any handler.
         B.setEnabled(false);
         test::Click(B, {5, 5});
         test::Mouse(B, QEvent::MouseMove, {6, 5});
       },
       {},
       {Plain, Raised}},
      {"moved over",
       [](TKestButton& B) {
         // A move without an Enter is logged but leaves the face Plain: only Enter lights it.
         test::Mouse(B, QEvent::MouseMove, {6, 5});
       },
       {"move"},
       {Plain, Raised}},
  };
  for (const TCase& C : kCases) {
    QWidget Parent;
    TKestButton Button(&Parent);
    TLog Log;
    Log.Attach(Button);
    C.Act(Button);
    EXPECT_EQ(Log.Events, C.Events) << C.Name;
    EXPECT_EQ(Button.FaceState(), C.After.Face) << C.Name;
    EXPECT_EQ(Button.FrameState(), C.After.Frame) << C.Name;
  }
}

TEST(KestButton, PressChecksOnlyItsOwnGroup) {
  // Elsewhere has the same group number under a different parent, so it shows that a group is
  // bounded by the parent.
  QWidget Parent, Other;
  std::vector<std::unique_ptr<TKestButton>> One, Two;
  for (int I = 0; I < 3; ++I) {
    One.push_back(std::make_unique<TKestButton>(&Parent));
    One.back()->SetGroup(1);
  }
  for (int I = 0; I < 2; ++I) {
    Two.push_back(std::make_unique<TKestButton>(&Parent));
    Two.back()->SetGroup(2);
  }
  TKestButton Elsewhere(&Other);
  Elsewhere.SetGroup(1);
  Elsewhere.SetChecked(true);
  One[0]->SetChecked(true);
  Two[1]->SetChecked(true);

  // Clicking a grouped button checks it and unchecks every other button with the same parent and
  // group; group 2 and the other parent's button are untouched.
  test::Click(*One[2]);
  EXPECT_FALSE(One[0]->Checked());
  EXPECT_FALSE(One[1]->Checked());
  EXPECT_TRUE(One[2]->Checked());
  EXPECT_FALSE(Two[0]->Checked());
  EXPECT_TRUE(Two[1]->Checked());
  EXPECT_TRUE(Elsewhere.Checked());
  // Unchecked by its group: back to the plain face, raised.
  EXPECT_EQ(FirstDifference(Render(*One[0]), ExpectedButton({40, 40}, kPlain, kWhite, kBlack)), "");
  // The pressed one stays checked: lit and sunken once painted.
  EXPECT_EQ(FirstDifference(Render(*One[2]), ExpectedButton({40, 40}, kLight, kBlack, kWhite)), "");
  // A second click on the checked button leaves it checked: pressing does not toggle.
  test::Click(*One[2]);
  EXPECT_TRUE(One[2]->Checked());

  // Setting a check unchecks the group the same way.
  One[1]->SetChecked(true);
  // Checking through the setter unchecks the rest of group 1 just as a click does, and group 2 is
  // unaffected.
  EXPECT_FALSE(One[2]->Checked());
  EXPECT_TRUE(Two[1]->Checked());
}

// With group 0 a click never checks the button and never unchecks another button.
TEST(KestButton, ButtonsWithoutGroupDoNotCheckOnPress) {
  QWidget Parent;
  TKestButton A(&Parent), B(&Parent);
  A.SetChecked(true);
  test::Click(B);
  EXPECT_FALSE(B.Checked());
  EXPECT_TRUE(A.Checked());
}

TEST(KestButton, UncheckedAloneKeepsItsLastLookUntilTheMouseMoves) {
  TKestButton Button;
  Button.SetChecked(true);
  Render(Button);
  // Unchecking a button without a group leaves its Dark and Sunken look in place; the next mouse
  // event decides the look.
  Button.SetChecked(false);
  EXPECT_EQ(Button.FaceState(), Dark);
  EXPECT_EQ(Button.FrameState(), Sunken);
  EXPECT_EQ(FirstDifference(Render(Button), ExpectedButton({40, 40}, kDark, kBlack, kWhite)), "");
  // Entering applies the bsNormal Enter state, Light and Raised, replacing the checked look.
  Enter(Button);
  EXPECT_EQ(FirstDifference(Render(Button), ExpectedButton({40, 40}, kLight, kWhite, kBlack)), "");
}

TEST(KestButton, UncheckedInGroupReturnsToPlain) {
  TKestButton Button;
  Button.SetGroup(3);
  Button.SetChecked(true);
  Render(Button);
  EXPECT_EQ(Button.FaceState(), Light);
  // In a group, unchecking goes straight back to Plain and Raised.
  Button.SetChecked(false);
  EXPECT_EQ(Button.FaceState(), Plain);
  EXPECT_EQ(Button.FrameState(), Raised);
}

// Only a changed caption, style or transparency, or setting any picture (even an empty one again),
// resets the hot look to the style's Leave state. Group and colour writes keep it.
TEST(KestButton, ChangedLookPropertiesResetTheState) {
  struct TCase {
    const char* Name;
    std::function<void(TKestButton&)> Write;
    bool Resets;
  };
  const TCase kCases[] = {
      {"same caption", [](TKestButton& B) { B.SetCaption("Go"); }, false},
      {"new caption", [](TKestButton& B) { B.SetCaption("Stop"); }, true},
      {"same style", [](TKestButton& B) { B.SetButtonStyle(bsNormal); }, false},
      {"new style", [](TKestButton& B) { B.SetButtonStyle(bsFlat3D); }, true},
      {"same transparency", [](TKestButton& B) { B.SetTransparent(false); }, false},
      {"new transparency", [](TKestButton& B) { B.SetTransparent(true); }, true},
      {"picture cleared again", [](TKestButton& B) { B.SetGraphic(QImage()); }, true},
      {"group", [](TKestButton& B) { B.SetGroup(5); }, false},
      {"colour", [](TKestButton& B) { B.SetColor(Qt::red); }, false},
  };
  for (const TCase& C : kCases) {
    TKestButton Button;
    Button.SetCaption("Go");
    Enter(Button);
    C.Write(Button);
    // The expected reset uses the button's style after the write, so the new bsFlat3D style
    // expects Plain and Flat.
    const TButtonState Expected =
        C.Resets ? ApplyButtonEvent(Button.ButtonStyle(), TButtonEvent::Leave) : TButtonState{Light, Raised};
    EXPECT_EQ(Button.FaceState(), Expected.Face) << C.Name;
    EXPECT_EQ(Button.FrameState(), Expected.Frame) << C.Name;
  }
}

TEST(KestButton, HintShowsOnlyWithShowHint) {
  QWidget Parent;
  TKestButton Button(&Parent);
  Button.setToolTip("Save the settings");
  Parent.show();
  const auto AskForHint = [&] {
    QHelpEvent Event(QEvent::ToolTip, QPoint(3, 3), Button.mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(&Button, &Event);
  };
  // Without the show-hint flag the tooltip request shows no text, even though a tooltip is set.
  Button.SetShowHint(false);
  AskForHint();
  EXPECT_EQ(QToolTip::text(), "");
  Button.SetShowHint(true);
  AskForHint();
  EXPECT_EQ(QToolTip::text(), "Save the settings");
  // The tooltip is hidden at the end so its text does not carry into later tests.
  QToolTip::hideText();
}

}  // namespace
}  // namespace kinora
