/*
 * Converts images between the view core's pixel buffers and Qt, always as premultiplied ARGB32
 * with rows of 4-byte pixels. It also makes pixmaps sized for a widget's device pixel ratio and
 * implements the renderer: decoding files, painting drawn images and fetching theme icons. Every
 * use of Qt's icon theme, both the lookup and the drawing of the icon, is serialized by one mutex.
 */
#include "platform/qt/QtImages.h"

#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/qt/QtConversions.h"
#include "platform/qt/QtDrawingContext.h"
#include "platform/qt/QtFilePaths.h"

namespace pellora::platform {
namespace {
std::mutex themeMutex;  // guards Qt's icon loader and the pixmaps it makes
}  // namespace

QIcon themeQIcon(std::initializer_list<QString> names) {
  std::lock_guard lock(themeMutex);
  // Names are tried in order and the first one the theme has wins; an empty list gives a null
  // icon.
  for (const QString& name : names) {
    QIcon icon = QIcon::fromTheme(name);
    if (!icon.isNull()) return icon;
  }
  return QIcon();
}

QImage toQImage(const PixelBuffer& pixels) {
  if (pixels.isEmpty()) return QImage();
  QImage image(pixels.width, pixels.height, QImage::Format_ARGB32_Premultiplied);
  // Each row is copied through scanLine, so the copy doesn't depend on QImage's row stride; the
  // buffer's rows are packed, `width` pixels each.
  for (int y = 0; y < pixels.height; ++y) {
    std::memcpy(image.scanLine(y), pixels.pixels.data() + static_cast<std::size_t>(y) * pixels.width,
                static_cast<std::size_t>(pixels.width) * 4);
  }
  return image;
}

PixelBuffer toPixelBuffer(const QImage& source) {
  if (source.isNull()) return PixelBuffer();
  // Only an image in another format is converted; the source is used as it is otherwise.
  const QImage image = source.format() == QImage::Format_ARGB32_Premultiplied
                           ? source
                           : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  PixelBuffer pixels(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    std::memcpy(pixels.pixels.data() + static_cast<std::size_t>(y) * pixels.width, image.constScanLine(y),
                static_cast<std::size_t>(pixels.width) * 4);
  }
  return pixels;
}

ImagePtr imageFromQImage(const QImage& image, double scale) {
  if (image.isNull()) return nullptr;
  return Image::withPixels(toPixelBuffer(image), scale);
}

QImage qImageOf(const Image& image, double scale, const std::optional<Color>& tint) {
  const auto pixels = image.representation(scale);
  if (pixels == nullptr) return QImage();
  QImage converted = toQImage(*pixels);
  if (tint) {
    QPainter painter(&converted);
    // SourceIn keeps each pixel's alpha and replaces its colour, so the picture's shape is filled
    // with the tint.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(converted.rect(), toQColor(*tint));
  }
  return converted;
}

QPixmap pixmapOf(const Image& image, double devicePixelRatio, const std::optional<Color>& viewTint) {
  // The ratio is rounded up to a whole scale between 1 and 8: 1.25 gives 2, 0.5 gives 1, 10 gives
  // 8. The epsilon keeps a ratio a hair over 2 at 2.
  const double scale = std::clamp(std::ceil(devicePixelRatio - 1e-6), 1.0, 8.0);
  const QImage pixels = qImageOf(image, scale, image.tintWhenShown(viewTint));
  if (pixels.isNull()) return QPixmap();
  const Size size = image.size();
  // The representation may be larger or smaller than the size asks at this ratio.
  const QSize wanted(static_cast<int>(std::ceil(size.width * scale - 1e-9)),
                     static_cast<int>(std::ceil(size.height * scale - 1e-9)));
  // For example, 16.5 × 10 points at scale 2 wants 33 × 20 pixels. Pixels are rescaled only when
  // their size differs.
  QPixmap pixmap = QPixmap::fromImage(pixels.size() == wanted
                                          ? pixels
                                          : pixels.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  // With this ratio set, the widget lays the pixmap out at its size in points.
  pixmap.setDevicePixelRatio(scale);
  return pixmap;
}

std::optional<PixelBuffer> QtImageRenderer::decode(const std::filesystem::path& path, double scale) {
  QFile file;
  // Opened by path bytes, the reader has no file name and tells the format from the content.
  if (!openForReading(file, path.string())) return std::nullopt;
  QImageReader reader(&file);
  // Orientation metadata in the file, such as EXIF rotation, is applied while reading.
  reader.setAutoTransform(true);
  // Vector pictures are rendered at the pixel ratio asked for.
  if (reader.format() == "svg" && scale != 1 && reader.size().isValid()) {
    // For example, a 24 × 24 SVG at scale 2 reads as 48 × 48; raster files always keep their own
    // size.
    reader.setScaledSize(QSize(static_cast<int>(std::lround(reader.size().width() * scale)),
                               static_cast<int>(std::lround(reader.size().height() * scale))));
  }
  const QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  return toPixelBuffer(image);
}

std::optional<PixelBuffer> QtImageRenderer::render(Size size, double scale, bool flipped,
                                                   const std::function<void()>& draw) {
  // Same rounding as pixmapOf; an empty or negative size renders nothing.
  const int width = static_cast<int>(std::ceil(size.width * scale - 1e-9));
  const int height = static_cast<int>(std::ceil(size.height * scale - 1e-9));
  if (width <= 0 || height <= 0) return std::nullopt;
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Flipped drawing has y growing downward. Otherwise the origin moves to the bottom and y is
    // mirrored: with 40 rows, point y 0 lands on pixel row 40.
    if (flipped) {
      painter.scale(scale, scale);
    } else {
      painter.translate(0, height);
      painter.scale(scale, -scale);
    }
    // The block ends the painter and the scope before the pixels are copied; draw() runs while the
    // scope lives.
    QtDrawingContext context(painter);
    DrawingContext::Scope scope(context);
    draw();
  }
  return toPixelBuffer(image);
}

std::optional<PixelBuffer> QtImageRenderer::themeIcon(const std::string& iconName, int pixels) {
  // A zero or negative size finds nothing.
  if (pixels <= 0) return std::nullopt;
  const QIcon icon = themeQIcon({QString::fromStdString(iconName)});
  if (icon.isNull()) return std::nullopt;
  QImage image;
  {
    // Drawing the icon reads the theme again.
    std::lock_guard lock(themeMutex);
    // The lock is taken again because themeQIcon let it go on return.
    image = icon.pixmap(QSize(pixels, pixels)).toImage();
  }
  if (image.isNull()) return std::nullopt;
  // The theme may give a pixmap of another size; scaling keeps the aspect ratio, so a non-square
  // icon ends up narrower than `pixels` on one side.
  if (image.size() != QSize(pixels, pixels)) {
    image = image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  return toPixelBuffer(image);
}

}  // namespace pellora::platform
