#pragma once
// The peer of a control: a real Qt widget filling the view's frame, made by the control's kind.
// It follows the view's values, reports what the user does through the view's user entry points,
// and tells the window when Qt gives the widget focus, so one first responder stands for both.
#include <optional>

#include "platform/qt/ControlKind.h"
#include "platform/qt/PeerWidget.h"

namespace pellora::platform {

class TextField;

class ControlPeer : public PeerWidget {
 public:
  ControlPeer(Control& control, const ControlKind& kind, QWidget* parent);

  static ControlPeer* of(const View& view) { return dynamic_cast<ControlPeer*>(view.peer()); }
  QWidget* controlWidget() const { return widget_; }

  void propertiesChanged(View& view) override;

 protected:
  void viewGeometryChanged() override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void makeWidget();
  void watch(QWidget* widget);
  // Shows the control's values on its widget (a new widget when its kind changed).
  void followControl();
  // Before the widget of a control being disabled loses the keyboard: it goes to the view the
  // control names, not on to the next widget.
  void handOverKeyboardOnDisabling(Control& control);
  // A pointer press on a kind that leaves an edit the keyboard: the widget takes it, unless a
  // text field holding an edit not yet written has it.
  void takeKeyboardOnClick();
  // After the click's action: the widget takes the keyboard from the field kept at the press once
  // that field's edit has been written.
  void takeKeyboardOnceTheClickWroteTheEdit();

  // The field that kept the keyboard at the last press for its edit, and how many of its edits had
  // been written then.
  struct KeptEdit {
    const TextField* field;
    unsigned long editsWritten;
  };
  std::optional<KeptEdit> editKeptOnPress_;
  const ControlKind* kind_;
  QWidget* widget_ = nullptr;
  bool following_ = false;
  bool changedWhileFollowing_ = false;
};

// Measures controls with a widget of their kind kept for measuring only.
class QtControlMeasurer : public ControlMeasurer {
 public:
  Size intrinsicContentSize(const Control& control) override;
  std::optional<double> firstBaselineOffsetFromTop(const Control& control) override;

 private:
  QWidget* measuringWidget(const ControlKind& kind, const Control& control);
};

}  // namespace pellora::platform
