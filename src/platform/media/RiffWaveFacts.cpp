#include "platform/media/RiffWaveFacts.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/DateFormatter.h"
#include "platform/media/RegularFile.h"

namespace pellora::platform {
namespace {

using Bytes = std::span<const unsigned char>;

// The chunks read here are small; a file's stated sizes are outside input, so a body is read
// only up to this size and the walk gives up after this many chunks.
constexpr std::uint32_t largestBody = 1 << 20;
constexpr int mostChunks = 4096;
// Where a "bext" body holds OriginationDate (10 characters) and OriginationTime (8) after it.
constexpr std::size_t originationOffset = 320;

std::uint32_t littleEndian32(const unsigned char* bytes) {
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// A text field: up to its first NUL, without the spaces around it.
std::string textOf(Bytes bytes) {
  std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Each sub-chunk of a LIST body (after its four-letter type) whose size fits in the body.
template <typename Each>
void eachSubChunk(Bytes list, Each each) {
  std::size_t at = 4;
  while (at + 8 <= list.size()) {
    const std::string_view id(reinterpret_cast<const char*>(list.data() + at), 4);
    const std::uint32_t size = littleEndian32(list.data() + at + 4);
    if (size > list.size() - at - 8) return;
    each(id, list.subspan(at + 8, size));
    at += 8 + std::size_t{size} + (size & 1);
  }
}

struct Stated {
  std::string originationDate, originationTime;  // "bext"
  std::string created;                          // INFO "ICRD"
  std::string timeCreated;                      // exif "etim"
  std::string make, model;                      // exif "ecor", "emdl"
};

void readChunk(std::string_view id, Bytes body, Stated& stated) {
  if (id == "bext" && body.size() >= originationOffset + 18) {
    stated.originationDate = textOf(body.subspan(originationOffset, 10));
    stated.originationTime = textOf(body.subspan(originationOffset + 10, 8));
  } else if (id == "LIST" && body.size() >= 4) {
    const std::string_view type(reinterpret_cast<const char*>(body.data()), 4);
    eachSubChunk(body, [&](std::string_view sub, Bytes text) {
      if (type == "INFO" && sub == "ICRD") stated.created = textOf(text);
      if (type == "exif" && sub == "etim") stated.timeCreated = textOf(text);
      if (type == "exif" && sub == "ecor") stated.make = textOf(text);
      if (type == "exif" && sub == "emdl") stated.model = textOf(text);
    });
  }
}

// The top-level chunks of a RIFF WAVE file; only the bodies of those read here are loaded.
std::optional<Stated> readStated(const std::string& path) {
  if (!isRegularFile(path)) return std::nullopt;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  unsigned char header[12];
  if (std::fread(header, 1, sizeof header, file.get()) != sizeof header) return std::nullopt;
  if (std::string_view(reinterpret_cast<char*>(header), 4) != "RIFF" ||
      std::string_view(reinterpret_cast<char*>(header) + 8, 4) != "WAVE") {
    return std::nullopt;
  }
  struct stat status {};
  if (::fstat(fileno(file.get()), &status) != 0) return std::nullopt;
  const auto end = static_cast<std::uint64_t>(status.st_size);
  Stated stated;
  std::uint64_t at = sizeof header;
  for (int count = 0; count < mostChunks && at + 8 <= end; ++count) {
    unsigned char chunk[8];
    if (std::fseek(file.get(), static_cast<long>(at), SEEK_SET) != 0 ||
        std::fread(chunk, 1, sizeof chunk, file.get()) != sizeof chunk) {
      break;
    }
    const std::string_view id(reinterpret_cast<char*>(chunk), 4);
    const std::uint32_t size = littleEndian32(chunk + 4);
    if (size > end - at - 8) break;  // runs past the end of the file
    if ((id == "bext" || id == "LIST") && size <= largestBody) {
      std::vector<unsigned char> body(size);
      if (std::fread(body.data(), 1, size, file.get()) != size) break;
      readChunk(id, body, stated);
    }
    at += 8 + std::uint64_t{size} + (size & 1);
  }
  return stated;
}

// ExifTool writes a RIFF date with colons: "2005-08-08" reads "2005:08:08".
std::string withColons(std::string date) {
  for (std::size_t i = 0; i < date.size() && i < 10; ++i) {
    if (date[i] == '-' || date[i] == '_' || date[i] == '.' || date[i] == '/') date[i] = ':';
  }
  return date;
}

// "yyyy:MM:dd HH:mm:ss", with a fraction of a second where one follows, in the current time zone.
std::optional<Date> dateAndTime(const std::string& text) {
  static const auto& format = *new DateFormatter(DateFormatter::withPattern("yyyy:MM:dd HH:mm:ss", "en_US_POSIX"));
  if (text.size() < 19) return format.date(text);
  const std::string_view rest = std::string_view(text).substr(19);
  double fraction = 0, scale = 0.1;
  if (!rest.empty()) {
    if (rest.front() != '.' || rest.size() == 1) return std::nullopt;
    for (const char c : rest.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      fraction += (c - '0') * scale;
      scale /= 10;
    }
  }
  const auto date = format.date(text.substr(0, 19));
  if (!date) return std::nullopt;
  return date->addingSeconds(fraction);
}

// The INFO date with its own time, else with the exif list's time, else alone at midnight.
std::optional<Date> creationDate(const std::string& created, const std::string& timeCreated) {
  const std::string day = withColons(created);
  if (day.find(' ') != std::string::npos) return dateAndTime(day);
  if (!timeCreated.empty()) {
    if (auto date = dateAndTime(day + " " + timeCreated)) return date;
  }
  static const auto& dayOnly = *new DateFormatter(DateFormatter::withPattern("yyyy:MM:dd", "en_US_POSIX"));
  return dayOnly.date(day);
}

std::optional<Date> statedCreationDate(const Stated& stated) {
  if (!stated.originationDate.empty()) {
    const std::string time = withColons(stated.originationTime);  // the time's separators are free too
    if (auto date = dateAndTime(withColons(stated.originationDate) + " " + time)) return date;
  }
  if (stated.created.empty()) return std::nullopt;
  return creationDate(stated.created, stated.timeCreated);
}

}  // namespace

std::optional<RiffWaveFacts> readRiffWaveFacts(const std::string& path) {
  const auto stated = readStated(path);
  if (!stated) return std::nullopt;
  return RiffWaveFacts{statedCreationDate(*stated), stated->make, stated->model};
}

}  // namespace pellora::platform
