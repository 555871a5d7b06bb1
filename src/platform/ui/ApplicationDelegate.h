#pragma once
// What the application loop asks of the program's root object: the seven life-cycle events in
// their order, the answer to a quit request, and the files handed over at launch.
#include <string>
#include <vector>

namespace pellora::platform {

// The event a delegate method answers ("ApplicationWillFinishLaunching", ...).
struct ApplicationNotification {
  std::string name;
};

// A quit request's answer: never (the request is dropped), now, or later through
// Application::replyToApplicationShouldTerminate.
enum class TerminateReply { terminateCancel, terminateNow, terminateLater };

class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;

  virtual void applicationWillFinishLaunching(const ApplicationNotification&) {}
  virtual void applicationDidFinishLaunching(const ApplicationNotification&) {}
  virtual void applicationWillBecomeActive(const ApplicationNotification&) {}
  virtual void applicationDidBecomeActive(const ApplicationNotification&) {}
  virtual void applicationWillResignActive(const ApplicationNotification&) {}
  virtual void applicationDidResignActive(const ApplicationNotification&) {}
  virtual void applicationWillTerminate(const ApplicationNotification&) {}

  virtual TerminateReply applicationShouldTerminate() { return TerminateReply::terminateNow; }
  virtual bool applicationShouldTerminateAfterLastWindowClosed() { return false; }
  // Files handed to the program from outside (its command line), after it finished launching.
  virtual void openFiles(const std::vector<std::string>&) {}
};

}  // namespace pellora::platform
