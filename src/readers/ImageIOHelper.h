#pragma once
// Reads the image properties of one file and stores a fixed selection of them under the imageIO
// source: five extraction models, one per properties dictionary, name the stored key of each
// property and how its value becomes a stored value.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/MetadataStorage.h"
#include "platform/core/DateFormatter.h"
#include "platform/media/PropertyValue.h"

namespace pellora {

class ImageIOHelper {
 public:
  enum class Transformation { date, integer, decimal, string };
  struct Extraction {
    std::string_view property;  // a key of platform/media/ImagePropertyKeys.h
    std::string_view storedKey;
    Transformation transformation;
  };
  using ExtractionModel = std::vector<Extraction>;
  using PropertiesSource = std::function<std::optional<platform::PropertyDictionary>(const std::string& path)>;

  static ImageIOHelper& shared();

  // A reader over another store, properties source and list of extensions (tests use fakes).
  ImageIOHelper(MetadataStorage& storage, PropertiesSource copyProperties, std::vector<std::string> fileTypes);

  // Reads the file's first image's properties and stores what the models select; a file whose
  // extension is not among supportedFileTypes, or without properties, stores nothing. With a
  // generation, stores only while the file is still at it (see MetadataStorage::generation).
  void retrieveAndStoreAllTagsFor(const std::string& path) const;
  void retrieveAndStoreAllTagsFor(const std::string& path, std::uint64_t generation) const;

  // Stores the values that one model selects from one properties dictionary.
  void extract(const std::string& path, const platform::PropertyDictionary& fromDic,
               const ExtractionModel& withInstructions) const;
  void extract(const std::string& path, std::uint64_t generation, const platform::PropertyDictionary& fromDic,
               const ExtractionModel& withInstructions) const;

  const ExtractionModel imageMetadataExtractionModel;
  const ExtractionModel gpsMetadataExtractionModel;
  const ExtractionModel iptcMetadataExtractionModel;
  const ExtractionModel tiffMetadataExtractionModel;
  const ExtractionModel exifMetadataExtractionModel;
  const std::vector<std::string> supportedFileTypes;

 private:
  MetadataStorage& storage_;
  PropertiesSource copyProperties_;
  // Reads "yyyy:MM:dd HH:mm:ss" in the current time zone, whatever the field's old name said.
  platform::DateFormatter iso8601DateParser;
};

}  // namespace pellora
