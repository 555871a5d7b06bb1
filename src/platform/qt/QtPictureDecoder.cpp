#include "platform/qt/QtPictureDecoder.h"

#include <QFile>
#include <QImageReader>

#include "platform/qt/PngImageDataDevice.h"
#include "platform/qt/QtFilePaths.h"
#include "platform/qt/QtImages.h"

namespace pellora::platform {
namespace {

// The file as the readers see it: reading fails once the limits have expired, so a slow or
// endless decode ends with the next block of input.
class LimitedFile : public QFile {
 public:
  explicit LimitedFile(const DecodingLimits& limits) : limits_(limits) {}

 protected:
  qint64 readData(char* data, qint64 length) override {
    if (limits_.expired()) return -1;
    return QFile::readData(data, length);
  }

 private:
  const DecodingLimits& limits_;
};

bool swapsSides(QImageIOHandler::Transformations transformation) {
  return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

// The picture `device` holds, read by Qt's image readers within the limits.
std::optional<PixelBuffer> readPicture(QIODevice& device, std::optional<PixelSize> fitWithin,
                                       const DecodingLimits& limits) {
  QImageReader reader(&device);
  reader.setAutoTransform(true);
  reader.setAllocationLimit(static_cast<int>(limits.maximumPixels * 4 / (1024 * 1024)));
  const QSize source = reader.size();
  if (!source.isValid() || source.isEmpty()) return std::nullopt;
  // JPEG decodes straight to a fraction of its size; every other format decodes in full first.
  const bool scaledDecoding = reader.format() == "jpeg" && fitWithin.has_value();
  const std::int64_t sourcePixels = static_cast<std::int64_t>(source.width()) * source.height();
  if (sourcePixels > (scaledDecoding ? limits.maximumScaledSourcePixels : limits.maximumPixels)) return std::nullopt;

  if (scaledDecoding) {
    // The scaled size is that of the stored picture, before its orientation is applied.
    PixelSize bounds = *fitWithin;
    if (swapsSides(reader.transformation())) std::swap(bounds.width, bounds.height);
    const PixelSize fitted = fittedPixelSize({source.width(), source.height()}, bounds);
    if (fitted.width != source.width() || fitted.height != source.height()) {
      reader.setScaledSize(QSize(fitted.width, fitted.height));
    }
  }
  QImage image = reader.read();
  if (image.isNull() || limits.expired()) return std::nullopt;
  if (fitWithin && !scaledDecoding) {
    // Reduced here from its full size: Qt's PNG reader, asked for a smaller size, turns a picture
    // of one bit a pixel into a dithered grey and loses half the opacity of 16-bit ones.
    const PixelSize fitted = fittedPixelSize({image.width(), image.height()}, *fitWithin);
    if (fitted.width != image.width() || fitted.height != image.height()) {
      image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                  .scaled(fitted.width, fitted.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
  }
  return toPixelBuffer(image);
}

}  // namespace

std::optional<PixelBuffer> QtPictureDecoder::decode(const std::string& path, std::optional<PixelSize> fitWithin,
                                                    const DecodingLimits& limits) {
  LimitedFile file(limits);
  if (!openForReading(file, path)) return std::nullopt;
  if (auto picture = readPicture(file, fitWithin, limits); picture || limits.expired()) return picture;
  // A PNG whose chunks after the image data cannot be read is read again as its image data alone.
  const auto imageDataEnd = PngImageDataDevice::imageDataEnd(file);
  if (!imageDataEnd) return std::nullopt;
  PngImageDataDevice imageData(file, *imageDataEnd);
  if (!imageData.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return std::nullopt;
  return readPicture(imageData, fitWithin, limits);
}

}  // namespace pellora::platform
