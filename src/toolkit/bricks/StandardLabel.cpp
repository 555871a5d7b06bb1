#include "toolkit/bricks/StandardLabel.h"

namespace pellora {

std::shared_ptr<platform::TextField> standardLabel(const std::string& title) {
  auto label = std::make_shared<platform::TextField>(platform::Rect());
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  label->setStringValue(title);
  label->setUsesSingleLineMode(true);
  label->setEditable(false);
  label->setSelectable(false);
  label->setBackgroundColor(platform::Color::clear());
  label->setBordered(false);
  // A label shows no frame of any kind, the input field's bezel included.
  label->setBezeled(false);
  return label;
}

}  // namespace pellora
