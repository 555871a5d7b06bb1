// The info pane's rows: the categories and their keys, the tag column's names and chips, the XMP
// rows appearing when a selected file carries XMP (also when its data arrives late), the pane's
// registrations staying flat while the selection changes, and the dark table background.
#include <gtest/gtest.h>

#include "InfoPaneTesting.h"
#include "platform/ui/Color.h"
#include "views/infopane/InfoPaneColumnTableCellView.h"
#include "views/infopane/InfoPaneTableCellView.h"

namespace pellora {
namespace {

using platform::Color;
using Space = DescriptiveTagSpace;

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
  const std::vector<Case> cases = {
      {Space::Basic, "name", TagManager::shared().translateColumnName("name"), "IMG_0042.jpg"},
      {Space::Size, "size_in_bytes", TagManager::shared().translateColumnName("size_in_bytes"), "n/a"},
      {Space::EXIF, "FNumber", TagManager::shared().translateColumnName("FNumber") + " EXIF", "2.8"},
      {Space::GPS, "GPSLatitude#", TagManager::shared().translateColumnName("GPSLatitude#") + " GPS", "48.8566"},
      {Space::GPS, "XMPGPSLatitude#", TagManager::shared().translateColumnName("XMPGPSLatitude#") + " XMP", "n/a"},
      {Space::IPTC, "City", TagManager::shared().translateColumnName("City") + " IPTC", "Paris"},
      {Space::IPTC, "XMPCity", TagManager::shared().translateColumnName("XMPCity") + " XMP", "Paris"},
      {Space::IPTC, "Country", TagManager::shared().translateColumnName("Country") + " IPTC", "France"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    showCategory(c.space);
    EXPECT_EQ(pane->effectiveColumnIDs(), TagManager::shared().columnIDArrayForDescriptiveTag.at(c.space));
    EXPECT_EQ(pane->tableView->numberOfRows(), static_cast<int>(pane->effectiveColumnIDs().size()));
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
  EXPECT_EQ(pane->objectValueFor(99), std::nullopt);
  for (const std::int64_t category : {-1, 5, 7}) {
    model->infoPaneCategory->setValue(category);
    EXPECT_EQ(pane->tableView->numberOfRows(), 0) << category;
    EXPECT_EQ(pane->segmentedControl->selectedSegment(), -1);
  }
}

TEST_F(InfoPaneTest, TagCellsCarryTheirChipInGrayAtEightPointsAndNamelessKeysShowTheirIdentifier) {
  platform::TableView table;
  InfoPaneColumnTableCellView exif("FNumber", table, 0);
  exif.setBackgroundStyle(platform::BackgroundStyle::normal);
  const auto runs = exif.nameLabel->attributedStringValue().runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].color, Color::headerTextColor());
  EXPECT_EQ(runs[0].font.pointSize, 11);
  EXPECT_EQ(runs[1].text, " EXIF");
  EXPECT_NE(runs[1].color, runs[0].color);  // a grey apart from the name's (its contrast: the screen test)
  EXPECT_EQ(runs[1].font.pointSize, 8);
  exif.setBackgroundStyle(platform::BackgroundStyle::emphasized);
  EXPECT_EQ(exif.nameLabel->attributedStringValue().runs()[0].color, Color::white());
  EXPECT_EQ(exif.nameLabel->attributedStringValue().runs()[1].color, Color::white());

  InfoPaneColumnTableCellView basic("name", table, 0);
  basic.setBackgroundStyle(platform::BackgroundStyle::normal);
  EXPECT_FALSE(basic.abbreviation.has_value());
  EXPECT_EQ(basic.nameLabel->stringValue(), TagManager::shared().translateColumnName("name"));

  InfoPaneColumnTableCellView unknown("NoSuchKey", table, 0);
  EXPECT_EQ(unknown.nameLabel->stringValue(), "NoSuchKey");
}

TEST_F(InfoPaneTest, XMPRowsShowOnlyWhenASelectedFileCarriesXMP) {
  const auto plain = file({{"City", "Lyon"}});
  const auto withXMP = file({{"City", "Nice"}, {"XMPPresent", "1"}});
  auto pane = makePane();
  showCategory(Space::IPTC);
  select({});
  EXPECT_FALSE(pane->xmpBlockVisible);
  EXPECT_EQ(text(*pane, "City", 1), "n/a");
  select({plain});
  for (const auto& id : pane->effectiveColumnIDs()) EXPECT_FALSE(TagManager::isXMPColumn(id)) << id;
  std::vector<std::string> withoutXMP = TagManager::shared().columnIDArrayForDescriptiveTag.at(Space::IPTC);
  std::erase_if(withoutXMP, [](const std::string& id) { return TagManager::isXMPColumn(id); });
  EXPECT_EQ(withoutXMP.size(), 4u);
  EXPECT_EQ(pane->effectiveColumnIDs(), withoutXMP);
  select({plain, withXMP});
  EXPECT_EQ(pane->effectiveColumnIDs(), TagManager::shared().columnIDArrayForDescriptiveTag.at(Space::IPTC));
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
  EXPECT_EQ(pane->xmpObservedNodes.size(), 1u);
  EXPECT_EQ(text(*pane, "City", 1), "waiting\u2026");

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
  EXPECT_EQ(text(*pane, "City", 0), TagManager::shared().translateColumnName("City") + " IPTC");
  EXPECT_EQ(text(*pane, "City", 1), "n/a");
  EXPECT_EQ(text(*pane, "XMPCity", 1), "Sevilla");
  select({jpeg});
  EXPECT_EQ(text(*pane, "City", 1), "Oslo");
  EXPECT_EQ(text(*pane, "XMPCity", 1), "Bergen");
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
  const auto baseline = a->dataObserverCount(MetadataSource::exifTool);
  EXPECT_GT(baseline, 0u);
  for (int i = 0; i < 1000; ++i) select(i % 3 == 0 ? std::vector{read} : std::vector{a, b});
  select({a, b});
  EXPECT_EQ(a->dataObserverCount(MetadataSource::exifTool), baseline);
  EXPECT_EQ(b->dataObserverCount(MetadataSource::exifTool), baseline);
  select({read});
  EXPECT_EQ(a->dataObserverCount(MetadataSource::exifTool), 0u) << "cells and pane let go of unselected files";
}

TEST_F(InfoPaneTest, TheTableBackgroundFollowsDarkMode) {
  auto pane = makePane();
  EXPECT_EQ(pane->tableView->backgroundColor(), Color::white());
  darkMode.switchTo(true);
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
  EXPECT_EQ(text(*pane, "Country", 1), "Multiple Values: ( France, Italy, Spain )");
  EXPECT_EQ(text(*pane, "Sub-location", 1), "Multiple Values: ( Louvre, n/a )");
  EXPECT_EQ(text(*pane, "Province-State", 1), "n/a");
  EXPECT_EQ(cellLabel(*pane, "Country", 1)->textColor(), Color::grayColor());
}

}  // namespace
}  // namespace pellora
