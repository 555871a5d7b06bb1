#pragma once
// Text in runs, each with its font and, when it has one, its colour (others take the colour of
// where the text is drawn).
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

namespace pellora::platform {

struct TextRun {
  std::string text;
  Font font;
  std::optional<Color> color;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

class AttributedString {
 public:
  AttributedString() = default;
  AttributedString(std::string text, Font font, std::optional<Color> color = std::nullopt) {
    append(std::move(text), std::move(font), color);
  }

  void append(std::string text, Font font, std::optional<Color> color = std::nullopt) {
    if (!text.empty()) runs_.push_back(TextRun{std::move(text), std::move(font), color});
  }
  const std::vector<TextRun>& runs() const { return runs_; }
  bool isEmpty() const { return runs_.empty(); }
  std::string string() const {
    std::string text;
    for (const auto& run : runs_) text += run.text;
    return text;
  }
  friend bool operator==(const AttributedString&, const AttributedString&) = default;

 private:
  std::vector<TextRun> runs_;
};

}  // namespace pellora::platform
