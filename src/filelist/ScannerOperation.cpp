#include "filelist/ScannerOperation.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "filelist/OutputEngine.h"
#include "location/InterruptedWriteRecovery.h"
#include "readers/DataCoordinator.h"
#include "platform/core/DirectoryEnumerator.h"
#include "platform/core/FileAttributes.h"
#include "platform/core/FilePackage.h"
#include "platform/core/PathText.h"

namespace pellora {
namespace {
using ItemType = platform::DirectoryEnumerator::ItemType;

// A folder holding at least this many of the sources is listed rather than each of them looked at.
constexpr std::size_t sourcesWorthAListing = 64;

// Whether the path exists and is a folder, following a final symbolic link.
bool isFolder(const std::string& path) {
  const auto attributes = platform::FileAttributes::read(path);
  return attributes && attributes->type == platform::FileAttributes::Type::directory;
}

// The folder a source lies in and its name there; no folder for a name alone or a path that ends
// in a slash.
std::pair<std::string_view, std::string_view> folderAndName(std::string_view path) {
  const auto slash = path.rfind('/');
  if (slash == std::string_view::npos || slash + 1 == path.size()) return {};
  return {path.substr(0, slash == 0 ? 1 : slash), path.substr(slash + 1)};
}

// The types of a folder's own items, by name, as its listing gives them.
std::unordered_map<std::string, ItemType> itemTypes(const std::string& folder) {
  std::unordered_map<std::string, ItemType> types;
  auto enumerator = platform::DirectoryEnumerator::atPath(folder);
  if (!enumerator) return types;
  while (const auto item = enumerator->nextObject()) {
    types.emplace(*item, enumerator->itemType());
    enumerator->skipDescendants();
  }
  return types;
}

// Whether each source is a folder, following a final symbolic link; empty once `cancelled`. A
// folder that holds many of the sources is listed once, and its listing tells their types as a
// folder's walk tells its items' types: thousands of files handed over one by one are not each
// looked at. A source the listing does not settle (a link, a name it lacks) is looked at.
std::vector<char> foldersAmong(const std::vector<std::string>& sources, const std::function<bool()>& cancelled) {
  std::unordered_map<std::string_view, std::size_t> perFolder;
  for (const auto& source : sources) {
    if (const auto folder = folderAndName(source).first; !folder.empty()) ++perFolder[folder];
  }
  std::unordered_map<std::string_view, std::unordered_map<std::string, ItemType>> listings;
  for (const auto& [folder, count] : perFolder) {
    if (count >= sourcesWorthAListing) listings.emplace(folder, itemTypes(std::string(folder)));
  }
  std::vector<char> folders;
  folders.reserve(sources.size());
  for (const auto& source : sources) {
    if (cancelled()) return {};
    const auto [folder, name] = folderAndName(source);
    if (const auto listing = listings.find(folder); listing != listings.end()) {
      const auto item = listing->second.find(std::string(name));
      if (item != listing->second.end() && item->second != ItemType::symbolicLink) {
        folders.push_back(item->second == ItemType::directory);
        continue;
      }
    }
    folders.push_back(isFolder(source));
  }
  return folders;
}
}  // namespace

ScannerOperation::ScannerOperation(OutputEngine& outputEngine, DataModelSnapshot dataModelSnapshot)
    : outputEngine(outputEngine), dataModelSnapshot(std::move(dataModelSnapshot)) {
  scanner.setCancellationCheck([this] { return isCancelled(); });
}

void ScannerOperation::main() {
  scan();
  if (flatFileList && !isCancelled()) {
    outputEngine.scanOperationFinished(*this);
    return;
  }
  // The files made before the scan was cancelled are in no list.
  outputEngine.scanOperationCancelled(flatFileList ? flatFileList->files : scanner.flatFileList.files);
}

void ScannerOperation::scan() {
  if (isCancelled()) return;
  if (dataModelSnapshot.sourceList.empty()) {
    flatFileList = std::make_shared<FlatFileList>();
    return;
  }
  const auto& sources = dataModelSnapshot.sourceList;
  // Each source is looked at once: the recovery and the walk both ask whether it is a folder.
  const std::vector<char> folders = foldersAmong(sources, [this] { return isCancelled(); });
  if (folders.size() != sources.size()) return;
  // Writes killed in an earlier run are finished or undone before any of their files is read;
  // while an earlier program still writes, its files are listed unread, and recovered once it has
  // ended (the scan then made again lets the reads go).
  DataCoordinator& reads = DataCoordinator::shared();
  if (reads.mayRecoverWrites()) {
    if (!InterruptedWriteRecovery::recoverOnce(sources, [this] { return isCancelled(); },
                                               [&](std::size_t source) { return folders[source] != 0; })) {
      return;
    }
    reads.releaseHeldReads();
  }
  scanner.firstSortMode = dataModelSnapshot.firstSortMode;
  scanner.secondSortMode = dataModelSnapshot.secondSortMode;
  for (std::size_t source = 0; source < sources.size(); ++source) {
    if (isCancelled()) return;  // no need to walk the rest
    const std::string& sourcePath = sources[source];
    if (folders[source] && !platform::isFilePackageAtPath(sourcePath)) {
      scanner.deepScan(sourcePath, true, false);
    } else {
      // Also a path that does not exist: it is left to the readers to find nothing.
      scanner.createOneFile(sourcePath, "");
    }
    scanner.isSorting = true;
  }
  // One stable sort of the whole list orders it as a stable sort after each source would: files
  // the orders find the same keep the order walked. Sorting after each source would take time
  // that grows with the square of the sources (thousands of files handed over one by one).
  // A sort that has files to read first can take minutes: it is left to a re-sort, which the
  // user's next step may abandon, and the files are listed as walked meanwhile.
  sortWaitsForReads = scanner.flatFileList.sortWaitsForReads(scanner.firstSortMode, scanner.secondSortMode);
  if (!sortWaitsForReads) scanner.flatFileList.sort(scanner.firstSortMode, scanner.secondSortMode);
  flatFileList = std::make_shared<FlatFileList>(std::move(scanner.flatFileList));
}

void ScannerOperation::ListedOnceFileScanner::createOneFile(const std::string& path, const std::string& relativePath) {
  if (!listedPaths.insert(platform::standardizingPath(path)).second) return;
  FileScanner::createOneFile(path, relativePath);
}

}  // namespace pellora
