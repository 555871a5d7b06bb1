// Push buttons (toggles among them), check boxes and radio buttons. Qt never moves a button's
// state itself: a click asks the view (which knows mixed, grouping and "stays on"), and the view's
// new state is shown. A click on a button gives it the keyboard, unless a field holds an edit not
// yet written: that field goes on being edited (a click on its reset button discards the edit,
// never ends it first). Tab reaches the buttons either way.
#include <QCheckBox>
#include <QRadioButton>

#include "platform/qt/BezelButton.h"
#include "platform/qt/ControlKind.h"
#include "platform/qt/QtConversions.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpButton.h"

namespace pellora::platform {

namespace {
class ViewStateCheckBox : public QCheckBox {
 protected:
  void nextCheckState() override {}
};

class ViewStateRadioButton : public QRadioButton {
 public:
  ViewStateRadioButton() { setAutoExclusive(false); }

 protected:
  void nextCheckState() override {}
};

Qt::CheckState toCheckState(ControlStateValue state) {
  switch (state) {
    case ControlStateValue::on: return Qt::Checked;
    case ControlStateValue::mixed: return Qt::PartiallyChecked;
    case ControlStateValue::off: break;
  }
  return Qt::Unchecked;
}

const Button* asButton(const Control& control) {
  const auto* button = dynamic_cast<const Button*>(&control);
  return button != nullptr && dynamic_cast<const PopUpButton*>(&control) == nullptr ? button : nullptr;
}

void clickToView(QAbstractButton& widget, const std::weak_ptr<Control>& control) {
  QObject::connect(&widget, &QAbstractButton::clicked, &widget, [control] {
    if (auto button = std::static_pointer_cast<Button>(control.lock())) button->performClick();
  });
}

// Every kind of this file is a button.
class ButtonKind : public ControlKind {
 public:
  bool leavesAnEditTheKeyboard() const override { return true; }
};

class PushButtonKind : public ButtonKind {
 public:
  bool handles(const Control& control) const override {
    const Button* button = asButton(control);
    return button != nullptr && button->isPushKind();
  }
  QWidget* make(const Control&) const override { return new BezelButton; }
  void show(QWidget& widget, const Control& control) const override {
    const auto& button = static_cast<const Button&>(control);
    auto& push = static_cast<BezelButton&>(widget);
    push.showLook(button);
    const bool help = button.bezelStyle() == BezelStyle::helpButton;
    const bool imageOnly = button.imagePosition() == ImagePosition::imageOnly;
    const QString title = help ? QStringLiteral("?") : imageOnly ? QString() : toQString(button.title());
    if (push.text() != title) push.setText(title);
    // A toggle that is on shows its title and image in the accent colour, on a pressed-in bezel.
    const bool on = button.isToggle() && button.state() == ControlStateValue::on;
    const std::optional<Color> tint = on ? std::optional<Color>(Color::controlAccentColor()) : button.contentTintColor();
    push.setIcon(controlIcon(button.image(), push, tint));
    push.setIconSize(controlIconSize(button.image()));
    if (tint) {
      QPalette colours = push.palette();
      for (auto group : {QPalette::Active, QPalette::Inactive}) colours.setColor(group, QPalette::ButtonText, toQColor(*tint));
      push.setPalette(colours);
    }
    push.setCheckable(button.isToggle());
    push.setChecked(on);
    // The default button (Return) is drawn as such.
    push.setDefault(button.keyEquivalent() == "\r");
  }
  void connect(QWidget& widget, const std::weak_ptr<Control>& control) const override {
    clickToView(static_cast<QAbstractButton&>(widget), control);
  }
};

template <typename Widget, ButtonType type>
class CheckKind : public ButtonKind {
 public:
  bool handles(const Control& control) const override {
    const Button* button = asButton(control);
    return button != nullptr && button->buttonType() == type;
  }
  QWidget* make(const Control&) const override { return new Widget; }
  void show(QWidget& widget, const Control& control) const override {
    const auto& button = static_cast<const Button&>(control);
    auto& check = static_cast<QAbstractButton&>(widget);
    if (check.text() != toQString(button.title())) check.setText(toQString(button.title()));
    const Qt::CheckState state = toCheckState(button.state());
    if constexpr (std::is_same_v<Widget, ViewStateCheckBox>) {
      auto& box = static_cast<QCheckBox&>(widget);
      if (box.checkState() != state) box.setCheckState(state);
    } else {
      check.setChecked(state == Qt::Checked);
    }
  }
  void connect(QWidget& widget, const std::weak_ptr<Control>& control) const override {
    clickToView(static_cast<QAbstractButton&>(widget), control);
  }
};
}  // namespace

void addButtonKinds() {
  ControlKind::add(std::make_unique<PushButtonKind>());
  ControlKind::add(std::make_unique<CheckKind<ViewStateCheckBox, ButtonType::switchButton>>());
  ControlKind::add(std::make_unique<CheckKind<ViewStateRadioButton, ButtonType::radio>>());
}

}  // namespace pellora::platform
