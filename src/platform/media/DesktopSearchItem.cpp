/*
 * Assembles one file's desktop-search attributes by feeding each metadata source in turn into a
 * Builder. In Builder, setIfAbsent lets the first source that supplies a value keep it, while set
 * overwrites. create reads the file attributes, then image properties (dimensions, camera, Exif,
 * GPS, IPTC). If FFmpeg opens the file as a container, it then adds the movie position, stream
 * facts and tags, QuickTime maker atoms and WAV chunks. A fallback MP3 duration and extended
 * attributes follow, and the content type, modification date and, failing all else, birth time
 * come last. The order of these calls is the priority between sources.
 */
#include "platform/media/DesktopSearchItem.h"

#include <algorithm>
#include <cctype>

#include "platform/core/ExtendedAttributes.h"
#include "platform/core/FileAttributes.h"
#include "platform/media/CaptureDate.h"
#include "platform/media/ContainerProbe.h"
#include "platform/media/ContentType.h"
#include "platform/media/DesktopSearchAttributes.h"
#include "platform/media/ImageProperties.h"
#include "platform/media/ImagePropertyKeys.h"
#include "platform/media/MpegAudioDuration.h"
#include "platform/media/QuickTimeUserData.h"
#include "platform/media/RiffWaveFacts.h"

namespace pellora::platform {
namespace {

namespace attribute = desktopSearchAttribute;
using Tags = std::vector<std::pair<std::string, std::string>>;

class Builder {
 public:
  PropertyDictionary attributes;

  void set(std::string_view name, PropertyValue value) { attributes.insert_or_assign(std::string(name), std::move(value)); }
  void setIfAbsent(std::string_view name, PropertyValue value) {
    // An existing value of any kind blocks the write.
    if (attributes.find(name) == attributes.end()) set(name, std::move(value));
  }
  // Copies a property when it has the wanted kind: a non-empty text, a number, or a list of texts.
  void copyText(std::string_view name, const PropertyDictionary& from, std::string_view key) {
    const PropertyValue* value = findProperty(from, key);
    // Empty texts are skipped so that a later source can still supply the attribute.
    if (value && value->string() && !value->string()->empty()) setIfAbsent(name, *value);
  }
  void copyNumber(std::string_view name, const PropertyDictionary& from, std::string_view key) {
    if (const auto number = numberOf(from, key)) setIfAbsent(name, *number);
  }
  void copyTexts(std::string_view name, const PropertyDictionary& from, std::string_view key) {
    const PropertyValue* value = findProperty(from, key);
    if (value == nullptr) return;
    // Non-text elements are dropped, and a list with no texts left is not stored. A lone non-empty
    // text becomes a one-element list.
    if (value->array()) {
      PropertyValue::Array texts;
      for (const auto& element : *value->array()) {
        if (element.string()) texts.push_back(element);
      }
      if (!texts.empty()) setIfAbsent(name, PropertyValue(std::move(texts)));
    } else if (value->string() && !value->string()->empty()) {
      setIfAbsent(name, PropertyValue(PropertyValue::Array{*value}));
    }
  }

  // A number, or the first of a list of numbers.
  static std::optional<PropertyNumber> numberOf(const PropertyDictionary& from, std::string_view key) {
    const PropertyValue* value = findProperty(from, key);
    if (value == nullptr) return std::nullopt;
    if (value->number()) return *value->number();
    // Only the first element counts: [3, 4] gives 3, and a list starting with a non-number gives
    // none.
    if (value->array() && !value->array()->empty() && value->array()->front().number()) {
      return *value->array()->front().number();
    }
    return std::nullopt;
  }
  static const std::string* textOf(const PropertyDictionary& from, std::string_view key) {
    const PropertyValue* value = findProperty(from, key);
    // Null when the key is missing or its value is not text.
    return value ? value->string() : nullptr;
  }
};

const PropertyDictionary& nested(const PropertyDictionary& properties, std::string_view key) {
  // One heap dictionary, never destroyed, so the returned reference stays valid after return and
  // at exit. It is returned whenever the key is missing or not a dictionary.
  static const auto& empty = *new PropertyDictionary();
  const PropertyValue* value = findProperty(properties, key);
  return value && value->dictionary() ? *value->dictionary() : empty;
}

// A version as a list of numbers, written with dots: 2, 3, 2 becomes "2.3.2".
std::optional<std::string> dottedVersion(const PropertyDictionary& from, std::string_view key) {
  const PropertyValue* value = findProperty(from, key);
  // A missing value, a non-list or an empty list gives none, as does any non-number part, so a
  // partly numeric version is never written.
  if (value == nullptr || !value->array() || value->array()->empty()) return std::nullopt;
  std::string text;
  for (const auto& part : *value->array()) {
    if (!part.number()) return std::nullopt;
    text += (text.empty() ? "" : ".") + part.number()->description();
  }
  return text;
}

// Joins an unsigned magnitude with its hemisphere reference. Only the first letter counts and case
// is ignored, so 48.2 with "s" gives -48.2; any other letter keeps the sign. A missing number or a
// missing or empty reference gives none.
std::optional<double> signedCoordinate(const PropertyDictionary& gps, std::string_view key, std::string_view refKey,
                                       char negative) {
  const auto value = Builder::numberOf(gps, key);
  const std::string* ref = Builder::textOf(gps, refKey);
  if (!value || ref == nullptr || ref->empty()) return std::nullopt;
  const char hemisphere = static_cast<char>(std::toupper(static_cast<unsigned char>(ref->front())));
  return hemisphere == negative ? -value->doubleValue() : value->doubleValue();
}

void addGps(const PropertyDictionary& gps, Builder& item) {
  namespace ip = imageProperty;
  // Latitude and longitude are written together or not at all. setPosition later sees this
  // latitude, so the image's position beats every movie position.
  if (const auto latitude = signedCoordinate(gps, ip::GPSLatitude, ip::GPSLatitudeRef, 'S')) {
    if (const auto longitude = signedCoordinate(gps, ip::GPSLongitude, ip::GPSLongitudeRef, 'W')) {
      item.set(attribute::Latitude, *latitude);
      item.set(attribute::Longitude, *longitude);
    }
  }
  if (const auto altitude = Builder::numberOf(gps, ip::GPSAltitude)) {
    const auto ref = Builder::numberOf(gps, ip::GPSAltitudeRef);
    // A reference of exactly 1 means below sea level, so 12 with reference 1 stores -12. Any other
    // reference, or none, keeps the value positive.
    item.set(attribute::Altitude, ref && ref->exactInteger() == 1 ? -altitude->doubleValue() : altitude->doubleValue());
  }
  if (const auto speed = Builder::numberOf(gps, ip::GPSSpeed)) {
    const std::string* ref = Builder::textOf(gps, ip::GPSSpeedRef);
    // Converts to km/h: "M" is miles per hour (×1.609344) and "N" is knots (×1.852), so 10 knots
    // stores 18.52. Any other reference, or none, is stored as it is.
    const double factor = ref && *ref == "M" ? 1.609344 : ref && *ref == "N" ? 1.852 : 1.0;
    item.set(attribute::Speed, speed->doubleValue() * factor);
  }
  // Stored as text, through the number's description.
  if (const auto track = Builder::numberOf(gps, ip::GPSTrack)) item.set(attribute::GPSTrack, track->description());
  item.copyNumber(attribute::ImageDirection, gps, ip::GPSImgDirection);
  if (auto version = dottedVersion(gps, ip::GPSVersion)) item.set(attribute::EXIFGPSVersion, std::move(*version));
  const std::string* day = Builder::textOf(gps, ip::GPSDateStamp);
  const std::string* time = Builder::textOf(gps, ip::GPSTimeStamp);
  // Keeps the first 8 characters of the time, HH:mm:ss, so 12:34:56.78 becomes 12:34:56. Both
  // parts must be non-empty.
  if (day && time && !day->empty() && !time->empty()) item.set(attribute::Timestamp, *day + " " + time->substr(0, 8));
}

// Reads the top-level properties, then the nested TIFF, Exif, GPS and IPTC dictionaries. A missing
// nested dictionary reads as empty, so its lookups simply find nothing.
void addImage(const PropertyDictionary& properties, Builder& item) {
  namespace ip = imageProperty;
  item.copyNumber(attribute::PixelWidth, properties, ip::PixelWidth);
  item.copyNumber(attribute::PixelHeight, properties, ip::PixelHeight);
  item.copyNumber(attribute::ResolutionWidthDPI, properties, ip::DPIWidth);
  item.copyNumber(attribute::ResolutionHeightDPI, properties, ip::DPIHeight);
  item.copyNumber(attribute::BitsPerSample, properties, ip::Depth);
  item.copyText(attribute::ColorSpace, properties, ip::ColorModel);
  item.copyText(attribute::ProfileName, properties, ip::ProfileName);

  const auto& tiff = nested(properties, ip::TIFFDictionary);
  item.copyText(attribute::AcquisitionMake, tiff, ip::TIFFMake);
  item.copyText(attribute::AcquisitionModel, tiff, ip::TIFFModel);

  const auto& exif = nested(properties, ip::ExifDictionary);
  item.copyText(attribute::LensModel, exif, ip::ExifLensModel);
  item.copyNumber(attribute::FocalLength, exif, ip::ExifFocalLength);
  item.copyNumber(attribute::Aperture, exif, ip::ExifApertureValue);
  item.copyNumber(attribute::FNumber, exif, ip::ExifFNumber);
  item.copyNumber(attribute::ExposureTimeSeconds, exif, ip::ExifExposureTime);
  item.copyNumber(attribute::ExposureProgram, exif, ip::ExifExposureProgram);
  item.copyNumber(attribute::ISOSpeed, exif, ip::ExifISOSpeedRatings);
  if (auto version = dottedVersion(exif, ip::ExifVersion)) item.set(attribute::EXIFVersion, std::move(*version));
  // set rather than setIfAbsent: the Exif capture date is the first source of ContentCreationDate,
  // and every later source defers to it.
  if (const auto captured = exifCaptureDate(exif)) item.set(attribute::ContentCreationDate, *captured);

  addGps(nested(properties, ip::GPSDictionary), item);

  const auto& iptc = nested(properties, ip::IPTCDictionary);
  item.copyText(attribute::Title, iptc, ip::IPTCObjectName);
  item.copyText(attribute::Headline, iptc, ip::IPTCHeadline);
  item.copyTexts(attribute::Keywords, iptc, ip::IPTCKeywords);
  item.copyTexts(attribute::Authors, iptc, ip::IPTCByline);
  item.copyText(attribute::Copyright, iptc, ip::IPTCCopyrightNotice);
  item.copyText(attribute::Copyright, tiff, ip::TIFFCopyright);
  item.copyText(attribute::Instructions, iptc, ip::IPTCSpecialInstructions);
  item.copyText(attribute::City, iptc, ip::IPTCCity);
  item.copyText(attribute::StateOrProvince, iptc, ip::IPTCProvinceState);
  item.copyText(attribute::Country, iptc, ip::IPTCCountryPrimaryLocationName);
  item.copyText(attribute::NamedLocation, iptc, ip::IPTCSubLocation);

  const auto width = Builder::numberOf(properties, ip::PixelWidth), height = Builder::numberOf(properties, ip::PixelHeight);
  // Only exact integers are multiplied: 4032 by 3024 gives 12,192,768. A fractional or missing
  // dimension leaves PixelCount to a video stream.
  if (width && height && width->exactInteger() && height->exactInteger()) {
    item.set(attribute::PixelCount, *width->exactInteger() * *height->exactInteger());
  }
}

// The first non-empty value of the container's tag of that name.
const std::string* tagValue(const ContainerProbe& probe, std::string_view name) {
  for (const auto& [tag, value] : probe.tags) {
    // Empty values are skipped, so a later tag of the same name can still supply one.
    if (tag == name && !value.empty()) return &value;
  }
  return nullptr;
}

// The first position found is the file's.
void setPosition(Builder& item, const GeoPosition& position) {
  // Checking latitude is enough, because this file writes latitude and longitude only as a pair.
  if (findProperty(item.attributes, attribute::Latitude) != nullptr) return;
  item.set(attribute::Latitude, position.latitude);
  item.set(attribute::Longitude, position.longitude);
}

// Display names for common FFmpeg codec names, and null for any other, which the caller then shows
// under FFmpeg's own name. The PCM layouts all map to "Linear PCM", so they collapse into one
// Codecs entry.
const char* codecName(const std::string& codec) {
  static const std::pair<const char*, const char*> names[] = {
      {"h264", "H.264"}, {"hevc", "HEVC"}, {"av1", "AV1"}, {"vp8", "VP8"}, {"vp9", "VP9"}, {"mpeg4", "MPEG-4 Video"},
      {"mjpeg", "Motion JPEG"}, {"prores", "Apple ProRes"}, {"aac", "AAC"}, {"mp3", "MPEG Layer 3"},
      {"alac", "Apple Lossless"}, {"ac3", "AC-3"}, {"eac3", "Enhanced AC-3"}, {"flac", "FLAC"}, {"opus", "Opus"},
      {"vorbis", "Vorbis"}, {"pcm_s16le", "Linear PCM"}, {"pcm_s16be", "Linear PCM"}, {"pcm_s24le", "Linear PCM"},
      {"pcm_s24be", "Linear PCM"}, {"pcm_f32le", "Linear PCM"}, {"amr_nb", "AMR"}, {"mov_text", "Timed Text"}};
  for (const auto& [id, name] : names) {
    if (codec == id) return name;
  }
  return nullptr;
}

void addContainer(const ContainerProbe& probe, Builder& item) {
  if (probe.durationSeconds) item.set(attribute::DurationSeconds, *probe.durationSeconds);
  if (probe.bitRate) item.set(attribute::TotalBitRate, *probe.bitRate);
  PropertyValue::Array codecs, mediaTypes;
  // Keeps first-seen order and drops duplicates, so two AAC tracks give one "AAC".
  auto addOnce = [](PropertyValue::Array& list, const std::string& text) {
    if (std::find(list.begin(), list.end(), PropertyValue(text)) == list.end()) list.emplace_back(text);
  };
  for (const auto& stream : probe.streams) {
    // Such a stream adds no codec, no media type and no size or bit rate.
    if (stream.attachedPicture) continue;  // cover art
    const char* name = codecName(stream.codec);
    addOnce(codecs, name ? name : stream.codec);
    if (stream.kind == ContainerStream::Kind::video) {
      addOnce(mediaTypes, "Video");
      // The first video stream with a bit rate supplies it. Sizes already taken from image
      // metadata take precedence over the stream's.
      if (stream.bitRate) item.setIfAbsent(attribute::VideoBitRate, *stream.bitRate);
      if (stream.width > 0 && stream.height > 0) {
        item.setIfAbsent(attribute::PixelWidth, stream.width);
        item.setIfAbsent(attribute::PixelHeight, stream.height);
        // Widened to 64 bits before multiplying, so the product cannot overflow int: 3840 by 2160
        // gives 8,294,400.
        item.setIfAbsent(attribute::PixelCount, int64_t{stream.width} * stream.height);
      }
    } else if (stream.kind == ContainerStream::Kind::audio) {
      addOnce(mediaTypes, "Sound");
      if (stream.bitRate) item.setIfAbsent(attribute::AudioBitRate, *stream.bitRate);
      if (stream.bitsPerSample > 0) item.setIfAbsent(attribute::BitsPerSample, stream.bitsPerSample);
    } else if (stream.kind == ContainerStream::Kind::subtitle) {
      addOnce(mediaTypes, "Text");
    }
  }
  // The lists are stored only when non-empty, so a probe with nothing but cover art has no Codecs.
  if (!codecs.empty()) item.set(attribute::Codecs, std::move(codecs));
  if (!mediaTypes.empty()) item.set(attribute::MediaTypes, std::move(mediaTypes));

  // A movie's recording device as ExifTool reads it: from its metadata keys before its user data
  // (©mak, ©mod).
  for (const std::string_view key : {"com.apple.quicktime.make", "make"}) {
    if (const std::string* make = tagValue(probe, key)) item.setIfAbsent(attribute::AcquisitionMake, *make);
  }
  for (const std::string_view key : {"com.apple.quicktime.model", "model"}) {
    if (const std::string* model = tagValue(probe, key)) item.setIfAbsent(attribute::AcquisitionModel, *model);
  }
  // For each name the first non-empty tag wins. An artist becomes a one-element Authors list and
  // yields to IPTC bylines already stored.
  for (const auto& [tag, value] : probe.tags) {
    if (value.empty()) continue;
    if (tag == "title") item.setIfAbsent(attribute::Title, value);
    if (tag == "album") item.setIfAbsent(attribute::Album, value);
    if (tag == "artist") item.setIfAbsent(attribute::Authors, PropertyValue::Array{value});
    if (tag == "copyright") item.setIfAbsent(attribute::Copyright, value);
  }
  // Comes after the Exif date, which it never replaces.
  if (const auto created = containerCreationDate(probe.tags)) item.setIfAbsent(attribute::ContentCreationDate, *created);
}

// A movie's position as ExifTool reads it: its 3GPP location before its metadata keys' ISO 6709
// text, and that before its user data's ©xyz.
void addMoviePosition(const ContainerProbe& probe, const std::optional<QuickTimeUserData>& data, Builder& item) {
  // The order of these three calls sets the priority, since setPosition keeps whichever position
  // comes first.
  if (data && data->location) setPosition(item, *data->location);
  if (const std::string* place = tagValue(probe, "com.apple.quicktime.location.ISO6709")) {
    // A text that does not parse is ignored, and the next source may still set a position.
    if (const auto position = positionFromISO6709(*place)) setPosition(item, *position);
  }
  if (data && data->coordinates) setPosition(item, *data->coordinates);
}

// What a movie's user data tells that FFmpeg does not: its maker atoms, which ExifTool reads last.
void addUserData(const QuickTimeUserData& data, Builder& item) {
  // Runs after addContainer, so these atoms only fill in a make or model that the container tags
  // lacked.
  if (!data.make.empty()) item.setIfAbsent(attribute::AcquisitionMake, data.make);
  if (!data.model.empty()) item.setIfAbsent(attribute::AcquisitionModel, data.model);
}

void addWaveFacts(const RiffWaveFacts& wave, Builder& item) {
  // Each fact only fills in, so a WAV creation date yields to any Exif or container date.
  if (wave.creationDate) item.setIfAbsent(attribute::ContentCreationDate, *wave.creationDate);
  if (!wave.make.empty()) item.setIfAbsent(attribute::AcquisitionMake, wave.make);
  if (!wave.model.empty()) item.setIfAbsent(attribute::AcquisitionModel, wave.model);
}

void addExtendedAttributes(const std::string& path, Builder& item) {
  // Empty or missing attributes add nothing. Both values use set and replace anything stored
  // before.
  if (auto origin = ExtendedAttributes::get(path, "user.xdg.origin.url"); origin && !origin->empty()) {
    item.set(attribute::WhereFroms, PropertyValue::Array{*origin});
  }
  if (auto comment = ExtendedAttributes::get(path, "user.xdg.comment"); comment && !comment->empty()) {
    item.set(attribute::Comment, *comment);
  }
}

}  // namespace

std::optional<DesktopSearchItem> DesktopSearchItem::create(const std::string& path) {
  const auto file = FileAttributes::read(path);
  // Anything but a regular file, or a path whose attributes cannot be read, gives no item.
  if (!file || file->type != FileAttributes::Type::regular) return std::nullopt;
  Builder item;
  // Read first but stored last; it also decides below whether the MP3 fallback runs.
  const auto contentType = contentTypeOf(path);
  if (const auto properties = copyImageProperties(path)) addImage(*properties, item);
  // The user data, movie position and WAV chunks are read only for files FFmpeg opened as
  // containers.
  if (const auto probe = probeContainer(path)) {
    const auto userData = readQuickTimeUserData(path);
    // The position goes before addContainer and the maker atoms after it; this order sets which
    // source wins.
    addMoviePosition(*probe, userData, item);
    addContainer(*probe, item);
    if (userData) addUserData(*userData, item);
    if (const auto wave = readRiffWaveFacts(path)) addWaveFacts(*wave, item);
  }
  // Runs only when no earlier source gave a duration, and only for content libmagic maps to
  // public.mp3.
  if (contentType == "public.mp3" && findProperty(item.attributes, attribute::DurationSeconds) == nullptr) {
    // A file too short for FFmpeg to know as MPEG audio (a single frame) has its length still.
    if (const auto seconds = mpegAudioDuration(path)) item.set(attribute::DurationSeconds, *seconds);
  }
  addExtendedAttributes(path, item);
  // set: libmagic's result replaces anything stored under ContentType before.
  if (contentType) item.set(attribute::ContentType, *contentType);
  item.set(attribute::ContentModificationDate, file->modificationDate);
  // Birth time is the last resort for ContentCreationDate. When the file system reports none, the
  // attribute stays absent if no other source gave one.
  if (file->creationDate) item.setIfAbsent(attribute::ContentCreationDate, *file->creationDate);
  // Moves the built dictionary out; item is not used afterwards.
  return DesktopSearchItem(std::move(item.attributes));
}

std::optional<PropertyValue> DesktopSearchItem::copyAttribute(std::string_view name) const {
  const PropertyValue* value = findProperty(attributes_, name);
  if (value == nullptr) return std::nullopt;
  // Returned by value, so a caller's changes do not reach the item's stored attributes.
  return *value;
}

}  // namespace pellora::platform
