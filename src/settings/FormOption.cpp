/*
 * Builds the settings dialog from a layout table. Each placed name becomes one of four things,
 * kept by name in TParts::Controls: a control bound to a setting, that control's label, a fixed
 * control from kFixedControls, or a bevel line. FormCreate then sizes the dialog for the banner
 * choice, loads the package's values into the bound controls, loads the banner and stacks the side
 * buttons. OK reads the controls back into the package and saves it, keeping the dialog open if
 * saving fails. Side buttons switch the notebook page through a tag that indexes kPageNames. The
 * shell callbacks for opening links, showing errors and choosing fonts default to local
 * implementations when the context leaves them empty.
 */
#include "FormOption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <stdexcept>
#include <system_error>

#include "controls/ControlFont.h"
#include "controls/KestButton.h"
#include "controls/VoRadioButton.h"
#include "package/Codepage.h"
#include "package/FileStream.h"
#include "package/ScreenSaverFile.h"
#include "platform/OpenUrl.h"
#include "settings/Banner.h"
#include "settings/OptionLayout.h"

namespace kinora {
namespace {

// The notebook's pages, in the order of the side buttons and their tags.
constexpr std::array<std::string_view, kSideButtonCount> kPageNames = {"General", "Image", "Video", "Flash", "Music"};

const QColor kStripColor(201, 211, 235);  // the side strip, as the push buttons' face
const QColor kLinkColor(0, 0, 255);
// The LED rings take the classic desktop colour: this desktop has no such
// setting, and the application's window colour is the dialog's own white,
// which would leave the rings invisible on the pale strip.
const QColor kDesktopColor(0, 128, 128);
// A sunken line is a shadow line with a highlight line below or right of it.
const QColor kShadowColor(128, 128, 128);
const QColor kHighlightColor(255, 255, 255);

// A pixel size rather than points, so the side captions keep the same height in pixels whatever
// the screen's dots per inch.
constexpr int kSideButtonFontPixels = 13;

// The kind decides which case of MakeFixedControl builds the widget.
enum class TKind : uint8_t {
  PushButton,
  Panel,
  Banner,
  PageControl,
  TabSheet,
  Strip,
  RightLine,
  SideButton,
  Notebook,
  NotebookPage,
  GroupBox,
  AboutLabel,
  LinkLabel,
  Memo,
};

// One row of kFixedControls. Text is a Latin-1 caption, and OnClick is a member handler on the
// dialog; it is null for controls that take no clicks.
struct TFixedControl {
  std::string_view Name;
  TKind Kind;
  const char* Text = "";
  void (TFormOption::*OnClick)() = nullptr;
};

// The controls that are not bound to a setting: their kind, their text and
// what a click on them does. Bound controls and their labels come from the
// bindings; any other table name starting with "Bevel" is a separator line.
const TFixedControl kFixedControls[] = {
    {"KestButton1", TKind::PushButton, "OK", &TFormOption::Button1Click},
    {"KestButton2", TKind::PushButton, "Cancel", &TFormOption::Button2Click},
    {"KestButton4", TKind::PushButton, "Caption Font...", &TFormOption::sbtnCaptionFontClick},
    {"Panel1", TKind::Panel},
    {"Image1", TKind::Banner, "", &TFormOption::Image1Click},
    {"PageControl1", TKind::PageControl},
    {"TabSheetOption", TKind::TabSheet, "Option"},
    {"TabSheet4", TKind::TabSheet, "About"},
    {"Shape1", TKind::Strip},
    {"Bevel2", TKind::RightLine},
    {"VoRadioButton1", TKind::SideButton, "General"},
    {"VoRadioButton2", TKind::SideButton, "Image"},
    {"VoRadioButton3", TKind::SideButton, "Video"},
    {"VoRadioButton4", TKind::SideButton, "Flash"},
    {"VoRadioButton5", TKind::SideButton, "Music"},
    {"Notebook1", TKind::Notebook},
    {"General", TKind::NotebookPage},
    {"Image", TKind::NotebookPage},
    {"Video", TKind::NotebookPage},
    {"Flash", TKind::NotebookPage},
    {"Music", TKind::NotebookPage},
    {"GroupBox1", TKind::GroupBox, "Information"},
    {"LabelAuthorName", TKind::AboutLabel},
    {"LabelRights", TKind::AboutLabel},
    {"LabelWebSite", TKind::LinkLabel, "", &TFormOption::LabelWebSiteClick},
    {"LabelEMail", TKind::LinkLabel, "", &TFormOption::LabelEMailClick},
    {"MemoNote", TKind::Memo},
};

// A linear search over the fixed table; the first row with the name wins, and nullptr is returned
// for names not in it.
const TFixedControl* FindFixedControl(std::string_view Name) {
  for (const TFixedControl& Row : kFixedControls)
    if (Row.Name == Name) return &Row;
  return nullptr;
}

// The binding whose label is Name; nullptr when Name labels none.
const TOptionBinding* BindingOfLabel(std::string_view Name) {
  for (const TOptionBinding& Binding : OptionBindings())
    if (Binding.Label == Name) return &Binding;
  return nullptr;
}

// Uses the view's explicit length, so the view need not be null-terminated.
QString Text(std::string_view Utf8) { return QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size())); }

QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }

// Labels take the size of their text, as the form's auto-sized labels do:
// the layout fixes only their corner.
void FitToText(QLabel& Label) {
  // Sizes the label to one line of its text: the text's advance width by the font's line height.
  const QFontMetrics Metrics = Label.fontMetrics();
  Label.resize(Metrics.horizontalAdvance(Label.text()), Metrics.height());
}

// A label that answers a left click: the links, the banner and the texts of
// the check boxes, which tick their box as a click on the box would.
class TClickLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> OnClick;

 protected:
  // A press only arms the label; the click fires on release, and only when the release is still
  // inside the label, as a button behaves.
  void mousePressEvent(QMouseEvent* Event) override {
    if (Event->button() == Qt::LeftButton && OnClick) {
      FArmed = true;
      Event->accept();
      return;
    }
    QLabel::mousePressEvent(Event);
  }
  void mouseReleaseEvent(QMouseEvent* Event) override {
    // Releases with no armed press, such as other buttons or presses the label passed on, go to
    // QLabel unchanged.
    if (Event->button() != Qt::LeftButton || !FArmed) return QLabel::mouseReleaseEvent(Event);
    FArmed = false;
    if (rect().contains(Event->position().toPoint()) && OnClick) OnClick();
  }

 private:
  bool FArmed = false;
};

// The drop-down lists' rows are 13 pixels, as the form sets them, rather
// than the style's roomier menu rows.
class TListRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  static constexpr int kRowHeight = 13;

  // Keeps the style's width and replaces only the height.
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    return {QStyledItemDelegate::sizeHint(Option, Index).width(), kRowHeight};
  }
};

// Puts the page control's sheets where the form has them (inside the tabs
// and the frame), whatever the style would give them, so that their
// children stand at their places in the dialog too.
class TPageControlStyle : public QProxyStyle {
 public:
  explicit TPageControlStyle(const QRect& Sheet) : FSheet(Sheet) {}

  QRect subElementRect(SubElement Element, const QStyleOption* Option, const QWidget* Widget) const override {
    // Only the tab contents rectangle is replaced; every other element keeps the base style's
    // geometry.
    if (Element == SE_TabWidgetTabContents) return FSheet;
    return QProxyStyle::subElementRect(Element, Option, Widget);
  }

 private:
  QRect FSheet;
};

// Where the layout puts the page control's sheets; none when it does not say.
std::optional<QRect> SheetPlace() {
  // The first place whose parent is PageControl1 gives the rectangle that every sheet shares.
  for (const TControlPlace& Place : OptionPlaces())
    if (Place.Parent == "PageControl1") return ToQRect(Place.Bounds);
  return std::nullopt;
}

// A sunken line along the bottom or the right edge of its box.
class TBevelLine : public QWidget {
 public:
  enum TEdge { Bottom, Right };
  TBevelLine(TEdge Edge, QWidget* Parent) : QWidget(Parent), FEdge(Edge) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter Painter(this);
    const int W = width();
    const int H = height();
    // Two one-pixel lines: shadow one pixel in from the edge and highlight on the edge itself. For
    // example, a box 10 pixels high gets shadow at row 8 and highlight at row 9.
    if (FEdge == Bottom) {
      Painter.fillRect(0, H - 2, W, 1, kShadowColor);
      Painter.fillRect(0, H - 1, W, 1, kHighlightColor);
    } else {
      Painter.fillRect(W - 2, 0, 1, H, kShadowColor);
      Painter.fillRect(W - 1, 0, 1, H, kHighlightColor);
    }
  }

 private:
  TEdge FEdge;
};

// The toolkit's font chooser with the colour choice the packages' fonts
// carry: the sixteen basic colours, and the font's own colour when it is
// none of them.
class TFontColorDialog : public QDialog {
 public:
  TFontColorDialog(QWidget* Parent, const TDialogFont& Current) : QDialog(Parent) {
    setWindowTitle(QStringLiteral("Font"));
    // The chooser is embedded as a plain child widget without its own buttons, so this dialog's OK
    // and Cancel decide for both it and the colour list.
    FFonts = new QFontDialog(Current.Font, this);
    FFonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    FFonts->setWindowFlags(Qt::Widget);
    FColors = new QComboBox(this);
    FColors->setObjectName(QStringLiteral("FontColor"));
    FillColors(Current.Color);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* ColorRow = new QHBoxLayout;
    ColorRow->addWidget(new QLabel(QStringLiteral("Color:"), this));
    ColorRow->addWidget(FColors, 1);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(FFonts);
    Layout->addLayout(ColorRow);
    Layout->addWidget(Buttons);
    // Both names are kept: the family the record asked for and the one the chooser actually shows.
    // These differ when this system lacks the face.
    FRecordFamily = Current.Font.family();
    FShownFamily = FFonts->currentFont().family();
  }

  TDialogFont Chosen() const {
    QFont Font = FFonts->currentFont();
    // A face this system lacks (the packages' usual one) shows as the
    // nearest one it has; unless the person picked another face, the record
    // keeps its own name rather than this system's stand-in.
    if (Font.family() == FShownFamily) Font.setFamily(FRecordFamily);
    // The colour is read from the QColor stored on the selected item, not from its name.
    return {Font, FColors->currentData().value<QColor>()};
  }

 private:
  void FillColors(const QColor& Current) {
    static constexpr struct {
      const char* Name;
      QRgb Rgb;
    } kBasicColors[] = {
        {"Black", 0x000000},  {"Maroon", 0x800000},  {"Green", 0x008000}, {"Olive", 0x808000},
        {"Navy", 0x000080},   {"Purple", 0x800080},  {"Teal", 0x008080},  {"Gray", 0x808080},
        {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},     {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
        {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF},
    };
    for (const auto& Basic : kBasicColors) AddColor(QString::fromLatin1(Basic.Name), QColor(Basic.Rgb));
    // findData compares the QColor stored on each item. A colour equal to none of the sixteen gets
    // a Custom entry at the end, which becomes the selection.
    int Index = FColors->findData(Current);
    if (Index < 0) {
      AddColor(QStringLiteral("Custom"), Current);
      Index = FColors->count() - 1;
    }
    FColors->setCurrentIndex(Index);
  }
  void AddColor(const QString& Name, const QColor& Color) {
    // The swatch is a 16 by 12 pixmap filled with the colour, used as the item's icon.
    QPixmap Swatch(16, 12);
    Swatch.fill(Color);
    FColors->addItem(QIcon(Swatch), Name, Color);
  }

  QFontDialog* FFonts = nullptr;
  QComboBox* FColors = nullptr;
  QString FRecordFamily;
  QString FShownFamily;
};

// Empty when the person cancels; the dialog exists only for this call.
std::optional<TDialogFont> ChooseFontAndColor(QWidget* Parent, const TDialogFont& Current) {
  TFontColorDialog Dialog(Parent, Current);
  if (Dialog.exec() != QDialog::Accepted) return std::nullopt;
  return Dialog.Chosen();
}

void ShowErrorBox(QWidget* Parent, const QString& Title, const QString& Text) {
  QMessageBox::critical(Parent, Title, Text);
}

// "cannot save: x is read-only" as the sentence a message box shows.
QString Sentence(const std::string& Reason) {
  QString Result = QString::fromStdString(Reason);
  // An empty reason stays empty because there is no first letter to raise. Otherwise the first
  // letter is raised and a full stop added, so "cannot save: x is read-only" becomes "Cannot save:
  // x is read-only."
  if (Result.isEmpty()) return Result;
  Result[0] = Result[0].toUpper();
  if (!Result.endsWith(QLatin1Char('.'))) Result += QLatin1Char('.');
  return Result;
}

}  // namespace

// The dialog's private state. It holds the name-to-widget map filled as controls are made, direct
// pointers to the controls the handlers use, the caption font being edited and the loaded banner.
struct TFormOption::TParts {
  explicit TParts(TFormOption& AForm) : Form(AForm) {}

  void BuildControls();
  QWidget* MakeControl(std::string_view Name, QWidget* Parent);
  QWidget* MakeBoundControl(const TOptionBinding& Binding, QWidget* Parent);
  QWidget* MakeCheckLabel(const TOptionBinding& Binding, QWidget* Parent);
  QWidget* MakeFixedControl(const TFixedControl& Fixed, QWidget* Parent);
  QWidget* MakeSideButton(const QString& Caption, QWidget* Parent);
  QWidget* MakeAboutLabel(const TFixedControl& Fixed, QWidget* Parent);
  void StackSideButtons(const TScreenSaverFile& Package);

  TFormOption& Form;
  TOptionContext Context;
  TOptionShell Shell;
  // The transparent comparator lets lookups take a string_view without building a std::string.
  std::map<std::string, QWidget*, std::less<>> Controls;
  QWidget* Panel1 = nullptr;
  TClickLabel* Image1 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QStackedWidget* Notebook1 = nullptr;
  std::array<TVoRadioButton*, kSideButtonCount> SideButtons{};
  QLabel* LabelAuthorName = nullptr;
  QLabel* LabelRights = nullptr;
  QLabel* LabelWebSite = nullptr;
  QLabel* LabelEMail = nullptr;
  QPlainTextEdit* MemoNote = nullptr;
  // What the font dialog holds: the caption font until OK stores it.
  TFont CaptionFont;
  QImage Banner;

  // Null both when the name is unknown and when the widget there is not a T.
  template <typename T>
  T* Find(std::string_view Name) const {
    const auto It = Controls.find(Name);
    return It == Controls.end() ? nullptr : qobject_cast<T*>(It->second);
  }
};

TFormOption::TFormOption(TOptionContext Context, TOptionShell Shell, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      F(std::make_unique<TParts>(*this)) {
  F->Context = std::move(Context);
  F->Shell = std::move(Shell);
  // Each empty shell callback gets its default here, so the handlers call them without checking.
  if (!F->Shell.OpenUrl) F->Shell.OpenUrl = OpenUrl;
  if (!F->Shell.ShowError) F->Shell.ShowError = ShowErrorBox;
  if (!F->Shell.ChooseFont) F->Shell.ChooseFont = ChooseFontAndColor;

  setObjectName(QStringLiteral("FormOption"));
  setFont(ControlFont());
  QPalette White = palette();
  White.setColor(QPalette::Window, Qt::white);
  setPalette(White);
  setAutoFillBackground(true);
  // A provisional size; FormCreate sets the final height once the banner choice is known.
  setFixedSize(kOptionClientWidth, kOptionClientHeight);
  // BuildControls must run first, because FormCreate reaches the controls through the pointers and
  // the map it fills.
  F->BuildControls();
  FormCreate();
  // Centres the dialog on the primary screen's available area; with no primary screen it stays
  // where it is.
  if (const QScreen* Screen = QGuiApplication::primaryScreen())
    move(Screen->availableGeometry().center() - rect().center());
}

TFormOption::~TFormOption() = default;

// The widgets are made from the layout table, parents first; the toolkit
// places the tab sheets and the notebook pages inside their containers.
void TFormOption::TParts::BuildControls() {
  // The dialog registers itself first so that lookups by its own name resolve to it.
  Controls.emplace("FormOption", &Form);
  for (const TControlPlace& Place : OptionPlaces()) {
    // The dialog's own size depends on the banner: FormCreate sets it.
    if (Place.Name == "FormOption") continue;
    // Parents are found by name among controls already made, so a parent must come before its
    // children in the table. A row whose parent was not made is skipped.
    QWidget* Parent = Place.Parent == "FormOption" ? &Form : Form.Control(Place.Parent);
    if (Parent == nullptr) continue;
    // A name that already has a widget is reused and only placed again rather than made twice.
    QWidget* Widget = Form.Control(Place.Name);
    if (Widget == nullptr) Widget = MakeControl(Place.Name, Parent);
    if (Widget == nullptr) continue;
    // Children of PageControl1 and Notebook1 keep no table geometry here. For the page control's
    // sheets, TPageControlStyle supplies the rectangle instead.
    if (Parent == PageControl1 || Parent == Notebook1) continue;
    Widget->setGeometry(ToQRect(Place.Bounds));
    // Labels are shrunk to their text after placement, so only the table's corner counts. The
    // banner is left out because it scales its picture to its bounds.
    if (auto* Label = qobject_cast<QLabel*>(Widget); Label != nullptr && Widget != Image1) FitToText(*Label);
  }
  // The handlers reach these directly; a layout without them is a build mistake.
  for (const QWidget* Needed :
       {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Image1), static_cast<QWidget*>(PageControl1),
        static_cast<QWidget*>(Notebook1), static_cast<QWidget*>(LabelAuthorName), static_cast<QWidget*>(LabelRights),
        static_cast<QWidget*>(LabelWebSite), static_cast<QWidget*>(LabelEMail), static_cast<QWidget*>(MemoNote)})
    if (Needed == nullptr) throw std::logic_error("the settings dialog's layout lacks a control it needs");
}

QWidget* TFormOption::TParts::MakeControl(std::string_view Name, QWidget* Parent) {
  QWidget* Widget = nullptr;
  // The checks run in this order: a binding's own control, a binding's label, the fixed table,
  // then any Bevel name. The binding found is used only when Name is its control itself, not some
  // other name it matches.
  if (const TOptionBinding* Binding = FindOptionBinding(Name); Binding != nullptr && Binding->Control == Name)
    Widget = MakeBoundControl(*Binding, Parent);
  else if (const TOptionBinding* Labelled = BindingOfLabel(Name))
    Widget = MakeCheckLabel(*Labelled, Parent);
  else if (const TFixedControl* Fixed = FindFixedControl(Name))
    Widget = MakeFixedControl(*Fixed, Parent);
  else if (Name.starts_with("Bevel"))
    Widget = new TBevelLine(TBevelLine::Bottom, Parent);
  // Unknown names make no widget and are not registered, so any children that name them as parent
  // are skipped too.
  if (Widget == nullptr) return nullptr;
  // The object name is the table name. ActiveNotebookPage reports it back for notebook pages.
  Widget->setObjectName(Text(Name));
  Controls.emplace(std::string(Name), Widget);
  return Widget;
}

QWidget* TFormOption::TParts::MakeBoundControl(const TOptionBinding& Binding, QWidget* Parent) {
  switch (Binding.Widget) {
    case TOptionWidget::Check: return new QCheckBox(Parent);
    case TOptionWidget::Combo: {
      auto* Combo = new QComboBox(Parent);
      Combo->setEditable(false);
      Combo->setItemDelegate(new TListRowDelegate(Combo));
      // Items are added in binding order, so a stored setting value is simply the item's index.
      for (std::string_view Item : Binding.Items) Combo->addItem(Text(Item));
      return Combo;
    }
    case TOptionWidget::Spin: {
      auto* Spin = new QSpinBox(Parent);
      Spin->setRange(Binding.Low, Binding.High);
      return Spin;
    }
  }
  return nullptr;
}

QWidget* TFormOption::TParts::MakeCheckLabel(const TOptionBinding& Binding, QWidget* Parent) {
  auto* Label = new TClickLabel(Text(Binding.LabelText), Parent);
  Label->setTextFormat(Qt::PlainText);
  Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A check box's text ticks it, as people expect of one; other labels only
  // name their control.
  if (Binding.Widget == TOptionWidget::Check) {
    // The box's name is copied in and looked up at click time. The label therefore works whether
    // it is made before or after its box.
    const std::string Box(Binding.Control);
    Label->OnClick = [this, Box] {
      // click() toggles the box and emits its signals just as a real click would.
      if (auto* Check = Find<QCheckBox>(Box)) Check->click();
    };
  }
  return Label;
}

QWidget* TFormOption::TParts::MakeFixedControl(const TFixedControl& Fixed, QWidget* Parent) {
  // This handler is built for every fixed control, but only push buttons, the banner and link
  // labels attach it. Rows with a null OnClick are of other kinds, so it never runs for them.
  const auto Handler = [&Form = Form, OnClick = Fixed.OnClick] { (Form.*OnClick)(); };
  switch (Fixed.Kind) {
    case TKind::PushButton: {
      auto* Button = new TKestButton(Parent);
      Button->SetCaption(QString::fromLatin1(Fixed.Text));
      Button->OnClick = [Handler](TKestButton&) { Handler(); };
      return Button;
    }
    case TKind::Panel: return Panel1 = new QWidget(Parent);
    case TKind::Banner: {
      Image1 = new TClickLabel(Parent);
      Image1->setScaledContents(true);
      Image1->setCursor(Qt::PointingHandCursor);
      Image1->OnClick = Handler;
      return Image1;
    }
    case TKind::PageControl: {
      PageControl1 = new QTabWidget(Parent);
      if (const std::optional<QRect> Sheet = SheetPlace()) {
        auto* Style = new TPageControlStyle(*Sheet);
        Style->setParent(PageControl1);
        PageControl1->setStyle(Style);
      }
      return PageControl1;
    }
    case TKind::TabSheet: {
      // Made without a parent because addTab reparents it into the page control. This needs
      // PageControl1 to have been made earlier in the table.
      auto* Sheet = new QWidget;
      PageControl1->addTab(Sheet, QString::fromLatin1(Fixed.Text));
      return Sheet;
    }
    case TKind::Strip: {
      auto* Strip = new QWidget(Parent);
      QPalette Pale = Strip->palette();
      Pale.setColor(QPalette::Window, kStripColor);
      Strip->setPalette(Pale);
      Strip->setAutoFillBackground(true);
      return Strip;
    }
    case TKind::RightLine: return new TBevelLine(TBevelLine::Right, Parent);
    case TKind::SideButton: return MakeSideButton(QString::fromLatin1(Fixed.Text), Parent);
    case TKind::Notebook: return Notebook1 = new QStackedWidget(Parent);
    case TKind::NotebookPage: {
      // Likewise, addWidget reparents the page into Notebook1, which must already exist.
      auto* Page = new QWidget;
      Notebook1->addWidget(Page);
      return Page;
    }
    case TKind::GroupBox: return new QGroupBox(QString::fromLatin1(Fixed.Text), Parent);
    case TKind::AboutLabel:
    case TKind::LinkLabel: return MakeAboutLabel(Fixed, Parent);
    case TKind::Memo: {
      MemoNote = new QPlainTextEdit(Parent);
      MemoNote->setReadOnly(true);
      MemoNote->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      MemoNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      QPalette Page = MemoNote->palette();
      // The memo's base colour is taken from its parent's window colour, so it reads as part of
      // the page.
      Page.setColor(QPalette::Base, Parent->palette().color(QPalette::Window));
      MemoNote->setPalette(Page);
      return MemoNote;
    }
  }
  return nullptr;
}

QWidget* TFormOption::TParts::MakeSideButton(const QString& Caption, QWidget* Parent) {
  // The tag is the caption's position in kPageNames, so "Video" gets 2. A caption not in the list
  // gets kSideButtonCount, which records no button and selects no page.
  const auto Tag =
      static_cast<int>(std::find(kPageNames.begin(), kPageNames.end(), Caption.toStdString()) - kPageNames.begin());
  auto* Button = new TVoRadioButton(Parent);
  Button->SetCaption(Caption);
  Button->setProperty("Tag", Tag);
  Button->SetGroupIndex(1);
  Button->SetLedSize(11);
  Button->SetActiveColor(Qt::red);
  Button->SetNormalColor(kDesktopColor);
  QFont Bold = ControlFont();
  Bold.setPixelSize(kSideButtonFontPixels);
  Bold.setBold(true);
  Button->setFont(Bold);
  // Every side button calls the same handler, which reads the sender's tag to choose the page.
  Button->OnClick = [&Form = Form](TVoButton& Sender) { Form.VoRadioButton1Click(Sender); };
  if (Tag < kSideButtonCount) SideButtons[static_cast<size_t>(Tag)] = Button;
  if (Tag == 0) Button->SetFocuse(true);
  return Button;
}

QWidget* TFormOption::TParts::MakeAboutLabel(const TFixedControl& Fixed, QWidget* Parent) {
  auto* Label = new TClickLabel(Parent);
  Label->setTextFormat(Qt::PlainText);
  Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (Fixed.Kind == TKind::LinkLabel) {
    QPalette Blue = Label->palette();
    Blue.setColor(QPalette::WindowText, kLinkColor);
    Label->setPalette(Blue);
    QFont Underlined = Label->font();
    Underlined.setUnderline(true);
    Label->setFont(Underlined);
    Label->setCursor(Qt::PointingHandCursor);
    Label->OnClick = [&Form = Form, OnClick = Fixed.OnClick] { (Form.*OnClick)(); };
  }
  // These pointers let LoadSettings and Values reach the about labels without a name lookup.
  if (Fixed.Name == "LabelAuthorName") LabelAuthorName = Label;
  if (Fixed.Name == "LabelRights") LabelRights = Label;
  if (Fixed.Name == "LabelWebSite") LabelWebSite = Label;
  if (Fixed.Name == "LabelEMail") LabelEMail = Label;
  return Label;
}

void TFormOption::FormCreate() {
  // Context.Package must be set; FormCreate and the click handlers dereference it directly.
  TScreenSaverFile& Package = *F->Context.Package;
  F->PageControl1->setCurrentIndex(0);
  // The package name is decoded with the caption font's character set, so a name "Ocean" titles
  // the dialog "Ocean Properties".
  const QString Name = QString::fromStdString(DecodeText(Package.ScreenSaverName, Package.CaptionFont.Charset));
  setWindowTitle(QStringLiteral("%1 Properties").arg(Name));
  // Hiding tab 0 does not move the selection, so the About tab at index 1 is selected explicitly.
  if (Package.ShowOptionPage == 0) {
    F->PageControl1->setTabVisible(0, false);
    F->PageControl1->setCurrentIndex(1);
  }
  // OptionFrame gives the client height and the page control's place for a dialog with or without
  // the banner.
  const TOptionFrame Frame = OptionFrame(Package.ShowBanner != 0);
  if (!Frame.BannerVisible) F->Panel1->hide();
  setFixedSize(kOptionClientWidth, Frame.ClientHeight);
  F->PageControl1->setGeometry(ToQRect(Frame.PageControl));
  // Settings load before the banner, and the side buttons are stacked last, after setFixedSize, so
  // that the stacking sees the final dialog height.
  LoadSettings(Package);
  F->Banner = LoadBanner(Package, F->Context.PackageFileName, F->Context.TempFolder, F->Context.ProgramFolder);
  if (!F->Banner.isNull()) F->Image1->setPixmap(QPixmap::fromImage(F->Banner));
  F->StackSideButtons(Package);
}

void TFormOption::TParts::StackSideButtons(const TScreenSaverFile& Package) {
  // Tops is indexed like SideButtons, by tag. The first button's table top is where stacking
  // starts, and the dialog height is the limit.
  const auto Tops = kinora::StackSideButtons(SideButtonContent(Package.ShowList, Package.MusicList),
                                             OptionPlace("VoRadioButton1").Bounds.Top, Form.height());
  for (size_t I = 0; I < SideButtons.size(); ++I)
    if (SideButtons[I] != nullptr) SideButtons[I]->move(SideButtons[I]->x(), Tops[I]);
}

void TFormOption::LoadSettings(const TScreenSaverFile& Package) {
  const TOptionValues Loaded = LoadOptionValues(Package);
  F->LabelAuthorName->setText(QString::fromStdString(Loaded.AuthorName));
  F->LabelRights->setText(QString::fromStdString(Loaded.RightsNotice));
  F->LabelWebSite->setText(QString::fromStdString(Loaded.WebSite));
  F->LabelEMail->setText(QString::fromStdString(Loaded.EMail));
  for (QLabel* Label : {F->LabelAuthorName, F->LabelRights, F->LabelWebSite, F->LabelEMail}) FitToText(*Label);
  F->CaptionFont = Loaded.CaptionFont;
  const auto Bindings = OptionBindings();
  // Values pair with bindings by position; extra entries on either side are ignored.
  for (size_t I = 0; I < Bindings.size() && I < Loaded.Values.size(); ++I) {
    const int32_t Value = Loaded.Values[I];
    QWidget* Widget = Control(Bindings[I].Control);
    // Each widget kind takes its value: checked when non-zero, a combo index, or a spin value. A
    // missing widget matches none of the casts and is left alone.
    if (auto* Check = qobject_cast<QCheckBox*>(Widget)) Check->setChecked(Value != 0);
    if (auto* Combo = qobject_cast<QComboBox*>(Widget)) Combo->setCurrentIndex(Value);
    if (auto* Spin = qobject_cast<QSpinBox*>(Widget)) Spin->setValue(Value);
  }
  if (QWidget* MusicPlayOrder = Control("cbMusicPlayOrder")) MusicPlayOrder->setEnabled(Loaded.MusicPlayOrderEnabled);
  QString Note = QString::fromStdString(Loaded.Note);
  // CR LF pairs become single line breaks for the memo, and Values later returns the memo's text
  // with those plain breaks.
  Note.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  F->MemoNote->setPlainText(Note);
  // The banner's tooltip names the web site that a click on it opens.
  F->Image1->setToolTip(QStringLiteral("Visit ") + F->LabelWebSite->text());
}

void TFormOption::StoreSettings(TScreenSaverFile& Package) { StoreOptionValues(Package, Values()); }

TOptionValues TFormOption::Values() const {
  TOptionValues Result;
  Result.CaptionFont = F->CaptionFont;
  const auto Bindings = OptionBindings();
  // Values start at 0, so a binding whose control was never made stores 0.
  Result.Values.assign(Bindings.size(), 0);
  for (size_t I = 0; I < Bindings.size(); ++I) {
    QWidget* Widget = Control(Bindings[I].Control);
    if (auto* Check = qobject_cast<QCheckBox*>(Widget)) Result.Values[I] = Check->isChecked() ? 1 : 0;
    if (auto* Combo = qobject_cast<QComboBox*>(Widget)) Result.Values[I] = Combo->currentIndex();
    if (auto* Spin = qobject_cast<QSpinBox*>(Widget)) Result.Values[I] = Spin->value();
  }
  if (const QWidget* MusicPlayOrder = Control("cbMusicPlayOrder"))
    Result.MusicPlayOrderEnabled = MusicPlayOrder->isEnabled();
  Result.AuthorName = F->LabelAuthorName->text().toStdString();
  Result.RightsNotice = F->LabelRights->text().toStdString();
  Result.WebSite = F->LabelWebSite->text().toStdString();
  Result.EMail = F->LabelEMail->text().toStdString();
  Result.Note = F->MemoNote->toPlainText().toStdString();
  return Result;
}

void TFormOption::Button1Click() {
  TScreenSaverFile& Package = *F->Context.Package;
  StoreSettings(Package);
  // Error messages name the package's own file, or the context's file name when the package holds
  // none.
  const std::string FileName = Package.FileName.empty() ? F->Context.PackageFileName : Package.FileName;
  std::string Reason;
  try {
    // A failed save shows up three ways: a false return, EFileError or std::system_error. Each
    // becomes a reason, and other exceptions pass through.
    if (!Package.SaveSettings()) Reason = "the package file is not open";
  } catch (const EFileError& Error) {
    Reason = Error.what();
  } catch (const std::system_error& Error) {
    Reason = Error.what();
  }
  // The dialog stays open with everything as it was, so the person can make
  // the file writable and press OK again.
  if (!Reason.empty()) {
    F->Shell.ShowError(this, windowTitle(),
                       QStringLiteral("The settings could not be saved to %1.\n%2")
                           .arg(QString::fromStdString(FileName), Sentence(Reason)));
    return;
  }
  // The package is closed only after a successful save, and then the dialog is accepted.
  Package.Close();
  accept();
}

void TFormOption::Button2Click() { reject(); }

void TFormOption::sbtnCaptionFontClick() {
  const std::optional<TDialogFont> Chosen = F->Shell.ChooseFont(this, DialogFontOfRecord(F->CaptionFont));
  // Cancelling leaves the held font unchanged; nothing reaches the package until OK stores it.
  if (Chosen) F->CaptionFont = RecordOfDialogFont(*Chosen, F->CaptionFont);
}

// A click on the banner opens the same address as the web site link.
void TFormOption::Image1Click() { F->Shell.OpenUrl(F->LabelWebSite->text().toStdString()); }

void TFormOption::LabelWebSiteClick() { F->Shell.OpenUrl(F->LabelWebSite->text().toStdString()); }

// The e-mail label's text is turned into a mailto address before it is opened.
void TFormOption::LabelEMailClick() { F->Shell.OpenUrl("mailto:" + F->LabelEMail->text().toStdString()); }

void TFormOption::VoRadioButton1Click(TVoButton& Sender) {
  const int Tag = Sender.property("Tag").toInt();
  // Tags outside the page list, as a caption missing from kPageNames gives, are ignored.
  if (Tag < 0 || Tag >= kSideButtonCount) return;
  if (QWidget* Page = Control(kPageNames[static_cast<size_t>(Tag)])) F->Notebook1->setCurrentWidget(Page);
}

QWidget* TFormOption::Control(std::string_view Name) const {
  const auto It = F->Controls.find(Name);
  return It == F->Controls.end() ? nullptr : It->second;
}

QString TFormOption::ActiveNotebookPage() const {
  const QWidget* Page = F->Notebook1->currentWidget();
  // The page's object name, which is its table name such as "Video"; empty when the notebook has
  // no current page.
  return Page == nullptr ? QString() : Page->objectName();
}

QImage TFormOption::Banner() const { return F->Banner; }

}  // namespace kinora
