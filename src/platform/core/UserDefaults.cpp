/*
 * Keeps settings by key in two dictionaries under one mutex: reads look in the application domain
 * first, then the registered one. A write updates the dictionary, marks it dirty, queues at most
 * one save on a serial queue and then notifies that key's observers. A save snapshots the
 * application domain under the lock, writes the file outside it, and marks the store dirty again
 * when the write fails. Observers live in a separate shared block, so an observation token can
 * unregister even after the defaults are destroyed.
 */
#include "platform/core/UserDefaults.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/DefaultsFile.h"
#include "platform/core/DefaultsObserverEntry.h"

namespace pellora::platform {

// Has its own mutex, separate from mutex_, so notifying and unregistering never take the store's
// lock.
struct UserDefaults::Observers {
  std::mutex mutex;
  std::vector<std::shared_ptr<DefaultsObservation::Entry>> entries;
};

// Built on first call and destroyed at exit, when the destructor flushes pending changes.
UserDefaults& UserDefaults::standard() {
  static UserDefaults defaults(standardFilePath());
  return defaults;
}

std::filesystem::path UserDefaults::standardFilePath() {
  // A non-empty PELLORA_DEFAULTS is the whole path, not a directory.
  if (const char* path = std::getenv("PELLORA_DEFAULTS"); path && *path) return path;
  std::filesystem::path config;
  // Only an absolute XDG_CONFIG_HOME is used. For example, XDG_CONFIG_HOME=cfg with HOME=/home/u
  // gives /home/u/.config/pellora/defaults.json; with neither set, the path is under /tmp.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    config = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    config = std::filesystem::path(home) / ".config";
  } else {
    config = "/tmp";
  }
  return config / "pellora" / "defaults.json";
}

// With an empty path, file_ stays null, so nothing is ever saved and synchronize returns true.
UserDefaults::UserDefaults(std::filesystem::path file) : observers_(std::make_shared<Observers>()) {
  if (!file.empty()) {
    file_ = std::make_unique<DefaultsFile>(std::move(file));
    application_ = file_->load();
  }
}

UserDefaults::~UserDefaults() { synchronize(); }

void UserDefaults::registerDefaults(const DefaultsValue::Dictionary& defaults) {
  std::lock_guard lock(mutex_);
  // A later registration replaces an earlier one key by key. It neither marks the store dirty nor
  // notifies observers.
  for (const auto& [key, value] : defaults) registered_[key] = value;
}

std::optional<DefaultsValue> UserDefaults::object(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (auto found = application_.find(key); found != application_.end()) return found->second;
  if (auto found = registered_.find(key); found != registered_.end()) return found->second;
  return std::nullopt;
}

void UserDefaults::set(const std::string& key, DefaultsValue value) {
  {
    std::lock_guard lock(mutex_);
    // Marks the store dirty even when the value is unchanged.
    application_[key] = std::move(value);
    dirty_ = true;
  }
  scheduleSave();
  // Runs after the lock is released, so an observer may read or write the defaults.
  changed(key);
}

void UserDefaults::remove(const std::string& key) {
  {
    std::lock_guard lock(mutex_);
    // Only an existing key makes the store dirty, and an earlier pending change stays pending.
    // Observers are notified either way.
    dirty_ = application_.erase(key) > 0 || dirty_;
  }
  scheduleSave();
  changed(key);
}

bool UserDefaults::boolValue(const std::string& key) const {
  const auto value = object(key);
  return value ? value->asBool().value_or(false) : false;
}

int64_t UserDefaults::integer(const std::string& key) const {
  const auto value = object(key);
  return value ? value->asInteger().value_or(0) : 0;
}

double UserDefaults::doubleValue(const std::string& key) const {
  const auto value = object(key);
  return value ? value->asDouble().value_or(0.0) : 0.0;
}

std::optional<std::string> UserDefaults::string(const std::string& key) const {
  const auto value = object(key);
  return value ? value->asString() : std::nullopt;
}

std::optional<DefaultsValue::List> UserDefaults::list(const std::string& key) const {
  const auto value = object(key);
  if (!value || !value->is<DefaultsValue::List>()) return std::nullopt;
  return *value->get<DefaultsValue::List>();
}

std::optional<std::vector<std::string>> UserDefaults::stringList(const std::string& key) const {
  const auto value = object(key);
  return value ? value->asStringList() : std::nullopt;
}

std::optional<DefaultsValue::Dictionary> UserDefaults::dictionary(const std::string& key) const {
  const auto value = object(key);
  if (!value || !value->is<DefaultsValue::Dictionary>()) return std::nullopt;
  return *value->get<DefaultsValue::Dictionary>();
}

// Saves run on their own queue; changes made while one is queued ride along with it.
void UserDefaults::scheduleSave() {
  // file_ is set only in the constructor, so it is read without the lock.
  if (!file_) return;
  {
    std::lock_guard lock(mutex_);
    // One queued save at a time. saveNow clears saveQueued_ before it snapshots, so a change made
    // after the snapshot queues another save.
    if (saveQueued_ || !dirty_) return;
    saveQueued_ = true;
  }
  saveQueue_.async([this] { saveNow(); });
}

bool UserDefaults::synchronize() {
  if (!file_) return true;
  // Already on the save queue: a sync call would wait for itself.
  if (saveQueue_.isCurrent()) return saveNow();
  return saveQueue_.sync([this] { return saveNow(); });
}

// On the save queue: writes the application domain when it changed since the last save.
bool UserDefaults::saveNow() {
  DefaultsValue::Dictionary snapshot;
  {
    std::lock_guard lock(mutex_);
    saveQueued_ = false;
    // Nothing has changed since the last snapshot, so nothing is written and the result is true.
    if (!dirty_) return true;
    dirty_ = false;
    snapshot = application_;
  }
  if (file_->save(snapshot)) return true;
  std::lock_guard lock(mutex_);
  // saveQueued_ is already false, so the next set or remove queues a new attempt.
  dirty_ = true;  // try again with the next change or synchronize()
  return false;
}

DefaultsObservation UserDefaults::observe(const std::string& key, Observer observer) {
  auto entry = std::make_shared<DefaultsObservation::Entry>();
  entry->key = key;
  entry->observer = std::make_shared<const Observer>(std::move(observer));
  // Holds the block only weakly. Once the defaults are gone, unregistering does nothing. Entries
  // are matched by address.
  entry->unregister = [weakObservers = std::weak_ptr<Observers>(observers_)](DefaultsObservation::Entry* gone) {
    if (auto observers = weakObservers.lock()) {
      std::lock_guard lock(observers->mutex);
      std::erase_if(observers->entries, [&](const auto& candidate) { return candidate.get() == gone; });
    }
  };
  {
    std::lock_guard lock(observers_->mutex);
    observers_->entries.push_back(entry);
  }
  return DefaultsObservation(std::move(entry));
}

void UserDefaults::changed(const std::string& key) {
  std::vector<std::shared_ptr<DefaultsObservation::Entry>> interested;
  {
    // Interested entries are copied under the lock, and notify runs after it is released, so
    // callbacks may add or drop observations.
    std::lock_guard lock(observers_->mutex);
    for (const auto& entry : observers_->entries) {
      if (entry->key == key) interested.push_back(entry);
    }
  }
  for (const auto& entry : interested) entry->notify(key);
}

}  // namespace pellora::platform
