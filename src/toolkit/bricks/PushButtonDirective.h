#pragma once
// The push-button directive: a button with a title, an image or the help look. Its click closure
// and its key equivalent are set while the tree is built, before activation.
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/Image.h"
#include "toolkit/bricks/BuildDirective.h"
#include "toolkit/bricks/BuildDirectiveModifiers.h"
#include "toolkit/bricks/ControlBricks.h"

namespace pellora::BuildDirectivesNamespace {

class PushButton : public LeafCreatingBuildDirective,
                   public BuildDirectiveModifiers<PushButton, PushButtonBrick> {
 public:
  PushButton(std::optional<std::string> title, platform::ImagePtr image, bool asHelpButton)
      : title(std::move(title)), image(std::move(image)), asHelpButton(asHelpButton) {}
  PushButton(const PushButton&) = default;

  static std::shared_ptr<PushButton> withTitle(std::string title) {
    return std::make_shared<PushButton>(std::move(title), nullptr, false);
  }
  static std::shared_ptr<PushButton> withImage(platform::ImagePtr image) {
    return std::make_shared<PushButton>(std::nullopt, std::move(image), false);
  }
  static std::shared_ptr<PushButton> helpButton() { return std::make_shared<PushButton>(std::nullopt, nullptr, true); }

  const std::optional<std::string> title;
  const platform::ImagePtr image;
  const bool asHelpButton;

  BuiltView buildLeaf() override;

  std::shared_ptr<PushButton> onClick(std::function<void()> action) {
    return style([action = std::move(action)](PushButtonBrick& brick) { brick.buttonPressFunction = action; });
  }
  // Return (and Enter) press it.
  std::shared_ptr<PushButton> makeOkButton() {
    return style([](PushButtonBrick& brick) { brick.setKeyEquivalent("\r"); });
  }
  // Escape presses it.
  std::shared_ptr<PushButton> makeCancelButton() {
    return style([](PushButtonBrick& brick) { brick.setKeyEquivalent("\x1b"); });
  }
  // Title or image alone, without a bezel.
  std::shared_ptr<PushButton> borderless() {
    return style([](PushButtonBrick& brick) { brick.setBordered(false); });
  }
  // Push on/push off and on/off keep a state; momentary change keeps none.
  std::shared_ptr<PushButton> buttonType(platform::ButtonType type) {
    return style([type](PushButtonBrick& brick) { brick.setButtonType(type); });
  }
  std::shared_ptr<PushButton> bezelStyle(platform::BezelStyle bezel) {
    return style([bezel](PushButtonBrick& brick) { brick.setBezelStyle(bezel); });
  }
  // The image without the title.
  std::shared_ptr<PushButton> imageOnly() {
    return style([](PushButtonBrick& brick) { brick.setImagePosition(platform::ImagePosition::imageOnly); });
  }
  std::shared_ptr<PushButton> contentTintColor(std::optional<platform::Color> tint) {
    return style([tint](PushButtonBrick& brick) { brick.setContentTintColor(tint); });
  }

 protected:
  std::string_view directiveName() const override { return "PushButton"; }
};

}  // namespace pellora::BuildDirectivesNamespace
