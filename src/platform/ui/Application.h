#pragma once
// The shared application: its delegate, its main menu, and the life cycle the event loop drives.
// Every way of quitting (the Quit item, closing the last window, the desktop session ending) is
// one request the delegate answers now, later or never; the will-terminate event is sent exactly
// once, just before the loop ends. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ApplicationDelegate.h"

namespace pellora::platform {

struct Event;
class Menu;
class Window;

// The event loop's side: ends the loop, shows the main menu on a window, beeps.
class ApplicationBackend {
 public:
  virtual ~ApplicationBackend() = default;
  virtual void exitEventLoop(int exitCode) = 0;
  virtual void showMainMenu(Window& window, const std::shared_ptr<Menu>& menu) = 0;
  virtual void miniaturize(Window&) {}
  // Between the window's own size and the largest the screen allows.
  virtual void zoom(Window&) {}
  // Every shown window of the program above other programs' windows.
  virtual void arrangeInFront() {}
};

class Application {
 public:
  static Application& shared();

  ApplicationDelegate* delegate() const { return delegate_; }
  void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }
  const std::shared_ptr<Menu>& mainMenu() const { return mainMenu_; }
  void setMainMenu(std::shared_ptr<Menu> menu) { mainMenu_ = std::move(menu); }
  // The main menu becomes the window's menu bar.
  void showMainMenu(Window& window);
  // The main menu's enabled item whose key equivalent the key is runs (validated first).
  bool performMainMenuKeyEquivalent(const Event& event);
  // Brings every window of the program to the front.
  void arrangeInFront();

  // Events the loop reports. Will-finish-launching runs at once; did-finish-launching and then the
  // handed-over files (when there are any) follow on the main queue.
  void finishLaunching(std::vector<std::string> filesToOpen);
  void activeChanged(bool active);
  // Paths a later start of the program handed over: added as those of the launch are, and the
  // program's windows brought to the front. Refused (false) once quitting has begun: that start
  // then runs on its own.
  bool openFilesOfLaterStart(const std::vector<std::string>& files);
  bool isActive() const { return active_; }

  // Another program of the same settings was quitting when this one started, its queued writes
  // still landing: until it has ended, the work handed to afterEarlierProgramEnded waits (the files
  // are read only then, never before those writes).
  void waitForEarlierProgram() { waitingForEarlierProgram_ = true; }
  bool isWaitingForEarlierProgram() const { return waitingForEarlierProgram_; }
  // Runs `work` at once when no earlier program is waited for, else once it has ended.
  void afterEarlierProgramEnded(std::function<void()> work);
  void earlierProgramEnded();

  // The one quit request. Ignored while an answer is awaited or termination is under way.
  void terminate();
  // `work` runs once, when a quit request is granted now or later (the program quits from then on).
  void whenQuitBegins(std::function<void()> work) { quitBegins_ = std::move(work); }
  // A quit no one attends (a signal's): no dialog waits for an answer (Alert::stopShowing()), then
  // the one quit request; a request already awaiting its answer goes on without the dialogs.
  void terminateUnattended();
  // The delegate's later answer: true terminates, false keeps running.
  void replyToApplicationShouldTerminate(bool shouldTerminate);
  bool isAwaitingTerminationReply() const { return awaitingReply_; }
  // The last window has closed: quits when the delegate asks for it.
  void lastWindowClosed();
  // Something outside the request ends the loop: sends will-terminate if not yet sent.
  void sendWillTerminate();
  bool isTerminating() const { return terminating_; }

  static void installBackend(std::shared_ptr<ApplicationBackend> backend);
  static ApplicationBackend* backend();
  // Back to the state before launch (tests).
  void reset();

 private:
  void finishTermination();
  void quitBegins();

  ApplicationDelegate* delegate_ = nullptr;
  std::shared_ptr<Menu> mainMenu_;
  bool active_ = false;
  bool awaitingReply_ = false;
  bool terminating_ = false;
  bool willTerminateSent_ = false;
  bool waitingForEarlierProgram_ = false;
  std::vector<std::function<void()>> afterEarlierProgram_;
  std::function<void()> quitBegins_;
};

}  // namespace pellora::platform
