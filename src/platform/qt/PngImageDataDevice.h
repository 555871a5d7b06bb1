#pragma once
// A PNG file as far as the end of its image data, then an end chunk. Qt's PNG reader drops a picture
// it has wholly decoded when it cannot read the chunks after the image data (a missing or damaged
// end chunk, a chunk cut short); those chunks hold texts, dates and such, never pixels, and other
// readers show the picture. Given this device, Qt's reader reads the picture alone.
#include <QIODevice>
#include <optional>

namespace pellora::platform {

class PngImageDataDevice : public QIODevice {
 public:
  // Where the image data of the PNG file that `file` reads ends (just after its last IDAT chunk);
  // none when it is not a PNG file or its chunks do not lead through whole image data.
  static std::optional<qint64> imageDataEnd(QIODevice& file);

  // Reads `file` up to `imageDataEnd`; open it read-only and unbuffered.
  PngImageDataDevice(QIODevice& file, qint64 imageDataEnd);

  bool isSequential() const override { return false; }
  qint64 size() const override;

 protected:
  qint64 readData(char* data, qint64 length) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QIODevice& file_;
  const qint64 imageDataEnd_;
};

}  // namespace pellora::platform
