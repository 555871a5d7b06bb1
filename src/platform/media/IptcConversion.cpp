// IPTC values: texts, lists of texts for repeatable datasets, dates and times in their IIM form.
// A dataset the file lacks is taken from its XMP counterpart, as the IPTC Core schema maps them.
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/media/ExivConversion.h"
#include "platform/media/ImagePropertyKeys.h"

namespace pellora::platform::exiv {
namespace {

// Dates come out as CCYYMMDD and times as HHMMSS followed by a signed HHMM zone, with each field
// taken modulo its width so the text always fits the buffer. Any other value uses exiv2's own
// text. For example, 14:05:09 with tzHour -5 and tzMinute 0 gives "140509-0500".
std::string iimText(const Exiv2::Iptcdatum& datum) {
  if (const auto* date = dynamic_cast<const Exiv2::DateValue*>(&datum.value())) {
    const auto& d = date->getDate();
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", d.year % 10000, d.month % 100, d.day % 100);
    return text;
  }
  if (const auto* time = dynamic_cast<const Exiv2::TimeValue*>(&datum.value())) {
    const auto& t = time->getTime();
    char text[24];
    // A zone of minus thirty minutes has tzHour 0 and tzMinute -30, so either field can carry the
    // sign. abs keeps the digits unsigned, which gives "-0030".
    const bool negative = t.tzHour < 0 || t.tzMinute < 0;
    std::snprintf(text, sizeof text, "%02d%02d%02d%c%02d%02d", t.hour % 100, t.minute % 100, t.second % 100,
                  negative ? '-' : '+', std::abs(t.tzHour) % 100, std::abs(t.tzMinute) % 100);
    return text;
  }
  return datum.toString();
}

// One mapping row: the IIM key it fills, the XMP key it reads, and whether the value is kept as a
// list of texts.
struct XmpCounterpart {
  std::string_view iptcKey;
  const char* xmpKey;
  bool list;
};

// IIM datasets and XMP properties that hold the same field.
constexpr XmpCounterpart xmpCounterparts[] = {
    {imageProperty::IPTCObjectName, "Xmp.dc.title", false},
    {imageProperty::IPTCKeywords, "Xmp.dc.subject", true},
    {imageProperty::IPTCByline, "Xmp.dc.creator", true},
    {imageProperty::IPTCCaptionAbstract, "Xmp.dc.description", false},
    {imageProperty::IPTCCopyrightNotice, "Xmp.dc.rights", false},
    {imageProperty::IPTCCity, "Xmp.photoshop.City", false},
    {imageProperty::IPTCProvinceState, "Xmp.photoshop.State", false},
    {imageProperty::IPTCCountryPrimaryLocationName, "Xmp.photoshop.Country", false},
    {imageProperty::IPTCCountryPrimaryLocationCode, "Xmp.iptc.CountryCode", false},
    {imageProperty::IPTCSubLocation, "Xmp.iptc.Location", false},
    {imageProperty::IPTCHeadline, "Xmp.photoshop.Headline", false},
    {imageProperty::IPTCCredit, "Xmp.photoshop.Credit", false},
    {imageProperty::IPTCSource, "Xmp.photoshop.Source", false},
    {imageProperty::IPTCSpecialInstructions, "Xmp.photoshop.Instructions", false},
    {imageProperty::IPTCBylineTitle, "Xmp.photoshop.AuthorsPosition", false},
    {imageProperty::IPTCWriterEditor, "Xmp.photoshop.CaptionWriter", false},
    {imageProperty::IPTCOriginalTransmissionReference, "Xmp.photoshop.TransmissionReference", false},
    {imageProperty::IPTCRightsUsageTerms, "Xmp.xmpRights.UsageTerms", false},
    {imageProperty::IPTCScene, "Xmp.iptc.Scene", true},
};

// The default-language text of a language alternative, else its first text.
std::string languageDefault(const Exiv2::LangAltValue& value) {
  // The x-default entry is preferred. An empty alternative gives an empty text, which xmpValue
  // still returns as a value.
  const auto found = value.value_.find("x-default");
  if (found != value.value_.end()) return found->second;
  return value.value_.empty() ? std::string() : value.value_.begin()->second;
}

// Shapes an XMP value like its IIM counterpart. A language alternative gives its default text. An
// array gives all its texts when list is set, else its first one. Any other value gives its text,
// wrapped in a one-element list when list is set.
std::optional<PropertyValue> xmpValue(const Exiv2::Xmpdatum& datum, bool list) {
  if (const auto* alternative = dynamic_cast<const Exiv2::LangAltValue*>(&datum.value())) {
    return PropertyValue(languageDefault(*alternative));
  }
  if (const auto* array = dynamic_cast<const Exiv2::XmpArrayValue*>(&datum.value())) {
    PropertyValue::Array texts;
    for (long i = 0; i < array->count(); ++i) texts.emplace_back(array->toString(i));
    // An empty bag or sequence gives none, so the key stays absent instead of holding an empty
    // list.
    if (texts.empty()) return std::nullopt;
    if (list) return PropertyValue(std::move(texts));
    return texts.front();
  }
  if (list) return PropertyValue(PropertyValue::Array{datum.toString()});
  return PropertyValue(datum.toString());
}

void addFromXmp(const Exiv2::XmpData& xmp, PropertyDictionary& dictionary) {
  for (const auto& counterpart : xmpCounterparts) {
    // Datasets read from the IIM block take precedence: XMP only fills keys that are still
    // missing.
    if (dictionary.find(counterpart.iptcKey) != dictionary.end()) continue;
    const auto datum = xmp.findKey(Exiv2::XmpKey(counterpart.xmpKey));
    if (datum == xmp.end()) continue;
    if (auto value = xmpValue(*datum, counterpart.list)) {
      dictionary.insert_or_assign(std::string(counterpart.iptcKey), std::move(*value));
    }
  }
  // The rating is taken only when its whole text is a decimal integer. "3" gives 3, while "3.5"
  // gives nothing because end stops at the dot. The empty check is needed because strtol on ""
  // leaves end at the terminator.
  const auto rating = xmp.findKey(Exiv2::XmpKey("Xmp.xmp.Rating"));
  if (rating != xmp.end() && dictionary.find(imageProperty::IPTCStarRating) == dictionary.end()) {
    char* end = nullptr;
    const std::string text = rating->toString();
    const long stars = std::strtol(text.c_str(), &end, 10);
    if (!text.empty() && *end == '\0') dictionary.insert_or_assign(std::string(imageProperty::IPTCStarRating), static_cast<int64_t>(stars));
  }
}

}  // namespace

// Builds the IPTC dictionary from the IIM data, then fills its gaps from XMP, and adds it to
// properties under the IPTC dictionary key.
void addIptcDictionary(const Exiv2::IptcData& iptc, const Exiv2::XmpData& xmp, PropertyDictionary& properties) {
  PropertyDictionary dictionary;
  std::map<std::string, PropertyValue::Array> lists;
  for (const auto& datum : iptc) {
    // Only application record 2 datasets are used; envelope datasets are skipped.
    if (datum.record() != Exiv2::IptcDataSets::application2) continue;
    try {
      // Repeatable datasets such as keywords collect in file order and are stored as whole lists
      // after the loop. A non-repeatable dataset seen twice keeps its last value.
      if (Exiv2::IptcDataSets::dataSetRepeatable(datum.tag(), datum.record())) {
        lists[datum.tagName()].emplace_back(iimText(datum));
      } else {
        dictionary.insert_or_assign(datum.tagName(), PropertyValue(iimText(datum)));
      }
    } catch (const std::exception&) {
      // A dataset exiv2 cannot convert is left out.
    }
  }
  for (auto& [name, texts] : lists) dictionary.insert_or_assign(name, PropertyValue(std::move(texts)));
  // This runs after the IIM datasets are stored, so addFromXmp sees them and leaves them in place.
  try {
    addFromXmp(xmp, dictionary);
  } catch (const std::exception&) {
    // Unreadable XMP adds nothing.
  }
  // The dictionary is added only when it has at least one entry, so a file with neither IIM data
  // nor mapped XMP gets no IPTC key.
  if (!dictionary.empty()) properties.insert_or_assign(std::string(imageProperty::IPTCDictionary), std::move(dictionary));
}

}  // namespace pellora::platform::exiv
