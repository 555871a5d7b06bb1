// The looks the screens set on controls, set through the view and read back on the Qt widget:
// text colour and attributed runs (checked by the pixels of a drawn label), borderless, toggle,
// circular and tinted buttons, segment tooltips and image scaling, a control's own appearance,
// the spinner, the not-allowed cursor and mini scrollers; disabled titles stay readable.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <cmath>
#include <functional>

#include "platform/qt/ControlPeer.h"
#include "platform/qt/ScrollPeer.h"
#include "platform/qt/Spinner.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressIndicator.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/SymbolImages.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "toolkit/bricks/StandardLabel.h"

using namespace pellora;
using namespace pellora::platform;

namespace {
// Owns a 400×160 window that is shown on construction. show() sizes a control to its intrinsic
// size, adds it to the content view and returns the Qt widget its peer made. Several controls can
// go into one window; later controls take the same frame.
struct Shown {
  Window window{Size{400, 160}};
  Shown() { window.makeKeyAndOrderFront(); }
  QWidget* show(const std::shared_ptr<Control>& control) {
    const Size size = control->intrinsicContentSize();
    // A dimension with no intrinsic size (zero or negative) falls back to 300 wide or 30 high. For
    // example, an input field with no intrinsic width gets a 300×fieldHeight frame.
    control->setFrame(Rect(10, 40, size.width > 0 ? size.width : 300, size.height > 0 ? size.height : 30));
    window.contentView()->addSubview(control);
    return ControlPeer::of(*control)->controlWidget();
  }
};

// Resolves the colour first, so a system colour compares by the components it resolves to now, as
// a QColor ready to match against a widget's palette.
QColor shown(const Color& color) {
  const Color c = color.resolved();
  return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha);
}

std::shared_ptr<TextField> inputField(const std::string& text) {
  auto field = std::make_shared<TextField>();
  field->setStringValue(text);
  return field;
}

std::shared_ptr<Button> pushButton(const std::string& title, ButtonType type = ButtonType::momentaryPushIn) {
  auto button = std::make_shared<Button>();
  button->setTitle(title);
  button->setButtonType(type);
  return button;
}

std::shared_ptr<SegmentedControl> segmentsOf(std::vector<std::string> labels) {
  auto segmented = std::make_shared<SegmentedControl>();
  segmented->setSegmentCount(static_cast<int>(labels.size()));
  for (int i = 0; i < segmented->segmentCount(); ++i) segmented->setLabel(labels[static_cast<std::size_t>(i)], i);
  return segmented;
}

// Takes the tool buttons under the widget in findChildren order as segment order. There is no
// bounds check, so segment must be below the number of buttons.
QToolButton* segmentButton(QWidget* widget, int segment) {
  return widget->findChildren<QToolButton*>()[segment];
}

// Linearises each sRGB channel (at or below 0.03928 it is divided by 12.92, above it follows the
// 2.4 power curve), then weights green most and blue least. White gives 1 and black gives 0.
double luminance(const QColor& colour) {
  auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// Gives a ratio from 1 for equal colours to 21 for black on white: (1 + 0.05) / (0 + 0.05) = 21.
// The tests below ask for at least 3.
double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pixels within the image near the colour (each channel within 40 of 255).
std::vector<QPoint> pixelsNear(const QImage& image, const QColor& colour) {
  std::vector<QPoint> found;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (std::abs(pixel.red() - colour.red()) < 40 && std::abs(pixel.green() - colour.green()) < 40 &&
          std::abs(pixel.blue() - colour.blue()) < 40) {
        found.push_back(QPoint(x, y));
      }
    }
  }
  return found;
}
}  // namespace

// Each row pairs a control configured only through the view API with a check made on the widget
// its peer built. Each row gets its own fresh window.
TEST(ControlLooks, EachPropertySetOnTheViewIsShownOnTheWidget) {
  struct Row {
    const char* name;
    std::shared_ptr<Control> control;
    std::function<void(QWidget&)> check;
  };
  auto colouredLabel = standardLabel("waiting…");
  colouredLabel->setTextColor(Color::systemOrangeColor());
  auto colouredField = inputField("48.85");
  colouredField->setTextColor(Color::systemRedColor());
  auto clearField = inputField("2.35");
  clearField->setDrawsBackground(false);
  auto roundedField = inputField("Paris");
  roundedField->setBezelStyle(TextFieldBezelStyle::rounded);
  auto borderless = pushButton("Reset", ButtonType::momentaryChange);
  borderless->setBordered(false);
  auto imageOnly = pushButton("Copy");
  imageOnly->setImage(systemSymbolImage("clipboard", "copy"));
  imageOnly->setImagePosition(ImagePosition::imageOnly);
  auto circular = pushButton("");
  circular->setImage(systemSymbolImage("chevron.left", "Previous"));
  circular->setImagePosition(ImagePosition::imageOnly);
  circular->setBezelStyle(BezelStyle::circular);
  auto tinted = pushButton("Grid");
  tinted->setContentTintColor(Color::systemRedColor());
  auto toggle = pushButton("Pointer", ButtonType::pushOnPushOff);
  toggle->setState(ControlStateValue::on);
  auto tips = segmentsOf({"Location", "GPS"});
  tips->setToolTip("Location tags", 0);
  tips->setToolTip("GPS tags", 1);
  tips->setSegmentStyle(SegmentStyle::smallSquare);
  // Both segments carry a 40-point image and no label. Segment 0 keeps the default scaling and
  // segment 1 is set to none, so the check can compare the two.
  auto scaled = segmentsOf({"", ""});
  SymbolConfiguration large;
  // 40 points makes the unscaled icon taller than the 30 pixels the check asks of it.
  large.pointSize = 40;
  scaled->setImage(systemSymbolImage("photo", "Photo", large), 0);
  scaled->setImage(systemSymbolImage("photo", "Photo", large), 1);
  scaled->setImageScaling(ImageScaling::none, 1);
  auto dark = segmentsOf({"Items", "Map"});
  dark->setAppearance(AppearanceName::dark);
  auto spinner = std::make_shared<ProgressIndicator>();
  spinner->setStyle(ProgressIndicatorStyle::spinning);
  spinner->setControlSize(ControlSize::small);

  const std::vector<Row> rows = {
      {"label colour", colouredLabel,
       [](QWidget& w) { EXPECT_EQ(w.palette().color(QPalette::WindowText), shown(Color::systemOrangeColor())); }},
      {"field colour", colouredField,
       [](QWidget& w) { EXPECT_EQ(w.palette().color(QPalette::Text), shown(Color::systemRedColor())); }},
      {"no background", clearField, [](QWidget& w) { EXPECT_EQ(w.palette().color(QPalette::Base).alpha(), 0); }},
      {"rounded bezel", roundedField,
       [](QWidget& w) {
         // The cast relies on the peer showing an editable field as a QLineEdit.
         auto& edit = static_cast<QLineEdit&>(w);
         EXPECT_FALSE(edit.hasFrame()) << "the rounded frame is drawn by the field";
         EXPECT_GT(edit.textMargins().left(), 0) << "text clear of the curve";
       }},
      {"borderless", borderless, [](QWidget& w) { EXPECT_TRUE(static_cast<QPushButton&>(w).isFlat()); }},
      {"image only", imageOnly,
       [](QWidget& w) {
         auto& push = static_cast<QPushButton&>(w);
         EXPECT_TRUE(push.text().isEmpty());
         EXPECT_FALSE(push.icon().isNull());
       }},
      {"circular", circular,
       [](QWidget& w) { EXPECT_EQ(w.sizeHint().width(), w.sizeHint().height()) << "round, as wide as high"; }},
      {"tint", tinted,
       [](QWidget& w) { EXPECT_EQ(w.palette().color(QPalette::ButtonText), shown(Color::systemRedColor())); }},
      {"toggle on", toggle,
       [](QWidget& w) {
         auto& push = static_cast<QPushButton&>(w);
         EXPECT_TRUE(push.isCheckable());
         EXPECT_TRUE(push.isChecked());
       }},
      {"segment tooltips", tips,
       [](QWidget& w) {
         EXPECT_EQ(segmentButton(&w, 0)->toolTip(), "Location tags");
         EXPECT_EQ(segmentButton(&w, 1)->toolTip(), "GPS tags");
       }},
      {"image scaling", scaled,
       [](QWidget& w) {
         const QSize down = segmentButton(&w, 0)->iconSize();
         const QSize none = segmentButton(&w, 1)->iconSize();
         // Default scaling shrinks the icon to fit a line of the widget's font, whereas scaling
         // none keeps the symbol's own size.
         EXPECT_LE(down.height(), w.fontMetrics().height()) << "shrunk to the line";
         EXPECT_GT(none.height(), 30) << "at its own size";
       }},
      {"own appearance", dark,
       [](QWidget& w) { EXPECT_LT(w.palette().color(QPalette::Button).lightnessF(), 0.5) << "dark on a light window"; }},
      {"spinner", spinner,
       [](QWidget& w) {
         auto* spinning = dynamic_cast<Spinner*>(&w);
         ASSERT_NE(spinning, nullptr);
         // A small spinner measures 16×16, and it does not animate until startAnimation is called.
         EXPECT_EQ(spinning->sizeHint(), QSize(16, 16));
         EXPECT_FALSE(spinning->isAnimating());
       }},
  };
  // A light window makes the "own appearance" row meaningful: the segmented control must be dark
  // in spite of its window.
  Appearance::setDark(false);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Shown window;
    QWidget* widget = window.show(row.control);
    ASSERT_NE(widget, nullptr);
    row.check(*widget);
  }
}

TEST(ControlLooks, TogglesKeepTheirStateThroughClicksAndCode) {
  // momentaryChange is the non-toggling case. Its first click sends an action but leaves the state
  // off, and the loop stops before the code-set step.
  for (ButtonType type : {ButtonType::pushOnPushOff, ButtonType::onOff, ButtonType::momentaryChange}) {
    SCOPED_TRACE(static_cast<int>(type));
    auto button = pushButton("Drop pin", type);
    int actions = 0;
    button->setAction([&](Control&) { ++actions; });
    Shown window;
    auto* push = static_cast<QPushButton*>(window.show(button));
    const bool toggles = type != ButtonType::momentaryChange;
    QTest::mouseClick(push, Qt::LeftButton);
    EXPECT_EQ(actions, 1);
    // For a toggling type, the first click turns the button on, and the view state and the checked
    // widget agree.
    EXPECT_EQ(button->state(), toggles ? ControlStateValue::on : ControlStateValue::off);
    EXPECT_EQ(push->isChecked(), toggles);
    QTest::mouseClick(push, Qt::LeftButton);
    EXPECT_EQ(button->state(), ControlStateValue::off);
    EXPECT_FALSE(push->isChecked());
    if (!toggles) continue;
    // Set from code (another mode chosen elsewhere): shown, and no action.
    button->setState(ControlStateValue::on);
    // The state set from code is shown by checking the widget. actions stays at the 2 the clicks
    // sent, because code changes send none.
    EXPECT_TRUE(push->isChecked());
    EXPECT_EQ(actions, 2);
  }
}

TEST(ControlLooks, LabelsDrawTheirColourAndTheirRuns) {
  const Color red{1, 0, 0, 1};
  const Color blue{0, 0, 1, 1};
  auto coloured = standardLabel("Lisbon Lisbon");
  coloured->setFont(Font::boldSystemFont(20));
  coloured->setTextColor(red);
  auto runs = standardLabel("");
  // Two runs: "City" in red bold 20 point, then " CI" in blue bold 8 point. The label's plain
  // string is their concatenation.
  AttributedString text("City", Font::boldSystemFont(20), red);
  text.append(" CI", Font::boldSystemFont(8), blue);
  runs->setAttributedStringValue(text);

  Shown window;
  // grab() renders the widget into a pixmap, so the pixels can be checked without a visible
  // screen.
  const QImage plain = window.show(coloured)->grab().toImage();
  EXPECT_GT(pixelsNear(plain, Qt::red).size(), 40u) << "the text in its colour";

  // The second label goes into the same window at the same frame. Only its own widget is grabbed.
  QWidget* widget = window.show(runs);
  EXPECT_EQ(runs->stringValue(), "City CI");
  const Size measured = runs->intrinsicContentSize();
  const QImage image = widget->grab().toImage();
  const auto reds = pixelsNear(image, Qt::red);
  const auto blues = pixelsNear(image, Qt::blue);
  ASSERT_GT(reds.size(), 40u);
  ASSERT_GT(blues.size(), 5u);
  int redRight = 0;
  int blueRight = 0;
  int redTop = image.height();
  int blueTop = image.height();
  // The comma operator updates both the rightmost x and the topmost y for each matching pixel.
  for (const QPoint& p : reds) redRight = std::max(redRight, p.x()), redTop = std::min(redTop, p.y());
  for (const QPoint& p : blues) blueRight = std::max(blueRight, p.x()), blueTop = std::min(blueTop, p.y());
  EXPECT_GT(blueRight, redRight) << "the second run after the first";
  // Image y grows downward. Smaller glyphs on a shared baseline start lower, so the blue run's top
  // has a larger y.
  EXPECT_GT(blueTop, redTop) << "in its smaller font";
  // The rightmost blue pixel must fall inside the width the label measured for itself.
  EXPECT_LT(blueRight, measured.width) << "measured wide enough: nothing cut";

  // Plain text again drops the runs; markup-like text is shown as written.
  runs->setStringValue("<b>Paris</b>");
  EXPECT_FALSE(runs->hasAttributedValue());
  // Plain text format keeps "<b>" from being read as rich text, so the tags show literally.
  EXPECT_EQ(static_cast<QLabel*>(widget)->textFormat(), Qt::PlainText);
}

TEST(ControlLooks, EachSegmentShowsItsTooltipUnderThePointer) {
  auto segmented = segmentsOf({"Location", "GPS", "All"});
  segmented->setToolTip("Location tags", 0);
  segmented->setToolTip("GPS tags", 1);
  Shown window;
  QWidget* widget = window.show(segmented);
  for (int segment : {0, 1}) {
    QToolButton* button = segmentButton(widget, segment);
    const QPoint centre = button->rect().center();
    // Sends the tooltip help event that hovering would produce, at the button's centre, in both
    // local and global coordinates.
    QHelpEvent help(QEvent::ToolTip, centre, button->mapToGlobal(centre));
    QApplication::sendEvent(button, &help);
    EXPECT_EQ(QToolTip::text(), QString::fromStdString(segmented->toolTipForSegment(segment)));
    // Hiding the tooltip keeps the next segment's check from reading text left over from this one.
    QToolTip::hideText();
  }
}

TEST(ControlLooks, TheSpinnerTurnsBetweenStartAndStop) {
  auto spinner = std::make_shared<ProgressIndicator>();
  spinner->setStyle(ProgressIndicatorStyle::spinning);
  Shown window;
  auto* spinning = dynamic_cast<Spinner*>(window.show(spinner));
  ASSERT_NE(spinning, nullptr);
  spinner->startAnimation();
  EXPECT_TRUE(spinning->isAnimating());
  const int from = spinning->phase();
  // qWaitFor runs the event loop until the phase changes or Qt's default timeout runs out, and
  // reports which happened.
  EXPECT_TRUE(QTest::qWaitFor([&] { return spinning->phase() != from; })) << "it turns";
  // Hidden (on a tab not shown), it still animates but takes no steps until shown again.
  spinner->setHidden(true);
  EXPECT_TRUE(spinning->isAnimating());
  // Hiding the spinner stops the stepping but keeps the animating flag, so showing it again
  // resumes without a new start.
  EXPECT_FALSE(spinning->isStepping());
  spinner->setHidden(false);
  EXPECT_TRUE(spinning->isStepping());
  const int shownFrom = spinning->phase();
  EXPECT_TRUE(QTest::qWaitFor([&] { return spinning->phase() != shownFrom; })) << "it turns again";
  spinner->stopAnimation();
  EXPECT_FALSE(spinning->isAnimating());
  EXPECT_FALSE(spinning->isStepping());
}

TEST(ControlLooks, NotAllowedCursorAndMiniScrollers) {
  Window window{Size{300, 200}};
  auto forbidden = std::make_shared<View>(Rect(0, 0, 100, 100));
  forbidden->setCursor(Cursor::operationNotAllowed);
  window.contentView()->addSubview(forbidden);
  auto scroll = std::make_shared<ScrollView>(Rect(120, 0, 150, 100));
  // A 600-high document in a 100-high scroll view overflows, so the vertical scroller has to show.
  scroll->setDocumentView(std::make_shared<View>(Rect(0, 0, 150, 600)));
  scroll->setHasVerticalScroller(true);
  scroll->setScrollerControlSize(ControlSize::mini);
  window.contentView()->addSubview(scroll);
  window.makeKeyAndOrderFront();
  EXPECT_EQ(PeerWidget::of(*forbidden)->cursor().shape(), Qt::ForbiddenCursor);
  QScrollBar* scroller = nullptr;
  // Keeps the last vertical bar found among the peer widget's QScrollBar children.
  for (QScrollBar* bar : PeerWidget::of(*scroll)->findChildren<QScrollBar*>()) {
    if (bar->orientation() == Qt::Vertical) scroller = bar;
  }
  ASSERT_NE(scroller, nullptr);
  EXPECT_TRUE(scroller->isVisible());
  // A mini scroller takes the thickness ScrollPeer gives for mini, which is thinner than the
  // regular scrollerThickness.
  EXPECT_EQ(scroller->width(), ScrollPeer::thicknessOf(ControlSize::mini));
  EXPECT_LT(scroller->width(), ScrollPeer::scrollerThickness);
}

// A disabled title against its own bezel, and every title clear of the bezel's edge.
TEST(ControlLooks, DisabledTitlesAreReadableAndTitlesArePadded) {
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    Appearance::setDark(dark);
    for (ControlSize size : {ControlSize::regular, ControlSize::small, ControlSize::mini}) {
      auto button = pushButton("Remove");
      button->setControlSize(size);
      button->setEnabled(false);
      Shown window;
      QWidget* widget = window.show(button);
      const QImage image = widget->grab().toImage();
      // The bezel: the colour at the middle of the left padding; the title: the pixel most unlike it.
      const QColor bezel = image.pixelColor(6, image.height() / 2);
      double best = 1;
      // Searches the middle half of the rows, 8 pixels in from each side, for the pixel of highest
      // contrast against the bezel. The starting value of 1 means no contrast.
      for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y) {
        for (int x = 8; x < image.width() - 8; ++x) best = std::max(best, contrast(image.pixelColor(x, y), bezel));
      }
      EXPECT_GE(best, 3.0) << "size " << static_cast<int>(size);
      const int title = widget->fontMetrics().horizontalAdvance("Remove");
      // The spare width is split evenly between the two sides. For example, an 80-pixel widget
      // with a 60-pixel title leaves 10 on each side, which passes.
      EXPECT_GE((widget->width() - title) / 2, 8) << "the title clear of the bezel's edge";
    }
  }
  Appearance::setDark(false);
}

// The search field's magnifier reads on the field (3:1 at least), light and dark.
TEST(ControlLooks, TheSearchFieldsMagnifierReadsOnItsField) {
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    Appearance::setDark(dark);
    Shown window;
    QWidget* widget = window.show(std::make_shared<SearchField>());
    const QImage image = widget->grab().toImage();
    // The centre pixel is taken as the field's fill, and the magnifier is looked for in the left
    // strip, up to 30 pixels wide or the widget's width.
    const QColor field = image.pixelColor(image.width() / 2, image.height() / 2);
    double best = 1;
    for (int y = 2; y < image.height() - 2; ++y) {
      for (int x = 2; x < std::min(30, image.width()); ++x) best = std::max(best, contrast(image.pixelColor(x, y), field));
    }
    EXPECT_GE(best, 3.0);
  }
  Appearance::setDark(false);
}
