#include "platform/media/QuickTimeMakerNotes.h"

#include <algorithm>
#include <cctype>

namespace pellora::platform {
namespace {

struct MakerAtom {
  std::string_view type;
  std::string_view begins;  // what the body begins with
  std::size_t length;       // of the make's text, at the body's start
  bool capitalized;         // shown as "Samsung digital camera"
};

// ExifTool's maker tables for these atoms that begin with a make. (Sanyo's depends on whether the
// file is a QuickTime movie or an MP4, and is left out.)
constexpr MakerAtom makerAtoms[] = {
    {"TAGS", std::string_view("FUJIFILM DIGITAL CAMERA\0", 24), 24, false},
    {"TAGS", "EASTMAN KODAK COMPANY", 21, false},
    {"TAGS", "KONICA MINOLTA DIGITAL CAMERA", 32, false},
    {"TAGS", "MINOLTA DIGITAL CAMERA", 32, false},
    {"TAGS", std::string_view("NIKON DIGITAL CAMERA\0", 21), 24, false},
    {"TAGS", "OLYMPUS DIGITAL CAMERA", 24, false},
    {"TAGS", std::string_view("PENTAX DIGITAL CAMERA\0", 22), 24, false},
    {"TAGS", std::string_view("SAMSUNG DIGITAL CAMERA\0", 23), 24, true},
    {"PENT", "", 24, false},
};

// A fixed-length text: up to its first NUL, without the spaces that pad it.
std::string fixedText(std::string_view body, std::size_t length) {
  std::string_view text = body.substr(0, std::min(length, body.size()));
  text = text.substr(0, text.find('\0'));
  const auto end = text.find_last_not_of(' ');
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::string capitalized(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

std::optional<std::string> makerNotesMake(std::string_view type, std::string_view body) {
  for (const MakerAtom& atom : makerAtoms) {
    if (atom.type != type || !body.starts_with(atom.begins)) continue;
    std::string make = fixedText(body, atom.length);
    if (make.empty()) return std::nullopt;
    return atom.capitalized ? capitalized(std::move(make)) : make;
  }
  return std::nullopt;
}

}  // namespace pellora::platform
