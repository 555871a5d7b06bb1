/*
 * Fills a location cell with two strings: the column key's stored value and, for the four mapped
 * location columns, the value proposed under the mapped key. It then draws them as two
 * tail-truncated lines in the halves of the inset area. A key still being read registers the cell
 * with its node, so the node's later update runs configureCell again.
 */
#include "views/tables/DualLinePreviewTableCellView.h"

#include "location/DecimalText.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/ui/Appearance.h"

namespace pellora {

using namespace platform;

const std::map<std::string, std::string, std::less<>>& DualLinePreviewTableCellView::keyToProposedValueKeyMapping() {
  static const std::map<std::string, std::string, std::less<>> mapping{{"Sub-location", "computedSublocation"},
                                                                       {"City", "computedCity"},
                                                                       {"Province-State", "GeolocationRegion"},
                                                                       {"Country", "GeolocationCountry"}};
  return mapping;
}

std::string DualLinePreviewTableCellView::shownValue(const std::string& key) {
  const auto value = node->getDisplayString(key);
  // Text wins. A value with text is shown even if it also reports waiting, and only a textless
  // waiting value registers the cell.
  if (const auto* text = value.text()) return shownMetadataText(key, *text);
  if (value.isWaiting()) {
    observe(key);
    return localized("waiting…", "table cell label");
  }
  return localized("n/a", "table cell label");
}

void DualLinePreviewTableCellView::configureCell() {
  if (!valueKey || !node) return;
  nameString = shownValue(*valueKey);
  const auto& mapping = keyToProposedValueKeyMapping();
  const auto proposed = mapping.find(*valueKey);
  // A key absent from the mapping leaves the second line empty, and drawLine draws nothing for
  // empty text.
  proposedString = proposed != mapping.end() ? shownValue(proposed->second) : std::string();
  setAccessibilityLabel(nameString + "\n" + proposedString);
  setNeedsDisplay(true);
}

void DualLinePreviewTableCellView::draw(const Rect& dirtyRect) {
  BasePreviewTableCellView::draw(dirtyRect);
  const Rect inset = insetBounds();
  // Each line gets half the inset height. A 44-point cell with 4-point vertical insets leaves 36
  // points, so 18 per line.
  const double half = inset.height() / 2;
  // Unflipped: the stored value in the upper half, the proposal below it (dark grey would vanish
  // on the dark appearance's background).
  drawLine(nameString, Rect(inset.minX(), inset.minY() + half, inset.width(), half),
           emphasized() ? Color::white() : Color::textColor());
  drawLine(proposedString, Rect(inset.minX(), inset.minY(), inset.width(), half),
           emphasized() || Appearance::isDark() ? Color::lightGrayColor() : Color::darkGrayColor());
}

}  // namespace pellora
