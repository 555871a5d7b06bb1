// The info pane's rows: the categories and their keys, the tag column's names and chips, the XMP
// rows appearing when a selected file carries XMP (also when its data arrives late), the pane's
// registrations staying flat while the selection changes, its counts kept when the selection is
// assigned again while read, and the dark table background.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../core/TempDir.h"
#include "../location/ExifToolReadBack.h"
#include "InfoPaneTesting.h"
#include "catalogue/CombinedValueCounts.h"
#include "location/LocationHelper.h"
#include "platform/ui/Color.h"
#include "views/infopane/InfoPaneColumnTableCellView.h"
#include "views/infopane/InfoPaneTableCellView.h"

namespace pellora {
namespace {

using platform::Color;
using Space = DescriptiveTagSpace;

// The tests use only the base's helpers: files, panes, selection, categories and the cell text.
class InfoPaneTest : public testing::InfoPaneTestBase {};

TEST_F(InfoPaneTest, EachCategoryListsItsKeysWithValuesStoredDirectly) {
  const auto photo = file({{"City", "Paris"},
                           {"Country", "France"},
                           {"XMPCity", "Paris"},
                           {"XMPPresent", "1"},
                           {"GPSLatitude#", "48.8566"},
                           {"FNumber", "2.8"},
                           {"LensModel", "RF 35mm"}},
                          "IMG_0042.jpg");
  auto pane = makePane();
  select({photo});
  struct Case {
    Space space;
    std::string id;
    std::string tag;
    std::string value;
  };
  // Keys whose tag column carries a chip show the translated name plus a space and the chip; Basic
  // and Size keys show the bare name. GPS latitude 48.8566 appears signed with six decimals,
  // "+48.856600". The XMP GPS copy and the unread byte size show "n/a".
  const std::vector<Case> cases = {
      {Space::Basic, "name", TagManager::shared().translateColumnName("name"), "IMG_0042.jpg"},
      {Space::Size, "size_in_bytes", TagManager::shared().translateColumnName("size_in_bytes"), "n/a"},
      {Space::EXIF, "FNumber", TagManager::shared().translateColumnName("FNumber") + " EXIF", "2.8"},
      {Space::GPS, "GPSLatitude#", TagManager::shared().translateColumnName("GPSLatitude#") + " GPS", "+48.856600"},
      {Space::GPS, "XMPGPSLatitude#", TagManager::shared().translateColumnName("XMPGPSLatitude#") + " XMP", "n/a"},
      {Space::IPTC, "City", TagManager::shared().translateColumnName("City") + " IPTC", "Paris"},
      {Space::IPTC, "XMPCity", TagManager::shared().translateColumnName("XMPCity") + " XMP", "Paris"},
      {Space::IPTC, "Country", TagManager::shared().translateColumnName("Country") + " IPTC", "France"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    showCategory(c.space);
    // The photo carries XMPPresent, so the expected rows are the category's full list, XMP rows
    // included.
    EXPECT_EQ(pane->effectiveColumnIDs(), TagManager::shared().columnIDArrayForDescriptiveTag.at(c.space));
    EXPECT_EQ(pane->tableView->numberOfRows(), static_cast<int>(pane->effectiveColumnIDs().size()));
    // The selected segment is the category's enum value.
    EXPECT_EQ(pane->segmentedControl->selectedSegment(), static_cast<int>(c.space));
    EXPECT_EQ(text(*pane, c.id, 0), c.tag);
    EXPECT_EQ(text(*pane, c.id, 1), c.value);
  }
}

TEST_F(InfoPaneTest, SegmentsFollowTheCategoriesAndCategoriesOutOfRangeShowNoRows) {
  auto pane = makePane();
  ASSERT_EQ(pane->segmentedControl->segmentCount(), 5);
  EXPECT_EQ(pane->segmentedControl->labelForSegment(2), "EXIF");
  EXPECT_FALSE(pane->segmentedControl->toolTipForSegment(4).empty());
  pane->segmentedControl->userSelectedSegment(3);
  EXPECT_EQ(model->infoPaneCategory->value(), 3);
  EXPECT_EQ(pane->objectValueFor(0), TagManager::shared().columnIDArrayForDescriptiveTag.at(Space::GPS).front());
  // A row past the end has no value.
  EXPECT_EQ(pane->objectValueFor(99), std::nullopt);
  // -1, 5 and 7 lie outside the five segments: the table shows no rows and no segment stays
  // selected.
  for (const std::int64_t category : {-1, 5, 7}) {
    model->infoPaneCategory->setValue(category);
    EXPECT_EQ(pane->tableView->numberOfRows(), 0) << category;
    EXPECT_EQ(pane->segmentedControl->selectedSegment(), -1);
  }
}

// A cell is built on its own from a key, a table and a row, without a pane.
TEST_F(InfoPaneTest, TagCellsCarryTheirChipInGrayAtEightPointsAndNamelessKeysShowTheirIdentifier) {
  platform::TableView table;
  InfoPaneColumnTableCellView exif("FNumber", table, 0);
  exif.setBackgroundStyle(platform::BackgroundStyle::normal);
  const auto runs = exif.nameLabel->attributedStringValue().runs();
  // The name and its chip are separate runs, so each can have its own colour and size.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].color, Color::headerTextColor());
  EXPECT_EQ(runs[0].font.pointSize, 11);
  EXPECT_EQ(runs[1].text, " EXIF");
  EXPECT_NE(runs[1].color, runs[0].color);  // a grey apart from the name's (its contrast: the screen test)
  EXPECT_EQ(runs[1].font.pointSize, 8);
  // On a selected row both runs turn white, the chip included.
  exif.setBackgroundStyle(platform::BackgroundStyle::emphasized);
  EXPECT_EQ(exif.nameLabel->attributedStringValue().runs()[0].color, Color::white());
  EXPECT_EQ(exif.nameLabel->attributedStringValue().runs()[1].color, Color::white());

  InfoPaneColumnTableCellView basic("name", table, 0);
  basic.setBackgroundStyle(platform::BackgroundStyle::normal);
  // A Basic key has no chip: the label holds only the translated name.
  EXPECT_FALSE(basic.abbreviation.has_value());
  EXPECT_EQ(basic.nameLabel->stringValue(), TagManager::shared().translateColumnName("name"));

  // A key without a translated name falls back to its identifier.
  InfoPaneColumnTableCellView unknown("NoSuchKey", table, 0);
  EXPECT_EQ(unknown.nameLabel->stringValue(), "NoSuchKey");
}

TEST_F(InfoPaneTest, XMPRowsShowOnlyWhenASelectedFileCarriesXMP) {
  const auto plain = file({{"City", "Lyon"}});
  const auto withXMP = file({{"City", "Nice"}, {"XMPPresent", "1"}});
  auto pane = makePane();
  showCategory(Space::IPTC);
  // With nothing selected, no XMP rows show and every value is "n/a".
  select({});
  EXPECT_FALSE(pane->xmpBlockVisible);
  EXPECT_EQ(text(*pane, "City", 1), "n/a");
  select({plain});
  for (const auto& id : pane->effectiveColumnIDs()) EXPECT_FALSE(TagManager::isXMPColumn(id)) << id;
  std::vector<std::string> withoutXMP = TagManager::shared().columnIDArrayForDescriptiveTag.at(Space::IPTC);
  std::erase_if(withoutXMP, [](const std::string& id) { return TagManager::isXMPColumn(id); });
  // IPTC has four rows that are not XMP rows; a file without XMP sees exactly these, in the
  // category's order.
  EXPECT_EQ(withoutXMP.size(), 4u);
  EXPECT_EQ(pane->effectiveColumnIDs(), withoutXMP);
  // One file carrying XMP among the selection is enough to show every XMP row.
  select({plain, withXMP});
  EXPECT_EQ(pane->effectiveColumnIDs(), TagManager::shared().columnIDArrayForDescriptiveTag.at(Space::IPTC));
  // Both files are already read, so the pane watches none of them for XMP arriving later.
  EXPECT_TRUE(pane->xmpObservedNodes.empty());
  showCategory(Space::GPS);
  EXPECT_EQ(pane->effectiveColumnIDs(), TagManager::shared().columnIDArrayForDescriptiveTag.at(Space::GPS));
}

TEST_F(InfoPaneTest, XMPArrivingLateShowsTheRowsAndItsValueWithoutUserAction) {
  testing::QueueHold hold;  // the file stays unread until the test delivers its data
  const auto late = unreadFile();
  auto pane = makePane();
  showCategory(Space::IPTC);
  select({late});
  EXPECT_FALSE(pane->xmpBlockVisible);
  // The unread file is the one node watched until its data says whether it carries XMP.
  EXPECT_EQ(pane->xmpObservedNodes.size(), 1u);
  EXPECT_EQ(text(*pane, "City", 1), "waiting\u2026");

  // The data is delivered only here, because the hold keeps the read queued.
  arrive(late, {{"XMPPresent", "1"}, {"City", "Bern"}, {"XMPCity", "Berne"}});
  window->layoutIfNeeded();
  EXPECT_TRUE(pane->xmpBlockVisible);
  EXPECT_TRUE(pane->xmpObservedNodes.empty()) << "watching stops once the rows are shown";
  EXPECT_EQ(text(*pane, "XMPCity", 1), "Berne");
  EXPECT_EQ(text(*pane, "City", 1), "Bern");
}

TEST_F(InfoPaneTest, ALocationRowNamedIPTCShowsTheIPTCCopyAndAnXMPRowTheXMPCopy) {
  // A HEIC takes no IPTC: its location, read from XMP, is shown in the XMP rows only.
  const auto heic = xmpOnlyFile({{"City", "Sevilla"}, {"XMPCity", "Sevilla"}, {"XMPPresent", "1"}});
  const auto jpeg = file({{"City", "Oslo"}, {"XMPCity", "Bergen"}, {"CityDivergent", "1"}, {"XMPPresent", "1"}});
  auto pane = makePane();
  showCategory(Space::IPTC);
  select({heic});
  // The row stays named as the IPTC copy; a HEIC has none, so its value is "n/a" though the file
  // has a City key.
  EXPECT_EQ(text(*pane, "City", 0), TagManager::shared().translateColumnName("City") + " IPTC");
  EXPECT_EQ(text(*pane, "City", 1), "n/a");
  EXPECT_EQ(text(*pane, "XMPCity", 1), "Sevilla");
  select({jpeg});
  EXPECT_EQ(text(*pane, "City", 1), "Oslo");
  EXPECT_EQ(text(*pane, "XMPCity", 1), "Bergen");
  // The XMP copy differs from the IPTC one (CityDivergent), so its value is orange.
  EXPECT_EQ(cellLabel(*pane, "XMPCity", 1)->textColor(), Color::systemOrangeColor());
}

TEST_F(InfoPaneTest, RegistrationsStayFlatOverAThousandSelectionChanges) {
  testing::QueueHold hold;  // unread files: the pane and the waiting cells register on them
  const auto a = unreadFile("a.jpg");
  const auto b = unreadFile("b.jpg");
  const auto read = file({{"City", "Oslo"}});
  auto pane = makePane();
  showCategory(Space::IPTC);
  select({a, b});
  // The baseline is the number of registrations with both unread files selected: the pane's and
  // the waiting cells'.
  const auto baseline = a->dataObserverCount(MetadataSource::exifTool);
  EXPECT_GT(baseline, 0u);
  // i % 3 == 0 selects the read file 334 times and the two unread files 666 times; any
  // registration not undone would grow the count.
  for (int i = 0; i < 1000; ++i) select(i % 3 == 0 ? std::vector{read} : std::vector{a, b});
  select({a, b});
  EXPECT_EQ(a->dataObserverCount(MetadataSource::exifTool), baseline);
  EXPECT_EQ(b->dataObserverCount(MetadataSource::exifTool), baseline);
  select({read});
  EXPECT_EQ(a->dataObserverCount(MetadataSource::exifTool), 0u) << "cells and pane let go of unselected files";
}

// After a write the selection is assigned again: while its files are still read, the rows go on
// with the counts they had, instead of counting every file anew and registering on each again.
TEST_F(InfoPaneTest, ASelectionAssignedAgainWhileReadKeepsTheRowsCounts) {
  testing::QueueHold hold;
  std::vector<std::shared_ptr<Node>> selection;
  for (int i = 0; i < 3; ++i) selection.push_back(unreadFile("unread" + std::to_string(i) + ".jpg"));
  auto pane = makePane();
  showCategory(Space::IPTC);
  select(selection);
  const std::string key = *TagManager::iptcCopyKey("City");  // the key the row shows
  // A weak pointer, so the test itself keeps the counts alive no longer than the pane does; if the
  // reassignment rebuilt them, this one would expire.
  const std::weak_ptr<CombinedValueCounts> counted = CombinedValueCounts::of(selection, key, MetadataSource::exifTool);
  const auto registrations = selection.front()->dataObserverCount(MetadataSource::exifTool);
  // Assigns the same nodes again, as happens after a write.
  select(model->selectedNodes->value());
  EXPECT_FALSE(counted.expired());
  EXPECT_EQ(counted.lock(), CombinedValueCounts::of(selection, key, MetadataSource::exifTool));
  EXPECT_EQ(selection.front()->dataObserverCount(MetadataSource::exifTool), registrations);
  EXPECT_EQ(text(*pane, "City", 1), "waiting\u2026");
  arrive(selection[0], {{"City", "Oslo"}});
  arrive(selection[1], {{"City", "Oslo"}});
  arrive(selection[2], {{"City", "Oslo"}});
  window->layoutIfNeeded();
  // After all three files arrive with the same city, the kept counts show that one value.
  EXPECT_EQ(text(*pane, "City", 1), "Oslo");
}

TEST_F(InfoPaneTest, TheTableBackgroundFollowsDarkMode) {
  auto pane = makePane();
  EXPECT_EQ(pane->tableView->backgroundColor(), Color::white());
  darkMode.switchTo(true);
  // In dark mode the table background is a 0.1 gray, and it returns to white when dark mode is
  // switched off.
  EXPECT_EQ(pane->tableView->backgroundColor(), Color::gray(0.1));
  darkMode.switchTo(false);
  EXPECT_EQ(pane->tableView->backgroundColor(), Color::white());
}

TEST_F(InfoPaneTest, SeveralFilesShowSharedValuesAndListTheirDifferences) {
  const auto one = file({{"City", "Paris"}, {"Country", "France"}, {"Sub-location", "Louvre"}});
  const auto two = file({{"City", "Paris"}, {"Country", "Italy"}});
  const auto three = file({{"City", "Paris"}, {"Country", "Spain"}});
  auto pane = makePane();
  showCategory(Space::IPTC);
  select({one, two, three});
  EXPECT_EQ(text(*pane, "City", 1), "Paris");
  // Differing values are listed once each, in the order of the files.
  EXPECT_EQ(text(*pane, "Country", 1), "Multiple Values: ( France, Italy, Spain )");
  // A file without the key contributes "n/a" to the list.
  EXPECT_EQ(text(*pane, "Sub-location", 1), "Multiple Values: ( Louvre, n/a )");
  // When no file has the key, the row shows a plain "n/a" rather than a list.
  EXPECT_EQ(text(*pane, "Province-State", 1), "n/a");
  // A row with several values is drawn in gray.
  EXPECT_EQ(cellLabel(*pane, "Country", 1)->textColor(), Color::grayColor());
}

// Files as other programs write them, read by the real readers. The GPS rows show a position as the
// editors do (not the digits ExifTool reads back from EXIF's rationals: 2.29448100008889), each
// hemisphere beside the number it belongs to (not from an XMP copy of the other hemisphere), and the
// Size rows one size alike in KB.
TEST_F(InfoPaneTest, FilesWrittenByExifToolShowTheirPositionAsTheEditorsDoAndOneSizeAlike) {
  pellora::testing::TempDir dir;
  // Copies the fixture photo, writes the tags with the exiftool helper, and expects no output and
  // exit status 0 before making a node for the file.
  const auto written = [&](const std::string& name, std::vector<std::string> tags) {
    const auto path = (dir / name).string();
    std::filesystem::copy_file(std::string(PELLORA_TEST_FIXTURES) + "/media/photo.jpg", path);
    // The two -q flags and -overwrite_original go before the tags and the path after them, since
    // the list is used as the command's arguments.
    tags.insert(tags.begin(), {"-q", "-q", "-overwrite_original"});
    tags.push_back(path);
    int status = -1;
    EXPECT_EQ(pellora::testing::run(pellora::testing::exiftool(), tags, &status), "");
    EXPECT_EQ(status, 0);
    return FileNode::make(name, path, "");
  };
  // The EXIF copy is northern and western; the XMP copy has a southern latitude and a different
  // longitude, to check that each hemisphere shows beside its own number.
  const auto northern = written("northern.jpg", {"-GPS:GPSLatitude=30.1", "-GPS:GPSLatitudeRef=N",
                                                 "-GPS:GPSLongitude=179.999999", "-GPS:GPSLongitudeRef=W",
                                                 "-XMP:GPSLatitude=-30.1", "-XMP:GPSLongitude=2.294481"});
  const auto eiffel = written("eiffel.jpg", {"-GPS:GPSLatitude=2.294481", "-GPS:GPSLatitudeRef=N",
                                             "-GPS:GPSLongitude=89.999999", "-GPS:GPSLongitudeRef=E"});
  const auto sized = (dir / "2181.txt").string();
  std::ofstream(sized).close();
  // A 2181-byte file: the Size rows are expected to read 3 KB, 3 and 0.1 MB.
  std::filesystem::resize_file(sized, 2181);
  const auto sizedNode = FileNode::make("2181.txt", sized, "");
  // Files are read and the results delivered on the main queue before any pane exists.
  pellora::testing::waitForQueuedReads();
  main->drain();

  auto pane = makePane();
  const auto& helper = LocationHelper::shared();
  struct Case {
    std::shared_ptr<Node> node;
    Space space;
    std::vector<std::pair<std::string, std::string>> rows;
  };
  const std::vector<Case> cases = {
      {northern, Space::GPS,
       {{"GPSLatitude#", helper.formatToNormalizedDecimal(30.1)}, {"GPSLatitudeRef", "North"},
        {"GPSLongitude#", "-179.999999"}, {"GPSLongitudeRef", "West"},
        {"XMPGPSLatitude#", "-30.100000"}, {"XMPGPSLongitude#", "+2.294481"}}},
      {eiffel, Space::GPS, {{"GPSLatitude#", "+2.294481"}, {"GPSLongitude#", "+89.999999"}}},
      {sizedNode, Space::Size,
       {{"size_in_bytes", "2181"}, {"human_readable_size", "3 KB"}, {"size_in_kb", "3"}, {"size_in_mb", "0.1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node->name);
    select({c.node});
    showCategory(c.space);
    // The file's sizes are read once a row asks for them.
    pellora::testing::waitForQueuedReads();
    main->drain();
    for (const auto& [id, value] : c.rows) EXPECT_EQ(text(*pane, id, 1), value) << id;
  }
  // Both files at once: one position read back in two forms is one value, shown as the editors show it.
  select({northern, eiffel});
  showCategory(Space::GPS);
  // Two files with different positions give a list of the positions, each shown as the editors
  // would show it.
  EXPECT_EQ(text(*pane, "GPSLatitude#", 1), "Multiple Values: ( +30.100000, +2.294481 )");
  // Each file's hemisphere name comes from its own EXIF reference, not from the XMP copy.
  EXPECT_EQ(text(*pane, "GPSLongitudeRef", 1), "Multiple Values: ( West, East )");
}

}  // namespace
}  // namespace pellora
