#include "readers/ExifToolHelper.h"

#include <algorithm>

#include "catalogue/MetadataStorage.h"
#include "catalogue/Node.h"
#include "platform/core/FileAttributes.h"
#include "platform/core/PathText.h"
#include "readers/ExifToolTagLists.h"
#include "readers/ModernExifExtraction.h"

namespace pellora {

ExifToolHelper& ExifToolHelper::sharedInstance() {
  // Kept to the end: reads may run while the program exits.
  static auto* instance = new ExifToolHelper(ModernExifExtraction::shared(), MetadataStorage::shared());
  return *instance;
}

ExifToolHelper::ExifToolHelper(ModernExifExtraction& extraction, MetadataStorage& storage)
    : extraction_(extraction),
      storage_(storage),
      rawWhiteList_(ExifToolTagLists::initialRawWhiteList()),
      whiteList_(ExifToolTagLists::initialWhiteList()) {}

std::vector<std::string> ExifToolHelper::whiteList() const {
  std::lock_guard lock(listsMutex_);
  return whiteList_;
}

void ExifToolHelper::appendToWhiteList(const std::string& tag) {
  std::lock_guard lock(listsMutex_);
  whiteList_.push_back(tag);
}

std::vector<std::string> ExifToolHelper::rawWhiteList() const {
  std::lock_guard lock(listsMutex_);
  return rawWhiteList_;
}

bool ExifToolHelper::fileFormatSupported(std::string_view fileExtension) {
  std::string upper(fileExtension);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c); });
  const auto& formats = ExifToolTagLists::supportedFileFormats;
  return std::find(formats.begin(), formats.end(), upper) != formats.end();
}

std::uint64_t ExifToolHelper::obtainMetaDataFor(const std::string& path, bool geolocation, const Node* node) {
  const auto handled = [&] { return storage_.boolValueExistsAndIsTrue(path, "retrieved", MetadataSource::exifToolRun); };
  // The generation before the flag: values forgotten in between leave it stale, never wrongly current.
  auto generation = storage_.generation(path);
  if (handled()) return generation;
  // Tested and set on the client's queue: a second caller waits there for the first one's values.
  extraction_.serializedAccessDispatchQueue().sync([&] {
    generation = storage_.generation(path);
    // Withdrawn after this, its stores miss the generation the withdrawal moved on.
    if (handled() || (node && node->isWithdrawn())) return;
    const auto attributes = platform::FileAttributes::read(path);
    if (fileFormatSupported(platform::pathExtension(path)) && attributes &&
        attributes->type == platform::FileAttributes::Type::regular) {
      extraction_.setListsIfEmpty(whiteList(), rawWhiteList());
      extraction_.internalStoreTags(path, geolocation, generation);
    }
    storage_.storeBoolValueIfCurrent(generation, path, MetadataSource::exifToolRun, "retrieved", true);
  });
  return generation;
}

}  // namespace pellora
