#pragma once
// Tells the user when a newer version of the program is out. It reads an update feed (the address
// is a setting; without one there is no updater), compares the newest version there with its own
// and says what it found in an alert. It never downloads or runs anything: updates come from the
// package manager. The feed is read by an installed UpdateFeedReader (the network in the program).
// Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pellora::platform {

class SoftwareUpdater;

class SoftwareUpdaterDelegate {
 public:
  virtual ~SoftwareUpdaterDelegate() = default;
  // Extra query parameters for the feed request.
  virtual std::vector<std::pair<std::string, std::string>> feedParametersForUpdater(SoftwareUpdater& updater) = 0;
  virtual void updaterWillRelaunchApplication(SoftwareUpdater& updater) = 0;
  virtual void updaterWillInstallUpdate(SoftwareUpdater& updater) = 0;
};

// One release the feed announces.
struct UpdateFeedItem {
  std::string version;
  std::string title;
  std::string link;
};

class UpdateFeedReader {
 public:
  virtual ~UpdateFeedReader() = default;
  // Reads the feed and calls `done` on the main thread with its items, or with none and the reason.
  using Done = std::function<void(std::optional<std::vector<UpdateFeedItem>> items, std::string error)>;
  virtual void read(const std::string& url, const std::vector<std::pair<std::string, std::string>>& parameters,
                    Done done) = 0;
};

class SoftwareUpdater {
 public:
  static constexpr const char* feedURLKey = "updateFeedURL";
  static constexpr const char* checkIntervalKey = "updateCheckInterval";
  static constexpr const char* automaticallyChecksKey = "updateAutomaticallyChecks";
  static constexpr const char* lastCheckTimeKey = "updateLastCheckTime";

  // What a check found.
  struct Finding {
    enum class Kind { newer, upToDate, failed } kind = Kind::failed;
    std::string version;  // the newest version announced
    std::string link;
    std::string error;
  };

  // The updater over the stored feed address, or null when there is no address or no reader.
  static SoftwareUpdater* shared();
  static void installFeedReader(std::shared_ptr<UpdateFeedReader> reader);
  // The running program's version, set at start.
  static void setApplicationVersion(std::string version);
  static const std::string& applicationVersion();

  void setDelegate(SoftwareUpdaterDelegate* delegate) { delegate_ = delegate; }
  // A delegate that goes away lets go of the updater, with or without a feed address.
  static void delegateGone(SoftwareUpdaterDelegate* delegate);
  SoftwareUpdaterDelegate* delegate() const { return delegate_; }

  // Reads the feed now and shows what it found, whatever that is; while a check runs already, the
  // user's check waits for that one and shows what it found.
  void checkForUpdates();
  // When automatic checks are on and the interval has passed since the last check: reads the feed
  // and speaks only of a newer version.
  void checkInBackgroundIfDue(double nowSeconds);
  // Called with each finding, before its alert (tests).
  std::function<void(const Finding&)> onFinding;

  // Numeric dot-separated parts compared as numbers, others as text: -1, 0 or 1.
  static int compareVersions(const std::string& a, const std::string& b);
  static Finding evaluate(const std::string& current, const std::optional<std::vector<UpdateFeedItem>>& items,
                          const std::string& error);

 private:
  void check(bool userInitiated);
  static void tell(const Finding& finding, bool userInitiated);

  SoftwareUpdaterDelegate* delegate_ = nullptr;
  bool checking_ = false;
  // A check the user asked for waits for the running check's finding.
  bool userWaits_ = false;
};

}  // namespace pellora::platform
