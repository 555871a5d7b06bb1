// Images through the Qt backend: drawn images rendered per pixel ratio, picture files decoded,
// templates tinted where they are drawn.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <atomic>
#include <filesystem>
#include <thread>
#include <fstream>
#include <unistd.h>

#include "QColorPrinting.h"
#include "platform/qt/QtImages.h"
#include "platform/qt/ViewImage.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SymbolImages.h"
#include "platform/ui/View.h"

using namespace pellora::platform;

namespace {
// A red square over the image's lower-left quarter (y runs up in an unflipped image).
ImagePtr quarterImage() {
  return Image::withDrawingHandler(Size{10, 10}, false, [](const Rect&) {
    DrawingContext* context = DrawingContext::current();
    context->setFillColor(Color{1, 0, 0, 1});
    context->fillRect(Rect(0, 0, 5, 5), CompositingOperation::sourceOver);
    return true;
  });
}

class ImageDrawingView : public View {
 public:
  ImageDrawingView(ImagePtr image, std::optional<Color> tint) : View(Rect(0, 0, 40, 20)), image_(image), tint_(tint) {}
  void draw(const Rect&) override {
    DrawingContext* context = DrawingContext::current();
    context->setFillColor(Color::white());
    context->fillRect(bounds(), CompositingOperation::sourceOver);
    image_->draw(Rect(0, 0, 20, 20), Rect(), CompositingOperation::sourceOver, 1, tint_);
  }

 private:
  ImagePtr image_;
  std::optional<Color> tint_;
};
}  // namespace

TEST(ImageRendering, DrawnImagesRenderSharplyForEachPixelRatio) {
  const ImagePtr image = quarterImage();
  const QImage once = toQImage(*image->representation(1));
  const QImage twice = toQImage(*image->representation(2));
  ASSERT_EQ(once.size(), QSize(10, 10));
  ASSERT_EQ(twice.size(), QSize(20, 20));
  // The lower-left quarter is red, the rest transparent, at both ratios.
  EXPECT_EQ(once.pixelColor(2, 7), QColor(Qt::red));
  EXPECT_EQ(once.pixelColor(7, 2).alpha(), 0);
  EXPECT_EQ(twice.pixelColor(4, 15), QColor(Qt::red));
  EXPECT_EQ(twice.pixelColor(15, 4).alpha(), 0);
}

// A name need not be UTF-8: this one is Latin-1.
TEST(ImageRendering, PictureFilesDecodeWithTheirPixelSize) {
  QImage picture(6, 4, QImage::Format_ARGB32);
  picture.fill(QColor(0, 0, 255));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "png"));
  const auto path =
      std::filesystem::temp_directory_path() / ("pellora-image-" + std::to_string(::getpid()) + "-caf\xe9.png");
  std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
  const ImagePtr image = Image::contentsOfFile(path, 2);
  std::filesystem::remove(path);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size(), (Size{3, 2}));
  EXPECT_EQ(toQImage(*image->representation(2)).pixelColor(1, 1), QColor(0, 0, 255));
  EXPECT_EQ(Image::contentsOfFile("/nonexistent/picture.png"), nullptr);
}

// A picture as a decoder hands it over, with straight alpha, into our pixels and back: rows stay
// in order from the top and a translucent colour is premultiplied by its alpha.
TEST(ImageRendering, PicturesConvertToPremultipliedPixelsAndBack) {
  QImage picture(2, 3, QImage::Format_ARGB32);
  const QRgb rows[] = {qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 255), qRgba(0, 0, 200, 128)};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 2; ++x) picture.setPixel(x, y, rows[y]);
  }
  const PixelBuffer pixels = toPixelBuffer(picture);
  ASSERT_EQ(pixels.width, 2);
  ASSERT_EQ(pixels.height, 3);
  EXPECT_EQ(pixels.pixel(1, 0), 0xffff0000u);
  EXPECT_EQ(pixels.pixel(1, 1), 0xff00ff00u);
  const std::uint32_t translucent = pixels.pixel(1, 2);
  EXPECT_EQ(translucent >> 24, 128u);
  EXPECT_NEAR(static_cast<int>(translucent & 0xff), 100, 1);
  const QImage back = toQImage(pixels).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(qAlpha(back.pixel(0, y)), qAlpha(rows[y])) << y;
    EXPECT_NEAR(qBlue(back.pixel(0, y)), qBlue(rows[y]), 1) << y;
    EXPECT_NEAR(qRed(back.pixel(0, y)), qRed(rows[y]), 1) << y;
  }
}

// Drawn upright into a view (y up), scaled to 20 points; a template takes the tint, others do not.
TEST(ImageRendering, TemplatesTakeTheTintOfWhereTheyAreDrawn) {
  for (const bool isTemplate : {false, true}) {
    const ImagePtr image = quarterImage();
    image->setTemplate(isTemplate);
    ImageDrawingView view(image, Color{0, 0, 1, 1});
    const QImage shown = renderImage(view);
    const QColor expected = isTemplate ? QColor(Qt::blue) : QColor(Qt::red);
    EXPECT_EQ(shown.pixelColor(5, 15), expected) << isTemplate;  // lower-left quarter, 10 points wide
    EXPECT_EQ(shown.pixelColor(15, 5), QColor(Qt::white)) << isTemplate;
    EXPECT_EQ(shown.pixelColor(30, 10), QColor(Qt::white)) << isTemplate;
  }
}

namespace {
int inkedPixels(const QImage& image) {
  int inked = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
  }
  return inked;
}

std::vector<std::string> tableSymbolNames() {
  std::ifstream file(std::string(PELLORA_SOURCE_DIR) + "/resources/symbols.json");
  std::vector<std::string> names;
  std::string line;
  while (std::getline(file, line)) {
    const auto open = line.find('"');
    if (open != std::string::npos) names.push_back(line.substr(open + 1, line.find('"', open + 1) - open - 1));
  }
  return names;
}
}  // namespace

// Every symbol of the table and every drawn one shows a shape at both pixel ratios: some pixels
// inked, most of the square not.
TEST(ImageRendering, SymbolNamesResolveToVisibleImages) {
  std::vector<std::string> names = tableSymbolNames();
  ASSERT_GT(names.size(), 20u);
  for (const auto& name : drawnSymbolNames()) names.push_back(name);
  for (const auto& name : names) {
    const ImagePtr symbol = systemSymbolImage(name);
    ASSERT_NE(symbol, nullptr) << name;
    for (const double scale : {1.0, 2.0}) {
      const auto pixels = symbol->representation(scale);
      ASSERT_NE(pixels, nullptr) << name;
      const QImage image = toQImage(*pixels);
      EXPECT_EQ(image.width(), static_cast<int>(16 * scale)) << name;
      const int inked = inkedPixels(image);
      EXPECT_GT(inked, image.width() * image.height() / 40) << name << " at " << scale;
      EXPECT_LT(inked, image.width() * image.height() * 3 / 4) << name << " at " << scale;
    }
    const ImagePtr drawn = drawnSymbolImage(name, 16);
    if (drawn != nullptr) {
      EXPECT_GT(inkedPixels(toQImage(*drawn->representation(1))), 6) << name;
    }
  }
}

// Symbols of the icon theme made on several workers at once, as thumbnails and lists make them:
// each gets its icon, none crashes in Qt's shared icon loader.
TEST(ImageRendering, ThemeSymbolsAreMadeOnWorkersAtOnce) {
  const std::vector<std::string> names = tableSymbolNames();
  std::atomic<int> made{0};
  std::vector<std::thread> workers;
  for (int worker = 0; worker < 6; ++worker) {
    workers.emplace_back([&names, &made, worker] {
      for (int round = 0; round < 4; ++round) {
        for (const auto& name : names) {
          SymbolConfiguration configuration;
          configuration.pointSize = 13 + worker + round;
          const ImagePtr symbol = systemSymbolImage(name, "", configuration);
          if (symbol != nullptr && symbol->representation(2) != nullptr) ++made;
        }
      }
    });
  }
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(made.load(), static_cast<int>(6 * 4 * names.size()));
}

// A template symbol in an image view takes the view's tint; a layer's shadow falls outside it.
TEST(ImageRendering, ImageViewsTintSymbolsAndLayersCastShadows) {
  View content(Rect(0, 0, 80, 60));
  content.setWantsLayer(true);
  content.layer()->backgroundColor = Color::white();
  auto symbol = std::make_shared<ImageView>(systemSymbolImage("square.grid.2x2"), Rect(4, 4, 32, 32));
  symbol->setImageScaling(ImageScaling::proportionallyUpOrDown);
  symbol->setContentTintColor(Color{1, 0, 0, 1});
  content.addSubview(symbol);
  auto card = std::make_shared<View>(Rect(50, 30, 20, 20));
  card->setWantsLayer(true);
  card->layer()->backgroundColor = Color::white();
  card->layer()->shadowOpacity = 0.6;
  card->layer()->shadowOffset = Size{3, -3};
  card->layer()->shadowRadius = 1;
  content.addSubview(card);
  const QImage image = renderImage(content);
  // Inked pixels of the symbol are red, shades of it where antialiased.
  int red = 0;
  for (int y = 24; y < 56; ++y) {
    for (int x = 4; x < 36; ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60) ++red;
      EXPECT_GE(c.red(), c.green()) << x << "," << y;
    }
  }
  EXPECT_GT(red, 100);
  // The card covers x 50..70 and y 10..30 (down); its shadow lies below and right of it.
  EXPECT_EQ(image.pixelColor(60, 20), QColor(Qt::white));
  EXPECT_LT(image.pixelColor(71, 31).lightness(), 230);
  EXPECT_EQ(image.pixelColor(45, 5), QColor(Qt::white));
}

// The program's own pictures come from the resources, vector ones at twice their size.
TEST(ImageRendering, ResourceImagesLoadByName) {
  for (const char* name : {"DragHere", "Logo"}) {
    const ImagePtr image = Image::named(name);
    ASSERT_NE(image, nullptr) << name;
    EXPECT_EQ(image->name(), name);
    const QImage pixels = toQImage(*image->representation(2));
    EXPECT_EQ(pixels.width(), static_cast<int>(2 * image->size().width)) << name;
    EXPECT_GT(inkedPixels(pixels), pixels.width() * pixels.height() / 50) << name;
  }
  EXPECT_EQ(Image::named("NoSuchPicture"), nullptr);
}

// Icons of real controls: the pixmap has the image's size in points at the widget's ratio.
TEST(ImageRendering, PixmapsForControlsFollowThePixelRatioAndTheTint) {
  const ImagePtr symbol = systemSymbolImage("minus");
  const QPixmap pixmap = pixmapOf(*symbol, 2, Color{0, 0, 1, 1});
  EXPECT_EQ(pixmap.size(), QSize(32, 32));
  EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(16, 16));
  const QImage image = pixmap.toImage();
  int blue = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) blue += image.pixelColor(x, y) == QColor(Qt::blue) ? 1 : 0;
  }
  EXPECT_GT(blue, 20);
}
