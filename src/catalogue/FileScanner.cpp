#include "catalogue/FileScanner.h"

#include "catalogue/FileNode.h"
#include "catalogue/FolderNode.h"
#include "platform/core/DirectoryEnumerator.h"
#include "platform/core/FileAttributes.h"
#include "platform/core/FilePackage.h"
#include "platform/core/PathText.h"

namespace pellora {
namespace {
using ItemType = platform::DirectoryEnumerator::ItemType;

// Whether the item is a folder, following a symbolic link as the platform's directory test does.
bool isDirectory(const std::string& path, ItemType listedType) {
  if (listedType == ItemType::directory) return true;
  if (listedType != ItemType::symbolicLink) return false;
  const auto attributes = platform::FileAttributes::read(path);
  return attributes && attributes->type == platform::FileAttributes::Type::directory;
}
}  // namespace

void FileScanner::deepScan(const std::string& sourcePath, bool includeFiles, bool includeFolders) {
  auto enumerator = platform::DirectoryEnumerator::atPath(sourcePath);
  if (!enumerator) return;
  // Items are relative paths without repeated or trailing slashes: joined to the folder and split
  // at their last slash directly.
  std::string folder = platform::appendingPathComponent(sourcePath, "");  // tidied
  if (folder.back() != '/') folder += '/';
  while (!isCancelled()) {
    const auto item = enumerator->nextObject();
    if (!item) break;
    const std::string fullPath = folder + *item;
    const size_t slash = item->rfind('/');
    const std::string_view name = std::string_view(*item).substr(slash == std::string::npos ? 0 : slash + 1);
    // Only the hidden item itself is skipped: what lies in a hidden folder is judged by its own name.
    if (name.starts_with('.')) continue;
    const std::string relativeFolder = slash == std::string::npos ? std::string() : item->substr(0, slash);

    if (platform::isFilePackageAtPath(fullPath)) {
      // A package is one file; its insides are not listed.
      if (includeFiles) createOneFile(fullPath, relativeFolder);
      enumerator->skipDescendants();
    } else if (isDirectory(fullPath, enumerator->itemType())) {
      if (includeFolders) createOneFolder(fullPath, relativeFolder);
    } else if (includeFiles) {
      // Also an item that could not be examined, or that vanished since it was listed.
      createOneFile(fullPath, relativeFolder);
    }
  }
}

void FileScanner::createOneFile(const std::string& path, const std::string& relativePath) {
  flatFileList.files.push_back(FileNode::make(platform::lastPathComponent(path), path, relativePath));
  ++currentTotalItemsScanned;
}

void FileScanner::createOneFolder(const std::string& path, const std::string& relativePath) {
  flatFileList.files.push_back(FolderNode::make(platform::lastPathComponent(path), path, relativePath));
  ++currentTotalItemsScanned;
}

}  // namespace pellora
