// Images through the Qt backend: drawn images rendered per pixel ratio, picture files decoded,
// templates tinted where they are drawn.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <unistd.h>

#include "QColorPrinting.h"
#include "platform/qt/QtImages.h"
#include "platform/qt/ViewImage.h"
#include "platform/ui/BezierPath.h"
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

TEST(ImageRendering, PictureFilesDecodeWithTheirPixelSize) {
  QImage picture(6, 4, QImage::Format_ARGB32);
  picture.fill(QColor(0, 0, 255));
  const auto path = std::filesystem::temp_directory_path() / ("pellora-image-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(picture.save(QString::fromStdString(path.string())));
  const ImagePtr image = Image::contentsOfFile(path, 2);
  std::filesystem::remove(path);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size(), (Size{3, 2}));
  EXPECT_EQ(toQImage(*image->representation(2)).pixelColor(1, 1), QColor(0, 0, 255));
  EXPECT_EQ(Image::contentsOfFile("/nonexistent/picture.png"), nullptr);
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
