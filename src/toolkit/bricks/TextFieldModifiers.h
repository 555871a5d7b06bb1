#pragma once
// Modifiers for every directive that builds a text field (labels and input fields alike): the
// text colour, the bezel's style and whether the background is drawn.
#include <concepts>
#include <memory>
#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/TextField.h"

namespace pellora {

template <class Directive>
  requires std::derived_from<typename Directive::View, platform::TextField>
std::shared_ptr<Directive> textColor(std::shared_ptr<Directive> directive, std::optional<platform::Color> color) {
  return directive->style([color](platform::TextField& field) { field.setTextColor(color); });
}

template <class Directive>
  requires std::derived_from<typename Directive::View, platform::TextField>
std::shared_ptr<Directive> bezelStyle(std::shared_ptr<Directive> directive, platform::TextFieldBezelStyle style) {
  return directive->style([style](platform::TextField& field) {
    field.setBezeled(true);
    field.setBezelStyle(style);
  });
}

template <class Directive>
  requires std::derived_from<typename Directive::View, platform::TextField>
std::shared_ptr<Directive> drawsBackground(std::shared_ptr<Directive> directive, bool draws) {
  return directive->style([draws](platform::TextField& field) { field.setDrawsBackground(draws); });
}

}  // namespace pellora
