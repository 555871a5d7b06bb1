// Our own ID3v2 walker: identifiers stay as stored (libraries that convert frames to version 2.4
// would rename them), and nothing is trusted: each size is checked against the bytes that hold it.
#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "platform/media/Id3Tag.h"
#include "platform/media/Id3Text.h"
#include "platform/media/RegularFile.h"

namespace pellora::platform {
namespace {

using Bytes = std::span<const uint8_t>;

constexpr size_t headerSize = 10;

uint32_t bigEndian(Bytes bytes) {
  uint32_t value = 0;
  for (const uint8_t byte : bytes) value = value << 8 | byte;
  return value;
}

std::optional<uint32_t> syncSafe(Bytes bytes) {
  uint32_t value = 0;
  for (const uint8_t byte : bytes) {
    if (byte & 0x80) return std::nullopt;
    value = value << 7 | byte;
  }
  return value;
}

// Undoes unsynchronisation: every 0xFF 0x00 pair stands for 0xFF.
std::vector<uint8_t> resynchronised(Bytes bytes) {
  std::vector<uint8_t> result;
  result.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    result.push_back(bytes[i]);
    if (bytes[i] == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == 0x00) ++i;
  }
  return result;
}

bool isIdentifierCharacter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool isIdentifier(Bytes bytes) {
  for (const uint8_t byte : bytes) {
    if (!isIdentifierCharacter(byte)) return false;
  }
  return true;
}

std::string joined(const std::vector<std::string>& strings) {
  std::string text;
  for (size_t i = 0; i < strings.size(); ++i) text += (i ? "/" : "") + strings[i];
  return text;
}

// The text of a frame, by the layout its identifier implies.
std::optional<std::string> frameText(const std::string& id, Bytes body) {
  const bool urlFrame = id[0] == 'W' && id != "WXXX" && id != "WXX";
  if (urlFrame) {
    const auto strings = id3::decodeStrings(0, body);
    return strings.empty() ? std::string() : strings.front();
  }
  if (body.empty()) return std::nullopt;
  const uint8_t encoding = body[0];
  if (encoding > 3) return std::nullopt;
  Bytes rest = body.subspan(1);
  if (id == "TXXX" || id == "TXX" || id == "WXXX" || id == "WXX") {
    rest = rest.subspan(id3::firstStringLength(encoding, rest));  // the description
    const auto strings = id3::decodeStrings(id[0] == 'W' ? 0 : encoding, rest);
    return strings.empty() ? std::string() : (id[0] == 'W' ? strings.front() : joined(strings));
  }
  if (id[0] == 'T' || id == "IPLS" || id == "IPL") return joined(id3::decodeStrings(encoding, rest));
  if (id == "COMM" || id == "COM" || id == "USLT" || id == "ULT") {
    if (rest.size() < 3) return std::nullopt;
    rest = rest.subspan(3);                                        // the language
    rest = rest.subspan(id3::firstStringLength(encoding, rest));  // the description
    const auto strings = id3::decodeStrings(encoding, rest);
    return strings.empty() ? std::string() : strings.front();
  }
  return std::nullopt;
}

struct FrameLayout {
  size_t identifierLength;
  size_t sizeLength;
  size_t headerLength;
};

// A version 2.4 frame size is sync-safe; some writers stored plain sizes. The plain reading wins
// only when it lands on a plausible next frame and the sync-safe one does not.
std::optional<uint32_t> frameSize24(Bytes tag, size_t at) {
  const Bytes sizeBytes = tag.subspan(at + 4, 4);
  const uint32_t plain = bigEndian(sizeBytes);
  const auto safe = syncSafe(sizeBytes);
  auto landsWell = [&](uint64_t size) {
    const uint64_t next = at + headerSize + size;
    if (next == tag.size()) return true;
    if (next > tag.size()) return false;
    if (tag[next] == 0) return true;  // padding
    return next + 4 <= tag.size() && isIdentifier(tag.subspan(next, 4));
  };
  if (!safe) return plain;
  if (*safe != plain && !landsWell(*safe) && landsWell(plain)) return plain;
  return safe;
}

// The frame's content after the extra bytes its flags announce; none when it cannot be read
// (compressed or encrypted).
std::optional<std::vector<uint8_t>> frameContent(int version, uint8_t formatFlags, bool tagUnsynchronised,
                                                 Bytes body) {
  size_t skip = 0;
  bool unsynchronised = false;
  if (version == 3) {
    if (formatFlags & 0xC0) return std::nullopt;  // compressed or encrypted
    if (formatFlags & 0x20) skip += 1;            // group
  } else if (version == 4) {
    if (formatFlags & 0x0C) return std::nullopt;  // compressed or encrypted
    if (formatFlags & 0x40) skip += 1;            // group
    if (formatFlags & 0x01) skip += 4;            // data length indicator
    unsynchronised = (formatFlags & 0x02) || tagUnsynchronised;
  }
  if (skip > body.size()) return std::nullopt;
  body = body.subspan(skip);
  if (unsynchronised) return resynchronised(body);
  return std::vector<uint8_t>(body.begin(), body.end());
}

void walkFrames(int version, Bytes tag, bool tagUnsynchronised, Id3Tag& result) {
  const FrameLayout layout = version == 2 ? FrameLayout{3, 3, 6} : FrameLayout{4, 4, 10};
  size_t at = 0;
  while (at + layout.headerLength <= tag.size()) {
    const Bytes identifier = tag.subspan(at, layout.identifierLength);
    if (identifier[0] == 0 || !isIdentifier(identifier)) break;  // padding or garbage
    std::optional<uint32_t> size;
    if (version == 2) size = bigEndian(tag.subspan(at + 3, 3));
    if (version == 3) size = bigEndian(tag.subspan(at + 4, 4));
    if (version == 4) size = frameSize24(tag, at);
    if (!size || *size > tag.size() - at - layout.headerLength) break;
    const uint8_t formatFlags = version == 2 ? 0 : tag[at + 9];
    const Bytes body = tag.subspan(at + layout.headerLength, *size);
    Id3Frame frame{std::string(identifier.begin(), identifier.end()), std::nullopt};
    if (const auto content = frameContent(version, formatFlags, tagUnsynchronised, body)) {
      frame.text = frameText(frame.identifier, *content);
    }
    result.frames.push_back(std::move(frame));
    at += layout.headerLength + *size;
  }
}

// The extended header's length in the tag body; none when it does not fit.
std::optional<size_t> extendedHeaderLength(int version, Bytes tag) {
  if (tag.size() < 4) return std::nullopt;
  if (version == 3) {
    const uint64_t length = uint64_t(bigEndian(tag.subspan(0, 4))) + 4;  // the size excludes itself
    return length <= tag.size() ? std::optional<size_t>(length) : std::nullopt;
  }
  const auto length = syncSafe(tag.subspan(0, 4));  // the size includes itself
  return length && *length >= 4 && *length <= tag.size() ? std::optional<size_t>(*length) : std::nullopt;
}

}  // namespace

std::optional<Id3Tag> walkId3Tag(Bytes bytes) {
  if (bytes.size() < headerSize || bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3') return std::nullopt;
  const int version = bytes[3];
  if (version < 2 || version > 4 || bytes[4] == 0xFF) return std::nullopt;
  const auto tagSize = syncSafe(bytes.subspan(6, 4));
  if (!tagSize) return std::nullopt;
  const uint8_t flags = bytes[5];
  Id3Tag result;
  result.majorVersion = version;
  if (version == 2 && (flags & 0x40)) return result;  // compressed tags of version 2.2 have no defined form

  Bytes tag = bytes.subspan(headerSize, std::min<size_t>(*tagSize, bytes.size() - headerSize));
  const bool unsynchronised = flags & 0x80;
  std::vector<uint8_t> resynced;
  if (unsynchronised && version < 4) {  // before 2.4 the whole tag is unsynchronised
    resynced = resynchronised(tag);
    tag = resynced;
  }
  if (version > 2 && (flags & 0x40)) {
    const auto skip = extendedHeaderLength(version, tag);
    if (!skip) return result;
    tag = tag.subspan(*skip);
  }
  walkFrames(version, tag, unsynchronised && version == 4, result);
  return result;
}

std::optional<Id3Tag> readId3Tag(const std::string& path) {
  if (!isRegularFile(path)) return std::nullopt;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes(headerSize);
  if (std::fread(bytes.data(), 1, headerSize, file.get()) != headerSize) return std::nullopt;
  if (bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3') return std::nullopt;
  const auto tagSize = syncSafe(Bytes(bytes).subspan(6, 4));  // at most 256 MiB by its form
  if (!tagSize) return std::nullopt;
  struct stat status {};
  if (::fstat(fileno(file.get()), &status) != 0 || status.st_size < static_cast<off_t>(headerSize)) return std::nullopt;
  const size_t available = static_cast<size_t>(status.st_size) - headerSize;
  bytes.resize(headerSize + std::min<size_t>(*tagSize, available));
  const size_t read = std::fread(bytes.data() + headerSize, 1, bytes.size() - headerSize, file.get());
  bytes.resize(headerSize + read);
  return walkId3Tag(bytes);
}

}  // namespace pellora::platform
