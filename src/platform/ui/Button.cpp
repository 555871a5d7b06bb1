/*
 * Setters store the value and call controlDidChange, skipping equal values where they compare
 * them; tint, state and key equivalent pass false. matchesKeyEquivalent checks a key event against
 * the equivalent and its modifier mask. performClick moves the state according to the button type,
 * turns off radio siblings, then sends the action, and keyDown turns Space into a click.
 */
#include "platform/ui/Button.h"

#include <cctype>

namespace pellora::platform {

void Button::setTitle(std::string title) {
  if (title == title_) return;
  title_ = std::move(title);
  controlDidChange();
}

void Button::setImage(ImagePtr image) {
  image_ = std::move(image);
  controlDidChange();
}

void Button::setImagePosition(ImagePosition position) {
  if (imagePosition_ == position) return;
  imagePosition_ = position;
  controlDidChange();
}

void Button::setBordered(bool bordered) {
  if (bordered_ == bordered) return;
  bordered_ = bordered;
  controlDidChange();
}

void Button::setContentTintColor(std::optional<Color> color) {
  if (contentTintColor_ == color) return;
  contentTintColor_ = color;
  controlDidChange(false);
}

void Button::setButtonType(ButtonType type) {
  type_ = type;
  controlDidChange();
}

void Button::setBezelStyle(BezelStyle style) {
  bezelStyle_ = style;
  controlDidChange();
}

void Button::setState(ControlStateValue state) {
  if (state == state_) return;
  state_ = state;
  controlDidChange(false);
}

void Button::setKeyEquivalent(std::string key) {
  keyEquivalent_ = std::move(key);
  controlDidChange(false);
}

bool Button::matchesKeyEquivalent(const Event& event) const {
  if (keyEquivalent_.empty() || event.type != EventType::keyDown) return false;
  // Only command, control and option must match, and letters compare case-insensitively. For
  // example, "s" with the command mask matches both Cmd+S and Cmd+Shift+S (characters "S").
  constexpr std::uint32_t relevant = modifierFlag::command | modifierFlag::control | modifierFlag::option;
  if ((event.modifierFlags & relevant) != (keyEquivalentModifiers_ & relevant)) return false;
  // Return and Enter are matched by key code, not by characters.
  if (keyEquivalent_ == "\r") return event.keyCode == keyCode::returnKey || event.keyCode == keyCode::enter;
  if (keyEquivalent_ == "\x1b") return event.keyCode == keyCode::escape;
  // Any other equivalent must be one byte, matched against an event of one character; longer ones
  // never match.
  if (event.characters.size() != 1 || keyEquivalent_.size() != 1) return false;
  return std::tolower(static_cast<unsigned char>(event.characters[0])) ==
         std::tolower(static_cast<unsigned char>(keyEquivalent_[0]));
}

void Button::performClick() {
  if (!isEnabled()) return;
  // Check boxes and toggles: on goes off, while off and mixed go on.
  if (type_ == ButtonType::switchButton || isToggle()) {
    setState(state_ == ControlStateValue::on ? ControlStateValue::off : ControlStateValue::on);
  } else if (type_ == ButtonType::radio) {
    setState(ControlStateValue::on);
    // With group 0, siblings are left alone. Otherwise only radio buttons of the same superview
    // and group are turned off, through setState, which sends no action.
    if (radioGroup_ != 0 && superview() != nullptr) {
      for (const auto& sibling : superview()->subviews()) {
        auto* radio = dynamic_cast<Button*>(sibling.get());
        if (radio != nullptr && radio != this && radio->type_ == ButtonType::radio && radio->radioGroup_ == radioGroup_) {
          radio->setState(ControlStateValue::off);
        }
      }
    }
  }
  // The action is sent after the state has moved, so its handler reads the new state.
  sendAction();
}

void Button::keyDown(const Event& event) {
  // Space with command held is passed on to Control::keyDown.
  if (event.keyCode == keyCode::space && (event.modifierFlags & modifierFlag::command) == 0) {
    performClick();
    return;
  }
  Control::keyDown(event);
}

}  // namespace pellora::platform
