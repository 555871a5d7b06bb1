#pragma once
// The desktop around the program: opening a web or mail address in the user's handler, the system
// beep, and the session ending (the system will power off).
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pellora::platform {

class WorkspaceBackend {
 public:
  virtual ~WorkspaceBackend() = default;
  virtual void openURL(const std::string& url) = 0;
  virtual void beep() = 0;
};

class Workspace {
 public:
  static Workspace& shared();

  // Opens an http, https or mailto address through the desktop; any other text opens nothing and
  // answers false.
  bool openURL(const std::string& text);
  static bool isOpenableURL(const std::string& text);
  void beep();

  // Observers of the session ending; they run on the thread that reports it and are never removed.
  void addWillPowerOffObserver(std::function<void()> observer);
  void postWillPowerOff();

  static void installBackend(std::shared_ptr<WorkspaceBackend> backend);
  static std::shared_ptr<WorkspaceBackend> backend();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> powerOffObservers_;
};

// Keeps what was asked of the desktop, for tests.
class RecordingWorkspaceBackend : public WorkspaceBackend {
 public:
  void openURL(const std::string& url) override { opened.push_back(url); }
  void beep() override { ++beeps; }
  std::vector<std::string> opened;
  int beeps = 0;
};

}  // namespace pellora::platform
