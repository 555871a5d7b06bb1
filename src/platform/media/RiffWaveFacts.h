#pragma once
// What a WAV file states in its own chunks, read as ExifTool reads them. The recording date: a
// Broadcast Wave file's origination date and time ("bext"), else the INFO list's creation date
// ("ICRD") with the time of the exif list ("etim") where the file holds one, else that date alone,
// at midnight; they name the time at the place of recording, so they are read in the current time
// zone. The make and model of the recording device: the exif list's "ecor" and "emdl".
#include <optional>
#include <string>

#include "platform/core/Date.h"

namespace pellora::platform {

struct RiffWaveFacts {
  std::optional<Date> creationDate;  // none when no date is stated that reads as one
  std::string make;                  // empty when not stated
  std::string model;
};

// None for a file that is not a RIFF WAVE file.
std::optional<RiffWaveFacts> readRiffWaveFacts(const std::string& path);

}  // namespace pellora::platform
