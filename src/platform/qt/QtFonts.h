#pragma once
// Fonts and text measuring through Qt: our fonts as QFonts (a point is a device-independent
// pixel; the system font is the desktop's general font), and the measurer the view core uses.
#include <QFont>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/ui/TextMeasurer.h"

namespace pellora::platform {

QFont toQFont(const Font& font);

class QtTextMeasurer : public TextMeasurer {
 public:
  FontMetrics metrics(const Font& font) override;
  double advance(std::string_view text, const Font& font) override;

 private:
  std::mutex mutex_;
  std::map<Font, FontMetrics> metrics_;
  // Recent advances: truncation and wrapping measure the same pieces again and again.
  std::map<std::pair<Font, std::string>, double> advances_;
};

}  // namespace pellora::platform
