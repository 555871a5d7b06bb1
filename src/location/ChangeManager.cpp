/*
 * Turns the user's location choices into metadata writes for every selected file. The hooks it
 * needs (the model getter, the write engine and the interface callbacks) come from one Context
 * installed process-wide under a mutex, and each public call copies it once and works from that
 * copy. Writes are queued per file on the write engine, which is flushed at the end. Each file's
 * completion asks the model to reassign the selection, so the new values are read back.
 */
#include "location/ChangeManager.h"

#include <mutex>

#include "catalogue/MetadataStorage.h"
#include "catalogue/Node.h"
#include "location/DataModel.h"
#include "readers/QuickTimeFamily.h"
#include "location/WriteEngine.h"
#include "platform/core/Log.h"

namespace pellora {
namespace {
std::mutex contextMutex;
ChangeManager::Context installedContext;

// Returns a copy, so the lock is held only while copying, and a later install does not change a
// call already running.
ChangeManager::Context context() {
  std::lock_guard guard(contextMutex);
  return installedContext;
}

// A missing getter and a getter that returns null both end in platform::fatal.
std::shared_ptr<DataModel> requireModel(const ChangeManager::Context& context) {
  auto model = context.model ? context.model() : nullptr;
  if (!model) platform::fatal("Fatal error", "ChangeManager");
  return model;
}

// Without an engine in the context, the shared WriteEngine is used.
std::shared_ptr<WriteEngine> engineOf(const ChangeManager::Context& context) {
  return context.engine ? context.engine : WriteEngine::shared();
}

// Only the exact string "1" from the ExifTool source counts as having XMP.
bool carriesXMP(const std::string& path) {
  return MetadataStorage::shared().getStringValue(path, "XMPPresent", MetadataSource::exifTool) == "1";
}

// Reads the written values again everywhere by assigning the selection to itself (the files of a
// burst of writes share the assignments).
WriteCompletionHandler reassignSelection(const std::shared_ptr<DataModel>& model) {
  // Holds the model weakly, so pending writes do not keep it alive, and reassigns whether or not
  // the write succeeded.
  return [weak = std::weak_ptr<DataModel>(model)](bool) {
    if (const auto model = weak.lock()) model->reassignSelectionSoon();
  };
}

struct PinnedField {
  const std::string tag;
  const DataModel::InMemory<std::string> DataModel::*text;
};

// Country, and any value not named in the switch, maps to the Country tag.
PinnedField pinnedField(ChangeManager::LocationField field) {
  switch (field) {
    case ChangeManager::LocationField::city: return {"City", &DataModel::pinnedLocationCity};
    case ChangeManager::LocationField::region: return {"Province-State", &DataModel::pinnedLocationRegion};
    case ChangeManager::LocationField::subLocation: return {"Sub-location", &DataModel::pinnedSublocationName};
    case ChangeManager::LocationField::country: break;
  }
  return {"Country", &DataModel::pinnedLocationCountry};
}
}  // namespace

void ChangeManager::install(Context newContext) {
  std::lock_guard guard(contextMutex);
  installedContext = std::move(newContext);
}

const std::map<std::string, std::string>& ChangeManager::iptcToMWGMapping() {
  static const std::map<std::string, std::string> mapping{
      {"City", "MWG:City"}, {"Country", "MWG:Country"}, {"Province-State", "MWG:State"}, {"Sub-location", "MWG:Location"}};
  return mapping;
}

std::vector<std::string> ChangeManager::remappedToMWG(const std::vector<std::string>& tagValuePairs) {
  std::vector<std::string> remapped;
  // Reads tags and values in pairs; a trailing tag with no value is dropped. For example, {"City",
  // "Lisbon", "Keywords", "x"} becomes {"MWG:City", "Lisbon", "Keywords", "x"}.
  for (size_t i = 0; i + 1 < tagValuePairs.size(); i += 2) {
    const auto mwg = iptcToMWGMapping().find(tagValuePairs[i]);
    remapped.push_back(mwg == iptcToMWGMapping().end() ? tagValuePairs[i] : mwg->second);
    remapped.push_back(tagValuePairs[i + 1]);
  }
  return remapped;
}

bool ChangeManager::applyGPSToCurrentSelection(std::function<void()> afterLastFile) {
  const auto current = context();
  // Without a coordinates getter, nothing is written and false comes back.
  if (!current.currentInterfaceCoordinates) return false;
  const auto [latitude, longitude] = current.currentInterfaceCoordinates();
  return applyGPSCoordinates(latitude, longitude, std::move(afterLastFile));
}

void ChangeManager::applyCurrentPinnedGPSToCurrentSelection() {
  const auto model = requireModel(context());
  applyGPSCoordinates(model->pinnedLatitudeString->value(), model->pinnedLongitudeString->value());
}

bool ChangeManager::applyGPSCoordinates(const std::string& latitude, const std::string& longitude,
                                        std::function<void()> afterLastFile) {
  const auto current = context();
  const auto model = requireModel(current);
  // Both checks come before the interface is touched, so an empty coordinate or an empty selection
  // changes nothing and returns false.
  if (latitude.empty() || longitude.empty()) return false;
  const auto nodes = model->selectedNodes->value();
  if (nodes.empty()) return false;
  if (current.setInterfaceCoordinates) current.setInterfaceCoordinates(latitude, longitude);
  const auto engine = engineOf(current);
  engine->clearErrors();
  // Each file's handler runs once, on the main thread; the last of them ends the edit.
  auto unfinished = std::make_shared<std::size_t>(nodes.size());
  const WriteCompletionHandler completion = [reassign = reassignSelection(model), unfinished,
                                             afterLastFile = std::move(afterLastFile)](bool success) {
    reassign(success);
    if (--*unfinished == 0 && afterLastFile) afterLastFile();
  };
  for (const auto& node : nodes) {
    std::vector<std::string> pairs{"GPSLatitude#", latitude, "GPSLongitude#", longitude};
    // QuickTime-family files get no reference tags. Others get them from the sign, so a latitude
    // of "-33.9" is written with South, and a longitude without a minus is written with East.
    if (!isQuickTimeFamily(node->absolutePath)) {
      pairs.insert(pairs.end(), {"GPSLongitudeRef", longitude.starts_with('-') ? "West" : "East", "GPSLatitudeRef",
                                 latitude.starts_with('-') ? "South" : "North"});
    }
    if (carriesXMP(node->absolutePath)) {
      pairs.insert(pairs.end(), {"XMP:GPSLatitude", latitude, "XMP:GPSLongitude", longitude});
    }
    engine->enqueueWrite({node->absolutePath, std::move(pairs), node, completion});
  }
  // All files are queued before the single flush.
  engine->flushImmediately();
  return true;
}

void ChangeManager::applyTagsToCurrentSelection(const std::vector<std::string>& tagValuePairs,
                                                const std::function<void()>& beforeWriting) {
  const auto current = context();
  const auto model = requireModel(current);
  const auto nodes = model->selectedNodes->value();
  if (nodes.empty()) return;
  // Runs only when something is selected, and before any write is queued.
  if (beforeWriting) beforeWriting();
  const auto engine = engineOf(current);
  engine->clearErrors();
  for (const auto& node : nodes) {
    // Chosen per file: a file carrying XMP gets the MWG tag names, and the rest get the tags as
    // given.
    auto pairs = carriesXMP(node->absolutePath) ? remappedToMWG(tagValuePairs) : tagValuePairs;
    engine->enqueueWrite({node->absolutePath, std::move(pairs), node, reassignSelection(model)});
  }
  engine->flushImmediately();
}

void ChangeManager::applyPinnedField(LocationField field) {
  const auto current = context();
  const auto model = requireModel(current);
  const auto [tag, text] = pinnedField(field);
  const std::string value = ((*model).*text)->value();
  if (value.empty()) return;
  // Capturing current by reference works only because applyTagsToCurrentSelection calls
  // beforeWriting before it returns.
  applyTagsToCurrentSelection({tag, value}, [&current, field, value] {
    if (current.setInterfaceValue) current.setInterfaceValue(field, value);
  });
}

void ChangeManager::applyCurrentPinnedCityToCurrentSelection() { applyPinnedField(LocationField::city); }
void ChangeManager::applyCurrentPinnedRegionToCurrentSelection() { applyPinnedField(LocationField::region); }
void ChangeManager::applyCurrentPinnedSubLocationToCurrentSelection() { applyPinnedField(LocationField::subLocation); }
void ChangeManager::applyCurrentPinnedCountryToCurrentSelection() { applyPinnedField(LocationField::country); }

}  // namespace pellora
