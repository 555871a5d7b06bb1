#pragma once
// Symbol images by name ("chevron.left", "trash"): the resources' table symbols.json names the
// desktop icon theme's icon for each; symbols the theme lacks are drawn by code where we have a
// drawing. Symbols are templates: they take the colour of where they are shown, unless made with
// a palette.
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace pellora::platform {

struct SymbolConfiguration {
  double pointSize = 13;  // the symbol's size follows the text size it stands beside
  bool bold = false;
  // Colours for the symbol's layers, first the primary; a symbol with a palette is no template.
  std::vector<Color> palette;
};

// Null when neither the theme nor our drawings have the symbol.
ImagePtr systemSymbolImage(const std::string& name, const std::string& accessibilityDescription = {},
                           const SymbolConfiguration& configuration = {});

// The names our drawings cover (for fallbacks and tests).
std::vector<std::string> drawnSymbolNames();
// The drawn form of a symbol, whatever the theme has; null when there is none.
ImagePtr drawnSymbolImage(const std::string& name, double side);

}  // namespace pellora::platform
