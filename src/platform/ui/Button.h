#pragma once
// A button: a push button, a check box or a radio button, with its title, state and key equivalent.
// A user's click (performClick) moves the state the way the kind of button does and sends the
// action; setting the state from code sends nothing. A push button may toggle (push on/push off,
// on/off): its state then shows as a pressed-in bezel and an accent-coloured title or image.
#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

namespace pellora::platform {

// Numbered as the toolkit's callers give them.
enum class ButtonType {
  pushOnPushOff = 1,
  switchButton = 3,
  radio = 4,
  // Momentary: nothing stays; the change shows only while pressed.
  momentaryChange = 5,
  onOff = 6,
  momentaryPushIn = 7,
};
enum class BezelStyle { push = 1, circular = 7, helpButton = 9, texturedRounded = 11, pushDisclosure = 14 };
// Where the image stands: before the title, or alone (the title is not shown).
enum class ImagePosition { imageOnly = 1, imageLeading = 7 };

class Button : public Control {
 public:
  explicit Button(const Rect& frame = Rect()) : Control(frame) {}
  std::string_view className() const override { return "NSButton"; }

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  ButtonType buttonType() const { return type_; }
  void setButtonType(ButtonType type);
  BezelStyle bezelStyle() const { return bezelStyle_; }
  void setBezelStyle(BezelStyle style);
  // Shown before the title; a template image in the control's text colour.
  const ImagePtr& image() const { return image_; }
  void setImage(ImagePtr image);
  ImagePosition imagePosition() const { return imagePosition_; }
  void setImagePosition(ImagePosition position);
  // A bezel behind title and image; a borderless button shows only them.
  bool isBordered() const { return bordered_; }
  void setBordered(bool bordered);
  // The colour of a template image and of the title; none: the control text colour.
  const std::optional<Color>& contentTintColor() const { return contentTintColor_; }
  void setContentTintColor(std::optional<Color> color);
  // Push on/push off and on/off buttons keep a state; the others (check boxes and radio buttons
  // aside) do not.
  bool isToggle() const { return type_ == ButtonType::pushOnPushOff || type_ == ButtonType::onOff; }
  // Shown as a push button (every type but check box and radio button).
  bool isPushKind() const { return type_ != ButtonType::switchButton && type_ != ButtonType::radio; }

  // Check boxes, radio buttons and toggles: on, off or mixed. Mixed is shown when set; a click
  // never gives it (mixed and off go on, on goes off; a radio button always goes on).
  ControlStateValue state() const { return state_; }
  void setState(ControlStateValue state);

  // Radio buttons of one superview with the same non-zero group turn each other off when the
  // user turns one on; with group 0 (the default) whoever binds the buttons decides.
  int radioGroup() const { return radioGroup_; }
  void setRadioGroup(int group) { radioGroup_ = group; }

  // A key that clicks the button while its window is key: "\r" (Return and Enter) makes it the
  // default button, "\x1b" (Escape) the cancel button, a letter with command (Ctrl) a shortcut.
  const std::string& keyEquivalent() const { return keyEquivalent_; }
  void setKeyEquivalent(std::string key);
  std::uint32_t keyEquivalentModifierMask() const { return keyEquivalentModifiers_; }
  void setKeyEquivalentModifierMask(std::uint32_t mask) { keyEquivalentModifiers_ = mask; }
  // Whether the key event is this button's key equivalent.
  bool matchesKeyEquivalent(const Event& event) const;

  // What a user's click does: the state moves on, then the action is sent. Does nothing while
  // the button is disabled.
  void performClick();
  // Keys: Space clicks a focused button.
  void keyDown(const Event& event) override;

 private:
  std::string title_;
  ImagePtr image_;
  ImagePosition imagePosition_ = ImagePosition::imageLeading;
  bool bordered_ = true;
  std::optional<Color> contentTintColor_;
  ButtonType type_ = ButtonType::momentaryPushIn;
  BezelStyle bezelStyle_ = BezelStyle::push;
  ControlStateValue state_ = ControlStateValue::off;
  int radioGroup_ = 0;
  std::string keyEquivalent_;
  std::uint32_t keyEquivalentModifiers_ = 0;
};

}  // namespace pellora::platform
