/*
 * Keeps the source list as a string list in the user defaults and guards additions against paths
 * it already covers. Coverage holds the normal forms of the entries once, so add can test every
 * new path against one set, while isCovered builds a throwaway Coverage for a single question.
 */
#include "filelist/SourceListData.h"

#include <unordered_set>

#include "platform/core/Alert.h"
#include "platform/core/LocalizedStrings.h"
#include "platform/core/PathText.h"

namespace pellora {
namespace {
using platform::localized;

void tellOfRefusedPaths() {
  platform::Alert alert;
  alert.messageText = localized("Some files could not be added.", "message text");
  alert.informativeText = localized(
      "You cannot add files that are located in folders that are already in the list. This would "
      "compromise the \"subfolders and their contents\" feature.",
      "alert informative message");
  alert.addButton(localized("OK", "button title"));
  alert.runModal();
}
}  // namespace

SourceListData::SourceListData(platform::UserDefaults& defaults) : defaults(defaults) {}

std::vector<std::string> SourceListData::value() const { return defaults.stringList(storageKey).value_or(std::vector<std::string>{}); }

bool SourceListData::isCovered(const std::string& path, const std::vector<std::string>& entries) {
  return Coverage(entries).covers(path);
}

SourceListData::Coverage::Coverage(const std::vector<std::string>& entries) {
  for (const auto& entry : entries) listed_.insert(platform::standardizingPath(entry));
}

// Walks the candidate up one folder at a time, testing each step: "/a/b/c" is checked as "/a/b/c",
// "/a/b", "/a", then "/" (a slash at index 0 keeps the root), after which it stops. A path with no
// slash is tested only as itself.
bool SourceListData::Coverage::covers(const std::string& path) const {
  std::string candidate = platform::standardizingPath(path);
  // Up through the folders above it, the root included.
  for (;;) {
    if (listed_.contains(candidate)) return true;
    const size_t slash = candidate.rfind('/');
    if (slash == std::string::npos || candidate == "/") return false;
    candidate.resize(slash == 0 ? 1 : slash);
  }
}

void SourceListData::add(const std::vector<std::string>& paths, bool interactive) {
  // Built once for all the paths: thousands may be handed over at once.
  const Coverage existing(value());
  std::vector<std::string> accepted;
  bool refusedAny = false;
  // Each path is tested only against what was stored before the call, not against the other paths
  // accepted in the same call.
  for (const auto& path : paths) {
    if (existing.covers(path)) {
      refusedAny = true;
    } else {
      accepted.push_back(path);
    }
  }
  // Refused paths are dropped whether or not the user is told.
  if (refusedAny && interactive) tellOfRefusedPaths();

  // Read again: the alert's modal loop may have run work that changed the list.
  if (auto stored = defaults.stringList(storageKey)) {
    stored->insert(stored->end(), accepted.begin(), accepted.end());
    defaults.set(storageKey, platform::DefaultsValue(*stored));
  } else {
    defaults.set(storageKey, platform::DefaultsValue(accepted));
    defaults.synchronize();
  }
}

}  // namespace pellora
