#pragma once
// The ring that shows which view of a window holds the keyboard: drawn over the window, inside the
// edge of the first responder (a table's or other document's ring goes round its scroll view),
// cut to what of it is shown, in the highlight colour lined inside with the highlighted text's.
// Takes no click and no focus.
#include <QWidget>

namespace pellora::platform {

class WindowHost;

class FocusFrame : public QWidget {
 public:
  explicit FocusFrame(WindowHost& host);
  // Follows the window's first responder: where it is and what of it shows now.
  void follow();
  // The widget the ring goes round now, or none.
  QWidget* framedWidget() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  WindowHost& host_;
  // The ring's shape is drawn for the whole framed widget; the frame shows the part not cut off.
  QRect full_;
};

}  // namespace pellora::platform
