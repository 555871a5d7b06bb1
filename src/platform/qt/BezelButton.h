#pragma once
// The Qt widget of every push-kind button: the push bezel (Qt's own), a disclosure arrow, a
// circular bezel, a textured rounded bezel, or none. Its width is the content plus the padding of
// the bezel and control size, so titles stand clear of the bezel's edge. A toggle is checkable but
// never moves itself: the click goes to the view, whose state is then shown.
#include <QPushButton>

#include "platform/ui/Button.h"

namespace pellora::platform {

class BezelButton : public QPushButton {
 public:
  BezelButton();
  // Takes the look of the view's bezel, border and size (not its title, image or state).
  void showLook(const Button& button);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void nextCheckState() override {}
  void paintEvent(QPaintEvent* event) override;

 private:
  bool alone() const { return text().isEmpty() && icon().isNull(); }
  int arrowSize() const;
  // The space between the content and the bezel's edge on either side.
  int padding() const;
  QSize contentSize() const;
  void paintCircle();
  void paintContent();

  BezelStyle bezel_ = BezelStyle::push;
  ControlSize size_ = ControlSize::regular;
  bool bordered_ = true;
};

}  // namespace pellora::platform
