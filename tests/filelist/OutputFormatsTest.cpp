// The output formats over a small fixed list whose values are stored directly in the metadata
// store (no file is read): golden texts for tables of options, and the texts parsed back.
// PELLORA_UPDATE_GOLDENS=1 rewrites the golden files from the current output.
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../core/DebugTraces.h"
#include "../catalogue/NodeTesting.h"
#include "catalogue/FileNode.h"
#include "catalogue/MetadataStorage.h"
#include "catalogue/TagManager.h"
#include "filelist/CSVOutputFormat.h"
#include "filelist/CopyToExcelFormat.h"
#include "filelist/CopyToHTMLEditorOutputFormat.h"
#include "filelist/HTMLOutputFormat.h"
#include "filelist/ItemOutputFormatter.h"
#include "filelist/JSONOutputFormat.h"
#include "filelist/OutputEngine.h"
#include "filelist/OutputText.h"
#include "filelist/TSVOutputFormat.h"
#include "platform/core/Pasteboard.h"
#include "readers/MapViewDelegateRegistry.h"

using namespace pellora;
using Columns = std::vector<std::string>;

namespace {
// Dates are written in the system time zone: UTC here, set before any date is formatted.
const bool inUTC = [] { return ::setenv("TZ", "UTC", 1) == 0; }();

const platform::Date fifthOfMarch = platform::Date::fromUnixSeconds(1709643723);  // 2024-03-05 13:02:03 UTC

// Looks up the source that the tag manager maps the key to. `.at` throws std::out_of_range for a
// key with no mapping, so every key these tests store must have one.
MetadataSource sourceOf(const std::string& key) { return TagManager::shared().metaDataKeysToSourceMapping.at(key); }

// Stores the values of a file and marks the sources of every key used here as read for it.
void storeFile(const std::string& path, const std::function<void(MetadataStorage&)>& values) {
  auto& store = MetadataStorage::shared();
  // The same five keys are marked for every file, even one that later stores only a single value.
  // A file therefore counts as read for City or Country although it holds nothing there, and
  // renders null rather than unread.
  for (const char* key : {"City", "creation_date", "Country", "Sub-location", "Province-State"}) {
    store.storeBoolValue(path, sourceOf(key), "retrieved", true);
  }
  // Runs after the marks, so a value stored under one of these sources lands in a source already
  // flagged as retrieved.
  values(store);
}

// Two files: a.jpg with a city, a date, a boolean, an integer and a value of several lines; and
// b "q".jpg with an integer only.
std::shared_ptr<const FlatFileList> fixtureList() {
  // a.jpg carries one value of each kind the formatters handle. The City text has "&", "<" and ">"
  // for the HTML escaping, and Province-State has a tab and a line break for the multi-line modes.
  storeFile("/p/a.jpg", [](MetadataStorage& store) {
    store.storeString("/p/a.jpg", sourceOf("City"), "City", "Paris & <Lyon>");
    store.storeDate("/p/a.jpg", sourceOf("creation_date"), "creation_date", fifthOfMarch);
    store.storeBoolValue("/p/a.jpg", sourceOf("Country"), "Country", true);
    store.storeValue("/p/a.jpg", sourceOf("Sub-location"), "Sub-location", -42);
    store.storeString("/p/a.jpg", sourceOf("Province-State"), "Province-State", "x\ty\nz");
    // A stored value under the key "name". The item formatter test at 696 checks that the name
    // column still shows the node's own name, "a.jpg".
    store.storeString("/p/a.jpg", sourceOf("City"), "name", "not the name");
  });
  // The quotes in this name test quoting. The TSV split test expects them doubled, as b ""q"".jpg,
  // even with quoteStrings off.
  storeFile("/p/b \"q\".jpg", [](MetadataStorage& store) {
    store.storeValue("/p/b \"q\".jpg", sourceOf("Sub-location"), "Sub-location", 1234567);
  });
  // The list order is a.jpg then b "q".jpg. The JSON checks index parsed[0] and parsed[1] by this
  // order.
  auto list = std::make_shared<FlatFileList>();
  list->files.push_back(FileNode::make("a.jpg", "/p/a.jpg", ""));
  list->files.push_back(FileNode::make("b \"q\".jpg", "/p/b \"q\".jpg", ""));
  return list;
}

// full_path_name_length is the length of the path. The JSON test expects 8 for "/p/a.jpg" and 12
// for /p/b "q".jpg, whose two quote characters count as one each.
const Columns basicColumns{"name", "City", "creation_date", "full_path_name_length"};
// One column per stored kind of value, plus unknown_column, which no file stores. It must render
// as each format's null.
const Columns typedColumns{"name", "Country", "Sub-location", "Province-State", "City", "unknown_column"};

// One golden comparison. The options function edits a default snapshot after its columns are set,
// so a case names only what differs from the defaults.
struct Case {
  std::string golden;  // file name under tests/fixtures/output
  std::shared_ptr<OutputFormatType> format;
  Columns columns;
  std::function<void(DataModelSnapshot&)> options;
};

// The golden file names spell out the options their lambdas set. A rendering change shows up as a
// mismatch against the file with that name. Format objects are shared between cases, so a format
// must hold no state between renderings.
std::vector<Case> goldenCases() {
  const auto tsv = std::make_shared<TSVOutputFormat>();
  const auto excel = std::make_shared<CopyToExcelFormat>();
  const auto html = std::make_shared<HTMLOutputFormat>();
  const auto editor = std::make_shared<CopyToHTMLEditorOutputFormat>();
  const auto json = std::make_shared<JSONOutputFormat>();
  return {
      {"tsv_defaults.txt", tsv, basicColumns, [](auto&) {}},
      {"tsv_titles2_unquoted_null1_date1_crlf.txt", tsv, basicColumns,
       [](auto& s) {
         s.includeColumnTitlesMode = 2;
         s.quoteStrings = false;
         s.nullValuesMode = 1;
         s.dateFormatMode = 1;
         s.linebreaksMode = 2;
       }},
      {"tsv_typed_multiline_bool2_null4_titles2_cr.txt", tsv, typedColumns,
       [](auto& s) {
         s.multiLineMode = 1;
         s.boolValuesMode = 2;
         s.nullValuesMode = 4;
         s.includeColumnTitlesMode = 2;
         s.linebreaksMode = 1;
       }},
      {"tsv_typed_raw_lines_bool4_null7.txt", tsv, typedColumns,
       [](auto& s) {
         s.boolValuesMode = 4;
         s.nullValuesMode = 7;
         s.quoteStrings = false;
       }},
      {"excel_titles1_date2_null2.txt", excel, basicColumns,
       [](auto& s) {
         s.includeColumnTitlesMode = 1;
         s.dateFormatMode = 2;
         s.nullValuesMode = 2;
       }},
      {"excel_typed_ignores_linebreaks_multiline_quote_bool1_null3.txt", excel, typedColumns,
       [](auto& s) {
         // The Excel copy case sets linebreaksMode 2 while its name says the format ignores it.
         // Its golden pins that its line ends stay the format's own; the empty-list test at 657
         // shows the same "\n" lines.
         s.linebreaksMode = 2;
         s.multiLineMode = 1;
         s.quoteStrings = false;
         s.boolValuesMode = 1;
         s.nullValuesMode = 3;
         s.includeColumnTitlesMode = 2;
       }},
      {"html_defaults.html", html, basicColumns, [](auto&) {}},
      {"html_header2_class1_indent3.html", html, basicColumns,
       [](auto& s) {
         s.htmlColumnIdHeaderMode = 2;
         s.htmlColumnClassMode = 1;
         s.htmlIndentationMode = 3;
       }},
      {"html_header3_class2_indent0_cr.html", html, basicColumns,
       [](auto& s) {
         s.htmlColumnIdHeaderMode = 3;
         s.htmlColumnClassMode = 2;
         s.htmlIndentationMode = 0;
         s.linebreaksMode = 1;
       }},
      {"html_typed_header4_indent7_bool3_null3.html", html, typedColumns,
       [](auto& s) {
         s.htmlColumnIdHeaderMode = 4;
         s.htmlIndentationMode = 7;
         s.boolValuesMode = 3;
         s.nullValuesMode = 3;
       }},
      {"editor_header1_class2.html", editor, basicColumns,
       [](auto& s) {
         s.htmlColumnIdHeaderMode = 1;
         s.htmlColumnClassMode = 2;
       }},
      {"editor_indent2_crlf.html", editor, basicColumns,
       [](auto& s) {
         s.htmlIndentationMode = 2;
         s.linebreaksMode = 2;
       }},
      {"json_defaults.json", json, basicColumns, [](auto&) {}},
      {"json_unquoted_indent0_date0.json", json, basicColumns,
       [](auto& s) {
         s.quoteStrings = false;
         s.jsonIndentationMode = 0;
         s.jsonDateFormatMode = 0;
       }},
      {"json_typed_indent4_date2_crlf_ignores_bool_null.json", json, typedColumns,
       [](auto& s) {
         // The JSON case sets the shared date, bool, null and multi-line options as well as its
         // own. Its golden shows only jsonIndentationMode and jsonDateFormatMode change the text.
         s.jsonIndentationMode = 4;
         s.jsonDateFormatMode = 2;
         s.dateFormatMode = 1;
         s.linebreaksMode = 2;
         s.boolValuesMode = 4;
         s.nullValuesMode = 1;
         s.multiLineMode = 1;
       }},
  };
}

// PELLORA_TEST_FIXTURES is a path given at build time. The goldens sit in its output folder.
std::filesystem::path goldenPath(const std::string& name) {
  return std::filesystem::path(PELLORA_TEST_FIXTURES) / "output" / name;
}

std::string readFile(const std::filesystem::path& path) {
  // Read in binary so CR and CRLF line ends reach the comparison unchanged, matching the binary
  // write in update mode.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class OutputFormatsTest : public pellora::testing::NodeTestBase {
 protected:
  void SetUp() override {
    NodeTestBase::SetUp();
    // The hold is in place before fixtureList makes its nodes, so any reads those nodes queue wait
    // instead of running. The rendered values then come only from what storeFile put in the store.
    hold = std::make_unique<pellora::testing::QueueHold>();  // the reads new nodes queue wait
    list = fixtureList();
  }
  void TearDown() override {
    // The held reads are cancelled before the hold goes. Releasing it first would let them run
    // against the shared store during teardown.
    DataCoordinator::shared().queue().cancelAllOperations();  // the held reads are dropped
    hold.reset();
    NodeTestBase::TearDown();
  }

  // start() runs the rendering on this thread, so its text is ready on return. A null files
  // argument falls back to the fixture list. The operation also reports its text to the engine it
  // was given, which the check below compares.
  std::string render(const OutputFormatType& format, const DataModelSnapshot& snapshot,
                     std::shared_ptr<const FlatFileList> files = nullptr) {
    const auto operation = format.getOutputOperation(snapshot, *engine, files ? files : list);
    operation->start();
    const auto text = operation->outputString();
    if (!text) {
      ADD_FAILURE() << "a finished rendering without its text";
      return "";
    }
    EXPECT_EQ(engine->currentOutputString(), *text) << "reported to the engine";
    return *text;
  }
  static DataModelSnapshot snapshotOf(const Case& c) {
    DataModelSnapshot snapshot;
    snapshot.columnList = c.columns;
    c.options(snapshot);
    return snapshot;
  }

  std::unique_ptr<pellora::testing::QueueHold> hold;
  std::shared_ptr<const FlatFileList> list;
  // An engine made without formats. The tests build each rendering from a format directly and use
  // the engine only as the place renderings report to.
  std::shared_ptr<OutputEngine> engine = OutputEngine::make({});
};
}  // namespace

TEST_F(OutputFormatsTest, EveryFormatMatchesItsGoldenTextForEachTableOfOptions) {
  // With PELLORA_UPDATE_GOLDENS set, only the variable's presence counts, not its value. Each
  // golden is rewritten and no comparison is made, so such a run always passes.
  const bool update = std::getenv("PELLORA_UPDATE_GOLDENS") != nullptr;
  for (const auto& c : goldenCases()) {
    const std::string output = render(*c.format, snapshotOf(c));
    if (update) {
      std::ofstream(goldenPath(c.golden), std::ios::binary) << output;
      continue;
    }
    // A missing golden stops the test with its name, rather than comparing against the empty text
    // readFile would give.
    ASSERT_TRUE(std::filesystem::exists(goldenPath(c.golden))) << c.golden;
    EXPECT_EQ(output, readFile(goldenPath(c.golden))) << c.golden;
  }
}

TEST_F(OutputFormatsTest, JSONParsesBackWithTheValuesAndTheirTypes) {
  for (const auto& c : goldenCases()) {
    // Only the JSON cases are parsed back; the other formats have no parser here.
    if (!dynamic_cast<const JSONOutputFormat*>(c.format.get())) continue;
    const auto parsed = nlohmann::json::parse(render(*c.format, snapshotOf(c)));
    // One object per file.
    ASSERT_EQ(parsed.size(), 2u) << c.golden;
    EXPECT_EQ(parsed[0]["name"], "a.jpg");
    EXPECT_EQ(parsed[1]["name"], "b \"q\".jpg");
    EXPECT_EQ(parsed[0]["City"], "Paris & <Lyon>");
    // b "q".jpg stores no City, so its cell must be a JSON null, not an empty string.
    EXPECT_TRUE(parsed[1]["City"].is_null());
    if (c.columns == typedColumns) {
      // Values keep their JSON types under every option table: a boolean stays true, numbers stay
      // numbers, and the tab and line break come back as the original characters.
      EXPECT_EQ(parsed[0]["Country"], true) << "booleans keep their JSON form";
      EXPECT_EQ(parsed[0]["Sub-location"], -42);
      EXPECT_EQ(parsed[1]["Sub-location"], 1234567);
      EXPECT_EQ(parsed[0]["Province-State"], "x\ty\nz");
      EXPECT_TRUE(parsed[1]["Country"].is_null());
      EXPECT_TRUE(parsed[0]["unknown_column"].is_null());
    } else {
      EXPECT_EQ(parsed[0]["full_path_name_length"], 8);
      EXPECT_EQ(parsed[1]["full_path_name_length"], 12);
      // Only a.jpg has a date.
      EXPECT_TRUE(parsed[1]["creation_date"].is_null());
    }
  }
}

TEST_F(OutputFormatsTest, JSONStaysValidForHostileNamesAndValues) {
  // The fixed seed makes the 40 names the same on every run. Each name starts with its index and
  // no piece starts with a digit, so "1" plus a piece never equals "10" plus a piece, and all
  // names differ.
  std::mt19937 random(20261214);
  const std::vector<std::string> pieces{"\"", "\\", "\n", "\r", "\t", "\x01", "\x1f", "\b", "\f", "é", "€", "日",
                                        "a", " ", "{", "}", ",", ":", "\\u0041", "/"};
  auto files = std::make_shared<FlatFileList>();
  std::vector<std::string> names;
  for (int file = 0; file < 40; ++file) {
    std::string name = std::to_string(file);
    for (int piece = 0; piece < 8; ++piece) name += pieces[random() % pieces.size()];
    const std::string path = "/hostile/" + name;
    // City holds the name itself, so the value cell and the name cell are checked against the same
    // text.
    storeFile(path, [&](MetadataStorage& store) { store.storeString(path, sourceOf("City"), "City", name); });
    files->files.push_back(FileNode::make(name, path, ""));
    names.push_back(name);
  }
  // All four pairs of quoting and multi-line mode must parse, since either option could change how
  // strings are escaped.
  for (const bool quote : {true, false}) {
    for (const std::int64_t multiLine : {0, 1}) {
      DataModelSnapshot snapshot;
      // A column key with a line break and quotes. No file stores it, so its value is null, and
      // the key itself must be escaped to parse as an object key.
      snapshot.columnList = {"name", "absolute_path", "City", "line\nbreak \"key\""};
      snapshot.quoteStrings = quote;
      snapshot.multiLineMode = multiLine;
      const auto parsed = nlohmann::json::parse(render(JSONOutputFormat(), snapshot, files));
      ASSERT_EQ(parsed.size(), names.size());
      for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(parsed[i]["name"], names[i]);
        EXPECT_EQ(parsed[i]["absolute_path"], "/hostile/" + names[i]);
        EXPECT_EQ(parsed[i]["City"], names[i]);
        EXPECT_TRUE(parsed[i]["line\nbreak \"key\""].is_null());
      }
    }
  }
}

TEST_F(OutputFormatsTest, JSONStaysValidForANameThatIsNotUTF8) {
  const std::string name = "caf\xE9 \xFF\xFE.jpg";  // Latin-1 and stray bytes
  const std::string path = "/latin1/" + name;
  // \xC3 begins a two-byte UTF-8 sequence, but the "r" after it is no continuation byte.
  storeFile(path, [&](MetadataStorage& store) { store.storeString(path, sourceOf("City"), "City", "Z\xC3rich"); });
  auto files = std::make_shared<FlatFileList>();
  files->files.push_back(FileNode::make(name, path, ""));
  DataModelSnapshot snapshot;
  snapshot.columnList = {"name", "absolute_path", "City"};
  const auto parsed = nlohmann::json::parse(render(JSONOutputFormat(), snapshot, files));
  ASSERT_TRUE(parsed.is_array() && parsed.size() == 1u) << parsed.dump();
  EXPECT_EQ(parsed[0]["name"], "caf\uFFFD \uFFFD\uFFFD.jpg");
  EXPECT_EQ(parsed[0]["absolute_path"], "/latin1/caf\uFFFD \uFFFD\uFFFD.jpg");
  EXPECT_EQ(parsed[0]["City"], "Z\uFFFDrich");
}

// The position columns show the position as read in the form its editors show, in every rendering:
// ExifTool reads a written 2.294481 back from EXIF's rationals as 2.29448100008889.
TEST_F(OutputFormatsTest, CoordinatesAreRenderedInTheEditorsForm) {
  const std::string path = "/p/position.jpg";
  auto& store = MetadataStorage::shared();
  // The coordinates are stored as strings, each marked as read under its own key's source.
  for (const auto& [key, value] : {std::pair{"GPSLatitude#", "48.8583700000278"}, {"GPSLongitude#", "2.29448100008889"},
                                   {"XMPGPSLatitude#", "-1e-07"}, {"XMPGPSLongitude#", "not a number"}}) {
    store.storeBoolValue(path, sourceOf(key), "retrieved", true);
    store.storeString(path, sourceOf(key), key, value);
  }
  auto files = std::make_shared<FlatFileList>();
  files->files.push_back(FileNode::make("position.jpg", path, ""));
  DataModelSnapshot snapshot;
  snapshot.columnList = {"GPSLatitude#", "GPSLongitude#", "XMPGPSLatitude#", "XMPGPSLongitude#"};
  snapshot.quoteStrings = false;
  const auto parsed = nlohmann::json::parse(render(JSONOutputFormat(), snapshot, files));
  // Traced values: 48.8583700000278 becomes +48.858370 and 2.29448100008889 becomes +2.294481, six
  // decimals with a sign. -1e-07 becomes -0.0000001, keeping its one significant digit. A text
  // that is not a number passes through unchanged.
  EXPECT_EQ(parsed[0]["GPSLatitude#"], "+48.858370");
  EXPECT_EQ(parsed[0]["GPSLongitude#"], "+2.294481");
  EXPECT_EQ(parsed[0]["XMPGPSLatitude#"], "-0.0000001");
  EXPECT_EQ(parsed[0]["XMPGPSLongitude#"], "not a number");
  // Default TSV has no title line, so the one file gives one tab-separated line ending in "\n".
  EXPECT_EQ(render(TSVOutputFormat(), snapshot, files), "+48.858370\t+2.294481\t-0.0000001\tnot a number\n");
  EXPECT_NE(render(HTMLOutputFormat(), snapshot, files).find("+2.294481"), std::string::npos);
}

TEST_F(OutputFormatsTest, TSVSplitsBackIntoItsCells) {
  DataModelSnapshot snapshot;
  snapshot.columnList = typedColumns;
  snapshot.quoteStrings = false;
  // With multiLineMode 1, the tab and line break inside "x\ty\nz" are written as the two-character
  // escapes \t and \n. Splitting on real tabs and lines therefore gives exactly six cells a row.
  snapshot.multiLineMode = 1;
  snapshot.includeColumnTitlesMode = 1;
  snapshot.boolValuesMode = 1;
  snapshot.nullValuesMode = 2;
  const std::string output = render(TSVOutputFormat(), snapshot);
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells;
    std::istringstream split(line);
    for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
    rows.push_back(cells);
  }
  // Titles are display titles, not keys: Sub-location reads "Sub-Location". With boolValuesMode 1
  // true is "yes", and with nullValuesMode 2 a missing value is "n/a", matching the tables at 682
  // and 687.
  const std::vector<std::vector<std::string>> expected{
      {"Name (with file extension)", "Country", "Sub-Location", "Province/State", "City", "unknown_column"},
      {"a.jpg", "yes", "-42", "x\\ty\\nz", "Paris & <Lyon>", "n/a"},
      {"b \"\"q\"\".jpg", "n/a", "1234567", "n/a", "n/a", "n/a"},
  };
  EXPECT_EQ(rows, expected);
}

namespace {
// The text of every table cell, row by row, as an HTML parser reads the document.
std::vector<std::vector<std::string>> htmlCells(const std::string& html) {
  std::vector<std::vector<std::string>> rows;
  // libxml2's HTML parser with errors and warnings silenced and network loads refused. It reads
  // the output as a browser would, so escaped text comes back unescaped.
  const htmlDocPtr document = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                                             HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  std::function<void(xmlNodePtr)> walk = [&](xmlNodePtr node) {
    for (; node; node = node->next) {
      if (node->type != XML_ELEMENT_NODE) continue;
      // A tr starts a new row, and every td or th under it adds one cell, in document order.
      const std::string tag = reinterpret_cast<const char*>(node->name);
      if (tag == "tr") rows.emplace_back();
      if (tag == "td" || tag == "th") {
        // xmlNodeGetContent joins all text beneath the cell. Markup that leaked through as
        // elements would lose its tags here, so the cell would no longer equal the hostile text.
        xmlChar* text = xmlNodeGetContent(node);
        rows.back().emplace_back(reinterpret_cast<const char*>(text));
        xmlFree(text);
        // Cells are not descended into, so any element inside one adds no further row or cell.
        continue;
      }
      walk(node->children);
    }
  };
  // The walk starts at the root element and recurses only through elements that are not cells.
  walk(xmlDocGetRootElement(document));
  xmlFreeDoc(document);
  return rows;
}
}  // namespace

TEST_F(OutputFormatsTest, HTMLShowsHostileValuesAndTitlesAsText) {
  // Names with a script tag, HTML entities' characters and markup. Each also becomes its file's
  // City value.
  const std::vector<std::string> hostile{"<script>alert(\"x\")</script>.jpg", "a & b 'c' ¢£¥©€®", "<b>bold</b>"};
  auto files = std::make_shared<FlatFileList>();
  for (const auto& name : hostile) {
    const std::string path = "/html/" + name;
    storeFile(path, [&](MetadataStorage& store) { store.storeString(path, sourceOf("City"), "City", name); });
    files->files.push_back(FileNode::make(name, path, ""));
  }
  for (const std::int64_t classMode : {0, 1, 2}) {
    DataModelSnapshot snapshot;
    // A column title with markup and quotes, which must reach the header as plain text. No file
    // stores it, so its cells are empty under the default null mode.
    snapshot.columnList = {"name", "City", "<i>\"column\"</i>"};
    snapshot.htmlColumnIdHeaderMode = 3;
    snapshot.htmlColumnClassMode = classMode;
    for (const auto& format : std::vector<std::shared_ptr<OutputFormatType>>{
             std::make_shared<HTMLOutputFormat>(), std::make_shared<CopyToHTMLEditorOutputFormat>()}) {
      const std::string output = render(*format, snapshot, files);
      // No literal script tag may remain; it must appear only escaped.
      EXPECT_EQ(output.find("<script>"), std::string::npos);
      const auto rows = htmlCells(output);
      // Header mode 3 gives a title row, so there are three file rows plus one, in each of the
      // three class modes and both HTML formats.
      ASSERT_EQ(rows.size(), hostile.size() + 1);
      EXPECT_EQ(rows[0], (std::vector<std::string>{"Name (with file extension)", "City", "<i>\"column\"</i>"}));
      for (size_t i = 0; i < hostile.size(); ++i) {
        EXPECT_EQ(rows[i + 1], (std::vector<std::string>{hostile[i], hostile[i], ""}));
      }
    }
  }
}

TEST_F(OutputFormatsTest, EmptyListsAndEmptyColumnLists) {
  DataModelSnapshot titles;
  titles.includeColumnTitlesMode = 1;
  const auto none = std::make_shared<FlatFileList>();
  // No files and no title line give no text at all.
  EXPECT_EQ(render(TSVOutputFormat(), DataModelSnapshot{}, none), "");
  // With titles but no columns, the title line and each file's row are all empty lines: three "\n"
  // for the two fixture files.
  EXPECT_EQ(render(TSVOutputFormat(), titles, list), "\n\n\n") << "a title line and two rows, all empty";
  titles.linebreaksMode = 2;
  EXPECT_EQ(render(CopyToExcelFormat(), titles, list), "\n\n\n");
  // JSON writes an empty array for no files, and an empty tab-indented object per file when there
  // are no columns.
  EXPECT_EQ(render(JSONOutputFormat(), DataModelSnapshot{}, none), "[\n]");
  EXPECT_EQ(render(JSONOutputFormat(), DataModelSnapshot{}, list), "[\n\t{\n\t},\n\t{\n\t}\n]");
  EXPECT_EQ(render(CopyToHTMLEditorOutputFormat(), DataModelSnapshot{}, none), "<table>\n</table>\n");
  const std::string page = render(HTMLOutputFormat(), DataModelSnapshot{}, none);
  // The full HTML format wraps the table in a page even when the table is empty; the editor copy
  // format writes the table alone.
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html>\n\t<head>\n"));
  EXPECT_TRUE(page.ends_with("\t\t<table>\n\t\t</table>\n\t</body>\n</html>"));
}

TEST_F(OutputFormatsTest, ItemFormattersFollowTheirOptions) {
  DataModelSnapshot snapshot;
  const std::pair<std::int64_t, std::string> dates[] = {
      {0, "2024-03-05"}, {1, "2024-03-05 13:02:03"}, {2, "2024-03-05 01:02:03 PM"}};
  for (const auto& [mode, text] : dates) {
    snapshot.dateFormatMode = mode;
    // The JSON date mode is set apart from the shared one on each pass. JSON's date text must
    // still differ from the CSV text, showing dateFormatMode does not drive it.
    snapshot.jsonDateFormatMode = mode == 0 ? 1 : 0;
    EXPECT_EQ(CSVItemOutputFormatter(snapshot).formatDate(fifthOfMarch, "x"), text);
    EXPECT_NE(JSONItemOutputFormatter(snapshot).formatDate(fifthOfMarch, "x"), text) << "JSON has its own option";
  }
  // The styled form follows the user's locale; the runs under other locales check that it is theirs,
  // with other digits or another calendar, so that the fixed forms above are tested against them.
  snapshot.dateFormatMode = 3;
  const bool foreignLocale = std::getenv("PELLORA_TEST_FOREIGN_LOCALE") != nullptr;
  // Under the default test locale the styled date contains "2024". A run with
  // PELLORA_TEST_FOREIGN_LOCALE set expects it not to.
  EXPECT_EQ(CSVItemOutputFormatter(snapshot).formatDate(fifthOfMarch, "x").find("2024") == std::string::npos,
            foreignLocale);
  // Null modes 0 to 7. Modes 5, 6 and 7 give an empty text in the HTML formatter, like mode 0.
  const std::string nulls[] = {"", "Null", "n/a", "nil", "none", "", "", ""};
  for (std::int64_t mode = 0; mode < 8; ++mode) {
    snapshot.nullValuesMode = mode;
    EXPECT_EQ(HTMLItemOutputFormatter(snapshot).formatNullValue("x"), nulls[mode]);
  }
  // Boolean modes 0 to 5. Mode 5 gives the same true and false as mode 0.
  const std::pair<std::string, std::string> bools[] = {{"true", "false"}, {"yes", "no"}, {"TRUE", "FALSE"},
                                                       {"YES", "NO"},     {"1", "0"},    {"true", "false"}};
  for (std::int64_t mode = 0; mode < 6; ++mode) {
    snapshot.boolValuesMode = mode;
    EXPECT_EQ(CopyToExcelItemOutputFormatter(snapshot).formatBoolValue(true, "x"), bools[mode].first);
    EXPECT_EQ(CopyToExcelItemOutputFormatter(snapshot).formatBoolValue(false, "x"), bools[mode].second);
  }
  EXPECT_EQ(CSVItemOutputFormatter(snapshot).formatNumber(-42, "x"), "-42");
  EXPECT_EQ(CSVItemOutputFormatter(snapshot).formatNumber(1234567, "x"), "1234567");
  EXPECT_EQ(columnValue(*list->files[0], "name", CSVItemOutputFormatter(snapshot)), "a.jpg")
      << "the node's own name, not the stored value";
  // With true, the title gains the abbreviation of the key's space, as "(IPTC)" here. A key in the
  // Basic space gets none.
  EXPECT_EQ(columnTitle("Sub-location", true), "Sub-Location (IPTC)");
  EXPECT_EQ(columnTitle("name", true), "Name (with file extension)") << "the Basic space has no abbreviation";
}

TEST_F(OutputFormatsTest, ARenderingCancelledBeforeItStartsReportsNothing) {
  const auto operation = JSONOutputFormat().getOutputOperation(DataModelSnapshot{}, *engine, list);
  // Cancelled before start. The rendering must produce no text, and the engine gets neither a text
  // nor a file count.
  operation->cancel();
  operation->start();
  EXPECT_FALSE(operation->outputString());
  EXPECT_FALSE(engine->currentOutputString());
  EXPECT_FALSE(engine->currentFileCount());
}

TEST_F(OutputFormatsTest, JSONCountsItsFilesAndTheOthersReportOnlyTheirTotal) {
  DataModelSnapshot snapshot;
  // Both renderings report to the same engine. The engine's count still reads the JSON's 2 after
  // the TSV rendering, started last, reports 0 files done.
  const auto json = JSONOutputFormat().getOutputOperation(snapshot, *engine, list);
  const auto tsv = TSVOutputFormat().getOutputOperation(snapshot, *engine, list);
  EXPECT_EQ(json->type(), OutputOperationTypeEnum::computingOutput);
  EXPECT_EQ(json->totalFileCount(), 2);
  json->start();
  tsv->start();
  EXPECT_EQ(json->currentFileCount(), 2);
  EXPECT_EQ(tsv->currentFileCount(), 0);
  EXPECT_FALSE(tsv->indeterminateProgress());
  EXPECT_EQ(engine->currentFileCount(), 2);
}

TEST_F(OutputFormatsTest, TheCopyFormatsLeaveWhatTheUserCopiedOnTheClipboard) {
  using platform::Pasteboard;
  auto& pasteboard = Pasteboard::general();
  // A known clipboard text is set first, so any write by the copy formats would replace it.
  pasteboard.clearContents();
  pasteboard.setString("copied by the user", Pasteboard::Type::string);
  DataModelSnapshot snapshot;
  snapshot.columnList = basicColumns;
  const CopyToExcelFormat excel;
  const CopyToHTMLEditorOutputFormat editor;
  const OutputFormatType* const copyFormats[] = {&excel, &editor};
  for (const OutputFormatType* format : copyFormats) {
    EXPECT_FALSE(render(*format, snapshot).empty());  // the engine keeps the text (checked by render)
    // Whatever the rendering posted to the main queue runs before the clipboard is checked. A
    // delayed copy therefore cannot slip past the check.
    main->drain();
    EXPECT_EQ(pasteboard.string(Pasteboard::Type::string), "copied by the user");
    EXPECT_FALSE(pasteboard.string(Pasteboard::Type::html));
  }
}

namespace {
// A file whose image properties hold a complete position and a city, as that reader stores them.
std::shared_ptr<Node> imageFile(const std::string& name, const std::string& latitudeRef) {
  // Every key is stored under the imageIO source, marked read, so this file counts as having its
  // image properties read. Only the latitude reference differs between files.
  const std::string path = "/csv/" + name;
  auto& store = MetadataStorage::shared();
  store.storeBoolValue(path, MetadataSource::imageIO, "retrieved", true);
  for (const auto& [key, value] : {std::pair{"gps_latitude", "48.8566"}, {"gps_latitude_ref", latitudeRef.c_str()},
                                   {"gps_longitude", "2.3522"}, {"gps_longitude_ref", "E"}, {"iptc_city", "Paris"}}) {
    store.storeString(path, MetadataSource::imageIO, key, value);
  }
  return FileNode::make(name, path, "");
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search resumes one character past each hit, so overlapping matches are counted too.
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}
}  // namespace

// The default format renders no text and leaves the map alone, also for files whose image
// properties hold a complete position: files with GPS are shown by their own markers. Each file
// gives one developer trace line (with PELLORA_DEBUG) with the latitude reference its image properties hold in the store;
// the rendering reads no file (it would hold the engine's worker), so a file whose image
// properties have not been read has none until they are. It counts its files like any other.
TEST_F(OutputFormatsTest, CSVRendersNoTextAndPlacesNothingOnTheMap) {
  auto files = std::make_shared<FlatFileList>();
  const std::string unread = std::string(PELLORA_TEST_FIXTURES) + "/media/photo.jpg";  // 22.95 S
  // The photo's values are cleared so it starts unread, whatever an earlier test stored for this
  // path.
  MetadataStorage::shared().removeAllValues(unread);
  const auto photo = FileNode::make("photo.jpg", unread, "");
  files->files = {imageFile("paris.jpg", "N"), imageFile("lima.jpg", "S"), photo,
                  FileNode::make("plain.txt", std::string(PELLORA_TEST_FIXTURES) + "/plain.txt", "")};
  const auto map = std::make_shared<pellora::testing::RecordingMap>();
  // Any map placement during the rendering would be recorded here. The registry is emptied at the
  // end of the test.
  MapViewDelegateRegistry::install(map);
  // This operation is only inspected, never started; the renderings below are separate ones.
  const auto operation = CSVOutputFormat().getOutputOperation(DataModelSnapshot{}, *engine, files);
  EXPECT_EQ(operation->type(), OutputOperationTypeEnum::computingOutput);
  EXPECT_EQ(operation->totalFileCount(), 4);
  // The lines are developer traces, on standard error.
  const DebugTracesOn traces;
  // Standard output is captured to prove the rendering prints nothing there. The trace lines are
  // taken from standard error through loggedMessages.
  const auto printedLines = [&] {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(render(CSVOutputFormat(), DataModelSnapshot{}, files), "");
    const std::string traced = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    return loggedMessages(traced);
  };
  // One line per file in list order. paris.jpg gives N and lima.jpg gives S. The unread photo and
  // the text file give none.
  EXPECT_EQ(printedLines(),
            "latitude reference: N\nlatitude reference: S\nlatitude reference: none\nlatitude reference: none\n");
  EXPECT_EQ(engine->currentFileCount(), 4);
  // The photo is still unread after the rendering, so the rendering did not read its file.
  EXPECT_FALSE(MetadataStorage::shared().boolValueExistsAndIsTrue(unread, "retrieved", MetadataSource::imageIO))
      << "the rendering read the file";

  // Once the imageIO reader has stored the photo's properties, its trace line shows the reference
  // it holds.
  DataCoordinator::readFor(MetadataSource::imageIO)(photo);  // as a reload reads it
  EXPECT_EQ(printedLines(),
            "latitude reference: N\nlatitude reference: S\nlatitude reference: S\nlatitude reference: none\n");
  main->drain();
  // Even files with complete positions leave no map events.
  EXPECT_TRUE(map->events().empty());
  MapViewDelegateRegistry::install(nullptr);
}

// The engine renders the default format by itself and keeps its empty text.
TEST_F(OutputFormatsTest, CSVIsTheEnginesDefaultRenderingAndLeavesAnEmptyText) {
  auto files = std::make_shared<FlatFileList>();
  files->files = {imageFile("held.jpg", "N")};
  // Made without a format table, the engine uses its own formats, and a launch with the default
  // snapshot renders CSV.
  const auto standard = OutputEngine::make();
  const DebugTracesOn traces;
  ::testing::internal::CaptureStderr();
  standard->launchOutputOperation(DataModelSnapshot{}, files);
  // The rendering runs on the engine's worker while the main queue is pumped until the engine is
  // idle, within the limit given.
  ASSERT_TRUE(main->runUntil([&] { return standard->isIdle(); }, 20));
  // One file gives exactly one trace line.
  EXPECT_EQ(occurrences(::testing::internal::GetCapturedStderr(), "latitude reference"), 1u);
  // The kept text is an empty string, not an absent one. This tells a finished default rendering
  // apart from the cancelled rendering at 707.
  EXPECT_EQ(standard->currentOutputString(), std::optional<std::string>(""));
}
