#pragma once
// Reads the desktop-search attributes of one file and stores a fixed selection of them under the
// spotlight source: texts, lists of texts (joined), numbers (as text; the duration also as a
// human-readable text) and dates. Every file is read; there is no extension filter.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/MetadataStorage.h"
#include "platform/core/Date.h"
#include "platform/core/NumberFormatter.h"
#include "platform/media/DesktopSearchItem.h"

namespace pellora {

class SpotlightHelper {
 public:
  // A coordinate is kept in the form its editors show ("+35.676200").
  enum class RoundingPolicy { roundToOneDecimal, dontRound, coordinate };
  struct Attribute {
    std::string storedKey;
    std::string_view attribute;  // a name of platform/media/DesktopSearchAttributes.h
  };
  struct NumericAttribute {
    std::string storedKey;
    std::string_view attribute;
    RoundingPolicy rounding;
  };
  using ItemSource = std::function<std::optional<platform::DesktopSearchItem>(const std::string& path)>;

  static SpotlightHelper& shared();

  // A reader over another store and item source (tests use fakes).
  SpotlightHelper(MetadataStorage& storage, ItemSource createItem);

  // With a generation, stores only while the file is still at it (see MetadataStorage::generation).
  void retrieveAndStoreAllTagsFor(const std::string& path) const;
  void retrieveAndStoreAllTagsFor(const std::string& path, std::uint64_t generation) const;
  // The content creation date; the distant past when there is none.
  platform::Date getContentCreateDate(const std::string& path) const;
  std::optional<std::string> getItemCopyright(const std::string& path) const;

  // "." before at most one fraction digit, "," between groups when grouping.
  platform::NumberFormatter singleDigitNumberFormatter;
  const std::vector<Attribute> allStringValues;
  const std::vector<Attribute> allStringArrayValues;
  const std::vector<NumericAttribute> allNumericValues;
  const std::vector<Attribute> allDateValues;

 private:
  void storeNumber(const std::string& path, std::uint64_t generation, const NumericAttribute& entry,
                   const platform::PropertyNumber& number) const;
  // A whole number's digits, else the number rounded as its entry asks.
  std::string numberText(const NumericAttribute& entry, const platform::PropertyNumber& number) const;
  void store(const std::string& path, std::uint64_t generation, const std::string& key, const std::string& text) const;

  MetadataStorage& storage_;
  ItemSource createItem_;
};

}  // namespace pellora
