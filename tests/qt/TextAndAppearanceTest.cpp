// Text measured and drawn through Qt's fonts, and light and dark appearance through Qt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPalette>
#include <functional>

#include "QColorPrinting.h"
#include "platform/qt/ViewImage.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/DrawingContext.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Window.h"

using namespace pellora::platform;

namespace {
// The columns and rows that hold ink darker than the background (white).
QRect inkBounds(const QImage& image) {
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 200) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

QImage labelImage(TextLabel& label, Size size) {
  label.setFrame(Rect(Point(), size));
  label.setBackgroundColor(Color::white());
  label.setTextColor(Color::black());
  return renderImage(label);
}

// Fills itself with a named colour, counting its paints.
class NamedColourView : public View {
 public:
  using View::View;
  int paints = 0;
  void draw(const Rect&) override {
    ++paints;
    DrawingContext* context = DrawingContext::current();
    context->setFillColor(*Color::named("plrTeal"));
    context->fillRect(bounds(), CompositingOperation::sourceOver);
  }
};

QColor qt(const Color& color) {
  const Color c = color.resolved();
  return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha);
}

// Runs the event loop until the condition holds or five seconds pass.
bool waitFor(const std::function<bool()>& condition) {
  QElapsedTimer timer;
  timer.start();
  while (!condition() && timer.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return condition();
}
}  // namespace

TEST(TextRendering, IntrinsicSizesFollowTextFontAndControlSize) {
  TextLabel label("Apply");
  const Size apply = label.intrinsicContentSize();
  label.setStringValue("Apply to all files");
  EXPECT_GT(label.intrinsicContentSize().width, apply.width + 20);
  Size previous{1e9, 1e9};
  for (const ControlSize size : {ControlSize::regular, ControlSize::small, ControlSize::mini}) {
    label.setFont(Font::systemFont(size));
    const Size now = label.intrinsicContentSize();
    EXPECT_LT(now.width, previous.width) << static_cast<int>(size);
    EXPECT_LT(now.height, previous.height) << static_cast<int>(size);
    previous = now;
  }
  label.setFont(Font::boldSystemFont(9));
  EXPECT_GT(label.intrinsicContentSize().width, previous.width);
}

// The glyph bounding box (for one-line labels' heights) scales with the size and holds the tallest
// accents and the deepest descenders, so it is never less than ascent plus descent.
TEST(TextRendering, FontBoundingBoxComesFromTheFont) {
  const FontMetrics regular = TextMeasurer::shared().metrics(Font::systemFont(13));
  const FontMetrics twice = TextMeasurer::shared().metrics(Font::systemFont(26));
  EXPECT_GE(regular.boundingBoxHeight, regular.ascent + regular.descent);
  EXPECT_NEAR(twice.boundingBoxHeight, 2 * regular.boundingBoxHeight, 0.1);
  EXPECT_NEAR(regular.lineHeight(), TextLayout::boundingSize("Ay", Font::systemFont(13)).height, 1e-9);
}

// At its intrinsic size a label shows all of its ink: no wider frame shows more.
TEST(TextRendering, TextAtItsIntrinsicSizeIsNotCut) {
  for (const char* text : {"Wij", "Latitude", "Ägypten — Ωmega", "fjord 'quoted' W"}) {
    TextLabel label(text);
    const Size size = label.intrinsicContentSize();
    const QRect tight = inkBounds(labelImage(label, size));
    const QRect roomy = inkBounds(labelImage(label, Size{size.width + 30, size.height + 10}));
    EXPECT_FALSE(tight.isEmpty()) << text;
    EXPECT_EQ(tight, roomy) << text;
  }
}

// A label narrower than its text wraps into more lines, all of them drawn.
TEST(TextRendering, AWrappingLabelGrowsDownAsItNarrows) {
  Window window(Size{120, 200});
  auto label = std::make_shared<TextLabel>("The quick brown fox jumps over the lazy dog");
  label->setLineBreakMode(LineBreakMode::byWordWrapping);
  label->setBackgroundColor(Color::white());
  label->setTextColor(Color::black());
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  window.contentView()->addSubview(label);
  window.contentView()->addConstraints({label->leftAnchor().constraintEqualTo(window.contentView()->leftAnchor()),
                                        label->rightAnchor().constraintEqualTo(window.contentView()->rightAnchor()),
                                        label->topAnchor().constraintEqualTo(window.contentView()->topAnchor())});
  const QImage image = renderImage(window);
  const double lineHeight = TextLayout::boundingSize("x", label->font()).height;
  EXPECT_EQ(label->frame().width(), 120);
  EXPECT_GE(label->frame().height(), 3 * lineHeight);
  const QRect ink = inkBounds(image.copy(0, 0, 120, static_cast<int>(label->frame().height())));
  EXPECT_GT(ink.height(), 2 * lineHeight);  // ink on every line
  EXPECT_LT(ink.right(), 120);
}

TEST(Appearance, DarkModeRepaintsNamedColoursInEveryWindow) {
  ASSERT_TRUE(Color::named("plrTeal").has_value());
  EXPECT_FALSE(Color::named("NoSuchColour").has_value());
  Window window(Size{60, 40});
  auto view = std::make_shared<NamedColourView>(Rect(0, 0, 60, 40));
  window.contentView()->addSubview(view);
  window.makeKeyAndOrderFront();
  const QColor light = qt(*Color::named("plrTeal"));
  ASSERT_TRUE(waitFor([&] { return view->paints > 0; }));
  EXPECT_EQ(renderImage(window).pixelColor(30, 20), light);
  const QColor lightWindow = QApplication::palette().color(QPalette::Window);

  const int paints = view->paints;
  Appearance::setDark(true);
  const QColor dark = qt(*Color::named("plrTeal"));
  EXPECT_NE(dark, light);
  EXPECT_TRUE(waitFor([&] { return view->paints > paints; }));  // repainted without being asked
  EXPECT_EQ(renderImage(window).pixelColor(30, 20), dark);
  EXPECT_NE(QApplication::palette().color(QPalette::Window), lightWindow);  // real controls follow

  Appearance::setDark(false);
  EXPECT_EQ(renderImage(window).pixelColor(30, 20), light);
  window.orderOut();
}
