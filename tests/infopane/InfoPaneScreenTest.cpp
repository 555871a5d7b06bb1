// The info pane as a user sees it, painted offscreen in light and dark and looked at where the rows
// put their text: the IPTC category with its XMP rows, one divergent copy in orange, a selected row
// that stays readable and a long value ended inside its cell; a file still being read; several
// files selected. Set PELLORA_KEEP_SNAPSHOTS to keep the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "../qt/PictureProbe.h"
#include "InfoPaneTesting.h"
#include "platform/qt/Snapshot.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

namespace pellora {
namespace {

std::filesystem::path picture(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("pellora-" + name + "-" + std::to_string(::getpid()) + ".png");
}

void keepOrRemove(const std::filesystem::path& path) {
  if (std::getenv("PELLORA_KEEP_SNAPSHOTS") == nullptr) std::filesystem::remove(path);
}

class InfoPaneScreenTest : public testing::InfoPaneTestBase {
 protected:
  void TearDown() override {
    platform::Appearance::setDark(false);
    InfoPaneTestBase::TearDown();
  }
  // Paints the pane light and dark and hands each picture to `look`.
  void snapshot(const std::string& name, const std::function<void(const testing::PictureProbe&)>& look) {
    for (const bool dark : {false, true}) {
      SCOPED_TRACE(dark ? "dark" : "light");
      platform::Appearance::setDark(dark);
      darkMode.switchTo(dark);
      window->layoutIfNeeded();
      const auto path = picture("infopane-" + name + (dark ? "-dark" : "-light"));
      ASSERT_TRUE(platform::writePng(*window, path)) << path;
      const testing::PictureProbe probe(QString::fromStdString(path.string()), window->contentView()->frame().height());
      ASSERT_FALSE(probe.isNull());
      look(probe);
      keepOrRemove(path);
    }
  }
  // The row's label in the column (0: tag, 1: value), as the picture shows it.
  QRect labelArea(const testing::PictureProbe& probe, InfoPaneController& pane, const std::string& id, int column) {
    const auto label = cellLabel(pane, id, column);
    EXPECT_NE(label, nullptr) << id;
    return label ? probe.areaOf(*label) : QRect();
  }
  // The label sits on the blue highlight and its text is light there: every pixel lighter than the
  // highlight (text pixels lie between it and the text's colour), some of them white.
  void expectLightOnHighlight(const testing::PictureProbe& probe, const QRect& area) {
    const QRgb highlight = probe.background(area);
    ASSERT_GT(qBlue(highlight), qRed(highlight) + 100) << "the row is not highlighted";
    const double ground = testing::PictureProbe::luminance(highlight);
    EXPECT_GT(probe.inkCount(area), 15);
    EXPECT_EQ(probe.countWhere(area, [&](QRgb pixel) { return testing::PictureProbe::luminance(pixel) < ground - 0.02; }), 0);
    EXPECT_GT(probe.countWhere(area, [](QRgb pixel) { return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > 225; }), 5);
  }
  // Text is drawn in the label, and it ends inside the pane: nothing runs past the window's edge.
  void expectText(const testing::PictureProbe& probe, InfoPaneController& pane, const std::string& id) {
    for (const int column : {0, 1}) {
      const QRect area = labelArea(probe, pane, id, column);
      EXPECT_GT(probe.inkCount(area), 15) << id << " column " << column << " shows no text";
      EXPECT_LE(area.right(), probe.image().width() - 1) << id;
      EXPECT_LT(probe.inkRight(area), area.right() - 1) << id << " column " << column << " is cut at its edge";
    }
  }
};

TEST_F(InfoPaneScreenTest, IPTCWithXMPRowsAndADivergentCopy) {
  const auto photo = file({{"City", "Paris"},
                           {"Country", "France"},
                           {"Province-State", "Île-de-France"},
                           {"Sub-location", "Louvre"},
                           {"XMPPresent", "1"},
                           {"XMPCity", "Parigi"},
                           {"CityDivergent", "1"},
                           {"XMPCountry", "France"},
                           {"XMPState", "Île-de-France"},
                           {"XMPLocation", "<misc>"}});
  const auto other = file({{"City", "Paris"}, {"Sub-location", "Musée du Louvre, aile Richelieu, cour Marly, salle 105"}});
  auto pane = makePane();
  showCategory(DescriptiveTagSpace::IPTC);
  select({photo});
  const auto ids = pane->effectiveColumnIDs();
  const int city = static_cast<int>(std::find(ids.begin(), ids.end(), "City") - ids.begin());
  ASSERT_LT(city, static_cast<int>(ids.size()));
  pane->tableView->selectRowIndexes({city}, false);
  window->makeFirstResponder(pane->tableView.get());
  snapshot("iptc", [&](const testing::PictureProbe& probe) {
    for (const std::string id : {"City", "Country", "XMPCity", "XMPCountry", "XMPState"}) expectText(probe, *pane, id);
    // The divergent XMP copy is orange; the agreeing one is not.
    EXPECT_GT(probe.countWhere(labelArea(probe, *pane, "XMPCity", 1), testing::PictureProbe::isOrange), 8);
    EXPECT_EQ(probe.countWhere(labelArea(probe, *pane, "XMPCountry", 1), testing::PictureProbe::isOrange), 0);
    // The selected row reads on its highlight, name and value.
    for (const int column : {0, 1}) EXPECT_GE(probe.contrast(labelArea(probe, *pane, "City", column)), 3.0);
    // The small "IPTC" after the name reads on the highlight too, as on the rows beside it.
    for (const std::string id : {"City", "Country"}) {
      QRect chip = labelArea(probe, *pane, id, 0);
      chip.setLeft(chip.left() + static_cast<int>(platform::TextLayout::boundingSize(
                                     id, platform::Font::systemFont(platform::ControlSize::small)).width) + 2);
      EXPECT_GT(probe.inkCount(chip), 4) << id;
      EXPECT_GE(probe.contrast(chip), 4.5) << id;
    }
  });

  // Two files with a long combined place: the value ends with "…" inside the cell, whole in the tooltip.
  select({photo, other});
  snapshot("iptc-long", [&](const testing::PictureProbe& probe) { expectText(probe, *pane, "Sub-location"); });
  const auto label = cellLabel(*pane, "Sub-location", 1);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->toolTip(), label->stringValue());
  EXPECT_EQ(label->lineBreakMode(), platform::LineBreakMode::byTruncatingTail);
}

TEST_F(InfoPaneScreenTest, AFileStillBeingRead) {
  ::pellora::testing::QueueHold hold;
  const auto late = unreadFile();
  auto pane = makePane();
  showCategory(DescriptiveTagSpace::IPTC);
  select({late});
  snapshot("waiting", [&](const testing::PictureProbe& probe) {
    // "waiting…" in light gray, still legible on the row.
    for (const std::string id : {"City", "Country"}) {
      expectText(probe, *pane, id);
      EXPECT_EQ(text(*pane, id, 1), "waiting\u2026");
    }
  });
}

// Values that arrive while their rows are highlighted are white on the highlight, whatever their
// own colour off it (the text colour of a single value, the gray of "n/a").
TEST_F(InfoPaneScreenTest, ValuesArrivingOnHighlightedRowsAreWhite) {
  ::pellora::testing::QueueHold hold;
  const auto late = unreadFile();
  auto pane = makePane();
  showCategory(DescriptiveTagSpace::IPTC);
  select({late});
  const auto ids = pane->effectiveColumnIDs();
  const auto rowOf = [&](const std::string& id) { return static_cast<int>(std::find(ids.begin(), ids.end(), id) - ids.begin()); };
  window->makeFirstResponder(pane->tableView.get());
  pane->tableView->selectRowIndexes({rowOf("City"), rowOf("Sub-location")}, false);
  arrive(late, {{"City", "Paris"}});
  window->layoutIfNeeded();
  ASSERT_EQ(text(*pane, "City", 1), "Paris");
  ASSERT_EQ(text(*pane, "Sub-location", 1), "n/a");
  snapshot("arrived-highlighted", [&](const testing::PictureProbe& probe) {
    for (const std::string id : {"City", "Sub-location"}) {
      SCOPED_TRACE(id);
      expectLightOnHighlight(probe, labelArea(probe, *pane, id, 1));
    }
  });
}

// Rows selected while the table is without the keyboard turn white when Tab brings the keyboard
// to it: names and values, a single value's colour and the gray of "n/a" alike.
TEST_F(InfoPaneScreenTest, SelectedRowsTurnWhiteWhenTabReachesTheTable) {
  auto pane = makePane();
  showCategory(DescriptiveTagSpace::IPTC);
  select({file({{"City", "Paris"}})});
  const auto ids = pane->effectiveColumnIDs();
  const auto rowOf = [&](const std::string& id) { return static_cast<int>(std::find(ids.begin(), ids.end(), id) - ids.begin()); };
  window->makeFirstResponder(nullptr);
  pane->tableView->selectRowIndexes({rowOf("City"), rowOf("Sub-location")}, false);
  // Tab through the pane's controls until the keyboard reaches the table.
  for (std::size_t tabs = window->keyViewLoop().size(); tabs > 0 && window->firstResponder() != pane->tableView.get(); --tabs)
    window->selectNextKeyView();
  ASSERT_EQ(window->firstResponder(), pane->tableView.get());
  ASSERT_EQ(text(*pane, "Sub-location", 1), "n/a");
  snapshot("tabbed-in", [&](const testing::PictureProbe& probe) {
    for (const std::string id : {"City", "Sub-location"}) {
      for (const int column : {0, 1}) {
        SCOPED_TRACE(id + " column " + std::to_string(column));
        expectLightOnHighlight(probe, labelArea(probe, *pane, id, column));
      }
    }
  });
}

// A value cut at the cell's edge ends with "…" where it was cut: at the right for a left-to-right
// text, at the left for a right-to-left one, whose start stays in sight at the right.
TEST_F(InfoPaneScreenTest, ACutValueShowsTheEllipsisAtItsEnd) {
  struct Case {
    const char* name;
    std::string city;
    bool endsAtLeft;
  };
  const Case cases[] = {
      {"ltr", "Musee du Louvre, aile Richelieu, cour Marly, salle cent cinq, Paris, Ile-de-France, France", false},
      {"rtl", "\u05EA\u05DC \u05D0\u05D1\u05D9\u05D1 \u05D9\u05E4\u05D5, \u05DE\u05D7\u05D5\u05D6 \u05EA\u05DC "
              "\u05D0\u05D1\u05D9\u05D1, \u05E9\u05D3\u05E8\u05D5\u05EA \u05E8\u05D5\u05D8\u05E9\u05D9\u05DC\u05D3 "
              "\u05DE\u05E1\u05E4\u05E8 \u05E9\u05DC\u05D5\u05E9\u05D9\u05DD \u05D5\u05E9\u05D1\u05E2, "
              "\u05D9\u05E9\u05E8\u05D0\u05DC \u05D4\u05DE\u05D3\u05D9\u05E0\u05D4",
       true},
  };
  auto pane = makePane();
  showCategory(DescriptiveTagSpace::IPTC);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    select({file({{"City", c.city}})});
    snapshot(std::string("cut-") + c.name, [&](const testing::PictureProbe& probe) {
      const QRect area = labelArea(probe, *pane, "City", 1);
      const int left = probe.inkLeft(area);
      const int right = probe.inkRight(area);
      ASSERT_GE(left, 0);
      EXPECT_GT(right - left, area.width() * 3 / 4) << "the value is not cut at the edge";
      const auto [top, bottom] = probe.inkRows(area, area.left(), area.right());
      // "…" is three dots on the baseline: its outer columns hold ink in a few rows, low down;
      // a letter's reach up into the line.
      const auto dots = [&, top = top, bottom = bottom](int from, int to) {
        const auto [first, last] = probe.inkRows(area, from, to);
        return last - first <= 2 && first > (top + bottom) / 2;
      };
      EXPECT_EQ(dots(left, left + 1), c.endsAtLeft) << "at the left";
      EXPECT_EQ(dots(right - 1, right), !c.endsAtLeft) << "at the right";
    });
  }
}

TEST_F(InfoPaneScreenTest, SeveralFilesSelected) {
  const auto one = file({{"City", "Paris"}, {"Country", "France"}, {"Sub-location", "Louvre"}, {"XMPPresent", "1"}});
  const auto two = file({{"City", "Paris"}, {"Country", "Italy"}, {"XMPCity", "Paris"}});
  const auto three = file({{"City", "Paris"}, {"Country", "Spain"}, {"Province-State", "Madrid"}});
  const auto four = file({{"City", "Paris"}, {"Country", "Japan"}});
  auto pane = makePane();
  showCategory(DescriptiveTagSpace::IPTC);
  select({one, two, three, four});
  snapshot("several", [&](const testing::PictureProbe& probe) {
    for (const std::string id : {"City", "Country", "Sub-location", "XMPCity"}) expectText(probe, *pane, id);
    EXPECT_EQ(text(*pane, "Country", 1), "<misc>");
  });
}

// The GPS category of a file as ExifTool reads it back from EXIF's rationals, beside an XMP copy of
// the other hemisphere: every row shows its value whole, the coordinates with six decimals.
TEST_F(InfoPaneScreenTest, GPSCategoryOfAFileReadBackFromExif) {
  const auto photo = file({{"GPSLatitude#", "2.29448100008889"},
                           {"GPSLatitude", "2 deg 17' 40.13\" N"},
                           {"GPSLatitudeRef", "North"},
                           {"GPSLongitude#", "-179.999999000081"},
                           {"GPSLongitude", "179 deg 59' 60.00\" W"},
                           {"GPSLongitudeRef", "West"},
                           {"GPSAltitude#", "35.5"},
                           {"XMPPresent", "1"},
                           {"XMPGPSLatitude#", "-30.1"},
                           {"XMPGPSLongitude#", "89.9999990000805"},
                           {"GPSDivergent", "1"}});
  auto pane = makePane();
  showCategory(DescriptiveTagSpace::GPS);
  select({photo});
  snapshot("gps", [&](const testing::PictureProbe& probe) {
    for (const std::string id : {"GPSLatitude#", "GPSLatitudeRef", "GPSLongitude#", "XMPGPSLatitude#", "XMPGPSLongitude#"}) {
      expectText(probe, *pane, id);
    }
  });
  EXPECT_EQ(text(*pane, "GPSLatitude#", 1), "+2.294481");
  EXPECT_EQ(text(*pane, "GPSLongitude#", 1), "-179.999999");
  EXPECT_EQ(text(*pane, "XMPGPSLongitude#", 1), "+89.999999");
}

}  // namespace
}  // namespace pellora
