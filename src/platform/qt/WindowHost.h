#pragma once
// The top-level widget that shows one Window: it holds the content view's peer, tells the window
// its size, routes keys to the first responder, keeps the frame under the autosave name, and lays
// the tree out whenever the event loop is about to wait.
#include <QWidget>

class QMenuBar;

#include "platform/ui/Window.h"
#include "platform/ui/WindowPeer.h"

namespace pellora::platform {

class FocusFrame;
class PeerWidget;

class WindowHost : public QWidget, public WindowPeer {
 public:
  explicit WindowHost(Window& window);
  ~WindowHost() override;

  static WindowHost* of(const Window& window);
  // The bar lies above the content, which keeps its size; the host owns it from now on.
  void setMenuBar(QMenuBar* bar);
  QMenuBar* menuBar() const { return menuBar_; }
  // The ring round the view that holds the keyboard.
  FocusFrame* focusFrame() const { return focusFrame_; }
  Window* window() const { return window_; }
  // Lays out every shown window; the event loop calls it before it waits.
  static void layoutShownWindows();
  // Lets go of every window's host, before the application goes away.
  static void releaseAll();
  // The pointer is at this point of the host (Qt's coordinates), or has left it.
  void pointerMoved(QPointF position, Qt::KeyboardModifiers modifiers);
  void pointerLeft();

  // WindowPeer.
  void orderFront(Window&) override;
  void orderOut(Window&) override;
  void windowChanged(Window&) override;
  void center(Window&) override;
  void frameAutosaveNameChanged(Window&) override;
  void windowDestroyed(Window&) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // Tab and Backtab from any widget of the window end here: our key-view loop decides.
  bool focusNextPrevChild(bool next) override;
  void leaveEvent(QEvent* event) override;

 private:
  void followContentView();
  void saveFrame();
  // Puts back the frame saved under the window's name; false when none fits a screen.
  bool restoreFrame();
  void followFirstResponder();
  void followMinimumSize();
  int menuBarHeight() const;
  void placeBars();

  Window* window_;
  PeerWidget* content_ = nullptr;
  // The content's peer lies in this area, below the menu bar when there is one.
  QWidget* contentArea_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  FocusFrame* focusFrame_ = nullptr;
  bool frameRestored_ = false;
};

// Reports the pointer's moves over any window's widgets to that window (tracking areas).
class PointerTracker : public QObject {
 public:
  explicit PointerTracker(QObject* application) : QObject(application) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* lastHost_ = nullptr;
  QPointF lastPosition_;
};

// Makes a WindowHost for each window shown.
class QtWindowBackend : public WindowBackend {
 public:
  void attach(Window& window) override;
};

}  // namespace pellora::platform
