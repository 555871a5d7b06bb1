/*
 * Keeps one process-wide backend in a function-local static and forwards openURL and beep to it,
 * after openURL has checked the text. With no backend installed those calls do nothing, yet
 * openURL still answers true for an openable address. Power-off observers are appended under the
 * mutex, and postWillPowerOff runs them from a copy taken under it. An observer may therefore add
 * another without deadlock, and the new one first runs on the next post.
 */
#include "platform/ui/Workspace.h"

#include <algorithm>
#include <cctype>

namespace pellora::platform {

namespace {
std::shared_ptr<WorkspaceBackend>& installed() {
  static std::shared_ptr<WorkspaceBackend> backend;
  return backend;
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char lower, char c) { return std::tolower(static_cast<unsigned char>(c)) == lower; });
}
}  // namespace

Workspace& Workspace::shared() {
  static Workspace workspace;
  return workspace;
}

void Workspace::installBackend(std::shared_ptr<WorkspaceBackend> backend) { installed() = std::move(backend); }
std::shared_ptr<WorkspaceBackend> Workspace::backend() { return installed(); }

// A scheme we hand on, then at least a host or a recipient; no white space or control characters.
bool Workspace::isOpenableURL(const std::string& text) {
  const bool clean = std::none_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
  if (!clean) return false;
  for (const std::string scheme : {"http://", "https://"}) {
    if (startsWithNoCase(text, scheme)) {
      const std::string rest = text.substr(scheme.size());
      return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
    }
  }
  // "mailto:" is 7 characters, so at least one character of recipient must follow it.
  return startsWithNoCase(text, "mailto:") && text.size() > 7;
}

bool Workspace::openURL(const std::string& text) {
  if (!isOpenableURL(text)) return false;
  if (const auto desktop = backend()) desktop->openURL(text);
  return true;
}

void Workspace::beep() {
  if (const auto desktop = backend()) desktop->beep();
}

void Workspace::addWillPowerOffObserver(std::function<void()> observer) {
  std::lock_guard lock(mutex_);
  powerOffObservers_.push_back(std::move(observer));
}

void Workspace::postWillPowerOff() {
  std::vector<std::function<void()>> observers;
  {
    std::lock_guard lock(mutex_);
    observers = powerOffObservers_;
  }
  for (const auto& observer : observers) observer();
}

}  // namespace pellora::platform
