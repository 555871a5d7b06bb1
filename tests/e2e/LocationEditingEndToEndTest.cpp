// Giving files a location through the window's editors, as a user would: typed and pasted
// coordinates, the proposed city, a pin dropped on the map, the keyboard alone, and Quit while a
// write is pending.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <functional>
#include <optional>

#include "../qt/PictureProbe.h"
#include "EndToEndFixture.h"

namespace fs = std::filesystem;

namespace pellora::e2e {
namespace {

// What ExifTool reads of the file's location: its GPS (signed), the XMP GPS copies, the IPTC
// city and its XMP copy; a missing tag is null.
nlohmann::json locationTags(const fs::path& file) {
  const std::string output = ProgramDriver::outputOf(
      {"perl", PELLORA_EXIFTOOL, "-j", "-n", "-G1", "-Composite:GPSLatitude", "-Composite:GPSLongitude",
       "-XMP-exif:GPSLatitude", "-XMP-exif:GPSLongitude", "-IPTC:City", "-XMP-photoshop:City", file.string()});
  const nlohmann::json read = nlohmann::json::parse(output, nullptr, false);
  return read.is_array() && !read.empty() ? read[0] : nlohmann::json::object();
}

double number(const nlohmann::json& tags, const char* tag) {
  return tags.contains(tag) && tags[tag].is_number() ? tags[tag].get<double>() : NAN;
}

// The file's GPS and its XMP copies (where the file keeps them) agree with the position.
bool hasPosition(const fs::path& file, double latitude, double longitude, double tolerance) {
  const nlohmann::json tags = locationTags(file);
  const auto agrees = [&](const char* tag, double wanted, bool required) {
    if (!tags.contains(tag)) return !required;
    return std::fabs(number(tags, tag) - wanted) <= tolerance;
  };
  return agrees("Composite:GPSLatitude", latitude, true) && agrees("Composite:GPSLongitude", longitude, true) &&
         agrees("XMP-exif:GPSLatitude", latitude, false) && agrees("XMP-exif:GPSLongitude", longitude, false);
}

class LocationEditingTest : public EndToEndTest {
 protected:
  // Two files without coordinates, one of them with an XMP packet (and an XMP city).
  std::vector<std::string> fixtureFiles() const override { return {"cesu8_emoji.jpg", "padded_make.jpg"}; }

  // Selects the file's row as a click would; false when it has none.
  bool select(const std::string& fileName) {
    const auto row = rowOf(fileName);
    return row && program->ok({"clickrow", itemTable, std::to_string(*row)}) &&
           program->waitFor([&] { return program->answer({"selected", itemTable}) == std::to_string(*row); });
  }
  // Replaces the field's text with the text typed.
  bool typeInto(const std::string& field, const std::string& text) {
    return program->ok({"key", field, "Ctrl+A"}) && program->ok({"key", field, "Delete"}) &&
           program->ok({"type", field, text});
  }
};

TEST_F(LocationEditingTest, TypedThenPastedCoordinatesAndTheProposedCityAreWrittenInAgreement) {
  ASSERT_TRUE(program->waitFor([&] { return tableIsFull(); })) << program->log();
  ASSERT_TRUE(isShown("latitudeFieldInner")) << "the coordinate editor is not in the window";
  const fs::path file = photos / "cesu8_emoji.jpg";
  const auto modified = fs::last_write_time(file);
  ASSERT_TRUE(select("cesu8_emoji.jpg"));

  // Decimal degrees typed, then a DMS pair pasted over them, which fills both fields.
  ASSERT_TRUE(typeInto("latitudeFieldInner", "48.8584"));
  ASSERT_TRUE(typeInto("longitudeFieldInner", "2.2945"));
  ASSERT_TRUE(program->waitFor([&] { return program->answer({"text", "coordinateDMSLabel"}).find("48") != std::string::npos; }));
  ASSERT_TRUE(program->ok({"clipboard", "48\u00B0 51' 30.2\" N, 2\u00B0 17' 40.2\" E"}));
  ASSERT_TRUE(program->ok({"key", "latitudeFieldInner", "Ctrl+A"}));
  ASSERT_TRUE(program->ok({"key", "latitudeFieldInner", "Ctrl+V"}));
  ASSERT_TRUE(program->waitFor([&] {
    return program->answer({"text", "latitudeFieldInner"}) == "+48.858389" &&
           program->answer({"text", "longitudeFieldInner"}) == "+2.294500";
  })) << program->answer({"text", "latitudeFieldInner"});

  // The coordinate editor's Apply (the first Apply of the column) writes the file at once.
  ASSERT_TRUE(program->ok({"click", "applyButton#0"}));
  ASSERT_TRUE(program->waitFor([&] { return hasPosition(file, 48.858389, 2.2945, 1e-5); }));

  // Read again, the file's position proposes its city (the table's second line), which the city
  // editor (the second location editor) takes and writes with Return.
  std::string proposed;
  ASSERT_TRUE(program->waitFor([&] {
    const auto row = rowOf("cesu8_emoji.jpg");
    const std::string city = row ? cell(*row, "City") : "";
    const auto lineBreak = city.find('\n');
    proposed = lineBreak == std::string::npos ? "" : city.substr(lineBreak + 1);
    return !proposed.empty() && proposed != "n/a";
  })) << program->log();
  // The nearest known place: Paris or one of its quarters ("Paris 16 Passy").
  EXPECT_EQ(proposed.rfind("Paris", 0), 0u) << proposed;
  ASSERT_TRUE(typeInto("valueField#1", proposed));
  ASSERT_TRUE(program->ok({"key", "valueField#1", "Return"}));
  ASSERT_TRUE(program->waitFor([&] {
    const nlohmann::json tags = locationTags(file);
    return tags.value("IPTC:City", "") == proposed && tags.value("XMP-photoshop:City", "") == proposed;
  })) << locationTags(file).dump();
  EXPECT_TRUE(hasPosition(file, 48.858389, 2.2945, 1e-5)) << locationTags(file).dump();
  EXPECT_EQ(fs::last_write_time(file), modified);
}

TEST_F(LocationEditingTest, APinDroppedOnTheMapIsAppliedToTwoFiles) {
  ASSERT_TRUE(program->waitFor([&] { return tableIsFull(); })) << program->log();
  ASSERT_TRUE(isShown("applyGPSButton")) << "the pinned-location panel is not in the window";
  ASSERT_TRUE(select("padded_make.jpg"));
  ASSERT_TRUE(program->ok({"menu", "Edit", "Select All"}));
  ASSERT_TRUE(program->waitFor([&] { return program->answer({"text", "label"}).find("2") != std::string::npos; }));

  ASSERT_TRUE(program->ok({"menu", "View", "Map"}));
  ASSERT_TRUE(program->waitFor([&] { return isShown("?Drop a new pin"); }));
  // The map shows the files' places: Lyon is sought first.
  ASSERT_TRUE(showOnMap("45.764", "4.8357")) << program->log();
  ASSERT_TRUE(program->ok({"click", "?Drop a new pin"}));
  // A pin is made once its place is known (Lyon).
  ASSERT_TRUE(program->ok({"mapclick", mapView, "45.764", "4.8357"}));
  MapAnnotation pin;
  ASSERT_TRUE(program->waitFor([&] {
    const std::optional<MapState> shown = map();
    if (!shown) return false;
    for (const MapAnnotation& annotation : shown->annotations) {
      if (annotation.title.rfind("Pin ", 0) == 0) pin = annotation;
    }
    return !pin.title.empty();
  })) << program->log();
  ASSERT_TRUE(program->ok({"click", "applyGPSButton"}));
  for (const char* name : {"cesu8_emoji.jpg", "padded_make.jpg"}) {
    EXPECT_TRUE(program->waitFor([&] { return hasPosition(photos / name, pin.latitude, pin.longitude, 1e-4); }))
        << name << " " << locationTags(photos / name).dump();
  }
}

namespace {
// What holds the keyboard: the first responder's name and the focus ring's rectangle in a picture
// of the window ("x,y,w,h", empty while none shows).
struct Focus {
  std::string name;
  std::string ring;
};

// The pixels round the rectangle answered for the focus ring ("x,y,w,h") in the picture that are
// of a clear blue, as the highlight of the light appearance is.
int bluePixelsRound(const fs::path& picture, const std::string& ring) {
  const QStringList parts = QString::fromStdString(ring).split(',');
  if (parts.size() != 4) return 0;
  const pellora::testing::PictureProbe probe(QImage(QString::fromStdString(picture.string())));
  const QRect area(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
  return probe.ringCountWhere(area, [](QRgb pixel) { return qBlue(pixel) > qRed(pixel) + 80; });
}
}  // namespace

// A user with the keyboard alone: Tab reaches the item table first, which shows that it has the
// keyboard, and Down chooses the file; Tab goes on to the coordinate editor, where a pair is typed
// (Tab from the latitude reaches the longitude, Shift+Tab goes back) and applied with Return; the
// Go menu, opened with Alt+G, steps to the next file by its mnemonic.
TEST_F(LocationEditingTest, TheKeyboardAloneChoosesAFileTypesAPairAppliesItAndStepsOn) {
  ASSERT_TRUE(program->waitFor([&] { return tableIsFull(); })) << program->log();
  const auto focus = [&] {
    const std::vector<std::string> reply = program->request({"focus"});
    return Focus{reply.size() > 1 ? reply[1] : "", reply.size() > 2 ? reply[2] : ""};
  };
  // Keys go where the keyboard is; each key is waited for through what it changes.
  const auto press = [&](const std::string& keys, const std::function<bool()>& until) {
    return program->ok({"press", keys}) && program->waitFor(until);
  };
  const auto tabTo = [&](const std::string& name) {
    for (int stop = 0; stop < 40; ++stop) {
      const std::string before = focus().name;
      if (before == name) return true;
      if (!press("Tab", [&] { return focus().name != before; })) return false;
    }
    return false;
  };
  // Nothing holds the keyboard at first: Down changes no control the user cannot see.
  EXPECT_EQ(focus().name, "");
  const fs::path before = work / "no-focus.png";
  const fs::path after = work / "focused-table.png";
  ASSERT_TRUE(program->ok({"screenshot", before.string()}));
  ASSERT_TRUE(press("Tab", [&] { return !focus().name.empty(); }));
  const Focus table = focus();
  EXPECT_EQ(table.name, "@DragAndDropTableView");
  ASSERT_FALSE(table.ring.empty());
  ASSERT_TRUE(program->ok({"screenshot", after.string()}));
  EXPECT_GT(bluePixelsRound(after, table.ring), bluePixelsRound(before, table.ring) + 1000) << table.ring;

  const int wanted = rowOf("cesu8_emoji.jpg").value_or(-1);
  ASSERT_GE(wanted, 0);
  for (int row = 0; row <= wanted; ++row) {
    ASSERT_TRUE(press("Down", [&] { return program->answer({"selected", itemTable}) == std::to_string(row); }));
  }

  ASSERT_TRUE(tabTo("latitudeFieldInner"));
  EXPECT_FALSE(focus().ring.empty());
  ASSERT_TRUE(program->ok({"write", "48.8584"}));
  ASSERT_TRUE(press("Tab", [&] { return focus().name == "longitudeFieldInner"; })) << focus().name;
  ASSERT_TRUE(press("Shift+Tab", [&] { return focus().name == "latitudeFieldInner"; })) << focus().name;
  ASSERT_TRUE(press("Tab", [&] { return focus().name == "longitudeFieldInner"; })) << focus().name;
  ASSERT_TRUE(program->ok({"write", "2.2945"}));
  ASSERT_TRUE(program->waitFor([&] {
    return program->answer({"text", "latitudeFieldInner"}).find("48.8584") != std::string::npos &&
           program->answer({"text", "longitudeFieldInner"}).find("2.2945") != std::string::npos;
  })) << program->answer({"text", "latitudeFieldInner"}) << " " << program->answer({"text", "longitudeFieldInner"});

  // Return in the longitude field applies the pair (leaving the field would too, which leaves Apply
  // nothing to write).
  ASSERT_TRUE(program->ok({"press", "Return"}));
  ASSERT_TRUE(program->waitFor([&] { return hasPosition(photos / "cesu8_emoji.jpg", 48.8584, 2.2945, 1e-5); }))
      << locationTags(photos / "cesu8_emoji.jpg").dump();

  const std::string chosen = program->answer({"selected", itemTable});
  ASSERT_TRUE(program->ok({"press", "Alt+G"}));
  ASSERT_TRUE(press("N", [&] { return program->answer({"selected", itemTable}) != chosen; }));
}

// A file that holds a place: Bergen at 60.39, 5.32 (IPTC and XMP copies).
class FieldReachedByTabTest : public LocationEditingTest {
 protected:
  std::vector<std::string> fixtureFiles() const override { return {"cesu8_emoji.jpg"}; }
  void prepareFiles() override {
    ProgramDriver::outputOf({"perl", PELLORA_EXIFTOOL, "-q", "-overwrite_original", "-IPTC:City=Bergen",
                             "-XMP-photoshop:City=Bergen", "-GPSLatitude=60.39", "-GPSLatitudeRef=N",
                             "-GPSLongitude=5.32", "-GPSLongitudeRef=E", (photos / "cesu8_emoji.jpg").string()});
    ASSERT_EQ(locationTags(photos / "cesu8_emoji.jpg").value("IPTC:City", ""), "Bergen");
  }
};

// A field reached by Tab or Shift+Tab selects its whole text, so what the user types replaces it:
// Shift+Tab back into the City field holding "Bergen", "Porto" and Return write Porto, not
// "BergenPorto"; Tab from the latitude into the longitude, "13.4" and Return write longitude 13.4.
TEST_F(FieldReachedByTabTest, TypingInAFieldReachedByTabReplacesItsText) {
  ASSERT_TRUE(program->waitFor([&] { return tableIsFull(); })) << program->log();
  const fs::path file = photos / "cesu8_emoji.jpg";
  ASSERT_TRUE(select("cesu8_emoji.jpg"));
  ASSERT_TRUE(program->waitFor([&] { return program->answer({"text", "valueField#1"}) == "Bergen"; }))
      << program->answer({"text", "valueField#1"});
  const auto focused = [&] {
    const std::vector<std::string> reply = program->request({"focus"});
    return reply.size() > 1 ? reply[1] : "";
  };
  // From the Province field (given the keyboard, caret at its end) back to the first field met,
  // the City field.
  ASSERT_TRUE(program->ok({"key", "valueField#2", "End"}));
  ASSERT_TRUE(program->waitFor([&] { return focused() == "valueField"; }));
  bool left = false;
  for (int stop = 0; stop < 6 && !(left && focused() == "valueField"); ++stop) {
    const std::string before = focused();
    ASSERT_TRUE(program->ok({"press", "Shift+Tab"}));
    ASSERT_TRUE(program->waitFor([&] { return focused() != before; }));
    left = true;
  }
  ASSERT_EQ(focused(), "valueField");
  ASSERT_TRUE(program->ok({"write", "Porto"}));
  ASSERT_TRUE(program->waitFor([&] { return program->answer({"text", "valueField#1"}) == "Porto"; }))
      << program->answer({"text", "valueField#1"});
  ASSERT_TRUE(program->ok({"press", "Return"}));
  ASSERT_TRUE(program->waitFor([&] {
    const nlohmann::json tags = locationTags(file);
    return tags.value("IPTC:City", "") == "Porto" && tags.value("XMP-photoshop:City", "") == "Porto";
  })) << locationTags(file).dump();

  ASSERT_TRUE(program->ok({"key", "latitudeFieldInner", "End"}));
  ASSERT_TRUE(program->waitFor([&] { return focused() == "latitudeFieldInner"; }));
  ASSERT_TRUE(program->ok({"press", "Tab"}));
  ASSERT_TRUE(program->waitFor([&] { return focused() == "longitudeFieldInner"; }));
  ASSERT_TRUE(program->ok({"write", "13.4"}));
  ASSERT_TRUE(program->waitFor([&] { return program->answer({"text", "longitudeFieldInner"}) == "13.4"; }))
      << program->answer({"text", "longitudeFieldInner"});
  ASSERT_TRUE(program->ok({"press", "Return"}));
  ASSERT_TRUE(program->waitFor([&] { return hasPosition(file, 60.39, 13.4, 1e-5); })) << locationTags(file).dump();
  EXPECT_EQ(locationTags(file).value("IPTC:City", ""), "Porto");
}

// Edits the user abandons are never written: "Omega" typed into the City field and reset clicked,
// a latitude typed and reset clicked, another typed and Escape pressed, a province typed and
// Escape pressed; the keyboard stays in the field and leaving it writes nothing. Then a pair
// pasted with a line end, as copied from a page, is written as the editor shows it by Return in
// the latitude field (the queued write): the file holds it, and the abandoned values never.
TEST_F(FieldReachedByTabTest, AbandonedEditsAreNeverWrittenAndAPastedPairWithALineEndIs) {
  ASSERT_TRUE(program->waitFor([&] { return tableIsFull(); })) << program->log();
  const fs::path file = photos / "cesu8_emoji.jpg";
  ASSERT_TRUE(select("cesu8_emoji.jpg"));
  const auto shows = [&](const std::string& field, const std::string& text) {
    return program->waitFor([&] { return program->answer({"text", field}) == text; });
  };
  const auto focused = [&] {
    const std::vector<std::string> reply = program->request({"focus"});
    return reply.size() > 1 ? reply[1] : "";
  };
  ASSERT_TRUE(shows("valueField#1", "Bergen")) << program->answer({"text", "valueField#1"});
  ASSERT_TRUE(shows("latitudeFieldInner", "+60.390000")) << program->answer({"text", "latitudeFieldInner"});

  struct Abandoned {
    std::string field, typed, shownAfter;
    std::string reset;  // the reset button clicked, or none: Escape
  };
  const std::vector<Abandoned> edits = {
      {"valueField#1", "Omega", "Bergen", "resetButton#2"},
      {"latitudeFieldInner", "11.5", "+60.390000", "resetButton#0"},
      {"latitudeFieldInner", "12.5", "+60.390000", ""},
      {"valueField#2", "Discard me", "", ""},
  };
  for (const Abandoned& edit : edits) {
    SCOPED_TRACE(edit.field + " " + edit.typed);
    ASSERT_TRUE(typeInto(edit.field, edit.typed));
    ASSERT_TRUE(shows(edit.field, edit.typed));
    const std::string holder = focused();
    ASSERT_TRUE(edit.reset.empty() ? program->ok({"press", "Escape"}) : program->ok({"click", edit.reset}));
    ASSERT_TRUE(shows(edit.field, edit.shownAfter)) << program->answer({"text", edit.field});
    EXPECT_EQ(focused(), holder) << "the keyboard stays in the field";
    ASSERT_TRUE(program->ok({"press", "Tab"}));
    ASSERT_TRUE(program->waitFor([&] { return focused() != holder; }));
  }

  ASSERT_TRUE(program->ok({"clipboard", "-33.9, 151.2\n"}));
  ASSERT_TRUE(program->ok({"key", "latitudeFieldInner", "Ctrl+A"}));
  ASSERT_TRUE(program->ok({"key", "latitudeFieldInner", "Ctrl+V"}));
  ASSERT_TRUE(shows("latitudeFieldInner", "-33.900000")) << program->answer({"text", "latitudeFieldInner"});
  ASSERT_TRUE(shows("longitudeFieldInner", "+151.200000")) << program->answer({"text", "longitudeFieldInner"});
  ASSERT_TRUE(program->ok({"key", "latitudeFieldInner", "Return"}));
  ASSERT_TRUE(program->waitFor([&] { return hasPosition(file, -33.9, 151.2, 1e-5); })) << locationTags(file).dump();
  // Writes of a file keep their order: an abandoned value would be there by now.
  const std::string province = ProgramDriver::outputOf(
      {"perl", PELLORA_EXIFTOOL, "-s3", "-IPTC:Province-State", "-XMP-photoshop:State", file.string()});
  EXPECT_EQ(province, "");
  EXPECT_EQ(locationTags(file).value("IPTC:City", ""), "Bergen");
  EXPECT_EQ(locationTags(file).value("XMP-photoshop:City", ""), "Bergen");
}

// The program started with its writes held (the write script's test hold, once a write's new
// content is ready) until the test lets go.
template <class Base>
class WithWritesHeld : public Base {
 protected:
  std::vector<std::string> programEnvironment() const override {
    return {"PELLORA_SET_TAG_TEST_HOLD=" + held().string(), "PELLORA_SET_TAG_TEST_HOLD_AT=temporary"};
  }
  // There while a write is held; removing it lets the write go on.
  fs::path held() const { return this->work / "write-held"; }
};

// The Bergen file, its writes held.
class HeldPairWriteTest : public WithWritesHeld<FieldReachedByTabTest> {
 protected:
  // The new content the held write has made beside the file.
  std::optional<fs::path> temporaryOf(const fs::path& file) const {
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
      const std::string name = entry.path().filename().string();
      if (entry.path() != file && name.find(file.filename().string()) != std::string::npos &&
          name.find(".ready") == std::string::npos) {
        return entry.path();
      }
    }
    return std::nullopt;
  }
};

// A latitude typed, Tab, a longitude typed, a click on Apply: the one write takes the pair (never
// the new latitude with the old longitude on the way), and the keyboard stays in the coordinate
// while Apply is disabled under it, never on reset.
TEST_F(HeldPairWriteTest, TabBetweenTheCoordinatesThenApplyWritesThePairOnceAndKeepsTheKeyboard) {
  ASSERT_TRUE(program->waitFor([&] { return tableIsFull(); })) << program->log();
  const fs::path file = photos / "cesu8_emoji.jpg";
  ASSERT_TRUE(select("cesu8_emoji.jpg"));
  ASSERT_TRUE(program->waitFor([&] { return program->answer({"text", "latitudeFieldInner"}).find("60.39") != std::string::npos; }))
      << program->answer({"text", "latitudeFieldInner"});
  const auto focused = [&] {
    const std::vector<std::string> reply = program->request({"focus"});
    return reply.size() > 1 ? reply[1] : "";
  };
  ASSERT_TRUE(program->ok({"key", "latitudeFieldInner", "Ctrl+A"}));
  ASSERT_TRUE(program->waitFor([&] { return focused() == "latitudeFieldInner"; }));
  ASSERT_TRUE(program->ok({"write", "37.75"}));
  ASSERT_TRUE(program->ok({"press", "Tab"}));
  ASSERT_TRUE(program->waitFor([&] { return focused() == "longitudeFieldInner"; })) << focused();
  ASSERT_TRUE(program->ok({"write", "46.25"}));
  ASSERT_TRUE(program->waitFor([&] { return program->answer({"text", "longitudeFieldInner"}) == "46.25"; }))
      << program->answer({"text", "longitudeFieldInner"});
  ASSERT_TRUE(program->ok({"click", "applyButton#0"}));

  // The first write the script runs holds the typed pair.
  ASSERT_TRUE(program->waitFor([&] { return fs::exists(held()); })) << program->log();
  const auto temporary = temporaryOf(file);
  ASSERT_TRUE(temporary.has_value());
  EXPECT_TRUE(hasPosition(*temporary, 37.75, 46.25, 1e-5)) << locationTags(*temporary).dump();
  const std::string keyboard = focused();
  EXPECT_TRUE(keyboard == "longitudeFieldInner" || keyboard == "latitudeFieldInner") << keyboard;

  fs::remove(held());
  ASSERT_TRUE(program->waitFor([&] { return hasPosition(file, 37.75, 46.25, 1e-5); })) << locationTags(file).dump();
  ASSERT_TRUE(program->waitFor([&] { return program->answer({"text", "longitudeFieldInner"}) == "+46.250000"; }))
      << program->answer({"text", "longitudeFieldInner"});
  EXPECT_FALSE(fs::exists(held())) << "a second write ran";
  EXPECT_EQ(locationTags(file).value("IPTC:City", ""), "Bergen");
}

// Whatever moves on to other files writes a city typed for the file before, without Return: the
// Go menu's steps, a click on open sea on the map. Quit writes the city typed last
// before the program ends.
TEST_F(LocationEditingTest, MovingOnOrQuittingWritesTheTypedCity) {
  ASSERT_TRUE(program->waitFor([&] { return tableIsFull(); })) << program->log();
  const auto cityOf = [&](const char* name) { return locationTags(photos / name).value("IPTC:City", ""); };
  const std::string otherCity = cityOf("padded_make.jpg");
  // The city editor shows the file's city (its XMP copy where it has one): the keys typed then replace it.
  const auto cityShown = [&](const char* name) {
    return program->waitFor([&] {
      const nlohmann::json tags = locationTags(photos / name);
      return program->answer({"text", "valueField#1"}) == tags.value("XMP-photoshop:City", tags.value("IPTC:City", ""));
    });
  };
  struct Step {
    const char* city;
    std::function<bool()> moveOn;
  };
  const std::vector<Step> steps = {
      {"Lucca", [&] { return program->ok({"menu", "Go", "Next Item or Group"}); }},
      {"Pisa", [&] { return program->ok({"menu", "Go", "Previous Item or Group"}); }},
      {"Siena", [&] {
         return program->ok({"menu", "View", "Map"}) && program->waitFor([&] { return isShown(mapView); }) &&
                program->ok({"mapclick", mapView, "0", "-30"});
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.city);
    ASSERT_TRUE(program->ok({"menu", "View", "Items"}));
    ASSERT_TRUE(program->waitFor([&] { return isShown(itemTable); }));
    ASSERT_TRUE(select("cesu8_emoji.jpg"));
    ASSERT_TRUE(cityShown("cesu8_emoji.jpg"));
    ASSERT_TRUE(typeInto("valueField#1", step.city));
    ASSERT_TRUE(step.moveOn());
    EXPECT_TRUE(program->waitFor([&] { return cityOf("cesu8_emoji.jpg") == step.city; }))
        << locationTags(photos / "cesu8_emoji.jpg").dump() << program->log();
  }
  EXPECT_EQ(cityOf("padded_make.jpg"), otherCity) << "the files moved on to got nothing";

  ASSERT_TRUE(program->ok({"menu", "View", "Items"}));
  ASSERT_TRUE(program->waitFor([&] { return isShown(itemTable); }));
  ASSERT_TRUE(select("padded_make.jpg"));
  ASSERT_TRUE(cityShown("padded_make.jpg"));
  ASSERT_TRUE(typeInto("valueField#1", "Arezzo"));
  ASSERT_TRUE(program->ok({"menu", "Pellora", "Quit Pellora"}));
  ASSERT_TRUE(quitsWith(0)) << program->log();
  EXPECT_EQ(cityOf("padded_make.jpg"), "Arezzo");
  EXPECT_EQ(cityOf("cesu8_emoji.jpg"), "Siena");
}

class QuitWhileWritingTest : public WithWritesHeld<LocationEditingTest> {};

TEST_F(QuitWhileWritingTest, QuitWhileAWriteIsPendingEndsOnlyAfterTheWrite) {
  ASSERT_TRUE(program->waitFor([&] { return tableIsFull(); })) << program->log();
  ASSERT_TRUE(isShown("latitudeFieldInner")) << "the coordinate editor is not in the window";
  ASSERT_TRUE(select("padded_make.jpg"));
  // The longitude first: leaving it for the latitude writes nothing while the latitude is empty.
  ASSERT_TRUE(typeInto("longitudeFieldInner", "151.2153"));
  ASSERT_TRUE(typeInto("latitudeFieldInner", "-33.8568"));
  ASSERT_TRUE(program->waitFor([&] {
    const std::string shown = program->answer({"text", "coordinateDMSLabel"});
    return shown.find("33") != std::string::npos && shown.find("151") != std::string::npos;
  })) << program->answer({"text", "coordinateDMSLabel"});
  // Return in the latitude field queues the write, which the script holds; then Quit.
  ASSERT_TRUE(program->ok({"key", "latitudeFieldInner", "Return"}));
  ASSERT_TRUE(program->waitFor([&] { return fs::exists(held()); })) << program->log();
  ASSERT_TRUE(program->ok({"menu", "Pellora", "Quit Pellora"}));
  // The quit is put off while the write is held: the program says so and still answers.
  ASSERT_TRUE(program->waitFor([&] {
    return !program->running() || program->log().find("Quit: waiting for the pending writes") != std::string::npos;
  }));
  ASSERT_TRUE(program->running()) << "ended with a write still held\n" << program->log();
  ASSERT_TRUE(program->ok({"ping"}));
  EXPECT_FALSE(hasPosition(photos / "padded_make.jpg", -33.8568, 151.2153, 1e-5));

  fs::remove(held());
  ASSERT_TRUE(quitsWith(0)) << program->log();
  EXPECT_TRUE(hasPosition(photos / "padded_make.jpg", -33.8568, 151.2153, 1e-5)) << locationTags(photos / "padded_make.jpg").dump();
}

// One file's city stored by another program with a line end inside.
class LineEndInCityTest : public LocationEditingTest {
 protected:
  void prepareFiles() override {
    ProgramDriver::outputOf({"perl", PELLORA_EXIFTOOL, "-q", "-overwrite_original", "-IPTC:City=Ly\non",
                             "-XMP-photoshop:City=Ly\non", (photos / "cesu8_emoji.jpg").string()});
    ASSERT_EQ(locationTags(photos / "cesu8_emoji.jpg").value("IPTC:City", ""), "Ly\non");
  }
  // The City line of the info pane's IPTC category.
  std::string infoPaneCity() {
    const std::string infoPane = "@NSTableView";
    const int rows = std::atoi(program->answer({"rows", infoPane}).c_str());
    for (int each = 0; each < rows; ++each) {
      if (program->answer({"cell", infoPane, std::to_string(each), "0"}) == "City IPTC") {
        return program->answer({"cell", infoPane, std::to_string(each), "1"});
      }
    }
    return "";
  }
  // The value line of the file's City cell in the item table (the proposal is on the line below).
  std::string tableCity(const std::string& fileName) {
    const auto row = rowOf(fileName);
    const std::string shown = row ? cell(*row, "City") : "";
    return shown.substr(0, shown.find('\n'));
  }
};

// A city stored with a line end shows as text on one line in the table, the info pane and the
// editor; "Lyon" pasted with a line end into the City field and Return writes "Lyon".
TEST_F(LineEndInCityTest, ACityHoldsOneLineAsShownAndAsPasted) {
  ASSERT_TRUE(program->waitFor([&] { return tableIsFull(); })) << program->log();
  ASSERT_TRUE(program->waitFor([&] { return tableCity("cesu8_emoji.jpg") == "Ly on"; })) << tableCity("cesu8_emoji.jpg");
  ASSERT_TRUE(select("cesu8_emoji.jpg"));
  ASSERT_TRUE(program->ok({"defaults", "infoPaneCategory", "4"}));
  EXPECT_TRUE(program->waitFor([&] { return infoPaneCity() == "Ly on"; })) << infoPaneCity();
  EXPECT_TRUE(program->waitFor([&] { return program->answer({"text", "valueField#1"}) == "Ly on"; }))
      << program->answer({"text", "valueField#1"});

  const fs::path file = photos / "padded_make.jpg";
  ASSERT_TRUE(select("padded_make.jpg"));
  ASSERT_TRUE(program->ok({"clipboard", "Lyon\n"}));
  ASSERT_TRUE(program->ok({"key", "valueField#1", "Ctrl+A"}));
  ASSERT_TRUE(program->ok({"key", "valueField#1", "Ctrl+V"}));
  ASSERT_TRUE(program->ok({"key", "valueField#1", "Return"}));
  ASSERT_TRUE(program->waitFor([&] {
    const nlohmann::json tags = locationTags(file);
    return tags.value("IPTC:City", "") == "Lyon" && tags.value("XMP-photoshop:City", "Lyon") == "Lyon";
  })) << locationTags(file).dump();
  EXPECT_TRUE(program->waitFor([&] { return tableCity("padded_make.jpg") == "Lyon"; })) << tableCity("padded_make.jpg");
  EXPECT_EQ(program->answer({"text", "valueField#1"}), "Lyon");
}

}  // namespace
}  // namespace pellora::e2e
