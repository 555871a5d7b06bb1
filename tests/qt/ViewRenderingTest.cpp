#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "QColorPrinting.h"
#include "platform/qt/ViewImage.h"
#include "platform/ui/DrawingContext.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace pellora::platform;

namespace {
class FlippedView : public View {
 public:
  using View::View;
  bool isFlipped() const override { return true; }
};

// Fills a 10-point square at its origin and a 4-point square at (20, 20).
class SquaresView : public View {
 public:
  using View::View;
  void draw(const Rect&) override {
    DrawingContext* context = DrawingContext::current();
    context->setFillColor(Color{0, 0.5, 0, 1});
    context->fillRect(Rect(0, 0, 10, 10), CompositingOperation::sourceOver);
    context->fillRect(Rect(20, 20, 4, 4), CompositingOperation::sourceOver);
  }
};

std::shared_ptr<View> colored(std::shared_ptr<View> view, Color color) {
  view->setWantsLayer(true);
  view->layer()->backgroundColor = color;
  return view;
}

QColor pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }
}  // namespace

// The tree's y-up frames land where Qt's y-down widgets show them, flipped views included.
TEST(ViewRendering, PlacesFramesOfUnflippedAndFlippedViews) {
  Window window(Size{200, 100});
  View* content = window.contentView();
  colored(content->shared_from_this(), Color::white());
  content->addSubview(colored(std::make_shared<View>(Rect(10, 10, 50, 30)), Color{1, 0, 0, 1}));
  auto flipped = std::make_shared<FlippedView>(Rect(100, 0, 100, 100));
  flipped->addSubview(colored(std::make_shared<View>(Rect(0, 0, 20, 20)), Color{0, 0, 1, 1}));
  content->addSubview(flipped);
  content->addSubview(std::make_shared<SquaresView>(Rect(150, 50, 50, 50)));

  const QImage image = renderImage(window);
  ASSERT_EQ(image.size(), QSize(200, 100));
  EXPECT_EQ(pixel(image, 30, 75), QColor(Qt::red));   // y 10..40 up is 60..90 down
  EXPECT_EQ(pixel(image, 30, 50), QColor(Qt::white));  // above it
  EXPECT_EQ(pixel(image, 110, 10), QColor(Qt::blue));   // top left of the flipped view
  EXPECT_EQ(pixel(image, 110, 90), QColor(Qt::white));
  // Drawing in an unflipped view (y 0..50 down): its origin is its bottom-left corner.
  EXPECT_EQ(pixel(image, 155, 45), QColor(0, 128, 0));
  EXPECT_EQ(pixel(image, 171, 28), QColor(0, 128, 0));
  EXPECT_EQ(pixel(image, 155, 5), QColor(Qt::white));
}

namespace {
// Writes "Fg" from its upper-left corner, wherever that lies.
template <class Base>
class Lettering : public Base {
 public:
  using Base::Base;
  void draw(const Rect&) override {
    DrawingContext::current()->drawText("Fg", this->bounds(), Font::systemFont(20), Color::black());
  }
};
}  // namespace

// Text reads upright in views whose y runs up as in flipped ones: both paint the same picture.
TEST(ViewRendering, DrawsTextUprightWhicheverWayYRuns) {
  auto upright = std::make_shared<Lettering<View>>(Rect(0, 0, 60, 30));
  auto flipped = std::make_shared<Lettering<FlippedView>>(Rect(0, 0, 60, 30));
  const QImage a = renderImage(*upright);
  const QImage b = renderImage(*flipped);
  EXPECT_EQ(a, b);
  // Ink near the top (the letters' bodies), none in the lowest rows.
  int inkTop = 0;
  int inkBottom = 0;
  for (int x = 0; x < 60; ++x) {
    for (int y = 0; y < 30; ++y) {
      if (a.pixelColor(x, y).lightness() < 128) ++(y < 15 ? inkTop : inkBottom);
    }
  }
  EXPECT_GT(inkTop, 20);
  EXPECT_LT(inkBottom, inkTop);
}

// A layer's rounded corners clip its subviews, its border lies above them, and its alpha fades them.
TEST(ViewRendering, LayerCornersBorderAndAlphaCoverTheSubviews) {
  Window window(Size{200, 100});
  colored(window.contentView()->shared_from_this(), Color::white());
  auto card = std::make_shared<View>(Rect(10, 10, 80, 80));
  card->setWantsLayer(true);
  card->layer()->cornerRadius = 20;
  card->layer()->masksToBounds = true;
  card->layer()->borderColor = Color{0, 0, 1, 1};
  card->layer()->borderWidth = 4;
  card->addSubview(colored(std::make_shared<View>(Rect(0, 0, 80, 80)), Color{1, 0, 0, 1}));
  window.contentView()->addSubview(card);
  auto faded = std::make_shared<View>(Rect(110, 10, 80, 80));
  faded->addSubview(colored(std::make_shared<View>(Rect(0, 0, 80, 80)), Color{1, 0, 0, 1}));
  faded->setAlphaValue(0.5);
  window.contentView()->addSubview(faded);

  const QImage image = renderImage(window);
  EXPECT_EQ(pixel(image, 12, 12), QColor(Qt::white));  // the child is cut at the rounded corner
  EXPECT_EQ(pixel(image, 50, 50), QColor(Qt::red));
  EXPECT_EQ(pixel(image, 50, 11), QColor(Qt::blue));  // the border covers the child's edge
  EXPECT_EQ(pixel(image, 11, 50), QColor(Qt::blue));
  const QColor half = pixel(image, 150, 50);
  EXPECT_EQ(half.red(), 255);
  EXPECT_NEAR(half.green(), 128, 2);
  EXPECT_NEAR(half.blue(), 128, 2);
}
