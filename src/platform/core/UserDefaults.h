#pragma once
// The user defaults: settings by key, in two domains. The registration domain holds defaults given
// at start-up (never saved); the application domain holds what was set, and is saved as JSON (see
// standardFilePath) after every change. Observers of a key are called on the writing thread after
// every set and remove of that key, once the store is updated and outside its lock. Thread-safe.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DefaultsObservation.h"
#include "platform/core/DefaultsValue.h"
#include "platform/core/SerialQueue.h"

namespace pellora::platform {

class DefaultsFile;

class UserDefaults {
 public:
  using Observer = std::function<void(const std::string& key)>;

  // The process's defaults, kept in standardFilePath().
  static UserDefaults& standard();
  // $PELLORA_DEFAULTS when set, else $XDG_CONFIG_HOME/pellora/defaults.json (XDG_CONFIG_HOME
  // defaulting to ~/.config).
  static std::filesystem::path standardFilePath();

  // Defaults kept in `file` (loaded now); an empty path keeps them in memory only.
  explicit UserDefaults(std::filesystem::path file);
  // Saves what is pending.
  ~UserDefaults();
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  // Adds to (or replaces keys of) the registration domain.
  void registerDefaults(const DefaultsValue::Dictionary& defaults);

  // The application domain's value, else the registered one.
  std::optional<DefaultsValue> object(const std::string& key) const;
  void set(const std::string& key, DefaultsValue value);
  // Removes the key from the application domain; the registered value shows again.
  void remove(const std::string& key);

  // Typed reads; a missing or unconvertible value gives false, 0, 0.0 or nothing.
  bool boolValue(const std::string& key) const;
  int64_t integer(const std::string& key) const;
  double doubleValue(const std::string& key) const;
  std::optional<std::string> string(const std::string& key) const;
  std::optional<DefaultsValue::List> list(const std::string& key) const;
  std::optional<std::vector<std::string>> stringList(const std::string& key) const;
  std::optional<DefaultsValue::Dictionary> dictionary(const std::string& key) const;

  // Saves at once when something is pending; false when the file could not be written.
  bool synchronize();

  [[nodiscard]] DefaultsObservation observe(const std::string& key, Observer observer);

 private:
  void changed(const std::string& key);
  void scheduleSave();
  bool saveNow();

  mutable std::mutex mutex_;
  DefaultsValue::Dictionary registered_;
  DefaultsValue::Dictionary application_;
  bool dirty_ = false;
  bool saveQueued_ = false;
  std::unique_ptr<DefaultsFile> file_;

  struct Observers;
  std::shared_ptr<Observers> observers_;
  SerialQueue saveQueue_{"UserDefaults.save"};
};

}  // namespace pellora::platform
