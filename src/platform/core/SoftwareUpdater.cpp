/*
 * Checks an update feed for a newer version and tells the user. check reads the feed address from
 * user defaults and asks the installed UpdateFeedReader to fetch it; the reader's callback turns
 * the items into a Finding through evaluate and compareVersions, gives it to onFinding, then to
 * tell, which shows an alert. The updater, the reader and the application version live in
 * function-local statics shared by all callers, and checking_ with userWaits_ merges overlapping
 * checks into one.
 */
#include "platform/core/SoftwareUpdater.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/core/Alert.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/core/UserDefaults.h"

namespace pellora::platform {

namespace {
// Set by installFeedReader; without it shared() answers null and check does nothing.
std::shared_ptr<UpdateFeedReader>& installedReader() {
  static std::shared_ptr<UpdateFeedReader> reader;
  return reader;
}

std::string& version() {
  // "0" until setApplicationVersion, so any feed version comparing above "0" counts as newer.
  static std::string current = "0";
  return current;
}

// "1.2-rc1" gives {"1", "2", "rc1"}; empty parts are kept, and "" gives {""}.
std::vector<std::string> partsOf(const std::string& text) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == '.' || c == '-' || c == '+') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

bool isNumber(const std::string& text) {
  // At most 18 digits, so stoll cannot overflow a long long.
  return !text.empty() && text.size() < 19 &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}
}  // namespace

namespace {
SoftwareUpdater& theUpdater() {
  static SoftwareUpdater updater;
  return updater;
}
}  // namespace

SoftwareUpdater* SoftwareUpdater::shared() {
  SoftwareUpdater& updater = theUpdater();
  const auto address = UserDefaults::standard().string(feedURLKey);
  // The updater is handed out only when a check could actually run.
  if (!address || address->empty() || installedReader() == nullptr) return nullptr;
  return &updater;
}

void SoftwareUpdater::delegateGone(SoftwareUpdaterDelegate* delegate) {
  // Only the registered delegate is cleared, so a stale one going away leaves a newer one in
  // place.
  if (theUpdater().delegate_ == delegate) theUpdater().delegate_ = nullptr;
}

void SoftwareUpdater::installFeedReader(std::shared_ptr<UpdateFeedReader> reader) { installedReader() = std::move(reader); }
void SoftwareUpdater::setApplicationVersion(std::string current) { version() = std::move(current); }
const std::string& SoftwareUpdater::applicationVersion() { return version(); }

// Missing parts count as "0", so "1.2" equals "1.2.0". Numeric parts compare as numbers ("1.10"
// after "1.9"); others as strings ("1.2-beta" before "1.2-rc", as "beta" < "rc").
int SoftwareUpdater::compareVersions(const std::string& a, const std::string& b) {
  const auto left = partsOf(a);
  const auto right = partsOf(b);
  for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
    const std::string x = i < left.size() ? left[i] : "0";
    const std::string y = i < right.size() ? right[i] : "0";
    if (isNumber(x) && isNumber(y)) {
      const long long nx = std::stoll(x);
      const long long ny = std::stoll(y);
      if (nx != ny) return nx < ny ? -1 : 1;
    } else if (x != y) {
      return x < y ? -1 : 1;
    }
  }
  return 0;
}

SoftwareUpdater::Finding SoftwareUpdater::evaluate(const std::string& current,
                                                   const std::optional<std::vector<UpdateFeedItem>>& items,
                                                   const std::string& error) {
  Finding finding;
  // No items means the read failed; the reader's error is passed on.
  if (!items) {
    finding.error = error;
    return finding;
  }
  const UpdateFeedItem* newest = nullptr;
  for (const UpdateFeedItem& item : *items) {
    // Items without a version are skipped; with strict >, the first of equal versions is kept.
    if (!item.version.empty() && (newest == nullptr || compareVersions(item.version, newest->version) > 0)) newest = &item;
  }
  if (newest == nullptr) {
    finding.error = "The update feed names no version.";
    return finding;
  }
  finding.version = newest->version;
  finding.link = newest->link;
  finding.kind = compareVersions(newest->version, current) > 0 ? Finding::Kind::newer : Finding::Kind::upToDate;
  return finding;
}

void SoftwareUpdater::checkForUpdates() { check(true); }

void SoftwareUpdater::checkInBackgroundIfDue(double nowSeconds) {
  UserDefaults& defaults = UserDefaults::standard();
  if (!defaults.boolValue(automaticallyChecksKey)) return;
  const auto last = defaults.object(lastCheckTimeKey);
  const auto interval = defaults.object(checkIntervalKey);
  // Missing or non-numeric values count as 0, so a first check is due at once. E.g. last 1000 and
  // interval 86400 put the next one at 87400.
  const double lastTime = last ? last->asDouble().value_or(0) : 0;
  const double every = interval ? interval->asDouble().value_or(0) : 0;
  if (nowSeconds < lastTime + every) return;
  // Recorded before the check starts, so a failed check also waits a full interval.
  defaults.set(lastCheckTimeKey, nowSeconds);
  check(false);
}

void SoftwareUpdater::check(bool userInitiated) {
  const auto reader = installedReader();
  const auto address = UserDefaults::standard().string(feedURLKey);
  if (reader == nullptr || !address || address->empty()) return;
  // A check the user asks for while one runs joins it: that check's finding is told in full.
  userWaits_ = userWaits_ || userInitiated;
  if (checking_) return;
  checking_ = true;
  // The delegate is asked for parameters on each check.
  const auto parameters = delegate_ != nullptr ? delegate_->feedParametersForUpdater(*this)
                                               : std::vector<std::pair<std::string, std::string>>{};
  reader->read(*address, parameters, [this](std::optional<std::vector<UpdateFeedItem>> items, std::string error) {
    // Cleared before onFinding and the alert, so a check started from either is not dropped as
    // overlapping.
    checking_ = false;
    // Reads and clears the flag at once, so the next background check is not told as if the user
    // asked.
    const bool told = std::exchange(userWaits_, false);
    const Finding finding = evaluate(applicationVersion(), items, error);
    if (onFinding) onFinding(finding);
    tell(finding, told);
  });
}

void SoftwareUpdater::tell(const Finding& finding, bool userInitiated) {
  using Kind = Finding::Kind;
  // Background checks show only a newer version; a check the user asked for shows every outcome.
  if (!userInitiated && finding.kind != Kind::newer) return;
  Alert alert;
  alert.style = finding.kind == Kind::failed ? AlertStyle::warning : AlertStyle::informational;
  switch (finding.kind) {
    case Kind::newer:
      alert.messageText = localized("A new version is available", "alert title");
      alert.informativeText =
          filledIn(localized("Version %@ can be installed through your package manager.", "alert text"), finding.version);
      break;
    case Kind::upToDate:
      alert.messageText = localized("You're up to date", "alert title");
      // Up to date shows our own version, not the feed's.
      alert.informativeText =
          filledIn(localized("Version %@ is the newest version available.", "alert text"), applicationVersion());
      break;
    case Kind::failed:
      alert.messageText = localized("Update check failed", "alert title");
      alert.informativeText = finding.error;
      break;
  }
  alert.runModal();
}

}  // namespace pellora::platform
