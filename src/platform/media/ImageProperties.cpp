#include "platform/media/ImageProperties.h"

#include <exiv2/webpimage.hpp>

#include <cstring>
#include <string_view>

#include "platform/media/ExivConversion.h"
#include "platform/media/HeifMetadata.h"
#include "platform/media/IccProfile.h"
#include "platform/media/ImageHeader.h"
#include "platform/media/ImagePropertyKeys.h"
#include "platform/media/RegularFile.h"

namespace pellora::platform {
namespace {

void set(PropertyDictionary& properties, std::string_view key, PropertyValue value) {
  properties.insert_or_assign(std::string(key), std::move(value));
}

void setIfAbsent(PropertyDictionary& properties, std::string_view key, PropertyValue value) {
  if (properties.find(key) == properties.end()) set(properties, key, std::move(value));
}

void addProfileName(const uint8_t* profile, size_t size, PropertyDictionary& properties) {
  if (auto name = iccProfileDescription(profile, size)) set(properties, imageProperty::ProfileName, std::move(*name));
}

void addHeader(const ImageHeader& header, PropertyDictionary& properties) {
  if (header.width && header.height && *header.width > 0 && *header.height > 0) {
    setIfAbsent(properties, imageProperty::PixelWidth, *header.width);
    setIfAbsent(properties, imageProperty::PixelHeight, *header.height);
  }
  if (header.depth) set(properties, imageProperty::Depth, *header.depth);
  if (header.hasAlpha) set(properties, imageProperty::HasAlpha, *header.hasAlpha);
  if (header.dpiWidth && header.dpiHeight) {
    set(properties, imageProperty::DPIWidth, *header.dpiWidth);
    set(properties, imageProperty::DPIHeight, *header.dpiHeight);
  }
  if (header.colorModel) set(properties, imageProperty::ColorModel, *header.colorModel);
}

// TIFF-based files (TIFF, DNG and most raw formats) describe their samples in IFD0.
void addTiffSamples(const Exiv2::ExifData& exif, PropertyDictionary& properties) {
  const auto bits = exif.findKey(Exiv2::ExifKey("Exif.Image.BitsPerSample"));
  if (bits != exif.end() && bits->count() > 0) set(properties, imageProperty::Depth, static_cast<int64_t>(bits->toLong(0)));
  const auto photometric = exif.findKey(Exiv2::ExifKey("Exif.Image.PhotometricInterpretation"));
  if (photometric != exif.end() && photometric->count() > 0) {
    const long code = photometric->toLong(0);
    if (code == 0 || code == 1) set(properties, imageProperty::ColorModel, "Gray");
    if (code == 2 || code == 6) set(properties, imageProperty::ColorModel, "RGB");
    if (code == 5) set(properties, imageProperty::ColorModel, "CMYK");
  }
  if (bits != exif.end()) {
    set(properties, imageProperty::HasAlpha, exif.findKey(Exiv2::ExifKey("Exif.Image.ExtraSamples")) != exif.end());
  }
}

void addResolution(const Exiv2::ExifData& exif, PropertyDictionary& properties) {
  const auto x = exiv::resolutionInDpi(exif, "Exif.Image.XResolution");
  const auto y = exiv::resolutionInDpi(exif, "Exif.Image.YResolution");
  if (x && y) {
    setIfAbsent(properties, imageProperty::DPIWidth, *x);
    setIfAbsent(properties, imageProperty::DPIHeight, *y);
  }
}

std::optional<PropertyDictionary> heifProperties(const std::string& path) {
  const auto heif = readHeifMetadata(path);
  if (!heif) return std::nullopt;
  PropertyDictionary properties;
  if (heif->width > 0 && heif->height > 0) {
    set(properties, imageProperty::PixelWidth, heif->width);
    set(properties, imageProperty::PixelHeight, heif->height);
  }
  if (heif->depth) set(properties, imageProperty::Depth, *heif->depth);
  set(properties, imageProperty::HasAlpha, heif->hasAlpha);
  set(properties, imageProperty::ColorModel, "RGB");
  addProfileName(heif->iccProfile.data(), heif->iccProfile.size(), properties);
  Exiv2::ExifData exif;
  Exiv2::IptcData iptc;
  Exiv2::XmpData xmp;
  try {
    if (!heif->exifTiff.empty()) {
      Exiv2::ExifParser::decode(exif, heif->exifTiff.data(), static_cast<uint32_t>(heif->exifTiff.size()));
    }
    if (!heif->xmpPacket.empty()) Exiv2::XmpParser::decode(xmp, heif->xmpPacket);
  } catch (const std::exception&) {
    // Broken blocks add nothing; the pixel properties stay.
  }
  exiv::addExifDictionaries(exif, properties);
  exiv::addIptcDictionary(iptc, xmp, properties);
  addResolution(exif, properties);
  return properties;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // exiv2 0.27 passes objects in std::auto_ptr
// An image format exiv2 reads: its signature test and its reader.
struct ImageFormat {
  bool (*hasSignature)(Exiv2::BasicIo& io, bool advance);
  Exiv2::Image::AutoPtr (*open)(Exiv2::BasicIo::AutoPtr io, bool create);
};

// An ISO base media file whose major brand names an image (Canon raw, AVIF, HEIF, JPEG XL); exiv2's
// own test takes any such file, movies and audio included.
bool isBmffImage(Exiv2::BasicIo& io, bool advance) {
  Exiv2::byte header[12];
  const long read = io.read(header, sizeof header);
  io.seek(-read, Exiv2::BasicIo::cur);
  if (read != sizeof header || std::memcmp(header + 4, "ftyp", 4) != 0) return false;
  const std::string_view brand(reinterpret_cast<const char*>(header + 8), 4);
  for (const std::string_view image : {"crx ", "avif", "avis", "heic", "heix", "mif1", "msf1", "jxl "}) {
    if (brand == image) return Exiv2::isBmffType(io, advance);
  }
  return false;
}

// The image formats handed to exiv2, in the order its own factory tests them. Its readers of video
// containers (RIFF, ASF, Matroska, QuickTime) are never used: video goes through FFmpeg, with limits.
constexpr ImageFormat imageFormats[] = {
    {&Exiv2::isJpegType, &Exiv2::newJpegInstance}, {&Exiv2::isExvType, &Exiv2::newExvInstance},
    {&Exiv2::isCr2Type, &Exiv2::newCr2Instance},   {&Exiv2::isCrwType, &Exiv2::newCrwInstance},
    {&Exiv2::isMrwType, &Exiv2::newMrwInstance},   {&Exiv2::isTiffType, &Exiv2::newTiffInstance},
    {&Exiv2::isWebPType, &Exiv2::newWebPInstance}, {&Exiv2::isRw2Type, &Exiv2::newRw2Instance},
    {&Exiv2::isOrfType, &Exiv2::newOrfInstance},   {&Exiv2::isPngType, &Exiv2::newPngInstance},
    {&Exiv2::isPgfType, &Exiv2::newPgfInstance},   {&Exiv2::isRafType, &Exiv2::newRafInstance},
    {&Exiv2::isGifType, &Exiv2::newGifInstance},   {&Exiv2::isPsdType, &Exiv2::newPsdInstance},
    {&Exiv2::isBmpType, &Exiv2::newBmpInstance},   {&Exiv2::isJp2Type, &Exiv2::newJp2Instance},
    {&isBmffImage, &Exiv2::newBmffInstance}, {&Exiv2::isTgaType, &Exiv2::newTgaInstance},
};

// The file as the image format its first bytes name; none for anything else. A file I/O object of
// our own: the factory's path form would also fetch URLs.
Exiv2::Image::AutoPtr openImage(const std::string& path) {
  Exiv2::BasicIo::AutoPtr io(new Exiv2::FileIo(path));
  if (io->open() != 0) return Exiv2::Image::AutoPtr();
  for (const ImageFormat& format : imageFormats) {
    const bool matches = format.hasSignature(*io, false);
    if (io->error() || io->eof()) io->seek(0, Exiv2::BasicIo::beg);
    if (!matches) continue;
    io->close();
    auto image = format.open(io, false);
    if (image.get() != nullptr && !image->good()) image.reset();
    return image;
  }
  return Exiv2::Image::AutoPtr();
}
#pragma GCC diagnostic pop

// Throws when exiv2 cannot read the file's metadata.
std::optional<PropertyDictionary> exivMetadata(const std::string& path, const std::optional<ImageHeader>& header) {
  auto image = openImage(path);
  if (image.get() == nullptr) return std::nullopt;
  image->readMetadata();
  PropertyDictionary properties;
  if (image->pixelWidth() > 0 && image->pixelHeight() > 0) {
    set(properties, imageProperty::PixelWidth, image->pixelWidth());
    set(properties, imageProperty::PixelHeight, image->pixelHeight());
  }
  if (header) {
    addHeader(*header, properties);
  } else if (image->mimeType() == "image/tiff") {
    addTiffSamples(image->exifData(), properties);
  }
  if (image->iccProfileDefined()) addProfileName(image->iccProfile()->pData_, image->iccProfile()->size_, properties);
  exiv::addExifDictionaries(image->exifData(), properties);
  exiv::addIptcDictionary(image->iptcData(), image->xmpData(), properties);
  addResolution(image->exifData(), properties);
  return properties;
}

std::optional<PropertyDictionary> exivProperties(const std::string& path) {
  const auto header = readImageHeader(path);
  std::optional<PropertyDictionary> properties;
  try {
    properties = exivMetadata(path, header);
  } catch (const std::exception&) {
    properties.reset();
  }
  // A picture whose metadata cannot be read (a PNG whose chunks after its image data are damaged
  // still shows) keeps the size and samples its header gives, as its picture has them.
  if (!properties && header) {
    properties.emplace();
    addHeader(*header, *properties);
  }
  return properties;
}

}  // namespace

std::optional<PropertyDictionary> copyImageProperties(const std::string& path) {
  if (!isRegularFile(path)) return std::nullopt;
  exiv::prepare();
  if (isHeifFile(path)) return heifProperties(path);
  return exivProperties(path);
}

const std::vector<std::string>& imageFileTypes() {
  static const auto& types = *new std::vector<std::string>{
      "jpg", "jpeg", "jpe", "jfif", "png", "tif", "tiff", "gif", "webp", "bmp", "heic", "heics", "heif",
      "hif", "avif", "jp2", "jpf", "jpx", "psd", "tga", "dng", "cr2", "cr3", "crw", "nef", "nrw", "arw",
      "sr2", "srw", "orf", "rw2", "raf", "pef", "mrw", "exv", "pgf"};
  return types;
}

}  // namespace pellora::platform
