/*
 * Maps the four location keys to their IPTC byte limit and XMP key, and recovers a value cut at
 * that limit from its XMP copy: heldWhole returns the copy only when cutting it with cutToLimit
 * gives the shown value.
 */
#include "views/editors/IPTCLimit.h"

#include "views/editors/LocationFieldText.h"

namespace pellora::iptcLimit {

std::optional<Field> fieldOf(std::string_view key) {
  if (key == "City") return Field{"XMPCity", 32};
  if (key == "Province-State") return Field{"XMPState", 32};
  if (key == "Sub-location") return Field{"XMPLocation", 32};
  if (key == "Country") return Field{"XMPCountry", 64};
  return std::nullopt;
}

std::string cutToLimit(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  // E.g. limit 32 and a 3-byte character at bytes 31 to 33: text[32] is a continuation byte, so
  // end backs off to 31 and 31 bytes are kept.
  std::size_t end = limit;
  // Back off the continuation bytes of a character the limit falls inside.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

bool mayBeCut(const Field& field, std::string_view shown) { return shown.size() + 3 >= field.byteLimit; }

std::string heldWhole(const Field& field, const std::string& shown, const std::optional<std::string>& xmpCopy) {
  if (!mayBeCut(field, shown) || !xmpCopy || xmpCopy->size() <= field.byteLimit) return shown;
  using locationFieldText::oneLine;
  return oneLine(cutToLimit(*xmpCopy, field.byteLimit)) == oneLine(shown) ? oneLine(*xmpCopy) : shown;
}

}  // namespace pellora::iptcLimit
