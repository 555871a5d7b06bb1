/*
 * Runs alerts through a presenter installed under a mutex, and keeps on the main thread a count of
 * alerts being shown and a stopped flag. runModal logs the text and answers the first button when
 * there is no presenter, when showing has stopped, or when stopShowing closed the alert while it
 * was open. RecordingAlertPresenter records contents under its own lock.
 */
#include "platform/core/Alert.h"

#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"

namespace pellora::platform {
namespace {
std::mutex presenterMutex;
std::shared_ptr<AlertPresenter>& installedPresenter() {
  static std::shared_ptr<AlertPresenter> presenter;
  return presenter;
}
}  // namespace

namespace {
// Main thread only.
int showingCount = 0;
bool stopped = false;

int toldInTheLog(const AlertContent& content) {
  platformLog("Alert: " + content.messageText + " " + content.informativeText);
  return Alert::firstButtonReturn;
}
}  // namespace

int Alert::runModal() const {
  if (!MainQueue::isMainThread()) fatal("Alert::runModal is for the main thread");
  AlertContent content{messageText, informativeText, buttonTitles_, style, iconName};
  if (content.buttonTitles.empty()) content.buttonTitles.emplace_back("OK");
  // The presenter is copied out under the lock, so the mutex is not held while the modal runs.
  const auto shower = presenter();
  if (!shower || stopped) return toldInTheLog(content);
  ++showingCount;
  const int response = shower->runModal(content);
  --showingCount;
  // Closed by stopShowing(): nobody read it.
  return stopped ? toldInTheLog(content) : response;
}

bool Alert::isShowingModal() { return showingCount > 0; }

void Alert::stopShowing() {
  if (stopped) return;
  stopped = true;
  // closeAll is asked for only while an alert is open; the guard above makes a second call do
  // nothing.
  if (const auto shower = presenter(); shower && showingCount > 0) shower->closeAll();
}

void Alert::resumeShowing() { stopped = false; }

void Alert::installPresenter(std::shared_ptr<AlertPresenter> presenter) {
  std::lock_guard lock(presenterMutex);
  installedPresenter() = std::move(presenter);
}

std::shared_ptr<AlertPresenter> Alert::presenter() {
  std::lock_guard lock(presenterMutex);
  return installedPresenter();
}

int RecordingAlertPresenter::runModal(const AlertContent& content) {
  std::lock_guard lock(mutex_);
  shown_.push_back(content);
  return response_;
}

std::vector<AlertContent> RecordingAlertPresenter::shown() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

void RecordingAlertPresenter::setResponse(int response) {
  std::lock_guard lock(mutex_);
  response_ = response;
}

}  // namespace pellora::platform
