#include "readers/ModernExifExtraction.h"

#include "catalogue/MetadataStorage.h"
#include "platform/core/Alert.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"
#include "platform/core/Process.h"
#include "platform/core/Resources.h"
#include "readers/ExtractOutputParser.h"

namespace pellora {

ModernExifExtraction& ModernExifExtraction::shared() {
  const auto script = platform::resourcePath("extract", "pl");
  // Kept to the end: reads may run while the program exits (the script ends with our output pipe).
  static auto* instance = new ModernExifExtraction(script ? std::optional<std::string>(script->string()) : std::nullopt);
  return *instance;
}

ModernExifExtraction::ModernExifExtraction(std::optional<std::string> launchPath,
                                           ExifToolProcess::AnswerWait awaitOutput)
    : ModernExifExtraction(std::move(launchPath), std::move(awaitOutput), MetadataStorage::shared()) {}

ModernExifExtraction::ModernExifExtraction(std::optional<std::string> launchPath,
                                           ExifToolProcess::AnswerWait awaitOutput, MetadataStorage& storage)
    : launchPath_(std::move(launchPath)), awaitOutput_(std::move(awaitOutput)), storage_(storage) {}

void ModernExifExtraction::setListsIfEmpty(const std::vector<std::string>& whiteList,
                                           const std::vector<std::string>& rawWhiteList) {
  std::lock_guard lock(listsMutex_);
  if (!whiteList_.empty()) return;
  whiteList_ = whiteList;
  rawWhiteList_ = rawWhiteList;
}

std::vector<std::string> ModernExifExtraction::whiteList() const {
  std::lock_guard lock(listsMutex_);
  return whiteList_;
}

std::vector<std::string> ModernExifExtraction::rawWhiteList() const {
  std::lock_guard lock(listsMutex_);
  return rawWhiteList_;
}

std::string ModernExifExtraction::answerFor(const std::string& path, bool geolocation) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!exifToolProcess_ || exifToolProcess_->hasEnded()) {
      exifToolProcess_.reset();
      std::string error = "The extract script is missing from " + platform::resourcesDirectory().string();
      if (launchPath_) {
        exifToolProcess_ = ExifToolProcess::start(
            {*launchPath_, whiteList(), rawWhiteList(), geolocation, awaitOutput_}, &error);
      }
      if (!exifToolProcess_) {
        reportUnreadable(error);
        return {};
      }
    }
    if (auto answer = exifToolProcess_->obtainStrippedString(path)) {
      if (!answer->empty()) answered_ = true;
      return std::move(*answer);
    }
    exifToolProcess_.reset();  // the script has gone: one new script for this request
  }
  // Two scripts in a row ended before answering, and none ever answered: the script cannot run
  // here (ExifTool missing, a broken interpreter), so no file will have values.
  if (!answered_) reportUnreadable("The extract script ended without answering (is ExifTool installed beside it?)");
  return {};
}

void ModernExifExtraction::reportUnreadable(std::string reason) {
  // Once: without the script no file has ExifTool values, and one alert says so.
  if (unreadableReported_) return;
  unreadableReported_ = true;
  // A script that cannot start or ends at once because its interpreter is missing: say that.
  if (const auto interpreter = launchPath_ ? platform::Process::missingInterpreter(*launchPath_) : std::nullopt) {
    reason = platform::filledIn(platform::localized("%@ cannot be found: the extract script runs with it. Install it, "
                                                    "or start Pellora with it on the PATH.",
                                                    "alert text"),
                                *interpreter);
  }
  platform::platformLog("ExifTool values cannot be read: " + reason);
  platform::MainQueue::async([reason] {
    platform::Alert alert;
    alert.style = platform::AlertStyle::warning;
    alert.messageText = platform::localized("The files' metadata cannot be read", "alert title");
    alert.informativeText =
        reason + "\n\n" +
        platform::localized("The list shows the files without their ExifTool values (GPS, IPTC and EXIF).", "alert text");
    alert.runModal();
  });
}

void ModernExifExtraction::internalStoreTags(const std::string& path, bool geolocation, std::uint64_t generation) {
  ExtractOutputParser::parse(answerFor(path, geolocation),
                             [&](std::string_view group, std::string_view key, std::string_view value) {
                               storage_.storeStringIfCurrent(generation, path, fromExifToolGroupString(group), key,
                                                             value);
                             });
}

void ModernExifExtraction::storeTagsFor(const std::string& path, bool geolocation) {
  serializedAccessDispatchQueue_.sync([&] { internalStoreTags(path, geolocation, storage_.generation(path)); });
}

}  // namespace pellora
