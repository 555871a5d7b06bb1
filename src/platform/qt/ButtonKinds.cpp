// Push buttons, check boxes and radio buttons. Qt never moves a check box's or radio button's
// state itself: a click asks the view (which knows mixed, grouping and "stays on"), and the view's
// new state is shown.
#include <QCheckBox>
#include <algorithm>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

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

// A push button that can carry a disclosure arrow: alone in the middle without a title, else at
// the right after the title.
class DisclosingPushButton : public QPushButton {
 public:
  DisclosingPushButton() { setAutoDefault(false); }
  void setDisclosure(bool disclosure) {
    if (disclosure_ == disclosure) return;
    disclosure_ = disclosure;
    updateGeometry();
    update();
  }
  QSize sizeHint() const override {
    QSize size = QPushButton::sizeHint();
    if (!disclosure_) return size;
    if (text().isEmpty() && icon().isNull()) return QSize(size.height(), size.height());
    return QSize(size.width() + arrowSize(), size.height());
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPushButton::paintEvent(event);
    if (!disclosure_) return;
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const int side = arrowSize();
    const bool alone = text().isEmpty() && icon().isNull();
    const int x = alone ? (width() - side) / 2 : width() - side - side / 2;
    option.rect = QRect(x, (height() - side) / 2, side, side);
    painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, option);
  }

 private:
  int arrowSize() const { return std::max(7, fontMetrics().height() / 2 + 1); }
  bool disclosure_ = false;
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

class PushButtonKind : public ControlKind {
 public:
  bool handles(const Control& control) const override {
    const Button* button = asButton(control);
    return button != nullptr && button->buttonType() == ButtonType::momentaryPushIn;
  }
  QWidget* make(const Control&) const override { return new DisclosingPushButton; }
  void show(QWidget& widget, const Control& control) const override {
    const auto& button = static_cast<const Button&>(control);
    auto& push = static_cast<DisclosingPushButton&>(widget);
    push.setDisclosure(button.bezelStyle() == BezelStyle::pushDisclosure);
    const bool help = button.bezelStyle() == BezelStyle::helpButton;
    const QString title = help ? QStringLiteral("?") : toQString(button.title());
    if (push.text() != title) push.setText(title);
    push.setIcon(controlIcon(button.image(), push));
    push.setIconSize(controlIconSize(button.image()));
    // The default button (Return) is drawn as such.
    push.setDefault(button.keyEquivalent() == "\r");
  }
  void connect(QWidget& widget, const std::weak_ptr<Control>& control) const override {
    clickToView(static_cast<QAbstractButton&>(widget), control);
  }
  Size measure(QWidget& widget, const Control& control) const override {
    Size size = ControlKind::measure(widget, control);
    // A help button is round: as wide as it is high.
    if (static_cast<const Button&>(control).bezelStyle() == BezelStyle::helpButton) size.width = size.height;
    return size;
  }
};

template <typename Widget, ButtonType type>
class CheckKind : public ControlKind {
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
