// The settings dialog on the offscreen platform: where its controls stand,
// what it shows of a package, what OK and Cancel leave in the package
// object and in its file, and what its clicks ask of the desktop.

#include "settings/FormOption.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <array>

#include "controls/VoRadioButton.h"
#include "controls/WidgetProbe.h"
#include "package/PackageFormat.h"
#include "package/ScreenSaverFile.h"
#include "settings/OptionLayout.h"
#include "support/Files.h"
#include "support/ScratchFolder.h"

namespace kinora {
namespace {

using test::Click;
using test::TScratchFolder;

constexpr std::array<const char*, 5> kPages = {"General", "Image", "Video", "Flash", "Music"};

// Each kind listed adds one item, so a repeated kind adds several items of that kind. Every item
// gets the same file name and web location; only the kind differs between them.
void AddItems(TItemList& List, std::initializer_list<uint8_t> Kinds) {
  for (uint8_t Kind : Kinds) {
    TItemRecord& Item = List.AddItem();
    Item.Kind = Kind;
    Item.FileName = "item";
    Item.Location = kLocationWeb;
  }
}

// A package with something of every kind, so every side button stands at
// its own place.
void FillEveryKind(TScreenSaverFile& Package) {
  // The music list gets one item of video kind. As the "music only" case below shows, any item in
  // the music list brings up the Music button, whatever its kind.
  AddItems(Package.ShowList, {ikImage, ikVideo, ikFlash});
  AddItems(Package.MusicList, {ikVideo});
}

// What the dialog asked of the desktop.
struct TShellLog {
  // Each address given to OpenUrl, in call order, so a test can check both which links were
  // followed and how often.
  std::vector<std::string> Opened;
  // Only the message text is kept; the parent widget and the title passed to ShowError are
  // dropped.
  std::vector<QString> Errors;
  // Every font the dialog offered is recorded, whether the fake chooser then answers or cancels.
  std::vector<TDialogFont> FontsOffered;
  // std::nullopt makes the fake chooser act as if the person cancelled.
  std::optional<TDialogFont> FontToChoose;  // what the fake font dialog answers

  // The callbacks capture this, so the log must outlive the form. TDialogFixture declares Log
  // before Form, and members are destroyed in reverse order, so the form goes first.
  TOptionShell Shell() {
    TOptionShell Result;
    Result.OpenUrl = [this](const std::string& Address) {
      Opened.push_back(Address);
      // Opening always reports success here, so these tests never see a failed open.
      return true;
    };
    Result.ShowError = [this](QWidget*, const QString&, const QString& Text) { Errors.push_back(Text); };
    Result.ChooseFont = [this](QWidget*, const TDialogFont& Current) {
      FontsOffered.push_back(Current);
      return FontToChoose;
    };
    return Result;
  }
};

// A dialog over a package that lives in memory only (nothing is saved).
struct TDialogFixture {
  TScratchFolder Dir;
  TSingleFile Package;
  TShellLog Log;
  std::unique_ptr<TFormOption> Form;

  // Packages made by the authoring tool show both the option page and the banner.
  TDialogFixture() {
    // Tests that need either flag off set it to 0 after construction and before Open.
    Package.ShowOptionPage = 1;
    Package.ShowBanner = 1;
  }

  // Each call builds a fresh form and replaces any earlier one. The tests set every package field
  // they check before calling Open, because what the dialog shows is read as it is made.
  TFormOption& Open() {
    Form =
        std::make_unique<TFormOption>(TOptionContext{&Package, Package.FileName, Dir.Path(), Dir.Path()}, Log.Shell());
    return *Form;
  }
  // Looks the control up by object name and casts it to the asked type. It throws instead of
  // returning null, so a wrong name or a wrong type fails the test with the control's name instead
  // of crashing.
  template <typename T>
  T& Get(std::string_view Name) {
    auto* Widget = dynamic_cast<T*>(Form->Control(Name));
    if (Widget == nullptr) throw std::runtime_error("no control " + std::string(Name));
    return *Widget;
  }
};

// The same over a standalone package file opened for writing.
struct TFileFixture : TDialogFixture {
  // operator/ on the scratch folder yields a std::string path inside it.
  std::string FileName = Dir / "saver.kpk";

  // Writes the settings block together with the lists to disk, then empties the in-memory lists
  // and opens the file for writing. This way the package holds what the file holds;
  // OKSavesToTheFileAndCloses later finds 3 show items and 1 music item again.
  TFileFixture() {
    Package.AuthorName = "Author";
    Package.ImageInterval = 20;
    FillEveryKind(Package);
    test::WriteBytes(FileName, EncodeSettingsBlock(Package, Package.ShowList, Package.MusicList));
    Package.ShowList.Clear();
    Package.MusicList.Clear();
    // A failed open aborts the fixture with the package's own error text.
    if (!Package.OpenFile(FileName, true)) throw std::runtime_error(Package.LastError);
  }
};

// QRect's four-int form takes width and height, not right and bottom, hence Width() and Height().
QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }

TEST(FormOption, EveryControlStandsAtItsTablePlace) {
  TDialogFixture T;
  FillEveryKind(T.Package);
  TFormOption& Form = T.Open();
  EXPECT_EQ(Form.size(), QSize(kOptionClientWidth, kOptionClientHeight));
  EXPECT_EQ(Form.objectName(), "FormOption");
  int Placed = 0;
  for (const TControlPlace& Place : OptionPlaces()) {
    const std::string Name(Place.Name);
    SCOPED_TRACE(Name);
    QWidget* Widget = Form.Control(Place.Name);
    ASSERT_NE(Widget, nullptr);
    EXPECT_EQ(Widget->objectName().toStdString(), Name);
    // The form's own entry in the table is compared by size only, because the window's position is
    // chosen by centring it on the screen.
    if (Widget == &Form) {
      EXPECT_EQ(Form.size(), ToQRect(Place.Bounds).size());
      continue;
    }
    // The toolkit places the tab sheets (checked below) and the notebook's
    // pages inside their containers.
    if (Place.Parent == "PageControl1" || Place.Parent == "Notebook1") {
      ASSERT_NE(Form.Control(Place.Parent), nullptr);
      EXPECT_TRUE(Form.Control(Place.Parent)->isAncestorOf(Widget));
      continue;
    }
    // A parent named "FormOption" is the dialog itself; every other parent is looked up by name.
    QWidget* Parent = Place.Parent == "FormOption" ? &Form : Form.Control(Place.Parent);
    ASSERT_NE(Parent, nullptr);
    EXPECT_EQ(Widget->parentWidget(), Parent);
    const QRect Table = ToQRect(Place.Bounds);
    // Image1 is a QLabel, but it holds the banner picture rather than text, so it keeps the
    // table's full geometry like the other controls.
    if (const auto* Label = qobject_cast<QLabel*>(Widget); Label != nullptr && Name != "Image1") {
      // A label takes the size of its text.
      EXPECT_EQ(Widget->pos(), Table.topLeft());
      const QFontMetrics Metrics = Label->fontMetrics();
      EXPECT_EQ(Widget->size(), QSize(Metrics.horizontalAdvance(Label->text()), Metrics.height()));
    } else {
      EXPECT_EQ(Widget->geometry(), Table);
    }
    ++Placed;
  }
  // Guards against an empty table or a loop that skips everything: more than 50 controls must have
  // been checked directly.
  EXPECT_GT(Placed, 50);

  // The sheets and pages stand where the form has them once shown.
  Form.show();
  auto& PageControl = T.Get<QTabWidget>("PageControl1");
  for (const char* Sheet : {"TabSheet4", "TabSheetOption"}) {
    SCOPED_TRACE(Sheet);
    QWidget& Widget = T.Get<QWidget>(Sheet);
    PageControl.setCurrentWidget(&Widget);
    QApplication::processEvents();
    EXPECT_EQ(QRect(Widget.mapTo(&PageControl, QPoint(0, 0)), Widget.size()), ToQRect(OptionPlace(Sheet).Bounds));
  }
  auto& Notebook = T.Get<QStackedWidget>("Notebook1");
  for (const char* Page : kPages) {
    QWidget& Widget = T.Get<QWidget>(Page);
    Notebook.setCurrentWidget(&Widget);
    QApplication::processEvents();
    EXPECT_EQ(Widget.geometry(), ToQRect(OptionPlace(Page).Bounds)) << Page;
  }
  Form.hide();
  // An unknown name gives null from Control; only the fixture's Get turns that into an exception.
  EXPECT_EQ(Form.Control("NoSuchControl"), nullptr);
}

TEST(FormOption, ControlsOfEveryKindAreMadeAsTheFormDescribesThem) {
  TDialogFixture T;
  TFormOption& Form = T.Open();
  for (const TOptionBinding& Binding : OptionBindings()) {
    SCOPED_TRACE(std::string(Binding.Control));
    QWidget* Widget = Form.Control(Binding.Control);
    ASSERT_NE(Widget, nullptr);
    switch (Binding.Widget) {
      case TOptionWidget::Check: {
        auto* Check = qobject_cast<QCheckBox*>(Widget);
        ASSERT_NE(Check, nullptr);
        EXPECT_TRUE(Check->text().isEmpty());
        break;
      }
      case TOptionWidget::Combo: {
        auto* Combo = qobject_cast<QComboBox*>(Widget);
        ASSERT_NE(Combo, nullptr);
        EXPECT_FALSE(Combo->isEditable());
        // Each combo's popup rows must be 13 pixels high.
        EXPECT_EQ(Combo->view()->sizeHintForRow(0), 13);
        // The items must match the binding's list in count and in order, because stored values are
        // item indices.
        ASSERT_EQ(Combo->count(), static_cast<int>(Binding.Items.size()));
        for (int I = 0; I < Combo->count(); ++I)
          EXPECT_EQ(Combo->itemText(I).toStdString(), Binding.Items[static_cast<size_t>(I)]);
        break;
      }
      case TOptionWidget::Spin: {
        auto* Spin = qobject_cast<QSpinBox*>(Widget);
        ASSERT_NE(Spin, nullptr);
        // Every spin edit of the bindings has the range 1 to 255. LoadShowsThePackagesValues
        // relies on this when it clamps 300 to 255.
        EXPECT_EQ(Spin->minimum(), 1);
        EXPECT_EQ(Spin->maximum(), 255);
        break;
      }
    }
    auto* Label = qobject_cast<QLabel*>(Form.Control(Binding.Label));
    ASSERT_NE(Label, nullptr);
    EXPECT_EQ(Label->text().toStdString(), Binding.LabelText);
    // The label shares its control's parent, and that parent is the notebook page named in the
    // binding.
    EXPECT_EQ(Label->parentWidget(), Widget->parentWidget());
    EXPECT_EQ(Widget->parentWidget()->objectName().toStdString(), Binding.Page);
  }
  auto& PageControl = T.Get<QTabWidget>("PageControl1");
  // Tab 0 is the Option sheet and tab 1 the About sheet, whose object name is TabSheet4.
  ASSERT_EQ(PageControl.count(), 2);
  EXPECT_EQ(PageControl.tabText(0), "Option");
  EXPECT_EQ(PageControl.tabText(1), "About");
  EXPECT_EQ(PageControl.widget(0), Form.Control("TabSheetOption"));
  EXPECT_EQ(PageControl.widget(1), Form.Control("TabSheet4"));
  auto& Notebook = T.Get<QStackedWidget>("Notebook1");
  ASSERT_EQ(Notebook.count(), 5);
  for (int I = 0; I < 5; ++I) EXPECT_EQ(Notebook.widget(I)->objectName(), kPages[static_cast<size_t>(I)]);
  // At open the notebook shows the General page.
  EXPECT_EQ(Form.ActiveNotebookPage(), "General");

  for (int I = 0; I < 5; ++I) {
    auto& Button = T.Get<TVoRadioButton>("VoRadioButton" + std::to_string(I + 1));
    SCOPED_TRACE(Button.objectName().toStdString());
    EXPECT_EQ(Button.Caption(), kPages[static_cast<size_t>(I)]);
    // Only the first button ("General") has the focus mark at open. All five share group 1, so
    // marking one clears the others.
    EXPECT_EQ(Button.Focuse(), I == 0);
    EXPECT_EQ(Button.GroupIndex(), 1);
    EXPECT_EQ(Button.LedSize(), 11);
    EXPECT_EQ(Button.ActiveColor(), QColor(Qt::red));
    EXPECT_EQ(Button.font().pixelSize(), 13);
    EXPECT_TRUE(Button.font().bold());
  }
  auto& Memo = T.Get<QPlainTextEdit>("MemoNote");
  EXPECT_TRUE(Memo.isReadOnly());
  EXPECT_EQ(Memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(Memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // The read-only memo's background is the About sheet's window colour, so it does not stand out
  // as an edit field.
  EXPECT_EQ(Memo.palette().color(QPalette::Base), T.Get<QWidget>("TabSheet4").palette().color(QPalette::Window));
  for (const char* Link : {"LabelWebSite", "LabelEMail"}) {
    auto& Label = T.Get<QLabel>(Link);
    EXPECT_EQ(Label.palette().color(QPalette::WindowText), QColor(0, 0, 255)) << Link;
    EXPECT_TRUE(Label.font().underline()) << Link;
    EXPECT_EQ(Label.cursor().shape(), Qt::PointingHandCursor) << Link;
  }
  EXPECT_EQ(T.Get<QLabel>("Image1").cursor().shape(), Qt::PointingHandCursor);
  // The form's window colour is white.
  EXPECT_EQ(Form.palette().color(QPalette::Window), QColor(Qt::white));
}

// The title is the package name decoded in the caption font's charset, followed by " Properties".
// The empty name shows this with its leading space.
TEST(FormOption, TheTitleNamesThePackageInItsCharset) {
  struct TCase {
    const char* Bytes;
    uint8_t Charset;
    const char* Title;
  };
  const TCase Cases[] = {
      {"Ocean", 1, "Ocean Properties"},
      {"Caf\xE9", 0, "Café Properties"},
      {"\xCC\xEE\xF0\xE5", 204, "Море Properties"},
      {"", 1, " Properties"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Title);
    TDialogFixture T;
    T.Package.ScreenSaverName = C.Bytes;
    T.Package.CaptionFont.Charset = C.Charset;
    EXPECT_EQ(T.Open().windowTitle(), QString::fromUtf8(C.Title));
  }
}

// Side buttons of kinds the package lacks drop below the visible area (the
// dialog's height); present ones follow "General" 40 pixels apart.
TEST(FormOption, SideButtonsStackForWhatThePackageHolds) {
  // Tops lists VoRadioButton1 to 5. "General" stays at 16, and each kind present takes the next
  // slot of 40 pixels: 56, 96, 136, 176. An absent kind sits at the dialog's height, 340 with the
  // banner and 267 without. For example, "flash and music" gives Flash 56 and Music 96, while
  // Image and Video stay at 340.
  struct TCase {
    const char* Name;
    std::initializer_list<uint8_t> Show;
    int Music;
    bool ShowBanner;
    std::array<int, 5> Tops;
  };
  const TCase Cases[] = {
      {"images only", {ikImage, ikImage}, 0, true, {16, 56, 340, 340, 340}},
      {"music only", {}, 2, true, {16, 340, 340, 340, 56}},
      {"RealMedia only shows Video", {ikRealMedia}, 0, true, {16, 340, 56, 340, 340}},
      {"flash and music", {ikFlash}, 1, true, {16, 340, 340, 56, 96}},
      {"every kind", {ikFlash, ikVideo, ikImage}, 1, true, {16, 56, 96, 136, 176}},
      {"nothing", {}, 0, true, {16, 340, 340, 340, 340}},
      {"video without a banner", {ikVideo}, 0, false, {16, 267, 56, 267, 267}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TDialogFixture T;
    AddItems(T.Package.ShowList, C.Show);
    for (int I = 0; I < C.Music; ++I) AddItems(T.Package.MusicList, {ikVideo});
    T.Package.ShowBanner = C.ShowBanner ? 1 : 0;
    TFormOption& Form = T.Open();
    for (int I = 0; I < 5; ++I) {
      QWidget* Button = Form.Control("VoRadioButton" + std::to_string(I + 1));
      ASSERT_NE(Button, nullptr);
      EXPECT_EQ(Button->y(), C.Tops[static_cast<size_t>(I)]) << kPages[static_cast<size_t>(I)];
      // All buttons share the left edge at x 8, whatever their vertical slot.
      EXPECT_EQ(Button->x(), 8);
    }
  }
}

TEST(FormOption, WithoutTheBannerTheDialogIsShorterAndTheTabsAtTheTop) {
  struct TCase {
    uint8_t ShowBanner;
    int Height;
    QRect PageControl;
    bool PanelShown;
  };
  // With the banner the dialog is 340 high and the tabs start at y 70. Without it the dialog is
  // 267 high, the tabs move to y 0 and the banner panel is hidden. The width is 561 either way.
  for (const TCase& C : {TCase{1, 340, QRect(0, 70, 457, 272), true}, TCase{0, 267, QRect(0, 0, 457, 272), false}}) {
    SCOPED_TRACE(C.ShowBanner);
    TDialogFixture T;
    T.Package.ShowBanner = C.ShowBanner;
    TFormOption& Form = T.Open();
    EXPECT_EQ(Form.size(), QSize(561, C.Height));
    // Equal minimum and maximum sizes mean the person cannot resize the dialog.
    EXPECT_EQ(Form.minimumSize(), Form.maximumSize());  // a fixed dialog border
    EXPECT_EQ(T.Get<QWidget>("PageControl1").geometry(), C.PageControl);
    EXPECT_EQ(T.Get<QWidget>("Panel1").isHidden(), !C.PanelShown);
    const QRect Screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The dialog's centre lies within one pixel of the centre of the primary screen's available
    // area, which allows for rounding when a difference is odd.
    EXPECT_LE((Form.geometry().center() - Screen.center()).manhattanLength(), 1);
  }
}

// The side strip in the buttons' pale blue, and the sunken lines: a grey
// line with a white one below it, or right of it for the strip's edge.
TEST(FormOption, TheStripAndTheLinesAreDrawn) {
  // Both corners of Shape1 are checked, so the whole rectangle is filled with the strip's colour.
  TDialogFixture T;
  T.Open();
  const QImage Strip = test::Render(T.Get<QWidget>("Shape1"));
  EXPECT_EQ(Strip.pixel(0, 0), qRgb(201, 211, 235));
  EXPECT_EQ(Strip.pixel(Strip.width() - 1, Strip.height() - 1), qRgb(201, 211, 235));
  // Magenta is used as a background colour the bevels never paint, so any pixel left unpainted
  // shows through and can be told apart from grey and white.
  const QColor Background(255, 0, 255);
  const QImage Edge = test::Render(T.Get<QWidget>("Bevel2"), Background);
  const int W = Edge.width();
  // Bevel2 is the strip's vertical edge. The second-last column is grey, the last is white, and
  // the third-last still shows the background, so the edge is exactly two pixels wide. Top, middle
  // and bottom rows are sampled.
  for (int Y : {0, Edge.height() / 2, Edge.height() - 1}) {
    EXPECT_EQ(Edge.pixel(W - 2, Y), qRgb(128, 128, 128)) << Y;
    EXPECT_EQ(Edge.pixel(W - 1, Y), qRgb(255, 255, 255)) << Y;
    EXPECT_EQ(Edge.pixel(W - 3, Y), Background.rgb()) << Y;
  }
  // Every other Bevel is a horizontal separator: its second-last row is grey and its last row
  // white, sampled at the left, middle and right. There must be six of them.
  int Separators = 0;
  for (const TControlPlace& Place : OptionPlaces()) {
    if (!Place.Name.starts_with("Bevel") || Place.Name == "Bevel2") continue;
    SCOPED_TRACE(std::string(Place.Name));
    ++Separators;
    const QImage Line = test::Render(T.Get<QWidget>(Place.Name), Background);
    const int H = Line.height();
    for (int X : {0, Line.width() / 2, Line.width() - 1}) {
      EXPECT_EQ(Line.pixel(X, H - 2), qRgb(128, 128, 128)) << X;
      EXPECT_EQ(Line.pixel(X, H - 1), qRgb(255, 255, 255)) << X;
    }
  }
  EXPECT_EQ(Separators, 6);
}

// With ShowOptionPage 0 the Option tab is hidden and About becomes current. With 1 both tabs show
// and Option is current.
TEST(FormOption, WithoutTheOptionPageOnlyAboutIsShown) {
  for (uint8_t ShowOptionPage : {0, 1}) {
    SCOPED_TRACE(ShowOptionPage);
    TDialogFixture T;
    T.Package.ShowOptionPage = ShowOptionPage;
    T.Open();
    auto& PageControl = T.Get<QTabWidget>("PageControl1");
    EXPECT_EQ(PageControl.isTabVisible(0), ShowOptionPage != 0);
    EXPECT_TRUE(PageControl.isTabVisible(1));
    EXPECT_EQ(PageControl.currentIndex(), ShowOptionPage != 0 ? 0 : 1);
  }
}

TEST(FormOption, LoadShowsThePackagesValues) {
  TDialogFixture T;
  T.Package.DisableMouse = 1;
  T.Package.DisableKeyPress = 0;
  T.Package.CaptionLocation = 4;
  T.Package.MediaPlayOrder = 1;
  T.Package.ImageInterval = 42;
  // Any value other than 0 ticks the box.
  T.Package.ImageTile = 7;  // any value but 0 ticks
  T.Package.MovieDisplaySize = 6;
  // Index 9 is outside the combo's seven items, so no item is selected and currentIndex is -1.
  T.Package.FlashDisplaySize = 9;  // outside its seven items
  T.Package.MusicInterval = 300;   // held to the spin edit's range
  T.Package.AuthorName = "Ann Author";
  T.Package.RightsNotice = "(c) Ann";
  T.Package.WebSite = "http://example.org/saver";
  T.Package.EMail = "ann@example.org";
  // The note's "\r\n" is shown as a single line break in the memo.
  T.Package.Note = "first line\r\nsecond line";
  TFormOption& Form = T.Open();

  EXPECT_TRUE(T.Get<QCheckBox>("chDisableMouse").isChecked());
  EXPECT_FALSE(T.Get<QCheckBox>("chDisableKeyPress").isChecked());
  EXPECT_TRUE(T.Get<QCheckBox>("chImageTile").isChecked());
  // CaptionLocation 4 selects item 4, "Bottom Left"; combo values are item indices.
  EXPECT_EQ(T.Get<QComboBox>("cbCaptionLocation").currentText(), "Bottom Left");
  EXPECT_EQ(T.Get<QComboBox>("cbMediaPlayOrder").currentText(), "Random");
  EXPECT_EQ(T.Get<QComboBox>("cbMovieDisplaySize").currentText(), "Full Screen");
  EXPECT_EQ(T.Get<QComboBox>("cbFlashDisplaySize").currentIndex(), -1);
  EXPECT_EQ(T.Get<QSpinBox>("spinImageInterval").value(), 42);
  EXPECT_EQ(T.Get<QSpinBox>("spinMusicInterval").value(), 255);
  EXPECT_EQ(T.Get<QLabel>("LabelAuthorName").text(), "Ann Author");
  EXPECT_EQ(T.Get<QLabel>("LabelRights").text(), "(c) Ann");
  EXPECT_EQ(T.Get<QLabel>("LabelWebSite").text(), "http://example.org/saver");
  EXPECT_EQ(T.Get<QLabel>("LabelEMail").text(), "ann@example.org");
  EXPECT_EQ(T.Get<QPlainTextEdit>("MemoNote").toPlainText(), "first line\nsecond line");
  // The banner's tooltip is "Visit " followed by the web site.
  EXPECT_EQ(T.Get<QLabel>("Image1").toolTip(), "Visit http://example.org/saver");

  // Values() reads the controls by name: the combo with no selection gives -1 and the spin edit
  // gives its shown value.
  const TOptionValues Shown = Form.Values();
  EXPECT_EQ(Shown["cbFlashDisplaySize"], -1);
  EXPECT_EQ(Shown["spinImageInterval"], 42);
  EXPECT_EQ(Shown.WebSite, "http://example.org/saver");

  // Storing what is shown changes only what the controls could not show.
  TSingleFile Stored;
  // Only the TPackageSettings part is copied into a fresh object. StoreSettings therefore writes
  // into the copy, and the fixture's package keeps its original values for comparison.
  static_cast<TPackageSettings&>(Stored) = T.Package;
  Form.StoreSettings(Stored);
  // The unselected combo (-1) is stored as 255, and the clamped spin value is stored as 255.
  EXPECT_EQ(Stored.FlashDisplaySize, 255);
  EXPECT_EQ(Stored.MusicInterval, 255);
  // A ticked check box is stored as 1, so the earlier 7 does not survive.
  EXPECT_EQ(Stored.ImageTile, 1);
  EXPECT_EQ(Stored.ImageInterval, 42);
  EXPECT_EQ(Stored.CaptionLocation, 4);
  EXPECT_EQ(Stored.MovieDisplaySize, 6);
  EXPECT_EQ(Stored.AuthorName, "Ann Author");
}

// Markup in the author's texts must be shown literally, never interpreted as rich text or a link.
TEST(FormOption, TheAboutTextsAreShownAsPlainText) {
  TDialogFixture T;
  T.Package.AuthorName = "<b>bold</b>";
  T.Package.WebSite = "<a href='x'>y</a>";
  T.Open();
  EXPECT_EQ(T.Get<QLabel>("LabelAuthorName").textFormat(), Qt::PlainText);
  EXPECT_EQ(T.Get<QLabel>("LabelWebSite").textFormat(), Qt::PlainText);
  // The tooltip repeats the web site text unchanged, markup included.
  EXPECT_EQ(T.Get<QLabel>("Image1").toolTip(), "Visit <a href='x'>y</a>");
}

// The play order combo follows the check box only as the dialog opens.
TEST(FormOption, MusicPlayOrderIsEnabledByRandomOneAtLoadOnly) {
  // The combo is enabled only when MusicRandomOne is 0 at open. Toggling the box afterwards,
  // directly or through Label24, never changes it.
  for (uint8_t RandomOne : {0, 1}) {
    SCOPED_TRACE(RandomOne);
    TDialogFixture T;
    T.Package.MusicRandomOne = RandomOne;
    TFormOption& Form = T.Open();
    auto& Combo = T.Get<QComboBox>("cbMusicPlayOrder");
    auto& Check = T.Get<QCheckBox>("chMusicRandomOne");
    const bool Enabled = RandomOne == 0;
    EXPECT_EQ(Combo.isEnabled(), Enabled);
    EXPECT_EQ(Check.isChecked(), RandomOne != 0);
    Check.click();
    EXPECT_EQ(Combo.isEnabled(), Enabled);
    // Label24 is this check box's text, so the click toggles the box back to how it opened.
    Click(T.Get<QLabel>("Label24"));
    EXPECT_EQ(Check.isChecked(), RandomOne != 0);
    EXPECT_EQ(Combo.isEnabled(), Enabled);
    // Values() reports the combo's enabled state as it actually is, not as the box would imply.
    EXPECT_EQ(Form.Values().MusicPlayOrderEnabled, Enabled);
  }
}

// Each check box's label toggles it, and Values() follows with 1 or 0.
TEST(FormOption, ClickingACheckBoxsTextTicksIt) {
  TDialogFixture T;
  TFormOption& Form = T.Open();
  int Checks = 0;
  for (const TOptionBinding& Binding : OptionBindings()) {
    if (Binding.Widget != TOptionWidget::Check) continue;
    SCOPED_TRACE(std::string(Binding.Label));
    ++Checks;
    auto& Box = T.Get<QCheckBox>(Binding.Control);
    auto& Label = T.Get<QLabel>(Binding.Label);
    const bool Before = Box.isChecked();
    Click(Label);
    EXPECT_NE(Box.isChecked(), Before);
    EXPECT_EQ(Form.Values()[Binding.Control], Before ? 0 : 1);
    Click(Label);
    EXPECT_EQ(Box.isChecked(), Before);
    // A press that leaves the label before the release is no click.
    test::Press(Label);
    test::Release(Label, QPoint(-5, -5));
    EXPECT_EQ(Box.isChecked(), Before);
  }
  // The bindings hold 12 check boxes.
  EXPECT_EQ(Checks, 12);
  // Other labels tick nothing.
  auto& Combo = T.Get<QComboBox>("cbMediaPlayOrder");
  const int Index = Combo.currentIndex();
  // Label7 is a label that is not a check box's text; clicking it must leave the play order combo
  // unchanged.
  Click(T.Get<QLabel>("Label7"));
  EXPECT_EQ(Combo.currentIndex(), Index);
}

// The labels' texts fit beside their controls in the dialog's font, as
// they did in the face the layout was made for.
TEST(FormOption, LongLabelsFitTheirPlaces) {
  TDialogFixture T;
  TFormOption& Form = T.Open();
  // A check box's label must end within the notebook page's width. Any other label must end before
  // its control's left edge.
  const int PageWidth = OptionPlace("Notebook1").Bounds.Width();
  for (const TOptionBinding& Binding : OptionBindings()) {
    SCOPED_TRACE(std::string(Binding.LabelText));
    auto& Label = T.Get<QLabel>(Binding.Label);
    const int Width = Label.fontMetrics().horizontalAdvance(Label.text());
    if (Binding.Widget == TOptionWidget::Check)
      EXPECT_LE(Label.x() + Width, PageWidth);
    else
      EXPECT_LE(Label.x() + Width, Form.Control(Binding.Control)->x());
  }
  const QLabel& Longest = T.Get<QLabel>("Label11");
  EXPECT_EQ(Longest.text(), "Disable mouse move/click to restore screen");
  // The longest label's text must be at most 254 pixels wide in the dialog's font.
  EXPECT_LE(Longest.fontMetrics().horizontalAdvance(Longest.text()), 302 - 48);
}

TEST(FormOption, SideButtonsShowTheirPages) {
  TDialogFixture T;
  FillEveryKind(T.Package);
  TFormOption& Form = T.Open();
  auto& Notebook = T.Get<QStackedWidget>("Notebook1");
  // The order goes back and forth and clicks Music twice in a row, so it covers every page and
  // re-selecting the page already shown. The point (60, 16) lies inside the button.
  for (int I : {2, 4, 1, 3, 0, 4}) {
    SCOPED_TRACE(kPages[static_cast<size_t>(I)]);
    auto& Button = T.Get<TVoRadioButton>("VoRadioButton" + std::to_string(I + 1));
    Click(Button, QPoint(60, 16));
    EXPECT_EQ(Form.ActiveNotebookPage(), kPages[static_cast<size_t>(I)]);
    EXPECT_EQ(Notebook.currentWidget(), Form.Control(kPages[static_cast<size_t>(I)]));
    // After each click only the clicked button carries the focus mark.
    for (int J = 0; J < 5; ++J)
      EXPECT_EQ(T.Get<TVoRadioButton>("VoRadioButton" + std::to_string(J + 1)).Focuse(), J == I);
  }
}

// The web site label and the banner both open the site, and the e-mail label opens the address
// with "mailto:" put in front. Clicking the author's name opens nothing, so exactly three
// addresses are logged.
TEST(FormOption, TheLinksAndTheBannerOpenTheAuthorsAddresses) {
  TDialogFixture T;
  T.Package.WebSite = "http://example.org/saver";
  T.Package.EMail = "ann@example.org";
  TFormOption& Form = T.Open();
  Click(T.Get<QLabel>("LabelWebSite"));
  Click(T.Get<QLabel>("LabelEMail"));
  Click(T.Get<QLabel>("Image1"));
  Click(T.Get<QLabel>("LabelAuthorName"));  // not a link
  EXPECT_EQ(T.Log.Opened, (std::vector<std::string>{"http://example.org/saver", "mailto:ann@example.org",
                                                    "http://example.org/saver"}));
  // Calling the e-mail handler directly opens the same address as a click does.
  Form.LabelEMailClick();
  EXPECT_EQ(T.Log.Opened.back(), "mailto:ann@example.org");
}

// The system colour index 0x80000008 is offered to the chooser as black. KestButton4 opens the
// chooser.
TEST(FormOption, TheChosenCaptionFontReachesThePackageOnlyWithOK) {
  TFileFixture T;
  T.Package.CaptionFont.Color = 0x80000008;
  TFormOption& Form = T.Open();
  const TFont Before = T.Package.CaptionFont;

  // Cancelled: nothing changes.
  T.Log.FontToChoose = std::nullopt;
  Click(T.Get<QWidget>("KestButton4"), QPoint(10, 10));
  ASSERT_EQ(T.Log.FontsOffered.size(), 1u);
  EXPECT_EQ(T.Log.FontsOffered[0].Font.family(), "MS Sans Serif");
  EXPECT_EQ(T.Log.FontsOffered[0].Font.pointSize(), 8);
  EXPECT_EQ(T.Log.FontsOffered[0].Color, QColor(0, 0, 0));
  // After a cancel the caption font is unchanged.
  EXPECT_EQ(Form.Values().CaptionFont, Before);

  TDialogFont Chosen;
  Chosen.Font.setFamily("Arial");
  Chosen.Font.setPointSize(14);
  Chosen.Font.setBold(true);
  Chosen.Color = QColor(255, 0, 0);
  // Red is held in the record as BGR, 0x000000FF. The charset is kept from Before, as the
  // FontRecord tests require.
  T.Log.FontToChoose = Chosen;
  Form.sbtnCaptionFontClick();
  TFont Expected = Before;
  Expected.Name = "Arial";
  Expected.Size = 14;
  Expected.Style = fsBold;
  Expected.Color = 0x000000FF;
  EXPECT_EQ(Form.Values().CaptionFont, Expected);
  // The choice lives only in the form until OK; the package object still holds the old font.
  EXPECT_EQ(T.Package.CaptionFont, Before);  // not before OK

  // The dialog offers what was chosen last; cancelling it keeps that.
  T.Log.FontToChoose = std::nullopt;
  Form.sbtnCaptionFontClick();
  // Three offers so far: the cancelled one, the chosen one, and this one, which starts from the
  // last choice.
  ASSERT_EQ(T.Log.FontsOffered.size(), 3u);
  EXPECT_EQ(T.Log.FontsOffered[2].Font.family(), "Arial");
  EXPECT_EQ(T.Log.FontsOffered[2].Color, QColor(255, 0, 0));
  EXPECT_EQ(Form.Values().CaptionFont, Expected);

  // Button1Click is OK. The font is written to the file, and a fresh read of the file returns it.
  Form.Button1Click();
  TSingleFile Again;
  ASSERT_TRUE(Again.OpenFile(T.FileName, false));
  EXPECT_EQ(Again.CaptionFont, Expected);
}

// The font chooser the dialog brings by itself, answered as a person would.
TEST(FormOption, TheOwnFontChooserPicksAColour) {
  struct TCase {
    const char* Colour;  // the colour item to pick; empty: cancel
    uint32_t Stored;
  };
  // Red is stored as 0x000000FF and teal as 0x00808000 (BGR). A cancel keeps the system colour
  // index.
  for (const TCase& C : {TCase{"Red", 0x000000FFu}, TCase{"Teal", 0x00808000u}, TCase{"", 0x80000008u}}) {
    SCOPED_TRACE(C.Colour);
    TDialogFixture T;
    T.Package.CaptionFont.Color = 0x80000008;
    TOptionContext Context{&T.Package, "", T.Dir.Path(), T.Dir.Path()};
    TFormOption Form(Context);
    bool Answered = false;
    // Whatever goes wrong, the chooser does not stay open for ever.
    QTimer::singleShot(5000, [] {
      if (QWidget* Open = QApplication::activeModalWidget()) Open->close();
    });
    QTimer::singleShot(0, [&] {
      auto* Chooser = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (Chooser == nullptr) return;
      auto* Colours = Chooser->findChild<QComboBox*>("FontColor");
      if (Colours == nullptr) return;
      Answered = true;
      EXPECT_EQ(Colours->currentText(), "Black");  // the window text colour
      // The chooser's colour combo holds 16 colours. For 0x80000008 it starts at "Black".
      EXPECT_EQ(Colours->count(), 16);
      // An empty colour name means cancel. reject() returns void, so returning it just ends the
      // lambda.
      if (*C.Colour == '\0') return Chooser->reject();
      Colours->setCurrentIndex(Colours->findText(C.Colour));
      Chooser->accept();
    });
    Form.sbtnCaptionFontClick();
    EXPECT_TRUE(Answered);
    EXPECT_EQ(Form.Values().CaptionFont.Color, C.Stored);
    // The face this system lacks is not replaced by the one shown for it.
    EXPECT_EQ(Form.Values().CaptionFont.Name, "MS Sans Serif");
    EXPECT_EQ(Form.Values().CaptionFont.Size, 8);
  }
}

// KestButton1 is OK. The combo set to -1 is saved as 255, the stream is closed afterwards, and the
// lists written by the fixture survive the save.
TEST(FormOption, OKSavesToTheFileAndCloses) {
  TFileFixture T;
  TFormOption& Form = T.Open();
  bool Accepted = false;
  QObject::connect(&Form, &QDialog::accepted, [&] { Accepted = true; });
  T.Get<QCheckBox>("chImageTile").setChecked(true);
  T.Get<QSpinBox>("spinImageInterval").setValue(99);
  T.Get<QComboBox>("cbCaptionLocation").setCurrentIndex(6);
  T.Get<QComboBox>("cbMovieDisplaySize").setCurrentIndex(-1);
  Click(T.Get<QWidget>("KestButton1"), QPoint(10, 10));
  EXPECT_TRUE(Accepted);
  EXPECT_EQ(Form.result(), QDialog::Accepted);
  EXPECT_TRUE(T.Log.Errors.empty());
  EXPECT_FALSE(T.Package.Stream);  // closed

  TSingleFile Again;
  ASSERT_TRUE(Again.OpenFile(T.FileName, false)) << Again.LastError;
  EXPECT_EQ(Again.ImageTile, 1);
  EXPECT_EQ(Again.ImageInterval, 99);
  EXPECT_EQ(Again.CaptionLocation, 6);
  EXPECT_EQ(Again.MovieDisplaySize, 255);
  EXPECT_EQ(Again.AuthorName, "Author");
  EXPECT_EQ(Again.ShowList.Count(), 3);
  EXPECT_EQ(Again.MusicList.Count(), 1);
}

// Both the KestButton2 click and Escape reject the dialog. The edits and the font chosen before
// cancelling reach neither the package's settings nor the file's bytes, and the stream stays open.
TEST(FormOption, CancelWritesNothing) {
  for (const char* How : {"Cancel button", "Escape key"}) {
    SCOPED_TRACE(How);
    TFileFixture T;
    const std::vector<uint8_t> File = test::ReadBytes(T.FileName);
    const TPackageSettings Before = T.Package;
    TFormOption& Form = T.Open();
    T.Get<QCheckBox>("chDisableMouse").setChecked(true);
    T.Get<QSpinBox>("spinMusicInterval").setValue(200);
    T.Log.FontToChoose = TDialogFont{QFont("Arial", 20), QColor(1, 2, 3)};
    Form.sbtnCaptionFontClick();
    if (std::string(How) == "Escape key") {
      QKeyEvent Escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(&Form, &Escape);
    } else {
      Click(T.Get<QWidget>("KestButton2"), QPoint(10, 10));
    }
    EXPECT_EQ(Form.result(), QDialog::Rejected);
    // Only the TPackageSettings part is compared, the same part that was copied into Before.
    EXPECT_TRUE(static_cast<const TPackageSettings&>(T.Package) == Before);
    EXPECT_TRUE(T.Package.Stream);  // still open
    EXPECT_EQ(test::ReadBytes(T.FileName), File);
  }
}

// A save that fails says which file and why, and keeps the dialog and the
// edits: once the file can be written, OK saves them.
TEST(FormOption, ASaveThatFailsSaysWhyAndKeepsTheDialogOpen) {
  // Mode 0444 makes the file read-only, so the save fails. The message names the file and the
  // reason.
  TFileFixture T;
  TFormOption& Form = T.Open();
  bool Accepted = false;
  QObject::connect(&Form, &QDialog::accepted, [&] { Accepted = true; });
  T.Get<QSpinBox>("spinImageInterval").setValue(77);
  ::chmod(T.FileName.c_str(), 0444);
  const std::vector<uint8_t> File = test::ReadBytes(T.FileName);
  Form.Button1Click();
  ASSERT_EQ(T.Log.Errors.size(), 1u);
  const std::string Text = T.Log.Errors[0].toStdString();
  EXPECT_NE(Text.find("The settings could not be saved to " + T.FileName), std::string::npos) << Text;
  EXPECT_NE(Text.find("read-only"), std::string::npos) << Text;
  EXPECT_FALSE(Accepted);
  EXPECT_TRUE(T.Package.Stream);  // not closed
  // The edit has already reached the package object even though the file is unchanged: the values
  // are stored before the write is attempted.
  EXPECT_EQ(T.Package.ImageInterval, 77);
  EXPECT_EQ(T.Get<QSpinBox>("spinImageInterval").value(), 77);
  EXPECT_EQ(test::ReadBytes(T.FileName), File);

  ::chmod(T.FileName.c_str(), 0644);
  // After the file is made writable again, OK succeeds without a second error and the saved value
  // reads back.
  Form.Button1Click();
  EXPECT_EQ(T.Log.Errors.size(), 1u);
  EXPECT_TRUE(Accepted);
  TSingleFile Again;
  ASSERT_TRUE(Again.OpenFile(T.FileName, false));
  EXPECT_EQ(Again.ImageInterval, 77);
}

TEST(FormOption, ASaveIntoAFolderThatIsGoneSaysSo) {
  TFileFixture T;
  TFormOption& Form = T.Open();
  // Removing the file and then its folder leaves the save no place to write. The error must name
  // the file.
  ASSERT_EQ(::unlink(T.FileName.c_str()), 0);
  ASSERT_EQ(::rmdir(T.Dir.Path().c_str()), 0);
  Form.Button1Click();
  ASSERT_EQ(T.Log.Errors.size(), 1u);
  EXPECT_TRUE(T.Log.Errors[0].contains(QString::fromStdString(T.FileName))) << T.Log.Errors[0].toStdString();
  EXPECT_NE(Form.result(), QDialog::Accepted);
  ::mkdir(T.Dir.Path().c_str(), 0700);  // for the scratch folder's own clean-up
}

TEST(FormOption, TheBannerComesFromThePackage) {
  TDialogFixture T;
  // A small solid picture whose pixel and size can be checked exactly after loading.
  QImage Picture(8, 4, QImage::Format_RGB32);
  Picture.fill(QColor(0, 200, 100));
  ASSERT_TRUE(Picture.save(QString::fromStdString(T.Dir / "banner.png")));
  T.Package.BannerPicture = "banner.png";
  // With the picture held outside the package file, it is read from the scratch folder the context
  // names.
  T.Package.BannerPicturePosition = kLocationOutsideFile;
  T.Package.WebSite = "http://example.org";
  TFormOption& Form = T.Open();
  ASSERT_EQ(Form.Banner().size(), QSize(8, 4));
  EXPECT_EQ(Form.Banner().pixel(3, 2), qRgb(0, 200, 100));
  auto& Image = T.Get<QLabel>("Image1");
  // The label scales its contents, and the pixmap keeps the picture's own 8 by 4 size.
  EXPECT_TRUE(Image.hasScaledContents());
  EXPECT_EQ(Image.pixmap().size(), QSize(8, 4));
  EXPECT_EQ(Image.toolTip(), "Visit http://example.org");

  // A package without a banner picture gives a null banner and an empty label.
  TDialogFixture Without;
  EXPECT_TRUE(Without.Open().Banner().isNull());
  EXPECT_TRUE(Without.Get<QLabel>("Image1").pixmap().isNull());
}

}  // namespace
}  // namespace kinora
