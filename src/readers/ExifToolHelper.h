#pragma once
// The entry through which a file reaches the extract script: sends each file at most once per run
// (until it is invalidated), and only files of the supported types, and has the answer stored.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pellora {

class MetadataStorage;
class Node;
class ModernExifExtraction;

class ExifToolHelper {
 public:
  // The process-wide entry, over the shared client and store.
  static ExifToolHelper& sharedInstance();

  ExifToolHelper(ModernExifExtraction& extraction, MetadataStorage& storage);
  ExifToolHelper(const ExifToolHelper&) = delete;
  ExifToolHelper& operator=(const ExifToolHelper&) = delete;

  // The tags reported as printed; the application appends its reverse-geocoding tags at launch,
  // before the first file is read (later changes do not reach a running script).
  std::vector<std::string> whiteList() const;
  void appendToWhiteList(const std::string& tag);
  // The tags reported as numbers.
  std::vector<std::string> rawWhiteList() const;

  // Blocks until the file's values are in the store, or returns at once when the file has been
  // handled before (the "retrieved" flag under exifToolRun), is of an unsupported type or is not a
  // regular file (a FIFO would hold up the script). A caller for a file whose read is under way
  // waits for that read's values. Answers the file's generation in the store (see
  // MetadataStorage::generation) whose values are there: whatever is derived from them is stored
  // for that generation only. Nothing is read for a `node` found withdrawn once the generation is taken.
  std::uint64_t obtainMetaDataFor(const std::string& path, bool geolocation, const Node* node = nullptr);

  // True when the extension, upper-cased, is one of the supported file types.
  static bool fileFormatSupported(std::string_view fileExtension);

 private:
  ModernExifExtraction& extraction_;
  MetadataStorage& storage_;
  mutable std::mutex listsMutex_;
  std::vector<std::string> rawWhiteList_;
  std::vector<std::string> whiteList_;
};

}  // namespace pellora
