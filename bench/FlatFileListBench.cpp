// Sorts 100,000 nodes with stored values (names with numbers, creation dates, cities) by name, by
// date and by city with FlatFileList::sort (each order alone: the second mode is the first),
// beside a plain std::stable_sort of the same keys as strings (the smart names, the dates as
// text, the cities); best of three runs each. For information, also by city and then by name, as
// the file-list engine sorts by default. The last line is ratio=<worst ours/plain>; the goal is at
// most 2.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "catalogue/FileNode.h"
#include "catalogue/FlatFileList.h"
#include "catalogue/MetadataStorage.h"
#include "catalogue/TagManager.h"

using namespace pellora;

namespace {
constexpr int nodeCount = 100'000;
constexpr int runs = 3;

struct File {
  std::string path;
  std::string name;
  platform::Date created;
  std::string city;
};

std::vector<File> makeFiles() {
  std::mt19937 random(7);
  const char* cities[] = {"Berlin", "Paris", "Lyon", "Zurich", "M\u00FCnchen", "K\u00F8benhavn", "Z\u00FCrich",
                          "S\u00E3o Paulo", "Reykjav\u00EDk", "New York", "berlin", "Z\u00FCrich Altstetten"};
  std::vector<File> files;
  for (int i = 0; i < nodeCount; ++i) {
    File file;
    const int number = static_cast<int>(random() % 1'000'000);
    file.name = "IMG_" + std::to_string(number) + (i % 3 ? ".JPG" : ".heic");
    file.path = "/bench/sort/Day " + std::to_string(i / 100) + "/" + file.name;
    file.created = platform::Date::fromUnixSeconds(1.2e9 + static_cast<double>(random() % 500'000'000));
    file.city = std::string(cities[random() % std::size(cities)]) + " " + std::to_string(random() % 30);
    files.push_back(std::move(file));
  }
  return files;
}

void store(const std::vector<File>& files) {
  auto& storage = MetadataStorage::shared();
  const auto dateSource = *TagManager::shared().source("creation_date");
  const auto citySource = *TagManager::shared().source("City");
  for (const auto& file : files) {
    storage.storeDate(file.path, dateSource, "creation_date", file.created);
    storage.storeBoolValue(file.path, dateSource, "retrieved", true);
    storage.storeString(file.path, citySource, "City", file.city);
    storage.storeBoolValue(file.path, citySource, "retrieved", true);
  }
}

template <class Sort>
double bestOf(Sort&& sort) {
  double best = std::numeric_limits<double>::infinity();
  for (int run = 0; run < runs; ++run) best = std::min(best, sort());
  return best;
}

double oursSeconds(const FlatFileList& input, SortMode first, SortMode second) {
  return bestOf([&] {
    FlatFileList list;
    list.files = input.files;
    return bench::secondsTaken([&] { list.sort(first, second); });
  });
}

double plainSeconds(const std::vector<std::string>& input) {
  return bestOf([&] {
    auto keys = input;
    return bench::secondsTaken([&] { std::stable_sort(keys.begin(), keys.end()); });
  });
}

std::string dateText(platform::Date date) {
  char text[32];
  std::snprintf(text, sizeof text, "%020.6f", date.unixSeconds());
  return text;
}
}  // namespace

int main() {
  const auto files = makeFiles();
  store(files);
  bench::ReadsHeld held;
  FlatFileList input;
  std::vector<std::string> names, dates, cities;
  for (const auto& file : files) {
    input.files.push_back(FileNode::make(file.name, file.path, ""));
    names.push_back(input.files.back()->smartName);
    dates.push_back(dateText(file.created));
    cities.push_back(file.city);
  }
  struct Order {
    const char* name;
    SortMode mode;
    const std::vector<std::string>& keys;
  };
  const Order orders[] = {{"name", SortMode::nameAndSequenceAscending, names},
                          {"date", SortMode::fileCreationDateAscending, dates},
                          {"city", SortMode::cityAscending, cities}};
  double worst = 0;
  std::printf("nodes=%d\n", nodeCount);
  for (const auto& order : orders) {
    const double ours = oursSeconds(input, order.mode, order.mode);
    const double plain = plainSeconds(order.keys);
    worst = std::max(worst, ours / plain);
    std::printf("by %s: FlatFileList.sort %.1f ms, std::stable_sort of the keys %.1f ms\n", order.name, ours * 1e3,
                plain * 1e3);
  }
  const double cityThenName = oursSeconds(input, SortMode::cityAscending, SortMode::nameAndSequenceAscending);
  std::printf("by city, then name: FlatFileList.sort %.1f ms\n", cityThenName * 1e3);
  std::printf("ratio=%.2f\n", worst);
}
