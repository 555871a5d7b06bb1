/*
 * Reads one file's image properties through the injected source and stores the values that five
 * models select. retrieveAndStoreAllTagsFor filters by lower-cased extension, copies the
 * properties, and runs the top-level model on the whole dictionary. It then runs each of the four
 * nested models on its sub-dictionary, when that is present. extract walks one model: date entries
 * are parsed with a fixed-pattern formatter and stored as dates, and every other entry is stored
 * as text. Each store depends on the generation taken when the read began, so a file forgotten
 * meanwhile keeps nothing from this read.
 */
#include "readers/ImageIOHelper.h"

#include <algorithm>

#include "platform/core/PathText.h"
#include "platform/media/ImageProperties.h"
#include "platform/media/ImagePropertyKeys.h"
#include "readers/ImageIOExtractionModels.h"
#include "toolkit/text/TextExtensions.h"

namespace pellora {
namespace {

std::string lowerCased(std::string text) {
  // The cast through unsigned char keeps tolower defined for bytes above 127; only single-byte
  // case mapping happens, so "JPG" becomes "jpg".
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The platform's image types, and audiobooks, which pass the extension test too.
std::vector<std::string> defaultFileTypes() {
  std::vector<std::string> types;
  for (const auto& type : platform::imageFileTypes()) types.push_back(lowerCased(type));
  types.push_back("m4b");
  return types;
}

// The stored text of a value that is not a date: a number's text, a string as it is, a list of
// strings joined; nothing for any other kind.
std::optional<std::string> storedText(const platform::PropertyValue& value) {
  // A string list {"a", "b"} is stored joined by commas; a list holding any non-string element
  // gives nothing at all, not a partial join.
  if (const auto* number = value.number()) return number->description();
  if (const auto* string = value.string()) return *string;
  if (const auto* array = value.array()) {
    std::vector<std::string> strings;
    for (const auto& element : *array) {
      if (!element.string()) return std::nullopt;
      strings.push_back(*element.string());
    }
    return asCommaSeparatedString(strings);
  }
  return std::nullopt;
}

}  // namespace

ImageIOHelper& ImageIOHelper::shared() {
  // Kept to the end: reads may run while the program exits.
  static auto* helper = new ImageIOHelper(MetadataStorage::shared(), &platform::copyImageProperties, defaultFileTypes());
  return *helper;
}

ImageIOHelper::ImageIOHelper(MetadataStorage& storage, PropertiesSource copyProperties,
                             std::vector<std::string> fileTypes)
    : imageMetadataExtractionModel(imageio::imageModel()),
      gpsMetadataExtractionModel(imageio::gpsModel()),
      iptcMetadataExtractionModel(imageio::iptcModel()),
      tiffMetadataExtractionModel(imageio::tiffModel()),
      exifMetadataExtractionModel(imageio::exifModel()),
      supportedFileTypes(std::move(fileTypes)),
      storage_(storage),
      copyProperties_(std::move(copyProperties)),
      iso8601DateParser(platform::DateFormatter::withPattern("yyyy:MM:dd HH:mm:ss", "en_US")) {}

void ImageIOHelper::retrieveAndStoreAllTagsFor(const std::string& path) const {
  // The generation is taken here, before anything is read, so stores made after a later withdrawal
  // miss it.
  retrieveAndStoreAllTagsFor(path, storage_.generation(path));
}

void ImageIOHelper::retrieveAndStoreAllTagsFor(const std::string& path, std::uint64_t generation) const {
  const std::string extension = lowerCased(platform::pathExtension(path));
  // The test is an exact match against the list, so "Photo.JPG" matches "jpg".
  if (std::find(supportedFileTypes.begin(), supportedFileTypes.end(), extension) == supportedFileTypes.end()) return;
  const auto properties = copyProperties_(path);
  if (!properties) return;
  // The top-level model reads the outer dictionary itself; the nested dictionaries follow.
  extract(path, generation, *properties, imageMetadataExtractionModel);
  namespace ip = platform::imageProperty;
  const std::pair<std::string_view, const ExtractionModel*> dictionaries[] = {
      {ip::ExifDictionary, &exifMetadataExtractionModel},
      {ip::IPTCDictionary, &iptcMetadataExtractionModel},
      {ip::GPSDictionary, &gpsMetadataExtractionModel},
      {ip::TIFFDictionary, &tiffMetadataExtractionModel},
  };
  for (const auto& [key, model] : dictionaries) {
    const platform::PropertyValue* value = platform::findProperty(*properties, key);
    // A missing key, or one holding a value that is not a dictionary, skips only that model.
    if (value && value->dictionary()) extract(path, generation, *value->dictionary(), *model);
  }
}

void ImageIOHelper::extract(const std::string& path, const platform::PropertyDictionary& fromDic,
                            const ExtractionModel& withInstructions) const {
  extract(path, storage_.generation(path), fromDic, withInstructions);
}

void ImageIOHelper::extract(const std::string& path, std::uint64_t generation,
                            const platform::PropertyDictionary& fromDic, const ExtractionModel& withInstructions) const {
  for (const auto& entry : withInstructions) {
    const platform::PropertyValue* value = platform::findProperty(fromDic, entry.property);
    if (value == nullptr) continue;
    // Only date entries are handled apart; integer, decimal and string entries all go through
    // storedText, so a number is stored as its description text.
    if (entry.transformation == Transformation::date) {
      // A date property holding a non-string, or a string the pattern rejects, stores nothing.
      if (!value->string()) continue;
      if (const auto date = iso8601DateParser.date(*value->string())) {
        storage_.storeDateIfCurrent(generation, path, MetadataSource::imageIO, entry.storedKey, *date);
      }
      continue;
    }
    if (const auto text = storedText(*value)) {
      storage_.storeStringIfCurrent(generation, path, MetadataSource::imageIO, entry.storedKey, *text);
    }
  }
}

}  // namespace pellora
