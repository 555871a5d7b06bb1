// Renders 10,000 files with 8 columns (values stored directly in the metadata store, no file
// read) in each output format, and prints files per second per format. Then the JSON rendering
// beside nlohmann::json dumping a document of the same values, indented alike. Best of three runs
// each. The last line is ratio=<our JSON time / nlohmann's dump>; the goal is at most 2.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "catalogue/FileNode.h"
#include "catalogue/MetadataStorage.h"
#include "catalogue/TagManager.h"
#include "filelist/CopyToExcelFormat.h"
#include "filelist/CopyToHTMLEditorOutputFormat.h"
#include "filelist/HTMLOutputFormat.h"
#include "filelist/ItemOutputFormatter.h"
#include "filelist/JSONOutputFormat.h"
#include "filelist/OutputEngine.h"
#include "filelist/TSVOutputFormat.h"
#include "platform/core/PumpedMainExecutor.h"

using namespace pellora;

namespace {
// Paths group 100 files per folder, so file 250 gets "/bench/Day 2/IMG_00250.JPG", and the same
// folder text is given to FileNode::make below.
constexpr int fileCount = 10'000;
constexpr int runs = 3;
// The order here fixes both the snapshot's column list and the key order of each object in
// documentOf; "name" and "absolute_path" come from the node's own fields, the other six from the
// metadata store.
const std::vector<std::string> columns{"name",    "absolute_path", "City",           "Country",
                                       "creation_date", "Sub-location", "Province-State", "full_path_name_length"};

// map::at throws std::out_of_range for a key with no mapping, so each key stored in makeList must
// be in TagManager's mapping.
MetadataSource sourceOf(const std::string& key) { return TagManager::shared().metaDataKeysToSourceMapping.at(key); }

std::shared_ptr<const FlatFileList> makeList() {
  auto& store = MetadataStorage::shared();
  auto list = std::make_shared<FlatFileList>();
  char name[64];
  for (int file = 0; file < fileCount; ++file) {
    std::snprintf(name, sizeof name, "IMG_%05d.JPG", file);
    const std::string path = "/bench/Day " + std::to_string(file / 100) + "/" + name;
    for (const char* key : {"City", "creation_date"}) store.storeBoolValue(path, sourceOf(key), "retrieved", true);
    // Every third file (0, 3, 6, …) gets "Saint-Étienne", so a third of the City values carry
    // non-ASCII text.
    store.storeString(path, sourceOf("City"), "City", file % 3 ? "Paris" : "Saint-Étienne");
    store.storeString(path, sourceOf("Country"), "Country", "France");
    // Dates rise one minute per file: file 10 is 7.6e8 + 600 seconds.
    store.storeDate(path, sourceOf("creation_date"), "creation_date", platform::Date{7.6e8 + file * 60.0});
    // Stored as the integer file index, so this column takes the NSInteger branch in documentOf
    // and is a JSON number.
    store.storeValue(path, sourceOf("Sub-location"), "Sub-location", file);
    // Only odd files store a Province-State value; even files have none stored for this key.
    if (file % 2) store.storeString(path, sourceOf("Province-State"), "Province-State", "Île-de-France");
    list->files.push_back(FileNode::make(name, path, "Day " + std::to_string(file / 100)));
  }
  return list;
}

template <class Work>
double best(Work&& work) {
  // Starting at infinity makes the first run's time always replace it; the minimum of the three
  // runs is returned, and work runs again on each run.
  double seconds = std::numeric_limits<double>::infinity();
  for (int run = 0; run < runs; ++run) seconds = std::min(seconds, bench::secondsTaken(work));
  return seconds;
}

// The same values as a JSON document, as our JSON rendering reads them.
nlohmann::ordered_json documentOf(const FlatFileList& list, const DataModelSnapshot& snapshot) {
  // Dates are formatted with the same formatter type and snapshot as the JSON output format, so
  // the values compared after parsing in main can agree.
  const JSONItemOutputFormatter formatter(snapshot);
  auto document = nlohmann::ordered_json::array();
  for (const auto& node : list.files) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& column : columns) {
      if (column == "name") {
        object[column] = node->name;
      } else if (column == "absolute_path") {
        object[column] = node->absolutePath;
      } else {
        // Types are tried in the order string, date, integer, bool; a value of any other kind is
        // written as null.
        const auto value = node->getWrappedValueSync(column);
        if (const auto* text = value.get<WrappedMetaDataValue::StringValue>()) {
          object[column] = text->value;
        } else if (const auto* date = value.get<WrappedMetaDataValue::DateValue>()) {
          object[column] = formatter.formatDate(date->value, column);
        } else if (const auto* number = value.get<WrappedMetaDataValue::NSInteger>()) {
          object[column] = number->value;
        } else if (const auto* flag = value.get<WrappedMetaDataValue::BoolValue>()) {
          object[column] = flag->value;
        } else {
          object[column] = nullptr;
        }
      }
    }
    document.push_back(std::move(object));
  }
  return document;
}
}  // namespace

int main() {
  const auto main = platform::PumpedMainExecutor::install();  // main-queue work of the renderings waits here
  bench::ReadsHeld held;
  const auto list = makeList();
  const auto engine = OutputEngine::make({});
  DataModelSnapshot snapshot;
  snapshot.columnList = columns;
  snapshot.includeColumnTitlesMode = 1;
  snapshot.htmlColumnIdHeaderMode = 1;
  const std::pair<const char*, std::shared_ptr<OutputFormatType>> formats[] = {
      {"TSV", std::make_shared<TSVOutputFormat>()},
      {"Copy to Excel", std::make_shared<CopyToExcelFormat>()},
      {"HTML", std::make_shared<HTMLOutputFormat>()},
      {"Copy to HTML", std::make_shared<CopyToHTMLEditorOutputFormat>()},
      {"JSON", std::make_shared<JSONOutputFormat>()},
  };
  double ourJSON = 0;
  std::shared_ptr<const std::string> ours;
  // JSON is the last entry in formats, so after the loop `ours` holds the JSON text that is parsed
  // and compared below.
  for (const auto& [name, format] : formats) {
    const double seconds = best([&] {
      const auto operation = format->getOutputOperation(snapshot, *engine, list);
      operation->start();
      ours = operation->outputString();
    });
    std::printf("%-14s %9.0f files/s (%.1f ms, %zu bytes)\n", name, fileCount / seconds, seconds * 1e3, ours->size());
    // If no entry were named "JSON", ourJSON would stay 0 and the printed ratio would be 0.
    if (std::string(name) == "JSON") ourJSON = seconds;
  }
  // Runs the main-queue work the renderings queued before documentOf reads the nodes' values.
  main->drain();
  const auto document = documentOf(*list, snapshot);
  std::string theirs;
  const double dump = best([&] { theirs = document.dump(1, '\t'); });
  // Both texts are parsed before comparing, so only the values count, not spacing or indentation;
  // on a mismatch main returns 1 and prints no ratio line.
  if (nlohmann::json::parse(*ours) != nlohmann::json::parse(theirs)) {
    std::fprintf(stderr, "the two JSON texts hold different values\n");
    return 1;
  }
  std::printf("nlohmann::json dump %9.0f files/s (%.1f ms)\n", fileCount / dump, dump * 1e3);
  // Below 1 means our JSON rendering is faster than the dump; 20 ms against 10 ms prints
  // ratio=2.00, the stated goal limit.
  std::printf("ratio=%.2f\n", ourJSON / dump);
}
