#include "catalogue/FileScanner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../core/TempDir.h"
#include "NodeTesting.h"
#include "catalogue/FolderNode.h"

namespace pellora {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;

void touch(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "x";
}

// "F relative|name" for a file node, "D relative|name" for a folder node, in list order.
std::vector<std::string> described(const FileScanner& scanner) {
  std::vector<std::string> nodes;
  for (const auto& node : scanner.flatFileList.files) {
    const bool folder = std::dynamic_pointer_cast<FolderNode>(node) != nullptr;
    nodes.push_back((folder ? "D " : "F ") + node->relativePath + "|" + node->name);
  }
  return nodes;
}

class FileScannerTest : public testing::NodeTestBase {
 protected:
  // A source with hidden items, hidden folders, packages, links, a FIFO and a name that is not UTF-8.
  void SetUp() override {
    NodeTestBase::SetUp();
    touch(dir / "a.jpg");
    touch(dir / ".DS_Store");
    touch(dir / ".hidden" / "photo.jpg");
    touch(dir / ".Hidden.app" / "inside.jpg");  // a hidden package: only the item itself is skipped
    touch(dir / "sub" / "b.jpg");
    touch(dir / "sub" / ".secret.jpg");
    touch(dir / "Photos.app" / "Contents" / "Info.plist");
    touch(dir / "Photos.app2" / "c.jpg");
    touch(dir / "Old.PhotosLibrary" / "database" / "d.jpg");
    touch(dir / "bad\xFF" / "e.jpg");
    fs::create_directory_symlink(dir / "sub", dir / "linkdir");
    fs::create_symlink(dir / "a.jpg", dir / "linkfile");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  }
  TempDir dir;
};

TEST_F(FileScannerTest, WalksAFolderByTheRules) {
  struct Case {
    bool includeFiles;
    bool includeFolders;
    std::vector<std::string> nodes;
  };
  const std::vector<Case> cases = {
      {true, false,
       {"F .Hidden.app|inside.jpg", "F .hidden|photo.jpg", "F |Old.PhotosLibrary", "F |Photos.app",
        "F Photos.app2|c.jpg", "F |a.jpg", "F bad\xFF|e.jpg", "F |linkfile", "F |pipe", "F sub|b.jpg"}},
      {true, true,
       {"F .Hidden.app|inside.jpg", "F .hidden|photo.jpg", "F |Old.PhotosLibrary", "F |Photos.app", "D |Photos.app2",
        "F Photos.app2|c.jpg", "F |a.jpg", "D |bad\xFF", "F bad\xFF|e.jpg", "D |linkdir", "F |linkfile", "F |pipe",
        "D |sub", "F sub|b.jpg"}},
      {false, true, {"D |Photos.app2", "D |bad\xFF", "D |linkdir", "D |sub"}},
  };
  for (const auto& c : cases) {
    FileScanner scanner;
    scanner.deepScan(dir.path().string(), c.includeFiles, c.includeFolders);
    EXPECT_EQ(described(scanner), c.nodes) << c.includeFiles << c.includeFolders;
    EXPECT_EQ(scanner.currentTotalItemsScanned, static_cast<std::int64_t>(c.nodes.size()));
  }
  FileScanner scanner;
  scanner.deepScan(dir.path().string(), true, false);
  const auto& file = *scanner.flatFileList.files[4];
  EXPECT_EQ(file.absolutePath, dir.path().string() + "/Photos.app2/c.jpg");
  // A name that is not UTF-8 is kept as the file system holds it, to be read and written by it.
  EXPECT_EQ(scanner.flatFileList.files[6]->absolutePath, dir.path().string() + "/bad\xFF/e.jpg");
}

TEST_F(FileScannerTest, SourcesThatAreNoFolderAndSingleFiles) {
  FileScanner scanner;
  scanner.deepScan((dir / "missing").string(), true, true);
  scanner.deepScan((dir / "a.jpg").string(), true, true);
  EXPECT_TRUE(scanner.flatFileList.files.empty());
  // The scan makes a source that is no plain folder one file with an empty relative path.
  scanner.createOneFile((dir / "a.jpg").string(), "");
  ASSERT_EQ(scanner.flatFileList.files.size(), 1u);
  EXPECT_EQ(scanner.flatFileList.files[0]->name, "a.jpg");
  EXPECT_EQ(scanner.flatFileList.files[0]->relativePath, "");
  EXPECT_EQ(scanner.currentTotalItemsScanned, 1);
}

TEST_F(FileScannerTest, StopsBetweenItemsWhenCancelled) {
  FileScanner scanner;
  scanner.setCancellationCheck([&] { return scanner.currentTotalItemsScanned == 3; });
  scanner.deepScan(dir.path().string(), true, false);
  EXPECT_EQ(described(scanner),
            (std::vector<std::string>{"F .Hidden.app|inside.jpg", "F .hidden|photo.jpg", "F |Old.PhotosLibrary"}));
}

}  // namespace
}  // namespace pellora
