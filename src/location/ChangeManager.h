#pragma once
// Turns one edit of the user into metadata writes for every selected file: GPS values with their
// hemisphere references where the file type takes them, XMP copies of the coordinates when the
// file carries XMP, and the IPTC location fields under their MWG names when it carries XMP. Queues
// one write per file with the write engine and asks it to flush at once. Main thread only; keeps
// no state.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pellora {

class DataModel;
class WriteEngine;

class ChangeManager {
 public:
  ChangeManager() = delete;

  // The four location fields, each with an editor.
  enum class LocationField { subLocation, city, region, country };

  // What the change manager reaches: the model (through the application delegate) and the
  // editors' interface values. Installed at start-up; a missing model is a programming error.
  struct Context {
    std::function<std::shared_ptr<DataModel>()> model;
    // The GPS editor's latitude and longitude texts as shown, and showing two texts in it.
    std::function<std::pair<std::string, std::string>()> currentInterfaceCoordinates;
    std::function<void(const std::string& latitude, const std::string& longitude)> setInterfaceCoordinates;
    // Sets a location editor's interface value.
    std::function<void(LocationField field, const std::string& value)> setInterfaceValue;
    // None: the shared engine.
    std::shared_ptr<WriteEngine> engine;
  };
  static void install(Context context);

  // The GPS editor's current texts, or the current pin's, to every selected file. `afterLastFile`
  // runs once every file's write has ended, after that file's completion handler; true when writes
  // were queued, false when nothing happened.
  static bool applyGPSToCurrentSelection(std::function<void()> afterLastFile = {});
  static void applyCurrentPinnedGPSToCurrentSelection();
  // One of the current pin's location fields to every selected file; nothing for an empty text.
  static void applyCurrentPinnedCityToCurrentSelection();
  static void applyCurrentPinnedRegionToCurrentSelection();
  static void applyCurrentPinnedSubLocationToCurrentSelection();
  static void applyCurrentPinnedCountryToCurrentSelection();

  // Decimal texts, written as they are; nothing (false) when either is empty or nothing is selected.
  static bool applyGPSCoordinates(const std::string& latitude, const std::string& longitude,
                                  std::function<void()> afterLastFile = {});
  static void applyTagsToCurrentSelection(const std::vector<std::string>& tagValuePairs,
                                          const std::function<void()>& beforeWriting = {});

  // The list with each IPTC location tag replaced by its MWG name; an unpaired last tag is dropped.
  static std::vector<std::string> remappedToMWG(const std::vector<std::string>& tagValuePairs);
  static const std::map<std::string, std::string>& iptcToMWGMapping();

 private:
  static void applyPinnedField(LocationField field);
};

}  // namespace pellora
