// The artwork kit drawn into images at 1x and 2x: pixels that no edge crosses carry the colour of
// the shape over them, holes and cut corners stay transparent.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <cmath>
#include <functional>

#include "QColorPrinting.h"
#include "platform/qt/QtImages.h"
#include "toolkit/bricks/PelloraKit.h"

using namespace pellora;
using platform::ImagePtr;
using platform::Rect;
using platform::Size;

namespace {
// near compares all four channels, so a transparent probe fails on any alpha above 2, whatever
// colour the pixel carries.
const QColor transparent(0, 0, 0, 0);
const QColor black(0, 0, 0);
const QColor wall(233, 196, 106);   // 0.914, 0.769, 0.416
const QColor grey(236, 236, 236);   // 0.925
// The fill that cap passes in is 0.037, 0.669 and 0.894. Times 255, these round to 9, 171 and 228.
const QColor teal(9, 171, 228);     // a fill colour given to the field caps

// One point of a drawing and the colour expected there. The test flips y and scales the point to
// find its pixel.
struct Probe {
  double x, y;  // canvas units, y up
  QColor expected;
};

// A name for failure messages, a factory that draws the image on each call, the canvas side in
// points (the pixel width must equal this times the scale), and its probes.
struct Drawing {
  const char* name;
  std::function<ImagePtr()> image;
  double canvas;
  std::vector<Probe> probes;
};

// Turns a kit draw function that takes only a rect and a resizing behaviour into a square image of
// `side` points. The image is drawn into whatever rect the handler receives, fitted keeping its
// aspect.
ImagePtr drawn(double side, void (*drawing)(const Rect&, PelloraKit::ResizingBehavior)) {
  return platform::Image::withDrawingHandler(Size{side, side}, false, [drawing](const Rect& rect) {
    drawing(rect, PelloraKit::ResizingBehavior::fitKeepingAspect);
    return true;
  });
}

// Like drawn, for the 18-point field caps, which also take a fill colour. Every cap gets the same
// colour, so their probes can expect `teal`.
ImagePtr cap(void (*drawing)(const Rect&, PelloraKit::ResizingBehavior, const platform::Color&)) {
  return platform::Image::withDrawingHandler(Size{18, 18}, false, [drawing](const Rect& rect) {
    drawing(rect, PelloraKit::ResizingBehavior::fitKeepingAspect, platform::Color{0.037, 0.669, 0.894, 1});
    return true;
  });
}

// A tolerance of two per channel absorbs rounding from scaling and alpha conversion at probes that
// no edge crosses.
bool near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
         std::abs(a.blue() - b.blue()) <= 2 && std::abs(a.alpha() - b.alpha()) <= 2;
}

// Built anew on each call, so each test draws its own images.
std::vector<Drawing> drawings() {
  return {
      {"TextOutputIcon", PelloraKit::imageOfTextOutputIcon, 64,
       {{17, 45.5, transparent}, {24, 45.5, black}, {30, 55, black}, {5, 5, transparent}}},
      {"TablePreviewIcon", PelloraKit::imageOfTablePreviewIcon, 64,
       {{30, 39.5, transparent}, {30, 36.5, black}, {20, 12, black}, {51, 56, transparent}, {45, 52, black}}},
      {"TextOutputIconMini", PelloraKit::imageOfTextOutputIconMini, 19,
       {{4.5, 2.5, wall}, {7.5, 8.5, transparent}, {7.5, 15.5, wall}, {15.5, 16.5, transparent}, {1.5, 1.5, transparent}}},
      {"TablePreviewIconMini", PelloraKit::imageOfTablePreviewIconMini, 19,
       {{5.5, 10, transparent}, {7.5, 10, wall}, {9.5, 14.5, wall}, {18.5, 18.5, transparent}}},
      {"TablePreviewIconMini2", PelloraKit::imageOfTablePreviewIconMini2, 24,
       {{8.5, 6, grey}, {10.5, 6, black}, {13.5, 17.5, black}, {2.5, 2.5, transparent}}},
      {"TextOutputIconMini2", PelloraKit::imageOfTextOutputIconMini2, 24,
       {{10.5, 12.5, grey}, {8.5, 3.5, black}, {17.5, 18.5, black}, {20.5, 21.5, transparent}}},
      {"TablePreviewIconMini3", PelloraKit::imageOfTablePreviewIconMini3, 19,
       {{4.5, 4, grey}, {6.5, 4, black}, {18.5, 18.5, transparent}}},
      {"TextOutputIconMini3", PelloraKit::imageOfTextOutputIconMini3, 19,
       {{8.5, 9.5, grey}, {8.5, 1.5, black}, {16.5, 16.5, transparent}}},
      {"ActionIcon", [] { return drawn(24, PelloraKit::drawActionIcon); }, 24,
       {{5.5, 13, black}, {12.5, 13, black}, {20.5, 13, black}, {12.5, 5.5, transparent}, {12.5, 20.5, transparent}}},
      {"LeftSignBackground", [] { return cap(PelloraKit::drawLeftSignBackground); }, 18,
       {{1.5, 1.5, teal}, {16.5, 1.5, transparent}, {9, 9, teal}}},
      {"RightCompassBackground", [] { return cap(PelloraKit::drawRightCompassBackground); }, 18,
       {{16.5, 1.5, teal}, {1.5, 1.5, transparent}, {9, 9, teal}}},
  };
}
}  // namespace

TEST(ArtworkRendering, EachDrawingShowsItsShapesAtOneAndTwoPixelsAPoint) {
  for (const Drawing& drawing : drawings()) {
    const ImagePtr image = drawing.image();
    for (const double scale : {1.0, 2.0}) {
      // Converting to ARGB32 gives straight-alpha pixels whatever format the representation uses,
      // so pixelColor can be compared with the unpremultiplied expected colours.
      const QImage pixels = platform::toQImage(*image->representation(scale)).convertToFormat(QImage::Format_ARGB32);
      // Only the width is checked: every canvas is square, and a 64-point canvas must give 64
      // pixels at 1x and 128 at 2x.
      ASSERT_EQ(pixels.width(), static_cast<int>(drawing.canvas * scale)) << drawing.name;
      for (const Probe& probe : drawing.probes) {
        // Probes count y up from the bottom and image rows run down from the top. At 2x,
        // TextOutputIcon's probe (24, 45.5) lands on column 48, row floor((64 − 45.5) × 2) = 37.
        const int column = static_cast<int>(std::floor(probe.x * scale));
        const int row = static_cast<int>(std::floor((drawing.canvas - probe.y) * scale));
        const QColor seen = pixels.pixelColor(column, row);
        EXPECT_TRUE(near(seen, probe.expected))
            << drawing.name << " at " << scale << "x, (" << probe.x << ", " << probe.y << "): "
            << seen.name(QColor::HexArgb).toStdString() << " instead of "
            << probe.expected.name(QColor::HexArgb).toStdString();
      }
    }
  }
}

// Every drawing at 1x and 2x on a light and a dark ground, for looking at.
TEST(ArtworkRendering, SheetOfAllDrawings) {
  // The sheets go into a pellora-screens folder under the temp directory; mkpath creates it when
  // it is missing.
  const QString folder = QDir::temp().filePath("pellora-screens");
  QDir().mkpath(folder);
  for (const bool dark : {false, true}) {
    for (const int scale : {1, 2}) {
      // One slot 80 points wide for each of the 11 drawings, side by side. Each drawing is inset 8
      // pixels from its slot's corner, and the largest (64 points, 136 pixels at 2x with the
      // inset) still fits the 160-pixel height.
      QImage sheet(scale * 80 * 11, scale * 80, QImage::Format_ARGB32);
      sheet.fill(dark ? QColor(40, 40, 40) : QColor(255, 255, 255));
      int slot = 0;
      for (const Drawing& drawing : drawings()) {
        const QImage pixels = platform::toQImage(*drawing.image()->representation(scale));
        for (int y = 0; y < pixels.height(); ++y)
          for (int x = 0; x < pixels.width(); ++x) {
            const QColor c = pixels.pixelColor(x, y);
            // Fully transparent pixels leave the ground as it is.
            if (c.alpha() == 0) continue;
            const QColor under = sheet.pixelColor(slot * 80 * scale + 8 + x, 8 + y);
            // A source-over blend by hand with straight alpha: a black pixel at alpha 0.5 on the
            // white ground comes out at 0.5 grey.
            const double a = c.alphaF();
            sheet.setPixelColor(slot * 80 * scale + 8 + x, 8 + y,
                                QColor::fromRgbF(c.redF() * a + under.redF() * (1 - a), c.greenF() * a + under.greenF() * (1 - a),
                                                 c.blueF() * a + under.blueF() * (1 - a)));
          }
        ++slot;
      }
      // Saved as artwork-light-1x.png, artwork-dark-2x.png and so on, one file for each ground and
      // scale.
      EXPECT_TRUE(sheet.save(folder + QString("/artwork-%1-%2x.png").arg(dark ? "dark" : "light").arg(scale)));
    }
  }
}
