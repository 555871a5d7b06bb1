// The item table's cells over the real metadata store: the status symbols and tooltips, the
// two-line cell's waiting and arrival, and registrations that go with the cell.
#include <gtest/gtest.h>

#include "ItemTableTesting.h"
#include "views/tables/DualLinePreviewTableCellView.h"
#include "views/tables/GPSDataAvailabilityTableCellView.h"

using namespace pellora;
using namespace pellora::testing;
using platform::Rect;

namespace {
// Gives the cell a 40-point-wide frame, the status column's width. Without it there would be no
// area for a tooltip, as the width-0 test below shows. The cell is then bound to the node and key,
// registered with the node, and configured.
template <class Cell>
std::shared_ptr<Cell> cellFor(const std::shared_ptr<Node>& node, const std::string& key) {
  auto cell = std::make_shared<Cell>(Rect(0, 0, 40, 44));
  cell->node = node;
  cell->valueKey = key;
  cell->observe(key);
  cell->configureCell();
  return cell;
}

// Builds on NodeTestBase, whose main queue the tests drain so that delivered updates reach the
// cells.
class ItemTableCells : public NodeTestBase {};
}  // namespace

TEST_F(ItemTableCells, StatusSymbolsAndTooltipsForEveryState) {
  // Held for the whole test, so the files marked unread stay unread and show their loading state.
  QueueHold hold;  // keeps the waiting file waiting
  // Appended to both tooltips whenever the stored XMPPresent is "1".
  const std::string xmp = " — file also contains an XMP packet; changes will be mirrored into XMP.";
  // One availability state serves both the GPS and the IPTC column. When state is unset, read
  // decides between the plain cross and the loading arrow. Copies adds location fields, which
  // decide whether the IPTC tooltip names IPTC or XMP.
  struct Case {
    std::optional<DataAvailabilty> state;
    bool read;
    bool xmpPresent;
    std::string symbol;
    std::string gpsTooltip;
    std::string iptcTooltip;
    std::map<std::string, std::string> copies = {};  // of the location fields
  };
  const std::vector<Case> cases = {
      {DataAvailabilty::none, true, false, "xmark.circle.fill", "No GPS location data present",
       "No IPTC location data present"},
      {DataAvailabilty::complete, true, false, "checkmark", "Complete GPS location data present",
       "Complete IPTC location data present"},
      {DataAvailabilty::incomplete, true, false, "exclamationmark.triangle.fill",
       "Incomplete GPS location data — one or more coordinates are missing",
       "Incomplete IPTC location data — one or more fields are missing"},
      {DataAvailabilty::divergent, true, false, "exclamationmark.octagon.fill",
       "GPS coordinates differ between the legacy packet (EXIF/QuickTime) and the embedded XMP. Saving will sync both.",
       "IPTC and XMP location fields disagree. Saving will sync them via MWG."},
      {std::nullopt, true, false, "xmark", "No GPS location data present", "No IPTC location data present"},
      {std::nullopt, false, false, "arrow.clockwise.circle.fill", "Loading GPS location data…",
       "Loading IPTC location data…"},
      {DataAvailabilty::complete, true, true, "checkmark", "Complete GPS location data present" + xmp,
       "Complete IPTC location data present" + xmp},
      {DataAvailabilty::complete, true, true, "checkmark", "Complete GPS location data present" + xmp,
       "Complete IPTC location data present" + xmp, {{"IPTCCity", "Oslo"}, {"XMPCity", "Oslo"}}},
      // A location read from XMP alone is named so (a HEIC takes no IPTC).
      {DataAvailabilty::complete, true, true, "checkmark", "Complete GPS location data present" + xmp,
       "Complete XMP location data present", {{"XMPCity", "Sevilla"}, {"XMPCountry", "España"}}},
      {DataAvailabilty::incomplete, true, true, "exclamationmark.triangle.fill",
       "Incomplete GPS location data — one or more coordinates are missing" + xmp,
       "Incomplete XMP location data — one or more fields are missing", {{"XMPCity", "Sevilla"}}},
  };
  for (const auto& c : cases) {
    // The case's state goes in as both the GPS and the IPTC availability.
    StoredFile file{"f.jpg", {}, c.state, c.state, c.read};
    if (c.xmpPresent) file.strings["XMPPresent"] = "1";
    file.strings.insert(c.copies.begin(), c.copies.end());
    const auto node = storedNode(file);
    // An unread file still gets XMPPresent stored. That is why the expected tooltip below carries
    // the XMP suffix for every unread case, even those with xmpPresent false.
    if (!c.read) storeValues(node->absolutePath, {"", {{"XMPPresent", "1"}}, {}, {}, false});
    for (const bool gps : {true, false}) {
      // The trace names the first copied field, which tells apart the two complete cases that
      // share the same symbol.
      SCOPED_TRACE(c.symbol + (gps ? " GPS" : " IPTC") + (c.copies.empty() ? "" : " " + c.copies.begin()->first));
      const auto cell = cellFor<GPSDataAvailabilityTableCellView>(node, gps ? "GPSDataAvailable" : "IPTCDataComplete");
      const auto& image = cell->strongLinkToImageView->image();
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->name(), c.symbol);
      const std::string expected = (gps ? c.gpsTooltip : c.iptcTooltip) + (c.read ? "" : xmp);
      EXPECT_EQ(cell->currentTooltip, expected);
      // The stored tooltip and the one the view reports must agree. A non-zero tag shows a
      // tracking area was registered for it.
      EXPECT_EQ(cell->toolTip(), expected);
      EXPECT_NE(cell->toolTipTag, 0);
    }
  }
}

// The divergent fields are always named in the order City, State/Province, Sub-location, whatever
// order the flags are set in. Two names are joined with "and", three with commas and ", and". No
// flags gives the general sentence.
TEST(ItemTableCellsDivergence, LabelsOfTheDivergentFieldsAreJoined) {
  struct Case {
    std::vector<const char*> flags;
    std::string tooltip;
  };
  const std::vector<Case> cases = {
      {{}, "IPTC and XMP location fields disagree. Saving will sync them via MWG."},
      {{"CountryDivergent"}, "IPTC and XMP disagree on: Country. Saving will sync them via MWG."},
      {{"StateDivergent", "CityDivergent"}, "IPTC and XMP disagree on: City and State/Province. Saving will sync them via MWG."},
      {{"SublocationDivergent", "CityDivergent", "StateDivergent"},
       "IPTC and XMP disagree on: City, State/Province, and Sub-location. Saving will sync them via MWG."},
  };
  for (const auto& c : cases) {
    // CountryDivergent starts at "0", so it counts only in the case that sets it to "1".
    StoredFile file{"d.jpg", {{"CountryDivergent", "0"}}, DataAvailabilty::divergent, DataAvailabilty::divergent};
    for (const char* flag : c.flags) file.strings[flag] = "1";
    const auto node = storedNode(file);
    EXPECT_EQ(GPSDataAvailabilityTableCellView::divergenceTooltip(*node, false), c.tooltip);
  }
}

// A zero-width cell registers no tooltip. Once it has a 40-point frame and its tracking area is
// refreshed, the tag and the complete-GPS tooltip appear.
TEST_F(ItemTableCells, ACellWithoutAreaHasNoTooltipUntilItHasOne) {
  const auto node = storedNode({"z.jpg", {}, DataAvailabilty::complete, DataAvailabilty::none});
  auto cell = std::make_shared<GPSDataAvailabilityTableCellView>(Rect(0, 0, 0, 44));
  cell->node = node;
  cell->valueKey = "GPSDataAvailable";
  cell->configureCell();
  EXPECT_EQ(cell->toolTipTag, 0);
  EXPECT_EQ(cell->toolTip(), "");
  cell->setFrame(Rect(0, 0, 40, 44));
  cell->refreshTooltipTrackingRect();
  EXPECT_NE(cell->toolTipTag, 0);
  EXPECT_EQ(cell->toolTip(), "Complete GPS location data present");
}

// The file is unread and its reads are held, so each cell shows "waiting…" until the values
// arrive. The status column has no proposed line, so its proposed text stays empty.
TEST_F(ItemTableCells, AWaitingValueShowsOnArrivalWithOneUpdatePerSignal) {
  QueueHold hold;
  const StoredFile file{"w.jpg", {{"City", "Lyon"}, {"computedCity", "Villeurbanne"}}, {}, {}, false};
  const auto node = storedNode(file);
  const auto city = cellFor<DualLinePreviewTableCellView>(node, "City");
  const auto country = cellFor<DualLinePreviewTableCellView>(node, "Country");
  const auto status = cellFor<DualLinePreviewTableCellView>(node, "IPTCDataComplete");
  EXPECT_EQ(city->nameString, "waiting…");
  EXPECT_EQ(city->proposedString, "waiting…");
  EXPECT_EQ(status->proposedString, "") << "no proposed value for this column";
  // Each cell registered once for the extract script's source, whatever it asked for.
  EXPECT_EQ(node->dataObserverCount(MetadataSource::exifTool), 3u);

  // Values are stored and marked read before the signal, so the cells find them when they refresh.
  // The refresh happens only once the main queue is drained. Country has no stored value and shows
  // "n/a". The count stays at three, so a signal adds no registrations.
  storeValues(node->absolutePath, file);
  markRead(node->absolutePath);
  node->signalDataIsNowReady(MetadataSource::exifTool);
  main->drain();
  EXPECT_EQ(city->nameString, "Lyon");
  EXPECT_EQ(city->proposedString, "Villeurbanne");
  EXPECT_EQ(country->nameString, "n/a");
  EXPECT_EQ(node->dataObserverCount(MetadataSource::exifTool), 3u);
}

TEST_F(ItemTableCells, ACellThatGoesTakesItsRegistrationsAlong) {
  QueueHold hold;
  const auto node = storedNode({"gone.jpg", {}, {}, {}, false});
  {
    // The only reference to the cell ends with this scope, and its registration must go with it.
    const auto cell = cellFor<DualLinePreviewTableCellView>(node, "City");
    EXPECT_EQ(node->dataObserverCount(MetadataSource::exifTool), 1u);
  }
  EXPECT_EQ(node->dataObserverCount(MetadataSource::exifTool), 0u);
}

// A coordinate column shows a position as the editors and the info pane do, whatever digits ExifTool
// read back: a sign and six decimals.
TEST_F(ItemTableCells, CoordinatesShowAsTheEditorsShowThem) {
  // Coordinates are shown with a sign and six decimals. -1e-07 would round to zero at six
  // decimals, so it keeps more digits. City holds the same digits as a latitude but is shown
  // exactly as stored.
  const auto node = storedNode({"tiny.jpg",
                                {{"GPSLatitude#", "1e-05"},
                                 {"GPSLongitude#", "-1e-07"},
                                 {"XMPGPSLatitude#", "2.29448100008889"},
                                 {"City", "1e-05"}},
                                {}, {}, true});
  EXPECT_EQ(cellFor<DualLinePreviewTableCellView>(node, "GPSLatitude#")->nameString, "+0.000010");
  EXPECT_EQ(cellFor<DualLinePreviewTableCellView>(node, "GPSLongitude#")->nameString, "-0.0000001");
  EXPECT_EQ(cellFor<DualLinePreviewTableCellView>(node, "XMPGPSLatitude#")->nameString, "+2.294481");
  EXPECT_EQ(cellFor<DualLinePreviewTableCellView>(node, "City")->nameString, "1e-05") << "other columns as stored";
}
