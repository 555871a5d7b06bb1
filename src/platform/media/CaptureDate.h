#pragma once
// When a photo or a movie was taken, as its metadata states it.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Date.h"
#include "platform/media/PropertyValue.h"

namespace pellora::platform {

// From an {Exif} dictionary: DateTimeOriginal with OffsetTimeOriginal (in the current time zone
// when there is no offset) and SubSecTimeOriginal.
std::optional<Date> exifCaptureDate(const PropertyDictionary& exif);

// From container tags: QuickTime's creation date with its offset, else the movie's creation time
// (UTC), both in ISO 8601 form. (A WAV file's own dates are read from its chunks: RiffWaveFacts.h.)
std::optional<Date> containerCreationDate(const std::vector<std::pair<std::string, std::string>>& tags);

}  // namespace pellora::platform
