// A session with the keyboard alone: Tab walks the whole window and back to the item table, each
// stop showing its ring and every editor's field in sight; the arrow keys go through every tab of
// the window and every category of the info pane; the map's search field is reached and left,
// empty, typed in and after a search; Space opens the preview large.
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QImage>
#include <QRect>
#include <QStringList>

#include "../qt/PictureProbe.h"
#include "EndToEndFixture.h"

namespace fs = std::filesystem;

namespace pellora::e2e {
namespace {

struct Stop {
  std::string name;
  std::string ring;  // "x,y,w,h" in the window's picture, empty while none shows
};

QRect rectOf(const std::string& ring) {
  const QStringList parts = QString::fromStdString(ring).split(',');
  if (parts.size() != 4) return QRect();
  return QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
}

class KeyboardSessionTest : public EndToEndTest {
 protected:
  Stop focus() {
    const std::vector<std::string> reply = program->request({"focus"});
    return Stop{reply.size() > 1 ? reply[1] : "", reply.size() > 2 ? reply[2] : ""};
  }
  // Keys go where the keyboard is; each is waited for through what it changes.
  bool press(const std::string& keys, const std::function<bool()>& until) {
    return program->ok({"press", keys}) && program->waitFor(until);
  }
  // Tab until the stop of this name holds the keyboard.
  bool tabTo(const std::string& name) {
    for (int stop = 0; stop < 80; ++stop) {
      if (focus().name == name) return true;
      if (!program->ok({"press", "Tab"})) return false;
    }
    return false;
  }
  // Which of the views that tell the tabs apart are shown.
  std::string shownTab() {
    std::string shown;
    for (const std::string& view : {itemTable, itemTable + "#1", mapView, std::string("@NSTableView")}) {
      shown += isShown(view) ? '1' : '0';
    }
    return shown;
  }
  // The blue pixels round the ring in a picture of the window taken now.
  int ringPixels(const Stop& stop, const std::string& pictureName) {
    const fs::path picture = work / (pictureName + ".png");
    if (!program->ok({"screenshot", picture.string()})) return 0;
    const pellora::testing::PictureProbe probe(QImage(QString::fromStdString(picture.string())));
    return probe.ringCountWhere(rectOf(stop.ring), [](QRgb pixel) { return qBlue(pixel) > qRed(pixel) + 80; });
  }
};

TEST_F(KeyboardSessionTest, TabReachesEveryStopAndTheArrowsEveryTabAndTheSearchFieldLetsTheKeyboardGo) {
  ASSERT_TRUE(program->waitFor([&] { return tableIsFull(); })) << program->log();
  ASSERT_TRUE(press("Tab", [&] { return focus().name == itemTable; })) << focus().name;
  ASSERT_TRUE(press("Down", [&] { return program->answer({"selected", itemTable}) == "0"; }));

  // The main tabs by the arrow keys: Left as far as it goes is Items (the map is not shown), then
  // Right shows each of the others in turn, and stops at the last.
  // Shift+Tab from the table: clear, add, then the tab row.
  for (int back = 0; back < 3; ++back) ASSERT_TRUE(program->ok({"press", "Shift+Tab"}));
  const std::string tabs = focus().name;
  ASSERT_EQ(tabs, "@NSSegmentedControl");
  std::vector<std::string> seen;
  for (int left = 0; left < 3; ++left) ASSERT_TRUE(program->ok({"press", "Left"}));
  ASSERT_TRUE(program->waitFor([&] { return !isShown(mapView) && isShown(itemTable); })) << shownTab();
  seen.push_back(shownTab());
  for (int right = 0; right < 3; ++right) {
    ASSERT_TRUE(press("Right", [&] { return shownTab() != seen.back(); })) << right << " " << shownTab();
    seen.push_back(shownTab());
  }
  EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 4u);
  EXPECT_TRUE(isShown(mapView));
  EXPECT_EQ(focus().name, tabs) << "the tab row keeps the keyboard";
  // Back to Combined: the table, the info pane and the map together.
  ASSERT_TRUE(press("Left", [&] { return shownTab() == seen[2]; })) << shownTab();
  ASSERT_TRUE(isShown(itemTable) && isShown(mapView));

  // One round of Tab from the table: every stop shows its ring, and the round comes back.
  ASSERT_TRUE(tabTo(itemTable));
  // A key is handled before its request is answered: the stop it reached holds the keyboard now,
  // and its ring follows once the window is laid out (after a scroll into sight).
  std::vector<Stop> round;
  int ringed = 0;
  for (int stop = 0; stop < 80; ++stop) {
    ASSERT_TRUE(program->ok({"press", "Tab"}));
    const std::string reached = focus().name;
    EXPECT_TRUE(program->waitFor([&] { return !focus().ring.empty(); })) << reached << " holds the keyboard without a ring";
    round.push_back(focus());
    // The first location editor's field, in a picture: its ring is drawn whole.
    if (round.back().name == "valueField" && ringed++ == 0) {
      const QRect ring = rectOf(round.back().ring);
      EXPECT_GT(ringPixels(round.back(), "location-field"), ring.width() + ring.height()) << round.back().ring;
    }
    if (round.back().name == itemTable) break;
  }
  ASSERT_EQ(round.back().name, itemTable) << "Tab never came back to the table";
  std::vector<std::string> names;
  for (const Stop& stop : round) names.push_back(stop.name);
  // The editors' fields, each in sight with its whole ring (as high as every field of its name):
  // the coordinates, the four location editors (each before its arrow) and the pinned panel's six
  // values.
  int fields = 0;
  std::map<std::string, int> heights;
  for (std::size_t i = 0; i < round.size(); ++i) {
    const Stop& stop = round[i];
    const bool field = stop.name.ends_with("FieldInner") || stop.name.ends_with("Field");
    if (!field || stop.name == "@NSSearchField") continue;
    ++fields;
    if (stop.name == "valueField") {
      EXPECT_EQ(round[i + 1].name, "dropdownButton");
    }
    const int height = rectOf(stop.ring).height();
    EXPECT_GE(height, 12) << stop.name << " is cut: " << stop.ring;
    EXPECT_EQ(heights.emplace(stop.name, height).first->second, height) << stop.name << " is cut: " << stop.ring;
  }
  EXPECT_EQ(fields, 2 + 4 + 6) << ::testing::PrintToString(names);

  // The search field on the map, empty, typed in and after a search: Tab goes on to the tabs,
  // Shift+Tab back to the zoom button before it ("+").
  for (const std::string typed : {"", "Lyo", "45.764, 4.8357\n"}) {
    SCOPED_TRACE(typed);
    ASSERT_TRUE(tabTo("@NSSearchField")) << focus().name;
    const Stop at = focus();
    ASSERT_FALSE(at.ring.empty());
    if (typed.ends_with('\n')) {
      ASSERT_TRUE(program->ok({"press", "Ctrl+A"}));
      ASSERT_TRUE(program->ok({"write", typed.substr(0, typed.size() - 1)}));
      ASSERT_TRUE(program->ok({"press", "Return"}));
      // The map went there and the field is emptied.
      ASSERT_TRUE(program->waitFor([&] { return program->answer({"text", "@NSSearchField"}).empty(); }));
    } else if (!typed.empty()) {
      ASSERT_TRUE(program->ok({"write", typed}));
      ASSERT_TRUE(program->waitFor([&] { return program->answer({"text", "@NSSearchField"}) == typed; }));
    }
    ASSERT_TRUE(press("Tab", [&] { return focus().name != "@NSSearchField"; }));
    EXPECT_EQ(focus().name, tabs);
    ASSERT_TRUE(press("Shift+Tab", [&] { return focus().name == "@NSSearchField"; })) << focus().name;
    ASSERT_TRUE(press("Shift+Tab", [&] { return focus().name != "@NSSearchField"; }));
    EXPECT_EQ(focus().name, "@NSButton");
    EXPECT_EQ(program->answer({"text", "@NSSearchField"}), typed.ends_with('\n') ? "" : typed);
  }

  // The info pane's categories by the arrow keys: each shows other rows.
  ASSERT_TRUE(tabTo(itemTable));
  ASSERT_TRUE(press("Tab", [&] { return focus().name == "@NSSegmentedControl"; })) << focus().name;
  for (int left = 0; left < 4; ++left) ASSERT_TRUE(program->ok({"press", "Left"}));
  const auto firstRow = [&] { return program->answer({"cell", "@NSTableView", "0", "0"}); };
  std::vector<std::string> categories;
  ASSERT_TRUE(program->waitFor([&] { return !firstRow().empty(); }));
  categories.push_back(firstRow());
  for (int right = 0; right < 4; ++right) {
    ASSERT_TRUE(press("Right", [&] { return firstRow() != categories.back(); })) << right << " " << firstRow();
    categories.push_back(firstRow());
  }
  EXPECT_EQ(std::set<std::string>(categories.begin(), categories.end()).size(), 5u) << ::testing::PrintToString(categories);

  // Space on the preview opens it large, in a window of its own; Escape closes it.
  ASSERT_TRUE(tabTo("imagePreview")) << focus().name;
  const std::size_t windows = program->request({"windows"}).size();
  ASSERT_TRUE(press("Space", [&] { return program->request({"windows"}).size() > windows; }));
}

}  // namespace
}  // namespace pellora::e2e
