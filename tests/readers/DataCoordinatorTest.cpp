/*
 * Tests how DataCoordinator queues reads for each source and what the basic-information and
 * ExifTool operations store. NodeTestBase supplies main, a run loop that a test drains to deliver
 * observer updates. QueueHold keeps the shared queue from running, so operations stay counted as
 * waiting until it is released. waitForQueuedReads lets the queued reads finish. Making a FileNode
 * queues its ExifTool read, so most tests first wait for that read or hold the queue. The cases
 * cover requests that queue nothing, reads that run once, the order of basic reads, size text,
 * proposed places, a late read after an invalidation, files that are not regular, and GPS and IPTC
 * state codes.
 */
#include "readers/DataCoordinator.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include "../catalogue/NodeTesting.h"
#include "../core/TempDir.h"
#include "../location/ExifToolReadBack.h"
#include "catalogue/FileNode.h"
#include "catalogue/MetadataStorage.h"
#include "platform/core/ByteCountFormatter.h"
#include "platform/core/FileAttributes.h"
#include "platform/geo/Geocoder.h"
#include "readers/GetBasicInformationOperation.h"
#include "readers/GetExifToolInformationOperation.h"
#include "readers/MapViewDelegateRegistry.h"

namespace pellora {
namespace {
using testing::NodeTestBase;
using testing::QueueHold;
using testing::RecordingMap;
using testing::RecordingObserver;

std::shared_ptr<Node> nodeAt(const std::filesystem::path& path) {
  return FileNode::make(path.filename().string(), path.string(), "");
}

TEST_F(NodeTestBase, SourcesWithoutAReaderQueueNothing) {
  const auto node = nodeAt(testing::missingFile("a.jpg"));
  testing::waitForQueuedReads();  // the node's own read: the count below holds only what this test queues
  // While held, nothing runs, so operationCount counts exactly what the requests below add.
  QueueHold hold;
  auto& queue = DataCoordinator::shared().queue();
  const auto queued = queue.operationCount();
  // Neither of these sources has a reader, so the queue stays the same.
  DataCoordinator::shared().retrieveDataAsynchronously(node, MetadataSource::noSource);
  DataCoordinator::shared().retrieveDataAsynchronously(node, MetadataSource::exifToolRun);
  EXPECT_EQ(queue.operationCount(), queued);
  // One read per reader while it waits: the ExifTool groups share the ExifTool read, and asking
  // again queues nothing more.
  for (int round = 0; round < 2; ++round) {
    for (auto source : {MetadataSource::basicInformation, MetadataSource::xmp, MetadataSource::quickTime,
                        MetadataSource::spotlight, MetadataSource::imageIO, MetadataSource::avKit}) {
      DataCoordinator::shared().retrieveDataAsynchronously(node, source);
    }
    // Six sources add five operations. The second round finds them all still waiting and adds
    // none.
    EXPECT_EQ(queue.operationCount(), queued + 5);
  }
}

// Two requests for one source in a row lead to one stored read and one update.
TEST_F(NodeTestBase, SecondQueuedReadOfASourceDoesNothing) {
  const auto node = nodeAt(testing::missingFile("a.jpg"));
  testing::waitForQueuedReads();
  auto observer = std::make_shared<RecordingObserver>();
  node->addDataObserver(observer, "title");
  DataCoordinator::shared().retrieveDataAsynchronously(node, MetadataSource::spotlight);
  DataCoordinator::shared().retrieveDataAsynchronously(node, MetadataSource::spotlight);
  testing::waitForQueuedReads();
  main->drain();
  EXPECT_EQ(observer->updates, std::vector<MetadataSource>{MetadataSource::spotlight});
  // The "retrieved" flag marks the source as read for this path.
  EXPECT_TRUE(MetadataStorage::shared().boolValueExistsAndIsTrue(node->absolutePath, "retrieved",
                                                                 MetadataSource::spotlight));
}

// Rescans (each Reload) list new nodes of the same files while the reads of the earlier ones still
// wait: whichever node's read stores a file's values, every node of the file that waits for them
// hears, each once.
TEST_F(NodeTestBase, EveryNodeOfAFileHearsItsReadWhicheverNodeReadIt) {
  // Four nodes of one path, each queuing its own ExifTool read while the queue is held, as happens
  // when several rescans list the same file.
  const std::string path = testing::missingFile("rescanned.jpg");
  QueueHold hold;
  std::vector<std::shared_ptr<Node>> nodes;
  std::vector<std::shared_ptr<RecordingObserver>> observers;
  for (int scan = 0; scan < 4; ++scan) {
    nodes.push_back(nodeAt(path));  // queues its ExifTool read
    observers.push_back(std::make_shared<RecordingObserver>());
    nodes.back()->addDataObserver(observers.back(), "City");
    // Nothing has been read yet, so every node shows its City as waiting.
    EXPECT_TRUE(nodes.back()->getDisplayString("City").isWaiting());
  }
  // Lets the waiting reads run. Each observer must then hear exactly one ExifTool update.
  hold.release();
  testing::waitForQueuedReads();
  main->drain();
  for (std::size_t scan = 0; scan < nodes.size(); ++scan) {
    EXPECT_EQ(observers[scan]->updates, std::vector<MetadataSource>{MetadataSource::exifTool}) << "scan " << scan;
    EXPECT_FALSE(nodes[scan]->getDisplayString("City").isWaiting()) << "scan " << scan;
  }
}

// A basic read asked for after three ExifTool reads are already waiting still runs first.
TEST_F(NodeTestBase, BasicReadsGoAheadOfWaitingExifToolReads) {
  std::vector<std::string> heard;
  std::vector<std::shared_ptr<RecordingObserver>> observers;
  const auto listen = [&](const std::shared_ptr<Node>& node, const char* key) {
    observers.push_back(std::make_shared<RecordingObserver>(
        [&heard, node, key](MetadataSource) { heard.push_back(node->name + " " + key); }));
    node->addDataObserver(observers.back(), key);
  };
  QueueHold hold;
  std::vector<std::shared_ptr<Node>> nodes;
  for (const char* name : {"1.jpg", "2.jpg", "3.jpg"}) {
    nodes.push_back(nodeAt(testing::missingFile(name)));  // each queues its ExifTool read
    listen(nodes.back(), "City");
  }
  // Only the last node listens for size, and only that node gets the basic read.
  listen(nodes.back(), "size");
  DataCoordinator::shared().retrieveDataAsynchronously(nodes.back(), MetadataSource::basicInformation);
  hold.release();
  testing::waitForQueuedReads();
  main->drain();
  // "3.jpg size" comes first, then the three City updates in the order the nodes were made.
  EXPECT_EQ(heard, (std::vector<std::string>{"3.jpg size", "1.jpg City", "2.jpg City", "3.jpg City"}));
}

TEST_F(NodeTestBase, BasicReadStoresSizesAndDates) {
  testing::TempDir dir;
  auto& storage = MetadataStorage::shared();
  const struct {
    std::int64_t size;
    const char* kb;
    const char* mb;
    const char* text;
  } cases[] = {{0, "0", "0", "Zero KB"},          {1, "1", "0.1", "1 byte"},       {1024, "1", "0.1", "1 KB"},
               {1025, "2", "0.1", "2 KB"},        {2181, "3", "0.1", "3 KB"},      {1048576, "1024", "1", "1 MB"},
               {1048577, "1025", "1.1", "1.1 MB"}, {1572864, "1536", "1.5", "1.5 MB"}};
  for (const auto& c : cases) {
    const auto path = dir / ("file" + std::to_string(c.size) + ".txt");
    // Makes an empty file, then resizes it to the exact size in the case.
    std::ofstream(path).close();
    std::filesystem::resize_file(path, c.size);
    const auto node = nodeAt(path);
    // Runs the basic read at once on this thread, not through the queue.
    GetBasicInformationOperation::retrieveInformation(node);
    const auto file = path.string();
    const auto basic = MetadataSource::basicInformation;
    EXPECT_EQ(storage.getObjCIntegerValue(file, "size", basic), c.size);
    EXPECT_EQ(storage.getStringValue(file, "size_in_bytes", basic), std::to_string(c.size));
    EXPECT_EQ(storage.getStringValue(file, "human_readable_size", basic), c.text);
    EXPECT_EQ(storage.getStringValue(file, "size_in_kb", basic), c.kb) << c.size;
    EXPECT_EQ(storage.getStringValue(file, "size_in_mb", basic), c.mb) << c.size;
    // The modification date is stored as a DateValue, not as a string.
    EXPECT_TRUE(storage.getWrappedValue(file, "modification_date", basic).is<WrappedMetaDataValue::DateValue>());
    EXPECT_TRUE(storage.boolValueExistsAndIsTrue(file, "retrieved", basic));
  }
}

// A file is proposed the places that a pin at its position gets, by one rule: the nearest place
// within 50 km, nothing farther out (ExifTool's own geolocation would name Am Timan, 51.8 km from
// the second point, and Papatowai, New Zealand, 3,480 km from McMurdo Station).
TEST_F(NodeTestBase, AFileIsProposedThePlacesThatAPinAtItsPositionGets) {
  // Each case names a position and the places the file is expected to be given there. An empty map
  // means no place lies within reach.
  struct Case {
    const char* what;
    platform::LocationCoordinate2D position;
    std::map<std::string, std::string> proposed;
  };
  const std::vector<Case> cases = {
      {"Sydney", {-33.8688, 151.2093},
       {{"computedCity", "Sydney"}, {"GeolocationRegion", "New South Wales"}, {"GeolocationCountry", "Australia"}}},
      {"a section of a city", {40.6782, -73.9442},
       {{"computedSublocation", "Bushwick"}, {"computedCity", "Kings"}, {"GeolocationRegion", "New York"},
        {"GeolocationCountry", "United States"}}},
      {"51.8 km from Am Timan", {10.577869, 20.258191}, {}},
      {"McMurdo Station", {-77.84, 166.69}, {}},
  };
  testing::TempDir dir;
  auto& storage = MetadataStorage::shared();
  int count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = dir / (std::to_string(++count) + ".jpg");
    std::filesystem::copy_file(std::string(PELLORA_TEST_FIXTURES) + "/media/photo.jpg", path);
    // ExifTool is given the size of the angle, and the Ref tags carry the sign: S for negative
    // latitudes and W for negative longitudes. std::to_string writes six decimals.
    const auto degrees = [](double value) { return std::to_string(std::fabs(value)); };
    int status = -1;
    // With "-q -q" a successful write prints nothing. The status is checked separately below.
    ASSERT_EQ(testing::run(testing::exiftool(),
                           {"-q", "-q", "-overwrite_original", "-GPSLatitude=" + degrees(c.position.latitude),
                            std::string("-GPSLatitudeRef=") + (c.position.latitude < 0 ? "S" : "N"),
                            "-GPSLongitude=" + degrees(c.position.longitude),
                            std::string("-GPSLongitudeRef=") + (c.position.longitude < 0 ? "W" : "E"), path.string()},
                           &status),
              "");
    ASSERT_EQ(status, 0);
    // The new node queues its ExifTool read, and the wait lets that read store its values.
    const auto node = nodeAt(path);
    testing::waitForQueuedReads();
    std::map<std::string, std::string> proposed;
    for (const char* key : {"computedSublocation", "computedCity", "GeolocationRegion", "GeolocationCountry"}) {
      // A key enters the map only when it has a stored value, so both far-off cases give an empty
      // map.
      if (auto value = storage.getStringValue(path.string(), key, MetadataSource::exifTool)) proposed[key] = *value;
    }
    EXPECT_EQ(proposed, c.proposed);

    // The pinned location's places, asked for at the position the file shows.
    std::optional<platform::Placemark> pinned;
    // The geocoder answers through its callback, and the loop runs until a placemark arrives or
    // the limit of 30 passes.
    platform::Geocoder().reverseGeocodeLocation(
        c.position, [&](const std::vector<platform::Placemark>& placemarks) { pinned = placemarks.front(); });
    ASSERT_TRUE(main->runUntil([&] { return pinned.has_value(); }, 30));
    // A key that was not proposed compares as an empty string, so at the far points the pinned
    // placemark's fields must be empty too.
    const auto field = [&](const char* key) { return proposed.contains(key) ? proposed.at(key) : std::string(); };
    EXPECT_EQ(field("computedSublocation"), pinned->subLocality);
    EXPECT_EQ(field("computedCity"), pinned->locality);
    EXPECT_EQ(field("GeolocationRegion"), pinned->administrativeArea);
    EXPECT_EQ(field("GeolocationCountry"), pinned->country);
  }
}

TEST_F(NodeTestBase, ABasicReadOverlappedByAnInvalidationLeavesTheValuesReadAfterIt) {
  testing::TempDir dir;
  const auto path = dir / "file.txt";
  std::ofstream(path) << "ten bytes.";
  const auto node = nodeAt(path);
  const auto file = path.string();
  auto& storage = MetadataStorage::shared();
  const auto basic = MetadataSource::basicInformation;
  // A queued read has taken the file's generation and read its attributes...
  const auto generation = storage.generation(file);
  const auto attributesBefore = platform::FileAttributes::read(file);
  // ...when the file is written and read again.
  std::ofstream(path, std::ios::app) << " and ten more";
  DataCoordinator::shared().invalidateData(node);
  main->drain();
  auto observer = std::make_shared<RecordingObserver>();
  // The observer is added after the reread, so any update it hears can only come from the late
  // read below.
  node->addDataObserver(observer, "size");

  // Ends the overlapped read with the old generation and its 10-byte attributes.
  GetBasicInformationOperation::storeAttributes(node, generation, attributesBefore);  // the queued read ends
  main->drain();
  // The old attributes did not overwrite the values read after the invalidation.
  EXPECT_EQ(storage.getObjCIntegerValue(file, "size", basic), 23);
  EXPECT_EQ(storage.getStringValue(file, "size_in_bytes", basic), "23");
  EXPECT_TRUE(storage.boolValueExistsAndIsTrue(file, "retrieved", basic));
  EXPECT_TRUE(observer->updates.empty()) << "the late read tells nobody of values it did not store";
}

// A FIFO, a folder and a missing path, each named like a JPEG.
TEST_F(NodeTestBase, OtherItemsGetTheirDatesAndNoContentIsRead) {
  testing::TempDir dir;
  const auto fifo = dir / "pipe.jpg";
  // 0600 gives read and write to the owner only.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder.jpg");
  auto& storage = MetadataStorage::shared();
  const auto basic = MetadataSource::basicInformation;
  const struct {
    std::filesystem::path path;
    bool exists;
  } cases[] = {{fifo, true}, {dir / "folder.jpg", true}, {dir / "removed.jpg", false}};
  for (const auto& c : cases) {
    const auto node = nodeAt(c.path);
    // Lets the node's own queued reads finish, so the observer only hears the two calls made
    // below.
    testing::waitForQueuedReads();
    main->drain();
    auto observer = std::make_shared<RecordingObserver>();
    node->addDataObserver(observer, "size");
    node->addDataObserver(observer, "title");
    GetBasicInformationOperation::retrieveInformation(node);  // a FIFO's content would block here
    // readFor returns the spotlight reader, which is called here directly.
    DataCoordinator::readFor(MetadataSource::spotlight)(node);
    main->drain();
    // Each item gets exactly one basic update and one spotlight update, in that order.
    EXPECT_EQ(observer->updates, (std::vector{MetadataSource::basicInformation, MetadataSource::spotlight}));
    const auto file = c.path.string();
    // Only the items that exist get a modification date.
    EXPECT_EQ(storage.getWrappedValue(file, "modification_date", basic).is<WrappedMetaDataValue::DateValue>(),
              c.exists)
        << file;
    EXPECT_EQ(storage.getKeysForAllAvailableStringValues(file, basic).size(), 0u) << file;  // no sizes
    EXPECT_TRUE(storage.getWrappedValue(file, "size", basic).is<WrappedMetaDataValue::None>()) << file;
    EXPECT_TRUE(storage.boolValueExistsAndIsTrue(file, "retrieved", basic));
  }
}

// The GPS and IPTC states, worked out from the values that the script has stored.
struct StateCase {
  // name is the file name and, once cleaned up, the test's name. gps and iptc are the expected
  // stored codes, and marker says whether a map pin is expected.
  const char* name;
  std::vector<std::pair<const char*, const char*>> values;
  std::int64_t gps;
  std::int64_t iptc;
  bool marker;
};

class ExifToolStates : public NodeTestBase, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ExifToolStates, FromStoredValues) {
  const auto& c = GetParam();
  const std::string path = testing::missingFile(c.name);
  const auto node = nodeAt(path);
  testing::waitForQueuedReads();  // the file has been handed to the extraction entry: the script is not asked again
  auto map = std::make_shared<RecordingMap>();
  // Installs a recording map so that added pins show up as events. It is removed right after the
  // read, so later tests do not see it.
  MapViewDelegateRegistry::install(map);
  auto& storage = MetadataStorage::shared();
  // Stores the values as though the extract script had stored them.
  for (const auto& [key, value] : c.values) storage.storeString(path, MetadataSource::exifTool, key, value);

  GetExifToolInformationOperation::retrieveInformation(node);
  MapViewDelegateRegistry::install(nullptr);

  // A value that was never stored compares against the expected 0.
  EXPECT_EQ(storage.getObjCIntegerValue(path, "GPSDataAvailable", MetadataSource::exifTool), c.gps);
  EXPECT_EQ(storage.getObjCIntegerValue(path, "IPTCDataComplete", MetadataSource::exifTool), c.iptc);
  // A pin is recorded as "add " followed by the file's path.
  EXPECT_EQ(map->events(), c.marker ? std::vector<std::string>{"add " + path} : std::vector<std::string>{});
}

const std::vector<std::pair<const char*, const char*>> fullGps = {
    {"GPSLatitude#", "48.1"}, {"GPSLongitude#", "-11.5"}, {"GPSLatitudeRef", "N"}, {"GPSLongitudeRef", "W"}};
// Copies the list, adds one more pair, and returns the copy, so fullGps itself stays the same.
std::vector<std::pair<const char*, const char*>> with(std::vector<std::pair<const char*, const char*>> values,
                                                      std::pair<const char*, const char*> more) {
  values.push_back(more);
  return values;
}

// In these cases, GPS 0 means no GPS values, 2 means only some, 1 means complete and 3 means
// "GPSDivergent" is "1". The text "true" does not count as divergent. The .MOV file counts as
// complete with coordinates alone. For IPTC, city and country alone give 2, adding the province
// gives 1, a divergent flag of "1" gives 3, and "0" does not. A pin is added only when the GPS
// code is 1 or 3 with both coordinates present.
INSTANTIATE_TEST_SUITE_P(
    Values, ExifToolStates,
    ::testing::Values(
        StateCase{"nothing.jpg", {}, 0, 0, false},
        StateCase{"coordinates_only.jpg", {{"GPSLatitude#", "48.1"}, {"GPSLongitude#", "11.5"}}, 2, 0, false},
        StateCase{"coordinates_only.MOV", {{"GPSLatitude#", "48.1"}, {"GPSLongitude#", "11.5"}}, 1, 0, true},
        StateCase{"latitude_only.mp4", {{"GPSLatitude#", "48.1"}}, 2, 0, false},
        StateCase{"reference_only.jpg", {{"GPSLatitudeRef", "N"}}, 2, 0, false},
        StateCase{"complete.jpg", fullGps, 1, 0, true},
        StateCase{"divergent.jpg", with(fullGps, {"GPSDivergent", "1"}), 3, 0, true},
        StateCase{"divergent_text.jpg", with(fullGps, {"GPSDivergent", "true"}), 1, 0, true},
        StateCase{"divergent_incomplete.jpg", {{"GPSLatitude#", "48.1"}, {"GPSDivergent", "1"}}, 3, 0, false},
        StateCase{"city_country.jpg", {{"City", "Paris"}, {"Country", "France"}}, 0, 2, false},
        StateCase{"city_country_state.jpg",
                  {{"City", "Paris"}, {"Country", "France"}, {"Province-State", "IDF"}}, 0, 1, false},
        StateCase{"sublocation_only.jpg", {{"Sub-location", "Louvre"}}, 0, 2, false},
        StateCase{"country_only.jpg", {{"Country", "France"}}, 0, 2, false},
        StateCase{"iptc_divergent.jpg",
                  {{"City", "Paris"}, {"Country", "France"}, {"Province-State", "IDF"}, {"SublocationDivergent", "1"}},
                  0, 3, false},
        StateCase{"city_divergent_text.jpg",
                  {{"City", "Paris"}, {"Country", "France"}, {"Province-State", "IDF"}, {"CityDivergent", "0"}},
                  0, 1, false}),
    [](const ::testing::TestParamInfo<StateCase>& info) {
      std::string name = info.param.name;
      // Replaces every character that is not a letter or digit with '_', so "coordinates_only.MOV"
      // becomes "coordinates_only_MOV". Test names may hold only letters, digits and underscores.
      for (auto& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace
}  // namespace pellora
