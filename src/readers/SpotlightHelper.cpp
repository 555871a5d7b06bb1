/*
 * Copies a fixed selection of desktop-search attributes of one file into the metadata store under
 * the spotlight source, through four tables built once into the helper's constant members. Each
 * read asks the injected item source for one item, then walks the tables in order: texts, lists of
 * texts, numbers, dates. An attribute that is missing or of an unexpected kind is skipped, never
 * stored empty. Every write carries a generation, so the store keeps only what was read while the
 * file stayed at it. Numbers become text through numberText, whose rounding each numeric entry
 * chooses.
 */
#include "readers/SpotlightHelper.h"

#include <charconv>
#include <cmath>

#include "catalogue/CoordinateText.h"
#include "platform/media/DesktopSearchAttributes.h"
#include "toolkit/text/TextExtensions.h"

namespace pellora {
namespace {

namespace attribute = platform::desktopSearchAttribute;
using Policy = SpotlightHelper::RoundingPolicy;

// Attributes kept exactly as read; the first of each pair is the key in the store, the second the
// attribute asked of the item.
std::vector<SpotlightHelper::Attribute> stringValues() {
  return {{"copyright", attribute::Copyright},
          {"title", attribute::Title},
          {"comment", attribute::Comment},
          {"version", attribute::Version},
          {"colorspace", attribute::ColorSpace},
          {"make", attribute::AcquisitionMake},
          {"model", attribute::AcquisitionModel},
          {"colorprofilename", attribute::ProfileName},
          {"lensmodel", attribute::LensModel},
          {"headline", attribute::Headline},
          {"album", attribute::Album},
          {"editorialInstructions", attribute::Instructions},
          {"city", attribute::City},
          {"stateorprovince", attribute::StateOrProvince},
          {"country", attribute::Country},
          {"namedlocation", attribute::NamedLocation},
          {"gpstrack", attribute::GPSTrack},
          {"exifgpsversion", attribute::EXIFGPSVersion},
          {"exifversion", attribute::EXIFVersion},
          {"contenttype", attribute::ContentType},
          {"timestamp", attribute::Timestamp}};
}

// Lists stored as one text joined by asCommaSeparatedString, and only when every element is a
// text.
std::vector<SpotlightHelper::Attribute> stringArrayValues() {
  return {{"keywords", attribute::Keywords},   {"authors", attribute::Authors},
          {"participants", attribute::Participants}, {"editors", attribute::Editors},
          {"codecs", attribute::Codecs},       {"wherefroms", attribute::WhereFroms},
          {"mediatypes", attribute::MediaTypes}, {"layernames", attribute::LayerNames}};
}

// Only the duration is rounded, to one decimal, and only longitude and latitude take the
// coordinate form; every other entry keeps its value as read.
std::vector<SpotlightHelper::NumericAttribute> numericValues() {
  return {{"pixelheight", attribute::PixelHeight, Policy::dontRound},
          {"pixelwidth", attribute::PixelWidth, Policy::dontRound},
          {"pixelcount", attribute::PixelCount, Policy::dontRound},
          {"imagedirection", attribute::ImageDirection, Policy::dontRound},
          {"longitude", attribute::Longitude, Policy::coordinate},
          {"latitude", attribute::Latitude, Policy::coordinate},
          {"altitude", attribute::Altitude, Policy::dontRound},
          {"speed", attribute::Speed, Policy::dontRound},
          {"exposureprogram", attribute::ExposureProgram, Policy::dontRound},
          {"fnumber", attribute::FNumber, Policy::dontRound},
          {"duration", attribute::DurationSeconds, Policy::roundToOneDecimal},
          {"isospeed", attribute::ISOSpeed, Policy::dontRound},
          {"focallength", attribute::FocalLength, Policy::dontRound},
          {"aperature", attribute::Aperture, Policy::dontRound},
          {"bitspersample", attribute::BitsPerSample, Policy::dontRound},
          {"exposuretimeseconds", attribute::ExposureTimeSeconds, Policy::dontRound},
          {"resolutionwidthdpi", attribute::ResolutionWidthDPI, Policy::dontRound},
          {"resolutionheightdpi", attribute::ResolutionHeightDPI, Policy::dontRound},
          {"totalbitrate", attribute::TotalBitRate, Policy::dontRound},
          {"videobitrate", attribute::VideoBitRate, Policy::dontRound},
          {"audiobitrate", attribute::AudioBitRate, Policy::dontRound}};
}

// Each entry accepts one date or a list of dates, of which the first is kept (see dateOf).
std::vector<SpotlightHelper::Attribute> dateValues() {
  return {{"contentmodificationdate", attribute::ContentModificationDate},
          {"contentcreationdate", attribute::ContentCreationDate},
          {"dateadded", attribute::DateAdded},
          {"downloadDate", attribute::DownloadedDate}};
}

// The texts of a list that holds only texts; none for anything else.
std::optional<std::vector<std::string>> stringsOf(const platform::PropertyValue& value) {
  // A single text is not a list here, so it yields none and nothing is stored.
  if (!value.array()) return std::nullopt;
  std::vector<std::string> strings;
  for (const auto& element : *value.array()) {
    // One element that is not a text rejects the whole list, so a mixed list stores nothing at
    // all.
    if (!element.string()) return std::nullopt;
    strings.push_back(*element.string());
  }
  // An empty list comes back empty, and the caller skips it.
  return strings;
}

// The number a stored text reads (plain digits with "." before the fraction), whatever the locale.
std::optional<double> shownValue(const std::string& text) {
  double value = 0;
  // from_chars ignores the locale and reads "." as the decimal point, the separator the formatter
  // is set to write.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be read: "0.0" gives 0, but "1,234.5" stops at the comma and gives none.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A date, or the first of a list of dates.
std::optional<platform::Date> dateOf(const platform::PropertyValue& value) {
  if (value.date()) return *value.date();
  // An empty list gives no date, since there is no first one.
  if (!value.array() || value.array()->empty()) return std::nullopt;
  for (const auto& element : *value.array()) {
    // Every element must be a date before the first is trusted; one other value rejects the list.
    if (!element.date()) return std::nullopt;
  }
  return *value.array()->front().date();
}

}  // namespace

SpotlightHelper& SpotlightHelper::shared() {
  // Kept to the end: reads may run while the program exits.
  static auto* helper = new SpotlightHelper(MetadataStorage::shared(), &platform::DesktopSearchItem::create);
  return *helper;
}

// The tables are built once per helper and stay constant, so every read walks the same entries in
// the same order.
SpotlightHelper::SpotlightHelper(MetadataStorage& storage, ItemSource createItem)
    : allStringValues(stringValues()),
      allStringArrayValues(stringArrayValues()),
      allNumericValues(numericValues()),
      allDateValues(dateValues()),
      storage_(storage),
      createItem_(std::move(createItem)) {
  // Fixed separators make the rounded text independent of the user's locale, which shownValue
  // relies on when it reads that text back.
  singleDigitNumberFormatter.setDecimalSeparator(".");
  singleDigitNumberFormatter.setGroupingSeparator(",");
  singleDigitNumberFormatter.setMaximumFractionDigits(1);
}

void SpotlightHelper::retrieveAndStoreAllTagsFor(const std::string& path) const {
  // The generation is taken when the call starts, so a file that changes while its attributes are
  // read keeps none of them.
  retrieveAndStoreAllTagsFor(path, storage_.generation(path));
}

void SpotlightHelper::store(const std::string& path, std::uint64_t generation, const std::string& key,
                            const std::string& text) const {
  // Every text this helper writes goes through here, under the spotlight source.
  storage_.storeStringIfCurrent(generation, path, MetadataSource::spotlight, key, text);
}

void SpotlightHelper::retrieveAndStoreAllTagsFor(const std::string& path, std::uint64_t generation) const {
  const auto item = createItem_(path);
  // A path the item source cannot open stores nothing and reports nothing.
  if (!item) return;
  for (const auto& entry : allStringValues) {
    const auto value = item->copyAttribute(entry.attribute);
    // An empty text is skipped, so an existing value is never replaced by an empty one.
    if (value && value->string() && !value->string()->empty()) {
      store(path, generation, entry.storedKey, *value->string());
    }
  }
  for (const auto& entry : allStringArrayValues) {
    const auto value = item->copyAttribute(entry.attribute);
    if (!value) continue;
    if (const auto strings = stringsOf(*value); strings && !strings->empty()) {
      // For example ["a", "b"] is stored as one text under the list's key.
      store(path, generation, entry.storedKey, asCommaSeparatedString(*strings));
    }
  }
  for (const auto& entry : allNumericValues) {
    const auto value = item->copyAttribute(entry.attribute);
    // Only a numeric value counts; a number that arrives as text is skipped.
    if (value && value->number()) storeNumber(path, generation, entry, *value->number());
  }
  for (const auto& entry : allDateValues) {
    const auto value = item->copyAttribute(entry.attribute);
    if (!value) continue;
    if (const auto date = dateOf(*value)) {
      // Dates are stored as dates, not turned into text.
      storage_.storeDateIfCurrent(generation, path, MetadataSource::spotlight, entry.storedKey, *date);
    }
  }
}

void SpotlightHelper::storeNumber(const std::string& path, std::uint64_t generation, const NumericAttribute& entry,
                                  const platform::PropertyNumber& number) const {
  const std::string text = numberText(entry, number);
  store(path, generation, entry.storedKey, text);
  // The readable duration is chosen by stored key, so the extra text follows the "duration" key,
  // not the attribute.
  if (entry.storedKey == "duration") {
    // Every duration has its readable text, a whole number of seconds too, made of the length as
    // read: 119.99 seconds are "1 minute 59 seconds" beside the rounded "120".
    store(path, generation, "human_readable_duration", formatAsDaysAndHoursAndMinutes(number.doubleValue()));
  }
}

std::string SpotlightHelper::numberText(const NumericAttribute& entry, const platform::PropertyNumber& number) const {
  // Checked before the whole-number case, so a whole coordinate such as 35 still takes the
  // coordinate form.
  if (entry.rounding == RoundingPolicy::coordinate) return normalizedCoordinateText(number.doubleValue());
  // Any exact integer keeps all its digits whatever the policy: a duration of 120 is "120", not a
  // rounded text.
  if (const auto whole = number.exactInteger()) return std::to_string(*whole);
  const double value = number.doubleValue();
  if (entry.rounding == RoundingPolicy::roundToOneDecimal) {
    // At most one fraction digit: 12.345 gives "12.3".
    const std::string rounded = singleDigitNumberFormatter.string(value);
    // A length too short for one decimal keeps a second, as ExifTool prints it: 0.028 reads 0.03,
    // never a length of 0.
    if (shownValue(rounded) == 0.0 && value != 0) return platform::shortestText(std::round(value * 100) / 100);
    // Should the formatter give nothing, the unrounded value below is used instead.
    if (!rounded.empty()) return rounded;
  }
  // Values that are not rounded, and any fallback, are written as platform::shortestText gives
  // them.
  return platform::shortestText(value);
}

platform::Date SpotlightHelper::getContentCreateDate(const std::string& path) const {
  const auto item = createItem_(path);
  // No item gives the distant past, so callers always receive a date they can compare.
  if (!item) return platform::Date::distantPast();
  const auto value = item->copyAttribute(attribute::ContentCreationDate);
  // Unlike a stored date, only a single date counts here; a list of dates also gives the distant
  // past.
  return value && value->date() ? *value->date() : platform::Date::distantPast();
}

std::optional<std::string> SpotlightHelper::getItemCopyright(const std::string& path) const {
  const auto item = createItem_(path);
  if (!item) return std::nullopt;
  const auto value = item->copyAttribute(attribute::Copyright);
  if (value && value->string()) return *value->string();
  return std::nullopt;
}

}  // namespace pellora
