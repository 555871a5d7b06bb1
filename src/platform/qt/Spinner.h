#pragma once
// A spinning progress indicator: twelve spokes in the text colour, the brightest one moving round
// while it animates; still spokes once stopped, or nothing when it is not shown stopped.
#include <QTimer>
#include <QWidget>

namespace pellora::platform {

class Spinner : public QWidget {
 public:
  Spinner();
  void setAnimating(bool animating);
  bool isAnimating() const { return animating_; }
  // Whether its steps run now: animating and on screen.
  bool isStepping() const { return timer_.isActive(); }
  void setDisplayedWhenStopped(bool displayed);
  void setSide(int side);
  QSize sizeHint() const override { return QSize(side_, side_); }

  static constexpr int spokes = 12;
  // The spoke drawn brightest now.
  int phase() const { return phase_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The steps run only while the spinner is on screen: a hidden one wakes nobody.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void updateTimer();

  QTimer timer_;
  bool animating_ = false;
  int phase_ = 0;
  int side_ = 32;
  bool displayedWhenStopped_ = true;
};

}  // namespace pellora::platform
