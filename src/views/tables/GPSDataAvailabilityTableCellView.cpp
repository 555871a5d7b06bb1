/*
 * Shows one status symbol for the GPS column or the IPTC location column, chosen by the word the
 * node's display string gives for the column's key. configureCell picks the image, tint and
 * sentence and passes them to show. show sets the image, adds the XMP note and rebuilds the
 * tooltip. layout then centres the symbol at its own size and refreshes the tooltip again, because
 * a cell without area keeps none.
 */
#include "views/tables/GPSDataAvailabilityTableCellView.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "catalogue/MetadataStorage.h"
#include "platform/ui/SymbolImages.h"

namespace pellora {

using namespace platform;

namespace {
ImagePtr makeStatusSymbol(const std::string& name, const std::string& description, bool bold,
                          std::vector<Color> palette) {
  SymbolConfiguration configuration;
  configuration.pointSize = Font::systemFontSize();
  configuration.bold = bold;
  configuration.palette = std::move(palette);
  return systemSymbolImage(name, description, configuration);
}

// Every cell shows the same few images: each is made once, at its first use.
ImagePtr statusSymbol(const std::string& name, const std::string& description, bool bold, std::vector<Color> palette) {
  // The cache is keyed by name alone. A later request for a name returns the first image made for
  // it, whatever description, weight or palette it asks for.
  static std::map<std::string, ImagePtr> made;
  auto& image = made[name];
  if (!image) image = makeStatusSymbol(name, description, bold, std::move(palette));
  return image;
}

bool extractFlagIsSet(const Node& node, std::string_view key) {
  // A flag counts as set only when the stored string is exactly "1"; a missing value or any other
  // text reads as unset.
  return MetadataStorage::shared().getStringValue(node.absolutePath, key, MetadataSource::exifTool) == "1";
}

// A location read from its XMP copies alone: the file holds none of the IPTC copies (a type that
// takes no IPTC, or IPTC left empty) but an XMP one.
bool locationFromXMPAlone(const Node& node) {
  // Only whether a value exists is checked, not what it holds.
  const auto stored = [&](std::string_view key) {
    return MetadataStorage::shared().getStringValue(node.absolutePath, key, MetadataSource::exifTool).has_value();
  };
  const auto any = [&](std::initializer_list<std::string_view> keys) { return std::any_of(keys.begin(), keys.end(), stored); };
  return !any({"IPTCCity", "IPTCCountry", "IPTCState", "IPTCLocation"}) &&
         any({"XMPCity", "XMPCountry", "XMPState", "XMPLocation"});
}

// "A", "A and B", "A, B, and C".
std::string joinedLabels(const std::vector<std::string>& labels) {
  std::string joined;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // Two labels are joined by " and " with no comma. With three or more, each gap is ", " except
    // the last, which is ", and ". For example: "City, Country, and State/Province".
    if (i > 0) joined += labels.size() == 2 ? " and " : (i + 1 == labels.size() ? ", and " : ", ");
    joined += labels[i];
  }
  return joined;
}
}  // namespace

GPSDataAvailabilityTableCellView::GPSDataAvailabilityTableCellView(const Rect& frame)
    : BasePreviewTableCellView(frame), strongLinkToImageView(std::make_shared<ImageView>()) {
  initWallContent();
}

void GPSDataAvailabilityTableCellView::initWallContent() {
  strongLinkToImageView->setImageAlignment(ImageAlignment::left);
  mainWall->addSubview(strongLinkToImageView);
  warningImage = statusSymbol("exclamationmark.triangle.fill", "", false, {Color::black(), Color::systemYellowColor()});
  noneImage = statusSymbol("xmark.circle.fill", "Not Present", false, {Color::white(), Color::grayColor()});
  completeImage = statusSymbol("checkmark", "Present", true, {Color::systemGreenColor(), Color::white()});
  divergentImage =
      statusSymbol("exclamationmark.octagon.fill", "Legacy and XMP data disagree", false, {Color::white(), Color::systemOrangeColor()});
}

void GPSDataAvailabilityTableCellView::configureCell() {
  if (!valueKey || !node) return;
  const bool isGPS = *valueKey == "GPSDataAvailable";
  // The location's state names the copies it was read from.
  const bool fromXMP = !isGPS && locationFromXMPAlone(*node);
  const std::string subject = isGPS ? "GPS location" : fromXMP ? "XMP location" : "IPTC location";
  const auto value = node->getDisplayString(*valueKey);
  // While the value is waiting, the cell registers for the key's source, so the node's update
  // calls configureCell again and replaces the waiting symbol.
  if (value.isWaiting()) {
    observe(*valueKey);
    show(statusSymbol("arrow.clockwise.circle.fill", "Waiting", false, {}), Color::controlTextColor(),
         "Loading " + subject + " data…");
    return;
  }
  const std::string* state = value.text();
  // A value that has no text and is not waiting shows a plain cross. This is distinct from the
  // filled symbol used for an explicit "none".
  if (state == nullptr) {
    show(statusSymbol("xmark", "Not Present", false, {}), Color::disabledControlTextColor(),
         "No " + subject + " data present");
  } else if (*state == "none") {
    show(noneImage, Color::disabledControlTextColor(), "No " + subject + " data present");
  } else if (*state == "complete") {
    show(completeImage, Color{0, 1, 0, 1}, "Complete " + subject + " data present");
  } else if (*state == "incomplete") {
    show(warningImage, Color{1, 1, 0, 1},
         isGPS ? "Incomplete GPS location data — one or more coordinates are missing"
               : "Incomplete " + subject + " data — one or more fields are missing");
  } else if (*state == "divergent") {
    show(divergentImage, Color::systemOrangeColor(), divergenceTooltip(*node, isGPS));
  }
  // Any other word leaves the cell as it was.
}

void GPSDataAvailabilityTableCellView::show(ImagePtr image, Color tint, std::string tooltip) {
  strongLinkToImageView->setImage(std::move(image));
  setNeedsLayout(true);
  strongLinkToImageView->setContentTintColor(tint);
  // (Of a location read from XMP alone, the sentence would only say so again.)
  if (extractFlagIsSet(*node, "XMPPresent") && !(valueKey != "GPSDataAvailable" && locationFromXMPAlone(*node))) {
    tooltip += " — file also contains an XMP packet; changes will be mirrored into XMP.";
  }
  currentTooltip = std::move(tooltip);
  refreshTooltipTrackingRect();
}

std::string GPSDataAvailabilityTableCellView::divergenceTooltip(const Node& node, bool isGPS) {
  if (isGPS) {
    return "GPS coordinates differ between the legacy packet (EXIF/QuickTime) and the embedded XMP. Saving will "
           "sync both.";
  }
  static const std::array<std::pair<const char*, const char*>, 4> flags{{{"CityDivergent", "City"},
                                                                         {"CountryDivergent", "Country"},
                                                                         {"StateDivergent", "State/Province"},
                                                                         {"SublocationDivergent", "Sub-location"}}};
  std::vector<std::string> labels;
  for (const auto& [flag, label] : flags) {
    // Labels follow the array's order. With the City and Sub-location flags set, the text reads
    // "City and Sub-location".
    if (extractFlagIsSet(node, flag)) labels.emplace_back(label);
  }
  if (labels.empty()) return "IPTC and XMP location fields disagree. Saving will sync them via MWG.";
  return "IPTC and XMP disagree on: " + joinedLabels(labels) + ". Saving will sync them via MWG.";
}

void GPSDataAvailabilityTableCellView::refreshTooltipTrackingRect() {
  // One counter serves every cell, so each installed tooltip gets a distinct nonzero tag, and zero
  // means none is installed.
  static std::int64_t lastTag = 0;
  if (toolTipTag != 0) {
    setToolTip({});
    toolTipTag = 0;
  }
  // A cell with zero width or height, as before the table places it, keeps no tooltip; layout
  // calls this again once the cell has a frame.
  if (currentTooltip && !currentTooltip->empty() && bounds().width() > 0 && bounds().height() > 0) {
    setToolTip(*currentTooltip);
    toolTipTag = ++lastTag;
  }
}

void GPSDataAvailabilityTableCellView::layout() {
  BasePreviewTableCellView::layout();
  // The symbol at its own size, centred.
  const auto& image = strongLinkToImageView->image();
  const Size size = image ? image->size() : Size{};
  const Rect wall = mainWall->bounds();
  // Rounding keeps the symbol on whole points. A 40-wide wall and a 17-wide symbol give round(20 −
  // 8.5) = round(11.5) = 12.
  strongLinkToImageView->setFrame(Rect(std::round(wall.midX() - size.width / 2), std::round(wall.midY() - size.height / 2),
                                       size.width, size.height));
  refreshTooltipTrackingRect();
}

}  // namespace pellora
