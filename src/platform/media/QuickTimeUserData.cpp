#include "platform/media/QuickTimeUserData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/QuickTimeMakerNotes.h"
#include "platform/media/RegularFile.h"

namespace pellora::platform {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A file's stated sizes are outside input: the user data is read only up to this size, and a
// walk gives up after this many boxes.
constexpr std::uint64_t largestUserData = 1 << 20;
constexpr int mostBoxes = 4096;

std::uint64_t bigEndian(const unsigned char* bytes, int count) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

struct Box {
  std::string type;
  std::uint64_t bodyStart = 0;
  std::uint64_t end = 0;
};

// The box at `at` within `limit` (a limit of 0: the file's end), or none.
std::optional<Box> boxAt(std::FILE* file, std::uint64_t at, std::uint64_t limit) {
  unsigned char header[16];
  if (fseeko(file, static_cast<off_t>(at), SEEK_SET) != 0 || std::fread(header, 1, 8, file) != 8) return std::nullopt;
  Box box{std::string(reinterpret_cast<const char*>(header + 4), 4), at + 8, 0};
  std::uint64_t size = bigEndian(header, 4);
  if (size == 1) {  // a 64-bit size follows the type
    if (std::fread(header + 8, 1, 8, file) != 8) return std::nullopt;
    size = bigEndian(header + 8, 8);
    box.bodyStart += 8;
  } else if (size == 0) {  // to the end of what holds it
    if (limit == 0) {
      if (fseeko(file, 0, SEEK_END) != 0) return std::nullopt;
      limit = static_cast<std::uint64_t>(ftello(file));
    }
    size = limit - at;
  }
  box.end = at + size;
  if (size < box.bodyStart - at || box.end < at || (limit != 0 && box.end > limit)) return std::nullopt;
  return box;
}

// The first box of the type among those from `at` up to `limit`.
std::optional<Box> findBox(std::FILE* file, std::uint64_t at, std::uint64_t limit, std::string_view type) {
  for (int count = 0; count < mostBoxes && (limit == 0 || at < limit); ++count) {
    const auto box = boxAt(file, at, limit);
    if (!box) return std::nullopt;
    if (box->type == type) return box;
    at = box->end;
  }
  return std::nullopt;
}

double fixed16(const unsigned char* bytes) {
  return static_cast<double>(static_cast<std::int32_t>(bigEndian(bytes, 4))) / 65536.0;
}

// A 3GPP location: flags (4), language (2), a name (UTF-8 up to a NUL, or UTF-16 with a byte
// order mark up to two NULs), the role (1), then longitude, latitude and altitude as 16.16 fixed
// numbers. ExifTool reads the coordinates to five decimals.
std::optional<GeoPosition> locationOf(const std::vector<unsigned char>& body) {
  std::size_t at = 6;
  if (body.size() >= at + 2 && body[at] == 0xfe && body[at + 1] == 0xff) {
    for (at += 2; at + 1 < body.size() && (body[at] != 0 || body[at + 1] != 0); at += 2) {
    }
    at += 2;
  } else {
    while (at < body.size() && body[at] != 0) ++at;
    at += 1;
  }
  if (at + 13 > body.size()) return std::nullopt;
  const auto fiveDecimals = [](double value) { return std::round(value * 1e5) / 1e5; };
  return GeoPosition{fiveDecimals(fixed16(&body[at + 5])), fiveDecimals(fixed16(&body[at + 1]))};
}

// A QuickTime text atom: its length (2), language (2), then the text.
std::string quickTimeText(const std::vector<unsigned char>& body) {
  if (body.size() < 4) return {};
  const std::size_t length = std::min<std::size_t>(bigEndian(body.data(), 2), body.size() - 4);
  return std::string(reinterpret_cast<const char*>(body.data() + 4), length);
}

// A maker atom as ExifTool reads it: after four NULs come two unknown bytes (Canon's), and the
// text ends at its first NUL.
std::string makerText(const std::vector<unsigned char>& body) {
  std::string text(body.begin(), body.end());
  if (text.size() >= 6 && text.compare(0, 4, std::string(4, '\0')) == 0) text.erase(0, 6);
  return text.substr(0, text.find('\0'));
}

// ISO 6709's decimal degrees at the text's start, as in "+35.6762": a sign, one up to `mostWhole`
// whole digits and any fraction, taken off the text; none when the text does not start so. The
// text is a file's, of any length: it is read once through, and of the fraction only as many
// digits are converted as can tell doubles apart.
std::optional<double> signedDegrees(std::string_view& text, std::size_t mostWhole) {
  constexpr std::size_t fractionDigitsKept = 40;
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return std::nullopt;
  const bool negative = text.front() == '-';
  std::size_t at = 1;
  while (at < text.size() && at <= mostWhole && isDigit(text[at])) ++at;
  if (at == 1) return std::nullopt;
  std::string kept(text.substr(1, at - 1));
  if (at < text.size() && text[at] == '.') {
    kept += '.';
    const std::size_t fractionStart = ++at;
    for (; at < text.size() && isDigit(text[at]); ++at) {
      if (at - fractionStart < fractionDigitsKept) kept += text[at];
    }
  }
  double degrees = 0;
  std::from_chars(kept.data(), kept.data() + kept.size(), degrees);
  text.remove_prefix(at);
  return negative ? -degrees : degrees;
}

}  // namespace

std::optional<GeoPosition> positionFromISO6709(std::string_view text) {
  const auto latitude = signedDegrees(text, 2);
  if (!latitude) return std::nullopt;
  const auto longitude = signedDegrees(text, 3);
  if (!longitude) return std::nullopt;
  return GeoPosition{*latitude, *longitude};
}

std::optional<QuickTimeUserData> readQuickTimeUserData(const std::string& path) {
  if (!isRegularFile(path)) return std::nullopt;
  const File file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  const auto movie = findBox(file.get(), 0, 0, "moov");
  if (!movie) return std::nullopt;
  QuickTimeUserData data;
  const auto userData = findBox(file.get(), movie->bodyStart, movie->end, "udta");
  if (!userData || userData->end - userData->bodyStart > largestUserData) return data;
  std::uint64_t at = userData->bodyStart;
  std::string manufacturer;  // "manu"
  for (int count = 0; count < mostBoxes && at < userData->end; ++count) {
    const auto box = boxAt(file.get(), at, userData->end);
    if (!box) break;
    at = box->end;
    static const std::string copyrightSign = "\xa9xyz";
    const bool makerNotes = box->type == "TAGS" || box->type == "PENT";
    const bool wanted =
        makerNotes || box->type == copyrightSign || box->type == "loci" || box->type == "manu" || box->type == "modl";
    if (!wanted) continue;
    std::vector<unsigned char> body(box->end - box->bodyStart);
    if (fseeko(file.get(), static_cast<off_t>(box->bodyStart), SEEK_SET) != 0 ||
        std::fread(body.data(), 1, body.size(), file.get()) != body.size()) {
      break;
    }
    if (box->type == copyrightSign && !data.coordinates) data.coordinates = positionFromISO6709(quickTimeText(body));
    if (box->type == "loci" && !data.location) data.location = locationOf(body);
    if (box->type == "manu" && manufacturer.empty()) manufacturer = makerText(body);
    if (box->type == "modl" && data.model.empty()) data.model = makerText(body);
    // The camera's own atoms name the make before "manu" does; of several, the last counts.
    if (makerNotes) {
      const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
      if (auto make = makerNotesMake(box->type, text)) data.make = std::move(*make);
    }
  }
  if (data.make.empty()) data.make = std::move(manufacturer);
  return data;
}

}  // namespace pellora::platform
