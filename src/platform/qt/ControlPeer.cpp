#include "platform/qt/ControlPeer.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "platform/qt/QtAppearance.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtImages.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowPeer.h"

namespace pellora::platform {

namespace {
std::vector<std::unique_ptr<ControlKind>>& kinds() {
  static std::vector<std::unique_ptr<ControlKind>> all;
  return all;
}
// One widget per kind, kept unparented and never shown; they go with the application.
std::map<const ControlKind*, std::unique_ptr<QWidget>>& measuringWidgets() {
  static std::map<const ControlKind*, std::unique_ptr<QWidget>> widgets;
  static const bool cleared = [] {
    qAddPostRoutine([] { measuringWidgets().clear(); });
    return true;
  }();
  (void)cleared;
  return widgets;
}
}  // namespace

const ControlKind* ControlKind::find(const Control& control) {
  for (auto it = kinds().rbegin(); it != kinds().rend(); ++it) {
    if ((*it)->handles(control)) return it->get();
  }
  return nullptr;
}

void ControlKind::add(std::unique_ptr<ControlKind> kind) { kinds().push_back(std::move(kind)); }

Size ControlKind::measure(QWidget& widget, const Control&) const {
  const QSize hint = widget.sizeHint();
  return Size{static_cast<double>(hint.width()), static_cast<double>(hint.height())};
}

std::optional<double> ControlKind::baseline(QWidget& widget, double height) const {
  const QFontMetricsF metrics(widget.font());
  return std::round((height - metrics.height()) / 2 + metrics.ascent());
}

QIcon controlIcon(const ImagePtr& image, const QWidget& widget, const std::optional<Color>& tint) {
  if (image == nullptr) return QIcon();
  const double ratio = widget.devicePixelRatioF();
  QIcon icon(pixmapOf(*image, ratio, tint ? *tint : Color::controlTextColor()));
  icon.addPixmap(pixmapOf(*image, ratio, Color::disabledControlTextColor()), QIcon::Disabled);
  return icon;
}

QSize controlIconSize(const ImagePtr& image) {
  if (image == nullptr) return QSize();
  const Size size = image->size();
  return QSize(static_cast<int>(std::lround(size.width)), static_cast<int>(std::lround(size.height)));
}

QFont controlFont(const Control& control) { return toQFont(control.font()); }

void showControl(const ControlKind& kind, QWidget& widget, const Control& control) {
  // A control with an appearance of its own resolves its colours under it and paints with its
  // palette; the others follow the application's. Kinds then change the roles they colour.
  std::optional<Appearance::Override> own;
  if (control.appearance()) own.emplace(*control.appearance() == AppearanceName::dark);
  const QPalette palette = own ? paletteOfAppearance() : QPalette();
  if (widget.palette() != palette || widget.palette().resolveMask() != palette.resolveMask()) widget.setPalette(palette);
  const QFont font = controlFont(control);
  if (widget.font() != font) widget.setFont(font);
  widget.setEnabled(control.isEnabled());
  // Qt gives no keyboard on a click to a kind that may leave it to an edit: the peer decides.
  const Qt::FocusPolicy focus = kind.leavesAnEditTheKeyboard() ? Qt::TabFocus : Qt::StrongFocus;
  widget.setFocusPolicy(control.acceptsFirstResponder() ? focus : Qt::NoFocus);
  kind.show(widget, control);
}

ControlPeer::ControlPeer(Control& control, const ControlKind& kind, QWidget* parent)
    : PeerWidget(control, parent), kind_(&kind) {
  makeWidget();
}

void ControlPeer::makeWidget() {
  auto& control = static_cast<Control&>(*view());
  // The old widget may be emitting the signal that led here: it goes once the event is handled.
  if (widget_ != nullptr) {
    widget_->hide();
    widget_->deleteLater();
  }
  widget_ = kind_->make(control);
  widget_->setParent(this);
  showControl(*kind_, *widget_, control);
  kind_->connect(*widget_, std::static_pointer_cast<Control>(control.shared_from_this()));
  watch(widget_);
  for (QWidget* child : widget_->findChildren<QWidget*>()) watch(child);
  widget_->setGeometry(rect());
  widget_->show();
}

void ControlPeer::watch(QWidget* widget) {
  widget->installEventFilter(this);
  widget->setMouseTracking(true);
}

void ControlPeer::propertiesChanged(View& view) {
  PeerWidget::propertiesChanged(view);
  followControl();
}

void ControlPeer::followControl() {
  // Showing a value can take the keyboard from the widget (disabled, hidden, replaced), and the
  // control's end of editing may change the control again: that change is shown once this one is
  // done, never on a widget half updated or of the kind being replaced.
  if (following_) {
    changedWhileFollowing_ = true;
    return;
  }
  following_ = true;
  // Nor is the control let go under the update: it goes, if it must, once the update is done.
  const std::shared_ptr<View> keep = view() != nullptr ? view()->weak_from_this().lock() : nullptr;
  do {
    changedWhileFollowing_ = false;
    if (view() == nullptr || widget_ == nullptr) break;
    auto& control = static_cast<Control&>(*view());
    handOverKeyboardOnDisabling(control);
    // A change can ask for another kind of widget (a label made editable, a pop-up made a pull-down).
    if (const ControlKind* now = ControlKind::find(control); now != kind_ && now != nullptr) {
      kind_ = now;
      const bool hadFocus = widget_->hasFocus();
      makeWidget();
      if (hadFocus) widget_->setFocus();
    } else {
      showControl(*kind_, *widget_, control);
    }
  } while (changedWhileFollowing_);
  following_ = false;
}

void ControlPeer::handOverKeyboardOnDisabling(Control& control) {
  if (control.isEnabled() || !widget_->isEnabled() || widget_->window()->focusWidget() != widget_) return;
  View* target = control.keyViewWhenDisabled();
  Window* window = control.window();
  if (target == nullptr || window == nullptr || target->window() != window) return;
  if (window->firstResponder() != target && !window->makeFirstResponder(target)) return;
  // Qt's focus can be ahead of the first responder (a click gives it before the control hears of
  // it): it follows the first responder again.
  if (window->peer() != nullptr) window->peer()->windowChanged(*window);
}

void ControlPeer::changeEvent(QEvent* event) {
  PeerWidget::changeEvent(event);
  // Light or dark changed: icons tinted in the text colour are tinted again.
  if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange) followControl();
}

void ControlPeer::viewGeometryChanged() {
  if (widget_ != nullptr) widget_->setGeometry(rect());
}

bool ControlPeer::eventFilter(QObject* watched, QEvent* event) {
  // The control keeps the frame layout gave it: a combo box that fits itself to its items a moment
  // after getting them (Qt's adjust-to-contents) is put back.
  if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && watched == widget_ &&
      widget_->geometry() != rect()) {
    widget_->setGeometry(rect());
    return false;
  }
  // The wheel scrolls what holds the control unless the control has focus: passing over a pop-up
  // or a slider while scrolling a form changes nothing.
  if (event->type() == QEvent::Wheel && watched->isWidgetType() && !static_cast<QWidget*>(watched)->hasFocus()) {
    const auto* wheel = static_cast<QWheelEvent*>(event);
    QWheelEvent passed(mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(), wheel->pixelDelta(),
                       wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted());
    wheelEvent(&passed);
    return true;
  }
  if (event->type() == QEvent::MouseButtonPress && kind_->leavesAnEditTheKeyboard()) takeKeyboardOnClick();
  // The click's action runs as the widget takes the release; what it did is seen after.
  if (event->type() == QEvent::MouseButtonRelease && editKeptOnPress_) {
    QTimer::singleShot(0, this, [this] { takeKeyboardOnceTheClickWroteTheEdit(); });
  }
  // Qt gave the widget focus (a click, or Tab handled by us): the control becomes first responder.
  if (event->type() == QEvent::FocusIn && view() != nullptr) {
    if (Window* window = view()->window(); window != nullptr && window->firstResponder() != view()) {
      // Refused (the current responder would not resign): Qt's focus goes back to it.
      if (!window->makeFirstResponder(view()) && window->peer() != nullptr) window->peer()->windowChanged(*window);
    }
  }
  return false;
}

// Space and Return after the click act on the clicked control, unless a field keeps the keyboard
// for an edit not yet written (a click on its reset button discards the edit, never writes it).
void ControlPeer::takeKeyboardOnClick() {
  editKeptOnPress_.reset();
  if (view() == nullptr || widget_ == nullptr || widget_->hasFocus()) return;
  auto& control = static_cast<Control&>(*view());
  Window* window = control.window();
  if (window == nullptr || !control.acceptsFirstResponder()) return;
  const auto* field = dynamic_cast<const TextField*>(window->firstResponder());
  if (field != nullptr && field->holdsUnwrittenEdit()) {
    editKeptOnPress_ = KeptEdit{field, field->editsWritten()};
    return;
  }
  widget_->setFocus(Qt::MouseFocusReason);
}

// A click whose action wrote the edit the field kept the keyboard for (the next-item button moving
// on, Apply) leaves no edit to keep it for: the control clicked takes it, as after any other click.
// One that wrote nothing (reset discarding the edit) leaves it in the field.
void ControlPeer::takeKeyboardOnceTheClickWroteTheEdit() {
  const std::optional<KeptEdit> kept = std::exchange(editKeptOnPress_, std::nullopt);
  if (!kept || view() == nullptr || widget_ == nullptr || !widget_->isEnabled() || widget_->hasFocus()) return;
  auto& control = static_cast<Control&>(*view());
  Window* window = control.window();
  if (window == nullptr || !control.isEnabled() || !control.acceptsFirstResponder()) return;
  const auto* field = dynamic_cast<const TextField*>(window->firstResponder());
  if (field != kept->field || field->holdsUnwrittenEdit() || field->editsWritten() == kept->editsWritten) return;
  widget_->setFocus(Qt::MouseFocusReason);
}

QWidget* QtControlMeasurer::measuringWidget(const ControlKind& kind, const Control& control) {
  auto& widget = measuringWidgets()[&kind];
  if (widget == nullptr) widget.reset(kind.make(control));
  showControl(kind, *widget, control);
  widget->ensurePolished();
  return widget.get();
}

Size QtControlMeasurer::intrinsicContentSize(const Control& control) {
  const ControlKind* kind = ControlKind::find(control);
  if (kind == nullptr) return Size{noIntrinsicMetric, noIntrinsicMetric};
  return kind->measure(*measuringWidget(*kind, control), control);
}

std::optional<double> QtControlMeasurer::firstBaselineOffsetFromTop(const Control& control) {
  const ControlKind* kind = ControlKind::find(control);
  if (kind == nullptr) return std::nullopt;
  QWidget* widget = measuringWidget(*kind, control);
  const double height = kind->measure(*widget, control).height;
  return height > 0 ? kind->baseline(*widget, height) : std::nullopt;
}

}  // namespace pellora::platform
