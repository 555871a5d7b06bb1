#pragma once
// The client of the extract script: owns the running script, the tag lists handed to it and the
// serial queue on which every exchange runs, so that one file at a time is with the script.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/SerialQueue.h"
#include "readers/ExifToolProcess.h"

namespace pellora {

class MetadataStorage;

class ModernExifExtraction {
 public:
  // The process-wide client of the script "extract.pl" among the program's resources.
  static ModernExifExtraction& shared();

  // A client of the script at `launchPath` (none: the script is missing) that stores into `storage`;
  // each script it starts waits for its answers through `awaitOutput`.
  explicit ModernExifExtraction(std::optional<std::string> launchPath,
                                ExifToolProcess::AnswerWait awaitOutput = ExifToolProcess::timeLimit(60));
  ModernExifExtraction(std::optional<std::string> launchPath, ExifToolProcess::AnswerWait awaitOutput,
                       MetadataStorage& storage);
  ModernExifExtraction(const ModernExifExtraction&) = delete;
  ModernExifExtraction& operator=(const ModernExifExtraction&) = delete;

  // The tag lists for the scripts started from now on; set once, by the extraction entry at the
  // first supported file, while they are empty.
  void setListsIfEmpty(const std::vector<std::string>& whiteList, const std::vector<std::string>& rawWhiteList);
  std::vector<std::string> whiteList() const;
  std::vector<std::string> rawWhiteList() const;

  platform::SerialQueue& serializedAccessDispatchQueue() { return serializedAccessDispatchQueue_; }

  // The script's answer for one file, empty when there is none; runs on the queue. The script is
  // started by the first request (with this request's geolocation switch and the lists in force)
  // and again after it has ended; a request that cannot be written is sent once more to a new one.
  std::string answerFor(const std::string& path, bool geolocation);

  // Stores the values of the file's answer, each under the source of its ExifTool group, while the
  // file is still at `generation` in the store (an answer to a request sent before the file's values
  // were forgotten is dropped); runs on the queue.
  void internalStoreTags(const std::string& path, bool geolocation, std::uint64_t generation);
  // Runs internalStoreTags on the queue, for the file's generation when it gets there, and waits.
  void storeTagsFor(const std::string& path, bool geolocation);

 private:
  // Logs the reason and shows it in an alert, the first time only.
  void reportUnreadable(std::string reason);

  std::optional<std::string> launchPath_;
  ExifToolProcess::AnswerWait awaitOutput_;
  MetadataStorage& storage_;
  mutable std::mutex listsMutex_;
  std::vector<std::string> whiteList_;
  std::vector<std::string> rawWhiteList_;
  std::unique_ptr<ExifToolProcess> exifToolProcess_;
  bool unreadableReported_ = false;
  bool answered_ = false;
  platform::SerialQueue serializedAccessDispatchQueue_{"ModernExifExtraction"};
};

}  // namespace pellora
