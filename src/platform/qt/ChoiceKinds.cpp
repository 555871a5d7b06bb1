// Pop-up buttons (a Qt combo box), pull-down buttons (a push button with a menu) and segmented
// controls (a row of exclusive tool buttons). Only the user's choices reach the views.
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QStandardItemModel>
#include <QToolButton>
#include <functional>

#include "platform/qt/ControlKind.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtMenus.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/SegmentedControl.h"

namespace pellora::platform {

namespace {
// A pop-up's list: the menu's will-open hook and its enabling run just before the list shows.
class PopUpBox : public QComboBox {
 public:
  // Empty until PopUpKind::connect sets it; while empty, opening the list only does what QComboBox
  // does.
  std::function<void()> willShow;

  // The hook runs before Qt builds and sizes the list, so whatever it changes on the box is
  // already in place when the list appears.
  void showPopup() override {
    if (willShow) willShow();
    QComboBox::showPopup();
  }
};

// The pullsDown flag splits pop-up buttons between this kind and PullDownKind, so a PopUpButton is
// never handled by both.
class PopUpKind : public ControlKind {
 public:
  bool handles(const Control& control) const override {
    const auto* popUp = dynamic_cast<const PopUpButton*>(&control);
    return popUp != nullptr && !popUp->pullsDown();
  }
  QWidget* make(const Control&) const override {
    auto* box = new PopUpBox;
    // With AdjustToContents the box's size hint follows its longest item, so the measured
    // intrinsic size grows with the titles.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
  }
  void show(QWidget& widget, const Control& control) const override {
    auto& box = static_cast<QComboBox&>(widget);
    const auto& popUp = static_cast<const PopUpButton&>(control);
    const auto& items = popUp.menu()->items();
    // The box is rebuilt only when the count or a title differs; an unchanged menu keeps its
    // entries and current index across repeated shows.
    bool same = box.count() == static_cast<int>(items.size());
    for (int i = 0; same && i < box.count(); ++i) same = box.itemText(i) == toQString(items[static_cast<std::size_t>(i)]->title());
    if (!same) {
      box.clear();
      for (const auto& item : items) {
        if (item->isSeparatorItem()) {
          box.insertSeparator(box.count());
        } else {
          box.addItem(toQString(item->title()));
        }
      }
    }
    // Enabled flags are set on every show, even without a rebuild, because titles can stay the
    // same while flags change. Box row i is menu item i: the box was filled from the items in
    // order, separators included. This is skipped when the model is not a QStandardItemModel.
    if (auto* model = qobject_cast<QStandardItemModel*>(box.model())) {
      for (int i = 0; i < box.count(); ++i) {
        const auto& item = items[static_cast<std::size_t>(i)];
        if (!item->isSeparatorItem()) model->item(i)->setEnabled(item->isEnabled());
      }
    }
    // Nothing is set when the index already matches. An index of -1 leaves the box showing no
    // item.
    if (box.currentIndex() != popUp.indexOfSelectedItem()) box.setCurrentIndex(popUp.indexOfSelectedItem());
  }
  void connect(QWidget& widget, const std::weak_ptr<Control>& control) const override {
    auto& box = static_cast<QComboBox&>(widget);
    static_cast<PopUpBox&>(box).willShow = [control] {
      auto popUp = std::static_pointer_cast<PopUpButton>(control.lock());
      if (popUp == nullptr) return;
      popUp->menu()->menuWillOpen();
      // The items' titles and enabled flags may have changed: the list shows them.
      popUp->itemsDidChange();
    };
    // QComboBox emits activated only for a user's choice, never for setCurrentIndex, so showing
    // the view's selection does not call back into the view.
    QObject::connect(&box, &QComboBox::activated, &box, [control, &box](int index) {
      auto popUp = std::static_pointer_cast<PopUpButton>(control.lock());
      if (popUp == nullptr) return;
      popUp->userChoseItemAtIndex(index);
      // The choice may have been refused (a disabled item): show the view's selection again.
      if (box.currentIndex() != popUp->indexOfSelectedItem()) box.setCurrentIndex(popUp->indexOfSelectedItem());
    });
  }
};

// A pull-down shows a fixed title on a push button; its menu is rebuilt from the view's menu every
// time it opens.
class PullDownKind : public ControlKind {
 public:
  bool handles(const Control& control) const override {
    const auto* popUp = dynamic_cast<const PopUpButton*>(&control);
    return popUp != nullptr && popUp->pullsDown();
  }
  QWidget* make(const Control&) const override {
    auto* button = new QPushButton;
    // Without this, Qt could make the button the dialog's default when it has focus, and Return
    // would open the menu.
    button->setAutoDefault(false);
    // The menu is a child of the button, so Qt deletes it together with the button.
    auto* menu = new QMenu(button);
    makeScrollable(*menu);
    button->setMenu(menu);
    return button;
  }
  void show(QWidget& widget, const Control& control) const override {
    auto& button = static_cast<QPushButton&>(widget);
    // Only the title is shown here; the menu's entries are filled just before it opens, in the
    // aboutToShow handler.
    const QString title = toQString(static_cast<const PopUpButton&>(control).shownTitle());
    if (button.text() != title) button.setText(title);
  }
  void connect(QWidget& widget, const std::weak_ptr<Control>& control) const override {
    QMenu* menu = static_cast<QPushButton&>(widget).menu();
    // Filling the menu on each opening picks up any titles and items that menuWillOpen changed.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [control, menu] {
      auto popUp = std::static_pointer_cast<PopUpButton>(control.lock());
      if (popUp == nullptr) return;
      popUp->menu()->menuWillOpen();
      // The first item is the button's title; the others are the commands.
      const std::weak_ptr<PopUpButton> weak = popUp;
      // The actions capture the view weakly, so a chosen item does nothing once the view is gone.
      fillQMenu(*menu, popUp->menu(), 1, [weak](int index) {
        if (auto chosen = weak.lock()) chosen->userChoseItemAtIndex(index);
      });
    });
  }
};

// A segment: Qt's tool button, or in the small square style a square cell with a one-point
// outline, filled with the button colour (the selection colour when selected).
class SegmentButton : public QToolButton {
 public:
  explicit SegmentButton(QWidget* parent) : QToolButton(parent) {}
  // Returning early when nothing changes avoids a needless relayout. Otherwise updateGeometry is
  // required because the size hint depends on the square flag.
  void setSquare(bool square) {
    if (square_ == square) return;
    square_ = square;
    updateGeometry();
    update();
  }
  QSize sizeHint() const override {
    const QSize hint = QToolButton::sizeHint();
    // Square cells sit tighter: the content and four points either side.
    if (!square_) return hint;
    // For example, a 40-pixel title beside a 16-pixel image gives a width of 40 + 16 + 4 + 8 = 68.
    // The height stays at Qt's hint.
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const int text = option.text.isEmpty() ? 0 : fontMetrics().horizontalAdvance(option.text);
    const int image = option.icon.isNull() || option.toolButtonStyle == Qt::ToolButtonTextOnly ? 0 : iconSize().width();
    const int gap = text > 0 && image > 0 ? 4 : 0;
    return QSize(text + image + gap + 8, hint.height());
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    // In the square style Qt's bezel is not drawn at all: only the fill, the outline and the
    // style's label are painted.
    if (!square_) return QToolButton::paintEvent(event);
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Mid));
    // The rectangle is shrunk by one pixel because a one-pixel pen would otherwise draw its right
    // and bottom edges just outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawControl(QStyle::CE_ToolButtonLabel, option);
  }

 private:
  bool square_ = false;
};

// The size an image is shown at in a segment whose line of text is `line` high.
QSize segmentImageSize(const ImagePtr& image, ImageScaling scaling, int line) {
  // An empty natural size (no image) is returned unchanged. Any scaling not matched here only
  // shrinks: with a 16-pixel line, 32×16 becomes 16×8 but 8×8 stays 8×8, while
  // proportionallyUpOrDown turns 8×8 into 16×16.
  const QSize natural = controlIconSize(image);
  if (natural.isEmpty() || scaling == ImageScaling::none) return natural;
  if (scaling == ImageScaling::axesIndependently) return QSize(line, line);
  const QSize fitted = natural.scaled(line, line, Qt::KeepAspectRatio);
  return scaling == ImageScaling::proportionallyUpOrDown || natural.height() > line || natural.width() > line ? fitted
                                                                                                              : natural;
}

class SegmentsWidget : public QWidget {
 public:
  SegmentsWidget() : group_(new QButtonGroup(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Exclusivity makes checking one segment uncheck the others.
    group_->setExclusive(true);
  }
  QButtonGroup* group() const { return group_; }
  // Left and Right move the selection to the neighbouring segment, as a tab bar's keys do.
  std::function<void(int)> userStepped;

  void showSegments(const SegmentedControl& control) {
    const int count = control.segmentCount();
    // Buttons are added with their position as id and removed from the end, so the ids stay 0 to
    // count-1. This lets group_->button(i) and idClicked use segment indexes directly.
    while (static_cast<int>(group_->buttons().size()) < count) {
      auto* button = new SegmentButton(this);
      button->setCheckable(true);
      button->setToolButtonStyle(Qt::ToolButtonTextOnly);
      button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
      group_->addButton(button, static_cast<int>(group_->buttons().size()));
      layout()->addWidget(button);
    }
    while (static_cast<int>(group_->buttons().size()) > count) {
      QAbstractButton* last = group_->button(static_cast<int>(group_->buttons().size()) - 1);
      group_->removeButton(last);
      // Deleting the button also takes it out of the layout.
      delete last;
    }
    for (int i = 0; i < count; ++i) {
      QAbstractButton* button = group_->button(i);
      const QString label = toQString(control.labelForSegment(i));
      if (button->text() != label) button->setText(label);
      const ImagePtr image = control.imageForSegment(i);
      // On the selected segment's selection colour, as white as its text.
      const bool selected = i == control.selectedSegment();
      button->setIcon(controlIcon(image, *button, selected ? std::optional<Color>(Color::white()) : std::nullopt));
      button->setIconSize(segmentImageSize(image, control.imageScalingForSegment(i), QFontMetrics(font()).height()));
      const QString tip = toQString(control.toolTipForSegment(i));
      if (button->toolTip() != tip) button->setToolTip(tip);
      auto* tool = static_cast<SegmentButton*>(button);
      tool->setSquare(control.segmentStyle() == SegmentStyle::smallSquare);
      // No image gives text only, an image with an empty label gives the image only, and both give
      // the text beside the image.
      tool->setToolButtonStyle(image == nullptr ? Qt::ToolButtonTextOnly
                               : label.isEmpty() ? Qt::ToolButtonIconOnly
                                                 : Qt::ToolButtonTextBesideIcon);
      button->setFont(font());
    }
    const int selected = control.selectedSegment();
    // recolour reads selected_, so the field must be updated before it is called.
    selected_ = selected;
    recolour();
    if (selected < 0) {
      // An exclusive group will not uncheck its checked button, so exclusivity is lifted while
      // every segment is unchecked for "no selection".
      group_->setExclusive(false);
      for (QAbstractButton* button : group_->buttons()) button->setChecked(false);
      group_->setExclusive(true);
    } else {
      group_->button(selected)->setChecked(true);
    }
    layout()->invalidate();
  }

 protected:
  // A change between light and dark replaces the palette; recolour then applies the new highlight
  // colours.
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) recolour();
  }

  void keyPressEvent(QKeyEvent* event) override {
    // The keypad modifier is ignored, so the keypad's arrow keys step as well.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int step = !plain ? 0 : event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (step == 0) return QWidget::keyPressEvent(event);
    const int count = static_cast<int>(group_->buttons().size());
    // With three segments and none selected, Left targets 2 and Right targets 0. From segment 2,
    // Right targets 3, which is out of range, so nothing happens. The widget never checks the
    // target itself: the view decides, and the next showSegments shows the result.
    const int target = selected_ < 0 ? (step > 0 ? 0 : count - 1) : selected_ + step;
    if (target >= 0 && target < count && userStepped) userStepped(target);
    // The arrow is accepted even when no step is taken, so it never reaches the parent.
    event->accept();
  }

 private:
  // The selected segment in the selection colour, as clear in dark as in light; again whenever the
  // application's colours change.
  void recolour() {
    const QList<QAbstractButton*> buttons = group_->buttons();
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
      // Each button starts again from the widget's palette, so a segment that was selected before
      // loses its highlight.
      QPalette colours = palette();
      if (i == selected_) {
        colours.setColor(QPalette::Button, colours.color(QPalette::Highlight));
        colours.setColor(QPalette::ButtonText, colours.color(QPalette::HighlightedText));
      }
      group_->button(i)->setPalette(colours);
    }
  }

  QButtonGroup* group_;
  // -1 means that no segment is selected.
  int selected_ = -1;
};

class SegmentedKind : public ControlKind {
 public:
  // Pop-ups and pull-downs keep the base rule (the click takes the keyboard); segments, like
  // buttons, can leave it to a field holding an edit.
  bool leavesAnEditTheKeyboard() const override { return true; }
  bool handles(const Control& control) const override {
    return dynamic_cast<const SegmentedControl*>(&control) != nullptr;
  }
  QWidget* make(const Control&) const override { return new SegmentsWidget; }
  void show(QWidget& widget, const Control& control) const override {
    static_cast<SegmentsWidget&>(widget).showSegments(static_cast<const SegmentedControl&>(control));
  }
  void connect(QWidget& widget, const std::weak_ptr<Control>& control) const override {
    QButtonGroup* group = static_cast<SegmentsWidget&>(widget).group();
    // The clicked id is the segment index, because showSegments numbers the buttons by position.
    QObject::connect(group, &QButtonGroup::idClicked, group, [control](int id) {
      if (auto segmented = std::static_pointer_cast<SegmentedControl>(control.lock())) segmented->userSelectedSegment(id);
    });
    static_cast<SegmentsWidget&>(widget).userStepped = [control](int segment) {
      if (auto segmented = std::static_pointer_cast<SegmentedControl>(control.lock())) segmented->userSelectedSegment(segment);
    };
  }
};
}  // namespace

void addChoiceKinds() {
  // ControlKind::find asks later kinds first. PopUpKind and PullDownKind never match the same
  // control, so their order here does not matter.
  ControlKind::add(std::make_unique<PopUpKind>());
  ControlKind::add(std::make_unique<PullDownKind>());
  ControlKind::add(std::make_unique<SegmentedKind>());
}

}  // namespace pellora::platform
