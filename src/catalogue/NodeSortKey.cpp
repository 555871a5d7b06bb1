#include "catalogue/NodeSortKey.h"

#include "catalogue/Node.h"
#include "platform/core/UnicodeText.h"

namespace pellora {
namespace {
SortMode ascendingOf(SortMode mode) { return static_cast<SortMode>(rawValue(mode) & ~std::int64_t{1}); }

// The metadata key of an order that reads a stored value.
const char* metadataKey(SortMode mode) {
  switch (ascendingOf(mode)) {
    case SortMode::fileCreationDateAscending: return "creation_date";
    case SortMode::fileModificationDateAscending: return "modification_date";
    case SortMode::contentCreationDateAscending: return "contentcreationdate";
    case SortMode::sizeAscending: return "size";
    case SortMode::cityAscending: return "City";
    case SortMode::countryAscending: return "Country";
    case SortMode::subLocationAscending: return "Sub-location";
    case SortMode::provinceAscending: return "Province-State";
    default: return "";
  }
}

bool isLocation(SortMode mode) { return rawValue(ascendingOf(mode)) >= rawValue(SortMode::cityAscending); }

// A display value as a text that orders as the display values do: absent, then waiting, then
// present values by their text (bytewise, letter case counting).
std::string orderedText(const DisplayStringWrapper& value) {
  if (const auto* text = value.text()) return '\x02' + *text;
  return value.isWaiting() ? std::string(1, '\x01') : std::string();
}

template <class Key>
NodeComparisonResult compareKeys(const Key& a, const Key& b, bool largerFirst) {
  const bool aFirst = largerFirst ? b < a : a < b;
  const bool bFirst = largerFirst ? a < b : b < a;
  if (aFirst) return NodeComparisonResult::aBeforeB;
  return bFirst ? NodeComparisonResult::bBeforeA : NodeComparisonResult::same;
}
}  // namespace

NodeSortKey::Kind NodeSortKey::kind(SortMode mode) {
  switch (ascendingOf(mode)) {
    case SortMode::fileCreationDateAscending:
    case SortMode::fileModificationDateAscending:
    case SortMode::contentCreationDateAscending: return Kind::date;
    case SortMode::sizeAscending: return Kind::size;
    default: return Kind::text;
  }
}

bool NodeSortKey::largerFirst(SortMode mode) {
  const bool ascendingLargerFirst = kind(mode) == Kind::date || isLocation(mode);
  return ascendingLargerFirst != isDescending(mode);
}

bool NodeSortKey::sameKey(SortMode a, SortMode b) {
  // Name and sequence, and path and sequence, both compare the smart name.
  const auto keyOf = [](SortMode mode) {
    const SortMode ascending = ascendingOf(mode);
    return ascending == SortMode::pathAndSequenceAscending ? SortMode::nameAndSequenceAscending : ascending;
  };
  return keyOf(a) == keyOf(b);
}

std::string NodeSortKey::textKey(Node& node, SortMode mode) {
  switch (ascendingOf(mode)) {
    case SortMode::nameAndSequenceAscending:
    case SortMode::pathAndSequenceAscending: return platform::caseInsensitiveSortKey(node.smartName);
    case SortMode::nameAscending: return platform::caseInsensitiveSortKey(node.name);
    case SortMode::absolutePathAscending: return platform::caseInsensitiveSortKey(node.absolutePath);
    default:
      // What the order compares is the value as shown, once the file's source has been read.
      return orderedText(node.getDisplayStringSync(metadataKey(mode)));
  }
}

platform::Date NodeSortKey::dateKey(Node& node, SortMode mode) { return node.getDateValueSync(metadataKey(mode)); }

std::int64_t NodeSortKey::sizeKey(Node& node, SortMode mode) { return node.getIntValueSync(metadataKey(mode)); }

NodeComparisonResult NodeSortKey::compare(Node& a, Node& b, SortMode mode) {
  switch (kind(mode)) {
    case Kind::date: return compareKeys(dateKey(a, mode), dateKey(b, mode), largerFirst(mode));
    case Kind::size: return compareKeys(sizeKey(a, mode), sizeKey(b, mode), largerFirst(mode));
    case Kind::text: break;
  }
  return compareKeys(textKey(a, mode), textKey(b, mode), largerFirst(mode));
}

}  // namespace pellora
