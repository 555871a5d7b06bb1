/*
 * Keeps the process-wide alert presenter and pasteboard, both guarded by one mutex. Each starts as
 * a fallback until install replaces it: a presenter that logs the alert and answers the first
 * button, and an in-memory pasteboard. Installing null puts the fallback back.
 */
#include <mutex>

#include "platform/core/Log.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Pasteboard.h"

namespace pellora::platform {
namespace {
class LoggingAlertPresenter : public AlertPresenter {
 public:
  size_t runModal(const Alert& alert) override {
    // Answers 0, the default button, so a caller waiting for a choice goes on without one being
    // shown.
    platformLog("Alert: " + alert.messageText + " - " + alert.informativeText);
    return 0;
  }
};

class MemoryPasteboard : public Pasteboard {
 public:
  void clearContents() override {
    std::lock_guard guard(mutex_);
    text_.clear();
  }
  void setString(const std::string& text) override {
    std::lock_guard guard(mutex_);
    text_ = text;
  }
  std::string string() const override {
    std::lock_guard guard(mutex_);
    return text_;
  }

 private:
  // Mutable so that the const string() can lock it too.
  mutable std::mutex mutex_;
  std::string text_;
};

std::mutex installMutex;
std::shared_ptr<AlertPresenter>& installedPresenter() {
  static std::shared_ptr<AlertPresenter> presenter = std::make_shared<LoggingAlertPresenter>();
  return presenter;
}
std::shared_ptr<Pasteboard>& installedPasteboard() {
  static std::shared_ptr<Pasteboard> pasteboard = std::make_shared<MemoryPasteboard>();
  return pasteboard;
}
}  // namespace

std::shared_ptr<AlertPresenter> AlertPresenter::current() {
  std::lock_guard guard(installMutex);
  return installedPresenter();
}

void AlertPresenter::install(std::shared_ptr<AlertPresenter> presenter) {
  std::lock_guard guard(installMutex);
  // current() hands out a shared_ptr copy, so a presenter replaced here stays alive for any caller
  // still holding it.
  installedPresenter() = presenter ? std::move(presenter) : std::make_shared<LoggingAlertPresenter>();
}

Pasteboard& Pasteboard::general() {
  std::lock_guard guard(installMutex);
  return *installedPasteboard();
}

void Pasteboard::install(std::shared_ptr<Pasteboard> pasteboard) {
  std::lock_guard guard(installMutex);
  installedPasteboard() = pasteboard ? std::move(pasteboard) : std::make_shared<MemoryPasteboard>();
}

}  // namespace pellora::platform
