// Reading a written file again, end to end: the real extract script on a copy of a fixture.
#include <gtest/gtest.h>

#include <filesystem>

#include "../catalogue/NodeTesting.h"
#include "../core/TempDir.h"
#include "catalogue/FileNode.h"
#include "catalogue/MetadataStorage.h"
#include "readers/FileOperationLock.h"
#include "platform/core/Process.h"
#include "platform/core/Resources.h"
#include "readers/DataCoordinator.h"
#include "readers/MapViewDelegateRegistry.h"

namespace pellora {
namespace {
using testing::NodeTestBase;

// Writes tags into the file with the pinned ExifTool, as the write script would.
void writeTags(const std::string& path, const std::vector<std::string>& assignments) {
  // Runs the bundled ExifTool script through perl. -overwrite_original replaces the file in place
  // and leaves no backup copy beside it.
  platform::Process::Options options;
  options.executable = "perl";
  options.arguments = {(platform::resourcesDirectory() / "exiftool" / "exiftool").string(), "-q",
                       "-overwrite_original"};
  options.arguments.insert(options.arguments.end(), assignments.begin(), assignments.end());
  options.arguments.push_back(path);
  // Stderr is merged into the output, so any warning fails the empty-output check.
  options.output = platform::Process::Output::pipeWithStderr;
  auto process = platform::Process::launch(options);
  ASSERT_TRUE(process);
  const auto output = process->readOutputToEnd();
  EXPECT_EQ(output, "");
}

TEST_F(NodeTestBase, InvalidatedFileIsReadAgainAlone) {
  testing::TempDir dir;
  const auto fixture = std::filesystem::path(PELLORA_TEST_FIXTURES) / "location_complete.jpg";
  const auto written = (dir / "written.jpg").string();
  const auto other = (dir / "other.jpg").string();
  // Both files start from the same fixture. The other copy is a control that must keep its
  // first-read values.
  std::filesystem::copy_file(fixture, written);
  std::filesystem::copy_file(fixture, other);

  const auto node = FileNode::make("written.jpg", written, "");
  const auto otherNode = FileNode::make("other.jpg", other, "");
  // The first reads must finish so the values asserted below come from them.
  testing::waitForQueuedReads();
  auto& storage = MetadataStorage::shared();
  const auto exifTool = MetadataSource::exifTool;
  ASSERT_EQ(node->getStringValueSync("City"), "Sydney");
  ASSERT_EQ(node->getIntValueSync("GPSDataAvailable"), 1);
  // The size is kept because rewriting the tags changes the file's size.
  const auto sizeBefore = node->getIntValueSync("size");
  ASSERT_GT(otherNode->getIntValueSync("size"), 0);

  // An empty assignment deletes that tag, so the state goes from both IPTC and XMP.
  writeTags(written, {"-IPTC:City=Melbourne", "-XMP:City=Melbourne", "-IPTC:Province-State=",
                      "-XMP:State="});

  auto map = std::make_shared<testing::RecordingMap>();
  std::vector<std::string> markedWhileAdding;
  map->onEvent = [&](const std::string& event) {
    // Taken while the map hears the add. The written file must still be marked as being read at
    // that moment.
    if (event.starts_with("add")) markedWhileAdding = FileOperationLock::shared().anyMetadataRetrievalActive({written});
  };
  MapViewDelegateRegistry::install(map);
  // Drained before the observer is added, so it hears only what the invalidation causes.
  main->drain();  // the first reads' signals
  auto observer = std::make_shared<testing::RecordingObserver>();
  node->addDataObserver(observer, "City");

  // invalidateData returns only after the file has been read again.
  DataCoordinator::shared().invalidateData(node);
  MapViewDelegateRegistry::install(nullptr);

  // Every source has been read again before the call returned.
  for (const auto source : {MetadataSource::basicInformation, exifTool, MetadataSource::imageIO,
                            MetadataSource::avKit, MetadataSource::spotlight}) {
    EXPECT_TRUE(storage.boolValueExistsAndIsTrue(written, "retrieved", source)) << rawValue(source);
  }
  EXPECT_EQ(storage.getStringValue(written, "City", exifTool), "Melbourne");
  EXPECT_EQ(storage.getStringValue(written, "Province-State", exifTool), std::nullopt);
  // The written file's IPTCDataComplete changes from the control's 1 once its state is removed.
  EXPECT_EQ(storage.getObjCIntegerValue(written, "IPTCDataComplete", exifTool), 2);
  EXPECT_EQ(storage.getObjCIntegerValue(written, "GPSDataAvailable", exifTool), 1);
  EXPECT_NE(node->getIntValueSync("size"), sizeBefore);

  EXPECT_EQ(storage.getStringValue(other, "City", exifTool), "Sydney");
  EXPECT_EQ(storage.getObjCIntegerValue(other, "IPTCDataComplete", exifTool), 1);
  EXPECT_TRUE(storage.boolValueExistsAndIsTrue(other, "retrieved", MetadataSource::basicInformation));

  // The map sees the written file removed and added back, and never the other file.
  EXPECT_EQ(map->events(), (std::vector<std::string>{"remove " + written, "add " + written}));
  EXPECT_EQ(markedWhileAdding, std::vector<std::string>{written});
  // The retrieval mark is cleared by the time invalidateData returns.
  EXPECT_TRUE(FileOperationLock::shared().anyMetadataRetrievalActive({written}).empty());

  main->drain();
  EXPECT_EQ(observer->updates, std::vector<MetadataSource>{exifTool});  // the one ExifTool read ran once
}

// A file that takes no IPTC holds its location in XMP alone: written there, it is read there, and
// its location counts as complete.
TEST_F(NodeTestBase, ALocationWrittenIntoXMPAloneIsReadAgainAsComplete) {
  testing::TempDir dir;
  const auto written = (dir / "photo.heic").string();
  std::filesystem::copy_file(std::filesystem::path(PELLORA_TEST_FIXTURES) / "media" / "photo.heic", written);
  const auto node = FileNode::make("photo.heic", written, "");
  testing::waitForQueuedReads();
  ASSERT_EQ(node->getStringValueSync("City"), "Rio de Janeiro");  // the fixture's XMP city alone
  // The HEIC fixture holds its location in XMP alone, and before the write IPTCDataComplete reads
  // 2.
  ASSERT_EQ(node->getIntValueSync("IPTCDataComplete"), 2);

  writeTags(written, {"-XMP-photoshop:City=Kyoto", "-XMP-photoshop:State=Kyoto Prefecture",
                      "-XMP-photoshop:Country=Japan"});
  // Only XMP-photoshop tags are written. The next assertions read them back through the node.
  DataCoordinator::shared().invalidateData(node);

  EXPECT_EQ(node->getStringValueSync("City"), "Kyoto");
  EXPECT_EQ(node->getStringValueSync("Province-State"), "Kyoto Prefecture");
  EXPECT_EQ(node->getStringValueSync("Country"), "Japan");
  EXPECT_EQ(node->getIntValueSync("IPTCDataComplete"), 1);
}

}  // namespace
}  // namespace pellora
