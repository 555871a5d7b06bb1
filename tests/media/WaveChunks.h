#pragma once
// WAV files as bytes, chunk by chunk, for tests of what readers make of a file's own chunks.
#include <cstdint>
#include <string>

namespace pellora::testing::wave {

// A WAV file's own chunks, as a writer lays them out: each chunk an id, its size and its body,
// padded to an even length.
inline std::string chunk(const std::string& id, const std::string& body) {
  const auto size = static_cast<std::uint32_t>(body.size());
  std::string bytes = id;
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((size >> shift) & 0xff);
  return bytes + body + (body.size() % 2 != 0 ? std::string(1, '\0') : std::string());
}

inline std::string wave(const std::string& chunks) {
  const std::string format("\x01\x00\x01\x00\x40\x1f\x00\x00\x40\x1f\x00\x00\x01\x00\x08\x00", 16);  // 8 kHz mono
  return chunk("RIFF", "WAVE" + chunk("fmt ", format) + chunks);
}

inline std::string info(const std::string& created) { return chunk("LIST", "INFO" + chunk("ICRD", created)); }
inline std::string exif(const std::string& time) { return chunk("LIST", "exif" + chunk("ever", "0220") + chunk("etim", time)); }
inline std::string samples() { return chunk("data", std::string(80, '\x80')); }

// A Broadcast Wave extension whose origination date and time are given.
inline std::string bext(const std::string& dateAndTime) {
  std::string body(602, '\0');
  body.replace(320, dateAndTime.size(), dateAndTime);
  return chunk("bext", body);
}

}  // namespace pellora::testing::wave
