/*
 * Tests how a Node derives its name fields from its name and path, how it answers value requests
 * through MetadataStorage, and how it tells observers that a source is ready. Values come from
 * three places: fields built from the path, values stored in the shared MetadataStorage under a
 * MetadataSource, and reads that DataCoordinator's queue runs. QueueHold keeps queued reads from
 * running, so a test can count them or insist that a value came from the calling thread.
 * waitForQueuedReads lets those reads finish, and main->drain() runs the deliveries to observers.
 */
#include "catalogue/Node.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../core/TempDir.h"
#include "NodeTesting.h"
#include "catalogue/FileNode.h"
#include "catalogue/MetadataStorage.h"
#include "platform/core/ByteCountFormatter.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/ExtendedAttributes.h"
#include "platform/core/FileAttributes.h"

namespace pellora {
namespace {
using testing::NodeTestBase;
using testing::QueueHold;
using testing::RecordingObserver;
using Display = DisplayStringWrapper;
using Wrapped = WrappedMetaDataValue;

// Pads a run of digits in a smart name out to 32 digits: "IMG_1" becomes "IMG_", 31 zeros and "1".
// IdentityIsTheExactPath shows that "IMG_01" pads to the same text.
const std::string zeros31(31, '0');

// The expected values for one FileNode, given in the same order as the braces in the cases below.
struct DerivedCase {
  std::string name, absolutePath, relativePath;
  std::string smartName, fileName, upToFirstPeriod, parent, absoluteParentPath;
};

class NodeDerivedFields : public NodeTestBase, public ::testing::WithParamInterface<DerivedCase> {};

TEST_P(NodeDerivedFields, FromNameAndPath) {
  const auto& c = GetParam();
  const auto node = FileNode::make(c.name, c.absolutePath, c.relativePath);
  EXPECT_EQ(node->name, c.name);
  EXPECT_EQ(node->smartName, c.smartName);
  EXPECT_EQ(node->fileName, c.fileName);
  EXPECT_EQ(node->fileNameUpToFirstPeriod, c.upToFirstPeriod);
  EXPECT_EQ(node->parent, c.parent);
  EXPECT_EQ(node->absoluteParentPath, c.absoluteParentPath);
  EXPECT_EQ(node->relativePath, c.relativePath);
  // The "file_name" and "parent" keys must give the same text as the matching members.
  EXPECT_EQ(node->getDisplayString("file_name"), Display(Display::Present{c.fileName}));
  EXPECT_EQ(node->getWrappedValueSync("parent"), Wrapped(Wrapped::StringValue{c.parent}));
}

// fileName drops only the last extension ("a.tar.gz" gives "a.tar"), while upToFirstPeriod stops
// at the first period, so ".profile" gives an empty one. A file at the root has "/" as both its
// parent and its parent path.
INSTANTIATE_TEST_SUITE_P(
    Paths, NodeDerivedFields,
    ::testing::Values(
        DerivedCase{"a.jpg", "/Photos/2023/a.jpg", "2023", "a.jpg", "a", "a", "2023", "/Photos/2023"},
        DerivedCase{"a.jpg", "/a.jpg", "", "a.jpg", "a", "a", "/", "/"},
        DerivedCase{"a.b.c", "/x/a.b.c", "", "a.b.c", "a.b", "a", "x", "/x"},
        DerivedCase{"a.tar.gz", "/x/a.tar.gz", "", "a.tar.gz", "a.tar", "a", "x", "/x"},
        DerivedCase{"README", "/x/y/README", "y", "README", "README", "README", "y", "/x/y"},
        DerivedCase{".profile", "/home/.profile", "", ".profile", ".profile", "", "home", "/home"},
        DerivedCase{"IMG_1.jpg", "/p/IMG_1.jpg", "", "IMG_" + zeros31 + "1.jpg", "IMG_1", "IMG_1", "p", "/p"},
        // The placeholder nodes of the model and the editors.
        DerivedCase{"dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "", ""}));

// NotPresent sorts before Waiting, and Waiting before any Present. Present texts compare by their
// bytes, so "B" comes before "a" and the two-byte é comes after both.
TEST(DisplayStringWrapper, AbsentThenWaitingThenPresentByText) {
  const std::vector<Display> ordered = {Display::NotPresent{}, Display::Waiting{}, Display::Present{""},
                                        Display::Present{"B"}, Display::Present{"a"}, Display::Present{"\xC3\xA9"}};
  for (size_t i = 0; i + 1 < ordered.size(); ++i) {
    EXPECT_LT(ordered[i], ordered[i + 1]) << i;
    EXPECT_NE(ordered[i], ordered[i + 1]) << i;
  }
  EXPECT_EQ(Display(Display::Present{"a"}), Display(Display::Present{"a"}));
}

// Equality and hashing use the exact absolute path, not the padded smart path. "IMG_1" and
// "IMG_01" share a smart path but are different nodes.
TEST_F(NodeTestBase, IdentityIsTheExactPath) {
  const auto one = FileNode::make("IMG_1.jpg", "/identity/IMG_1.jpg", "");
  const auto padded = FileNode::make("IMG_01.jpg", "/identity/IMG_01.jpg", "");
  const auto again = FileNode::make("IMG_1.jpg", "/identity/IMG_1.jpg", "");
  EXPECT_EQ(one->smartAbsolutePath, padded->smartAbsolutePath);
  EXPECT_FALSE(*one == *padded);
  EXPECT_TRUE(*one == *again);
  EXPECT_EQ(std::hash<Node>()(*one), std::hash<Node>()(*again));
  EXPECT_EQ(one->smartAbsolutePath, "/identity/IMG_" + zeros31 + "1.jpg");
}

// nodeListsAreEqual compares element by element, so order and size both count. A null entry equals
// only another null, and a distinct node with the same path counts as the same node.
TEST_F(NodeTestBase, ListsOfNodesAreEqualWithTheSameNodesInTheSameOrder) {
  const auto a = FileNode::make("a.jpg", "/lists/a.jpg", "");
  const auto b = FileNode::make("b.jpg", "/lists/b.jpg", "");
  const auto sameAsA = FileNode::make("a.jpg", "/lists/a.jpg", "");
  using List = std::vector<std::shared_ptr<Node>>;
  const struct {
    List first, second;
    bool equal;
  } cases[] = {
      {{}, {}, true},           {{a, b}, {sameAsA, b}, true}, {{a, b}, {b, a}, false},
      {{a}, {a, b}, false},     {{a, b}, {a}, false},         {{a, nullptr}, {sameAsA, nullptr}, true},
      {{nullptr}, {a}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nodeListsAreEqual(c.first, c.second), c.equal) << c.first.size() << " " << c.second.size();
  }
}

// Making a node adds exactly one operation, the ExifTool read. Even the "dummy" placeholder is
// marked "retrieved" once that read has run.
TEST_F(NodeTestBase, MakingANodeQueuesItsExifToolRead) {
  QueueHold hold;
  const auto before = DataCoordinator::shared().queue().operationCount();
  const auto node = Node::make("dummy", "dummy", "dummy");
  EXPECT_EQ(DataCoordinator::shared().queue().operationCount(), before + 1);
  hold.release();
  testing::waitForQueuedReads();
  EXPECT_TRUE(MetadataStorage::shared().boolValueExistsAndIsTrue("dummy", "retrieved", MetadataSource::exifTool));
}

// A node whose reads have run, with the given values stored beside them.
std::shared_ptr<Node> readNode(const std::string& path) {
  auto node = FileNode::make(std::filesystem::path(path).filename().string(), path, "");
  // Waits for the reads that making the node queued, so they cannot overwrite the values the test
  // stores afterwards. Then marks basicInformation as retrieved, so getters take the store as it
  // stands rather than answering Waiting.
  testing::waitForQueuedReads();
  MetadataStorage::shared().storeBoolValue(path, MetadataSource::basicInformation, "retrieved", true);
  return node;
}

TEST_F(NodeTestBase, DisplayTextOfEachValueType) {
  const std::string path = testing::missingFile("a.jpg");
  const auto node = readNode(path);
  auto& storage = MetadataStorage::shared();
  const auto date = platform::Date::fromUnixSeconds(1700000000);
  // Each value goes under a key of a different kind. A string holding a tab, a newline and a
  // carriage return is shown with each of them turned into one space, while the sync getter
  // returns it unchanged.
  storage.storeString(path, MetadataSource::basicInformation, "size_in_bytes", "a\tb\nc\rd");
  storage.storeDate(path, MetadataSource::basicInformation, "creation_date", date);
  storage.storeBoolValue(path, MetadataSource::basicInformation, "size_in_kb", false);
  // The size is 2048 bytes, which is shown through ByteCountFormatter.
  storage.storeValue(path, MetadataSource::basicInformation, "size", 2048);

  const struct {
    const char* key;
    Display display;
    std::string syncText;
  } cases[] = {
      {"size_in_bytes", Display::Present{"a b c d"}, "a\tb\nc\rd"},  // shown on one line, never escaped
      {"creation_date", Display::Present{platform::DateFormatter::mediumDateShortTime().string(date)},
       platform::DateFormatter::mediumDateShortTime().string(date)},
      {"size_in_kb", Display::Present{"false"}, "false"},
      {"size", Display::Present{platform::ByteCountFormatter::string(2048)}, platform::ByteCountFormatter::string(2048)},
      {"size_in_mb", Display::NotPresent{}, "Null"},
      {"unknown_key", Display::NotPresent{}, "Null"},
      {"absolute_path", Display::Present{path}, path},
      {"full_path_name_length", Display::Present{std::to_string(path.size())},
       platform::ByteCountFormatter::string(static_cast<std::int64_t>(path.size()))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(node->getDisplayString(c.key), c.display) << c.key;
    EXPECT_EQ(node->getStringValueSync(c.key), c.syncText) << c.key;
  }
  EXPECT_EQ(node->getIntValueSync("size"), 2048);
  EXPECT_EQ(node->getDateValueSync("creation_date"), date);
  // Dates and integers come only from the store, never from the built-in keys.
  EXPECT_EQ(node->getIntValueSync("full_path_name_length"), 0);
  EXPECT_EQ(node->getWrappedValueSync("full_path_name_length"),
            Wrapped(Wrapped::NSInteger{static_cast<std::int64_t>(path.size())}));
}

// With nothing stored, each getter falls back to its own fixed answer: None, "Null", the distant
// past or 0. An unknown key gets the same answers.
TEST_F(NodeTestBase, MissingValuesHaveFixedAnswers) {
  const auto node = readNode(testing::missingFile("a.jpg"));
  EXPECT_EQ(node->getWrappedValueSync("unknown_key"), Wrapped(Wrapped::None{}));
  EXPECT_EQ(node->getWrappedValueSync("size"), Wrapped(Wrapped::None{}));
  EXPECT_EQ(node->getStringValueSync("size"), "Null");
  EXPECT_EQ(node->getDateValueSync("modification_date"), platform::Date::distantPast());
  EXPECT_EQ(node->getDateValueSync("unknown_key"), platform::Date::distantPast());
  EXPECT_EQ(node->getIntValueSync("size"), 0);
  EXPECT_EQ(node->getIntValueSync("unknown_key"), 0);
}

TEST_F(NodeTestBase, FullPathLengthCountsCharacters) {
  // Counts 16: nine for "/display/", one for e with its combining accent, one each for t and the
  // composed é, and four for ".jpg". Counting code points would give 17 and counting bytes 19.
  const std::string path = "/display/e\xCC\x81t\xC3\xA9.jpg";  // é decomposed, then é composed
  const auto node = FileNode::make("\xC3\xA9t\xC3\xA9.jpg", path, "");
  EXPECT_EQ(node->getDisplayString("full_path_name_length"), Display(Display::Present{"16"}));
}

TEST_F(NodeTestBase, StatusKeysShowTheirStates) {
  const std::string path = testing::missingFile("a.jpg");
  const auto node = readNode(path);
  auto& storage = MetadataStorage::shared();
  // States 0 to 3 are shown as words, and 7, outside that range, is shown as not present. Both
  // status keys share the same mapping.
  const std::pair<std::int64_t, Display> cases[] = {
      {0, Display::Present{"none"}},       {1, Display::Present{"complete"}}, {2, Display::Present{"incomplete"}},
      {3, Display::Present{"divergent"}},  {7, Display::NotPresent{}},
  };
  for (const auto& [state, display] : cases) {
    storage.storeValue(path, MetadataSource::exifTool, "GPSDataAvailable", state);
    storage.storeValue(path, MetadataSource::exifTool, "IPTCDataComplete", state);
    EXPECT_EQ(node->getDisplayString("GPSDataAvailable"), display) << state;
    EXPECT_EQ(node->getDisplayString("IPTCDataComplete"), display) << state;
  }
}

// Asked again and again while its read waits in the queue, a source queues that one read: the
// ExifTool read the new node queued stands for the status keys too.
TEST_F(NodeTestBase, UnreadSourceAnswersWaitingAndQueuesOneReadWhileOneWaits) {
  auto& queue = DataCoordinator::shared().queue();
  QueueHold hold;
  const auto node = FileNode::make("a.jpg", testing::missingFile("a.jpg"), "");
  // Counted after the node has queued its ExifTool read, so any increase comes from the getters.
  const auto queued = queue.operationCount();

  // A key with no source queues nothing and is simply not present.
  EXPECT_EQ(node->getDisplayString("unknown_key"), Display(Display::NotPresent{}));
  EXPECT_EQ(queue.operationCount(), queued);
  EXPECT_EQ(node->getDisplayString("size"), Display(Display::Waiting{}));
  EXPECT_EQ(node->getDisplayString("size"), Display(Display::Waiting{}));
  // The first ask for "size" queues a basicInformation read. The second ask finds that read still
  // waiting and adds none.
  EXPECT_EQ(queue.operationCount(), queued + 1);
  // The status keys follow the general rule until the ExifTool read has run.
  EXPECT_EQ(node->getDisplayString("GPSDataAvailable"), Display(Display::Waiting{}));
  // The status keys belong to ExifTool, whose read is already queued, so the count stays at one
  // more.
  EXPECT_EQ(queue.operationCount(), queued + 1);

  hold.release();
  testing::waitForQueuedReads();
  // Once the reads have run, the missing file has no size, and its status key shows state "none".
  EXPECT_EQ(node->getDisplayString("size"), Display(Display::NotPresent{}));  // the file does not exist
  EXPECT_EQ(node->getDisplayString("GPSDataAvailable"), Display(Display::Present{"none"}));
}

TEST_F(NodeTestBase, SynchronousGettersReadOnTheCallingThread) {
  testing::TempDir dir;
  const auto file = dir / "photo.txt";
  std::ofstream(file) << "12345";
  // The assertions below pass only if these getters read the file's attributes themselves; the
  // five bytes written above give size 5.
  QueueHold hold;  // nothing queued may run: the value must come from this thread
  const auto node = FileNode::make("photo.txt", file.string(), "");
  EXPECT_EQ(node->getIntValueSync("size"), 5);
  EXPECT_EQ(node->getStringValueSync("size_in_bytes"), "5");
  EXPECT_EQ(node->getDateValueSync("modification_date"),
            platform::FileAttributes::read(file.string())->modificationDate);
  EXPECT_EQ(node->getDisplayString("size"), Display(Display::Present{platform::ByteCountFormatter::string(5)}));
}

TEST_F(NodeTestBase, TagsComeFromTheExtendedAttributeOnce) {
  testing::TempDir dir;
  const auto tagged = (dir / "tagged.txt").string();
  const auto spaced = (dir / "spaced.txt").string();
  const auto untagged = (dir / "untagged.txt").string();
  for (const auto& path : {tagged, spaced, untagged}) std::ofstream(path) << "x";
  // The tag attribute holds comma-separated names. Each name is trimmed, empty items are dropped,
  // and the rest are joined with ", ".
  ASSERT_TRUE(platform::ExtendedAttributes::set(tagged, "user.xdg.tags", "Red,Work"));
  ASSERT_TRUE(platform::ExtendedAttributes::set(spaced, "user.xdg.tags", " Red , ,Work,"));

  const auto node = FileNode::make("tagged.txt", tagged, "");
  EXPECT_EQ(node->getDisplayString("tags"), Display(Display::Present{"Red, Work"}));
  EXPECT_EQ(FileNode::make("spaced.txt", spaced, "")->getStringValueSync("tags"), "Red, Work");
  // Computed once: a later change of the attribute is not seen.
  ASSERT_TRUE(platform::ExtendedAttributes::set(tagged, "user.xdg.tags", "Blue"));
  // Still shows the first tags, so the tags were read once and kept.
  EXPECT_EQ(node->tags(), "Red, Work");

  const auto bare = FileNode::make("untagged.txt", untagged, "");
  EXPECT_EQ(bare->getDisplayString("tags"), Display(Display::NotPresent{}));
  EXPECT_EQ(bare->getWrappedValueSync("tags"), Wrapped(Wrapped::None{}));
  ASSERT_TRUE(platform::ExtendedAttributes::set(untagged, "user.xdg.tags", "Green"));
  // An absent attribute is kept as well, so tags added later stay unseen.
  EXPECT_EQ(bare->tags(), std::nullopt);
}

TEST_F(NodeTestBase, ObserversHearOnTheMainQueueOncePerRegistration) {
  const auto node = readNode(testing::missingFile("a.jpg"));
  main->drain();
  auto twice = std::make_shared<RecordingObserver>();
  // Observers are registered per key, so two keys of the same source make two entries and bring
  // two updates for one signal.
  node->addDataObserver(twice, "size");
  node->addDataObserver(twice, "human_readable_size");  // the same source
  // A key with no source is not registered at all.
  node->addDataObserver(twice, "unknown_key");          // no source: not registered

  node->signalDataIsNowReady(MetadataSource::basicInformation);
  EXPECT_TRUE(twice->updates.empty());  // delivered on the main queue, not inline
  main->drain();
  EXPECT_EQ(twice->updates, std::vector<MetadataSource>(2, MetadataSource::basicInformation));

  node->signalDataIsNowReady(MetadataSource::exifTool);  // nobody listens there
  // Removing by source drops every entry of this observer for that source, here both of them.
  node->remove(*twice, MetadataSource::basicInformation);  // drops both entries
  node->signalDataIsNowReady(MetadataSource::basicInformation);
  main->drain();
  EXPECT_EQ(twice->updates.size(), 2u);
}

TEST_F(NodeTestBase, ObserverMayRemoveItselfInsideUpdate) {
  const auto node = readNode(testing::missingFile("a.jpg"));
  main->drain();
  std::shared_ptr<RecordingObserver> leaving;
  // The observer removes itself during its first update, so it hears one of the two signals while
  // the other observer hears both.
  leaving = std::make_shared<RecordingObserver>([&](MetadataSource source) { node->remove(*leaving, source); });
  auto staying = std::make_shared<RecordingObserver>();
  node->addDataObserver(leaving, "size");
  node->addDataObserver(staying, "size");
  node->signalDataIsNowReady(MetadataSource::basicInformation);
  node->signalDataIsNowReady(MetadataSource::basicInformation);
  main->drain();
  EXPECT_EQ(leaving->updates.size(), 1u);
  EXPECT_EQ(staying->updates.size(), 2u);
}

TEST_F(NodeTestBase, NodeDoesNotKeepItsObserversAlive) {
  const auto node = readNode(testing::missingFile("a.jpg"));
  main->drain();
  auto observer = std::make_shared<RecordingObserver>();
  std::weak_ptr<RecordingObserver> watch = observer;
  // The node holds its observers weakly, so dropping the only shared pointer ends the observer at
  // once.
  node->addDataObserver(observer, "size");
  observer.reset();
  EXPECT_TRUE(watch.expired());
  node->signalDataIsNowReady(MetadataSource::basicInformation);
  // The delivery still runs as one main-queue operation and skips the expired entry.
  EXPECT_EQ(main->drain(), 1u);  // runs, and skips the observer that has gone
}

}  // namespace
}  // namespace pellora
