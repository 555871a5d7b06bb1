#pragma once
// One kind of control shown as a real Qt widget: the kind makes the widget, shows the view's
// values on it (never through a signal the view listens to), turns the widget's user signals into
// the view's user entry points, and measures the widget for the view's intrinsic size.
#include <QIcon>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

class QColorDialog;

namespace pellora::platform {

class ControlKind {
 public:
  virtual ~ControlKind() = default;
  virtual bool handles(const Control& control) const = 0;
  virtual QWidget* make(const Control& control) const = 0;
  virtual void show(QWidget& widget, const Control& control) const = 0;
  // The view is held weakly: a signal after the view is gone does nothing.
  virtual void connect(QWidget& widget, const std::weak_ptr<Control>& control) const = 0;
  // The widget's size hint for the view's font and content; a kind may leave an axis to layout.
  virtual Size measure(QWidget& widget, const Control& control) const;
  // Where the text's baseline lies from the top at that height: widgets centre their line of text.
  virtual std::optional<double> baseline(QWidget& widget, double height) const;
  // Whether a click leaves the keyboard to a text field holding an edit not yet written (and
  // gives it the widget otherwise); false: the click gives it the widget. Tab reaches it either way.
  virtual bool leavesAnEditTheKeyboard() const { return false; }

  // The kind for a control, or null; kinds registered later are asked first.
  static const ControlKind* find(const Control& control);
  static void add(std::unique_ptr<ControlKind> kind);
};

// The view's font on the desktop's family: a point of ours is one device-independent pixel.
QFont controlFont(const Control& control);
// An image as a control's icon, a template in the control's text colour (dimmed when disabled).
QIcon controlIcon(const ImagePtr& image, const QWidget& widget, const std::optional<Color>& tint = std::nullopt);
QSize controlIconSize(const ImagePtr& image);

// Shows font, enabled state and size on the widget, then the kind's own values.
void showControl(const ControlKind& kind, QWidget& widget, const Control& control);

// The kinds of the platform's controls (buttons, fields, pop-ups, sliders...).
void addStandardControlKinds();

// The colour panel colour wells share, once one has opened it (null before).
QColorDialog* sharedColorPanel();

}  // namespace pellora::platform
