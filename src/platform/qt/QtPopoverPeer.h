#pragma once
// Shows a popover as a frameless top-level window beside its rectangle, without taking the focus
// when the popover does not activate; while it shows, an application-wide filter hands it the
// presses outside it and, when it has the focus, Escape.
#include <QObject>
#include <QPointer>

#include "platform/ui/Popover.h"

class QWidget;

namespace pellora::platform {

class WindowHost;

class QtPopoverPeer : public QObject, public PopoverPeer {
 public:
  explicit QtPopoverPeer(Popover& popover);
  ~QtPopoverPeer() override;

  void show(Popover& popover) override;
  void close(Popover& popover) override;
  // The host's widget, while there is one.
  QWidget* widget() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The popover's rectangle on the screen, and the screen's free area there (Qt's coordinates).
  Rect anchorOnScreen() const;

  Popover& popover_;
  QPointer<QWidget> host_;
  bool filtering_ = false;
};

class QtPopoverBackend : public PopoverBackend {
 public:
  std::unique_ptr<PopoverPeer> makePeer(Popover& popover) override { return std::make_unique<QtPopoverPeer>(popover); }
};

}  // namespace pellora::platform
