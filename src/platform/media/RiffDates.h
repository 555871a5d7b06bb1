#pragma once
// The recording date a WAV file states in its own chunks, read as ExifTool reads it: a Broadcast
// Wave file's origination date and time ("bext"), else the INFO list's creation date ("ICRD") with
// the time of the exif list ("etim") where the file holds one, else that date alone, at midnight.
// They name the time at the place of recording, so they are read in the current time zone.
#include <optional>
#include <string>

#include "platform/core/Date.h"

namespace pellora::platform {

// None for a file that is not a RIFF WAVE file or states no date that reads as one.
std::optional<Date> riffCreationDate(const std::string& path);

}  // namespace pellora::platform
