#pragma once
// The base of the controls: size, font, enabled state and the action a user's gesture sends.
// The view keeps every value the toolkit reads and writes; the backend shows a real widget for it
// and calls the user-side entry points (performClick and the like) only for what the user did.
// Setting a value from code never sends the action.
#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/Appearance.h"
#include "platform/ui/ControlSize.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace pellora::platform {

// A check box's or radio button's state.
enum class ControlStateValue { mixed = -1, off = 0, on = 1 };

class ControlMeasurer;

class Control : public View {
 public:
  using Action = std::function<void(Control& sender)>;

  using View::View;
  std::string_view className() const override { return "NSControl"; }

  ControlSize controlSize() const { return controlSize_; }
  void setControlSize(ControlSize size);
  // The font set, or the system font of the control size.
  Font font() const { return font_ ? *font_ : Font::systemFont(controlSize_); }
  void setFont(const Font& font);

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);

  // An appearance of the control's own (a dark control on a light window); none: the window's.
  const std::optional<AppearanceName>& appearance() const { return appearance_; }
  void setAppearance(std::optional<AppearanceName> appearance);

  // Sent once per user gesture (a click, a chosen item, a moved slider), never for values set here.
  void setAction(Action action) { action_ = std::move(action); }
  bool hasAction() const { return static_cast<bool>(action_); }
  void sendAction();

  // Enabled controls take keys and Tab stops at them, unless told otherwise.
  void setCanBecomeKeyView(bool can) { canBecomeKeyView_ = can; }
  bool acceptsFirstResponder() const override { return canBecomeKeyView_ && enabled_; }
  // The view that takes the keyboard when this control is disabled while holding it; none: the
  // next key view, as the desktop does.
  View* keyViewWhenDisabled() const { return keyViewWhenDisabled_.lock().get(); }
  void setKeyViewWhenDisabled(const std::shared_ptr<View>& view) { keyViewWhenDisabled_ = view; }

  // The size the real widget wants for the control's font and content, measured by the installed
  // ControlMeasurer; none along both axes without one.
  Size intrinsicContentSize() const override;
  // The baseline of the control's text at that size, also measured; none without text or measurer.
  std::optional<double> firstBaselineOffsetFromTop() const override;
  double lastBaselineOffsetFromBottom() const override;

 protected:
  // A value the widget shows changed: the backend follows it and the size is measured again.
  void controlDidChange(bool sizeMayChange = true);

 private:
  ControlSize controlSize_ = ControlSize::regular;
  std::optional<Font> font_;
  bool enabled_ = true;
  std::optional<AppearanceName> appearance_;
  bool canBecomeKeyView_ = true;
  std::weak_ptr<View> keyViewWhenDisabled_;
  Action action_;
  // What the measurer said, until a value that can change it changes.
  struct Measured {
    const ControlMeasurer* by = nullptr;
    Size size;
    std::optional<double> baseline;
  };
  mutable std::optional<Measured> measured_;
  const Measured& measured(ControlMeasurer& measurer) const;
};

// Measures controls as the backend shows them (a widget's size hint for the control's state).
class ControlMeasurer {
 public:
  virtual ~ControlMeasurer() = default;
  virtual Size intrinsicContentSize(const Control& control) = 0;
  // From the top of the control at its intrinsic height; none for controls without text.
  virtual std::optional<double> firstBaselineOffsetFromTop(const Control&) { return std::nullopt; }

  // Null until a backend installs one (layout tests run without).
  static ControlMeasurer* installed();
  static void install(std::shared_ptr<ControlMeasurer> measurer);
};

}  // namespace pellora::platform
