// The LED radio button painted on the offscreen platform: bracket, LED, lit
// core and caption colours in each state; selection within a group.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WidgetProbe.h"
#include "controls/VoRadioButton.h"

namespace kinora {
namespace {

using test::BoxOf;
using test::Is;
using test::Render;

// Magenta is the colour Render fills behind the button, so any pixel still magenta was left
// unpainted; the ring colour comes from PageButton, and red is the default active colour that
// FreshButton checks.
const QColor kBackground(255, 0, 255), kRing(0, 128, 128), kWhite(255, 255, 255), kRed(255, 0, 0), kBlack(0, 0, 0);

// The page selector's size: the LED's box is (109, 11)-(120, 22), the core's
// (111, 13)-(118, 20), the bracket's top arm ends at x 113, the caption's box
// at x 99.
std::unique_ptr<TVoRadioButton> PageButton(QWidget* Parent) {
  // The unique_ptr owns the button while Parent only holds it as a child, so every caller must
  // declare Parent before the button; the button is then destroyed first and removes itself from
  // Parent.
  auto Button = std::make_unique<TVoRadioButton>(Parent);
  // Only the 120 x 33 size matters to the pixel checks, because Render draws the widget at its own
  // size from (0, 0).
  Button->setGeometry(10, 10, 120, 33);
  Button->SetCaption("General");
  Button->SetNormalColor(kRing);
  return Button;
}

// These defaults, an 11-pixel LED and a red active colour, are what the page-selector pixel
// positions in the later tests are worked out from.
TEST(VoRadioButton, FreshButton) {
  TVoRadioButton Button;
  EXPECT_EQ(Button.LedSize(), 11);
  EXPECT_EQ(Button.GroupIndex(), 0);
  EXPECT_FALSE(Button.Focuse());
  EXPECT_FALSE(Button.Hover());
  EXPECT_EQ(Button.ActiveColor(), kRed);
  EXPECT_EQ(Button.NormalColor(), kBlack);
  EXPECT_EQ(Button.focusPolicy(), Qt::NoFocus);
}

TEST(VoRadioButton, PaintsEachState) {
  struct TCase {
    const char* Name;
    bool Focuse, Hover, Enabled;
    QColor Caption;
  };
  // Focuse is the selected state, which alone turns the bracket and core red; hover reddens the
  // caption only while unselected, and disabling leaves every colour as it was.
  const TCase kCases[] = {
      {"unselected", false, false, true, kBlack},
      {"unselected, hot", false, true, true, kRed},
      {"selected", true, false, true, kBlack},
      {"selected, hot", true, true, true, kBlack},
      {"unselected, hot, disabled", false, true, false, kRed},
      {"selected, disabled", true, false, false, kBlack},
  };
  for (const TCase& C : kCases) {
    // Each case gets a fresh parent and button, so hover and enabled state never carry over from
    // the case before.
    QWidget Parent;
    auto Button = PageButton(&Parent);
    Button->SetFocuse(C.Focuse);
    if (C.Hover) test::Enter(*Button);
    Button->setEnabled(C.Enabled);
    const QImage Image = Render(*Button, kBackground);
    // When unselected the bracket is expected to be absent, so its pixels must keep the background
    // colour.
    const QColor Mark = C.Focuse ? kRed : kBackground;

    // The bracket: top row to x 113, left column, bottom row to x 112.
    for (int X = 0; X < 120; ++X) {
      // The top arm runs to W - LedSize / 2 - 2, which for 120 - 5 - 2 gives x 113 inclusive; the
      // bottom arm stops one pixel sooner at 112.
      EXPECT_EQ(Image.pixelColor(X, 0), X <= 113 ? Mark : kBackground) << C.Name << " top x " << X;
      EXPECT_EQ(Image.pixelColor(X, 32), X <= 112 ? Mark : kBackground) << C.Name << " bottom x " << X;
    }
    for (int Y = 0; Y < 33; ++Y) EXPECT_EQ(Image.pixelColor(0, Y), Mark) << C.Name << " left y " << Y;

    // The LED fills exactly its box; ring, fill and core along its middle
    // row and column.
    const QRect Right(100, 1, 20, 31);
    // The searched area spans x 100 to 119 and y 1 to 31, which keeps the bracket's rows and
    // column out of it; QRect(109, 11, 11, 11) covers x 109 to 119.
    EXPECT_EQ(BoxOf(Image, Right, test::IsNot(kBackground)), QRect(109, 11, 11, 11)) << C.Name;
    // The middle row is y 16 and the middle column x 114, which is 109 + 5 and 11 + 5, so these
    // four points are the ring's outermost pixels.
    for (const QPoint P : {QPoint(109, 16), QPoint(119, 16), QPoint(114, 11), QPoint(114, 21)})
      EXPECT_EQ(Image.pixelColor(P), kRing) << C.Name << " ring " << P.x() << "," << P.y();
    // The corners of the LED's box stay background, which shows the ring is not drawn as a square.
    for (const QPoint P : {QPoint(109, 11), QPoint(119, 11), QPoint(109, 21), QPoint(119, 21)})
      EXPECT_EQ(Image.pixelColor(P), kBackground) << C.Name << " corner " << P.x() << "," << P.y();
    for (const QPoint P : {QPoint(110, 16), QPoint(118, 16), QPoint(114, 12), QPoint(114, 20)})
      EXPECT_EQ(Image.pixelColor(P), kWhite) << C.Name << " fill " << P.x() << "," << P.y();
    if (C.Focuse) {
      // The core is the LED box inset by 2 on each side: (109 + 2, 11 + 2) with a side of 11 - 4 =
      // 7.
      EXPECT_EQ(BoxOf(Image, Right, Is(kRed)), QRect(111, 13, 7, 7)) << C.Name;
      EXPECT_EQ(Image.pixelColor(114, 16), kRed) << C.Name;
    } else {
      EXPECT_FALSE(BoxOf(Image, Right, Is(kRed))) << C.Name;
      EXPECT_EQ(Image.pixelColor(114, 16), kWhite) << C.Name;
    }

    // The caption: one colour, right-aligned against x 99, in its line
    // (y 10 to 22 for the 13-pixel line of the default face).
    const QRect Text(1, 1, 107, 31);
    const std::optional<QRect> Ink = BoxOf(Image, Text, test::IsNot(kBackground));
    ASSERT_TRUE(Ink) << C.Name;
    const QRgb Bg = kBackground.rgb(), Ink1 = C.Caption.rgb();
    // The caption must use exactly one colour, so any pixel that is neither background nor the
    // caption colour fails the case.
    EXPECT_FALSE(BoxOf(Image, Text, [&](QRgb P) { return P != Bg && P != Ink1; })) << C.Name;
    // The caption box ends before x 99, so ink can reach no further than 98; up to three columns
    // short of that are allowed for the last glyph's shape.
    EXPECT_LE(Ink->right(), 98) << C.Name;
    EXPECT_GE(Ink->right(), 95) << C.Name;
    const int Line = QFontMetrics(Button->font()).height();
    // With the 13-pixel line, (33 - 13) / 2 = 10, so the ink must lie within y 10 to 22.
    const int Top = (33 - Line) / 2;
    EXPECT_GE(Ink->top(), Top) << C.Name;
    EXPECT_LT(Ink->bottom(), Top + Line) << C.Name;
  }
}

// The second case works out as 100 - 15 = 85 for the LED's left, (20 - 15) / 2 = 2 for its top,
// the core inset by 2, and a top arm ending at 100 - 7 - 2 = 91.
TEST(VoRadioButton, LedAndBracketFollowTheSizes) {
  struct TCase {
    int W, H, LedSize;
    QRect Led, Core;
    int TopArmEnd;
  };
  const TCase kCases[] = {
      {120, 33, 11, QRect(109, 11, 11, 11), QRect(111, 13, 7, 7), 113},
      {100, 20, 15, QRect(85, 2, 15, 15), QRect(87, 4, 11, 11), 91},
      {80, 40, 20, QRect(60, 10, 20, 20), QRect(62, 12, 16, 16), 68},
  };
  for (const TCase& C : kCases) {
    TVoRadioButton Button;
    Button.resize(C.W, C.H);
    Button.SetLedSize(C.LedSize);
    Button.SetNormalColor(kRing);
    Button.SetFocuse(true);
    const QImage Image = Render(Button, kBackground);
    // This area starts five pixels left of the LED and leaves out the first and last rows, where
    // the bracket arms lie.
    const QRect Right(C.W - C.LedSize - 5, 1, C.LedSize + 5, C.H - 2);
    EXPECT_EQ(BoxOf(Image, Right, test::IsNot(kBackground)), C.Led) << C.W << "x" << C.H;
    EXPECT_EQ(BoxOf(Image, Right, Is(kRed)), C.Core) << C.W << "x" << C.H;
    // The top arm's end is inclusive, giving a width of TopArmEnd + 1; the bottom arm is one pixel
    // shorter.
    EXPECT_EQ(BoxOf(Image, QRect(0, 0, C.W, 1), Is(kRed)), QRect(0, 0, C.TopArmEnd + 1, 1));
    EXPECT_EQ(BoxOf(Image, QRect(0, C.H - 1, C.W, 1), Is(kRed)), QRect(0, C.H - 1, C.TopArmEnd, 1));
  }
}

TEST(VoRadioButton, HiddenPaintsNothing) {
  QWidget Parent;
  auto Button = PageButton(&Parent);
  Button->SetFocuse(true);
  Button->hide();
  const QImage Image = Render(*Button, kBackground);
  EXPECT_FALSE(BoxOf(Image, Image.rect(), test::IsNot(kBackground)));
}

// Five page buttons of group 1 (the first selected) and two of group 2 (the
// second selected) under one parent.
struct TSelector {
  // Parent is declared first so it is destroyed after the buttons; the other order would destroy
  // each button twice.
  QWidget Parent;
  std::vector<std::unique_ptr<TVoRadioButton>> Pages, Others;
  std::vector<int> Clicks;  // the page index of each OnClick
  std::vector<bool> SelectedAtClick;

  TSelector() {
    for (int I = 0; I < 5; ++I) {
      Pages.push_back(PageButton(&Parent));
      Pages.back()->SetGroupIndex(1);
      // The handler captures this, so a TSelector must stay where it was built. It records Focuse
      // at click time, which shows whether selection happened before OnClick ran.
      Pages.back()->OnClick = [this, I](TVoButton& Sender) {
        Clicks.push_back(I);
        SelectedAtClick.push_back(Sender.Focuse());
      };
    }
    for (int I = 0; I < 2; ++I) {
      Others.push_back(PageButton(&Parent));
      Others.back()->SetGroupIndex(2);
    }
    // Selection is written only after every group index is set, so each write clears only the
    // buttons of its own group.
    Pages[0]->SetFocuse(true);
    Others[1]->SetFocuse(true);
  }
  // The result holds the five pages first and then the two others, seven entries in all.
  std::vector<bool> Selected() const {
    std::vector<bool> Result;
    for (const auto& B : Pages) Result.push_back(B->Focuse());
    for (const auto& B : Others) Result.push_back(B->Focuse());
    return Result;
  }
};

TEST(VoRadioButton, ClickSelectsWithinItsGroupOnly) {
  TSelector S;
  EXPECT_EQ(S.Selected(), (std::vector<bool>{true, false, false, false, false, false, true}));
  // The click lands on the caption, not the LED, and still selects.
  test::Click(*S.Pages[2], {50, 16});
  EXPECT_EQ(S.Selected(), (std::vector<bool>{false, false, true, false, false, false, true}));
  EXPECT_EQ(S.Clicks, std::vector<int>{2});
  EXPECT_EQ(S.SelectedAtClick, std::vector<bool>{true});
}

TEST(VoRadioButton, ClickOnTheSelectedButtonStillClicks) {
  TSelector S;
  test::Click(*S.Pages[0]);
  test::Click(*S.Pages[0]);
  EXPECT_EQ(S.Selected(), (std::vector<bool>{true, false, false, false, false, false, true}));
  EXPECT_EQ(S.Clicks, (std::vector<int>{0, 0}));
}

TEST(VoRadioButton, PressSelectsReleaseAwayDoesNotClick) {
  TSelector S;
  // The press alone selects; the release at x -4 lies outside the widget, so no OnClick follows,
  // yet the selection stays.
  test::Press(*S.Pages[3], {5, 5});
  EXPECT_TRUE(S.Pages[3]->Focuse());
  test::Release(*S.Pages[3], {-4, 5});
  EXPECT_TRUE(S.Clicks.empty());
  EXPECT_EQ(S.Selected(), (std::vector<bool>{false, false, false, true, false, false, true}));
  // Nor do other buttons, or a disabled control, select.
  test::Press(*S.Pages[1], {5, 5}, Qt::RightButton);
  test::Release(*S.Pages[1], {5, 5}, Qt::RightButton);
  S.Pages[4]->setEnabled(false);
  test::Click(*S.Pages[4]);
  EXPECT_EQ(S.Selected(), (std::vector<bool>{false, false, false, true, false, false, true}));
  EXPECT_TRUE(S.Clicks.empty());
}

TEST(VoRadioButton, DoubleClickClicksOnce) {
  TSelector S;
  test::Click(*S.Pages[1]);
  // The double-click event sits between the two releases, and only one OnClick is expected from
  // the whole sequence.
  test::Mouse(*S.Pages[1], QEvent::MouseButtonDblClick, {2, 2}, Qt::LeftButton, Qt::LeftButton);
  test::Release(*S.Pages[1]);
  EXPECT_EQ(S.Clicks, std::vector<int>{1});
  EXPECT_TRUE(S.Pages[1]->Focuse());
}

TEST(VoRadioButton, WritingFocuseSelectsOrClears) {
  TSelector S;
  // Writing Focuse selects or clears without firing OnClick, and clearing can leave a group with
  // nothing selected.
  S.Pages[4]->SetFocuse(true);
  EXPECT_EQ(S.Selected(), (std::vector<bool>{false, false, false, false, true, false, true}));
  S.Pages[4]->SetFocuse(false);
  EXPECT_EQ(S.Selected(), (std::vector<bool>{false, false, false, false, false, false, true}));
  // A group index written later takes the button into that group.
  S.Others[0]->SetGroupIndex(1);
  // Others[0] now belongs to group 1, so selecting Pages[2] clears it, while group 2's Others[1]
  // keeps its selection.
  S.Others[0]->SetFocuse(true);
  S.Pages[2]->SetFocuse(true);
  EXPECT_EQ(S.Selected(), (std::vector<bool>{false, false, true, false, false, false, true}));
  EXPECT_TRUE(S.Clicks.empty());
}

TEST(VoRadioButton, HoverFollowsTheMouse) {
  QWidget Parent;
  auto Button = PageButton(&Parent);
  test::Enter(*Button);
  EXPECT_TRUE(Button->Hover());
  // A second enter without a leave in between must keep Hover set.
  test::Enter(*Button);
  EXPECT_TRUE(Button->Hover());
  test::Leave(*Button);
  EXPECT_FALSE(Button->Hover());
}

}  // namespace
}  // namespace kinora
