#include "toolkit/bricks/PushButtonDirective.h"

#include "platform/core/Log.h"

namespace pellora::BuildDirectivesNamespace {

BuiltView PushButton::buildLeaf() {
  if (title) return {nullptr, std::make_shared<PushButtonBrick>(title, [] {})};
  if (!image && !asHelpButton) platform::fatal("push button either needs image or title, or must be help button");
  auto brick = std::make_shared<PushButtonBrick>(std::nullopt, [] {});
  if (image) {
    // The caller's image itself becomes a template, shown in the button's text colour.
    image->setTemplate(true);
    brick->setImage(image);
  } else {
    brick->setTitle("");
    brick->setBezelStyle(platform::BezelStyle::helpButton);
  }
  return {nullptr, brick};
}

}  // namespace pellora::BuildDirectivesNamespace
